#pragma once
// The entry window in a parent window of our own, which records the context-menu requests it
// receives, and helpers that find fields by their link and click them as the pointer would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/txwindow.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/uidriver.h"
#include "platform/richtext/control.h"
#include "platform/richtext/document.h"
#include "platform/richtext/dump.h"
#include "platform/richtext/tx32.h"
#include "testhelpers.h"

namespace entrywindow_test {

// What one WM_COPYDATA brought: the record and its payload as 32-bit integers.
struct CopyData {
  ULONG_PTR dwData = 0;
  DWORD cbData = 0;
  std::vector<int> payload;
};

class RecordingParent : public CWnd {
 public:
  std::vector<CopyData> received;

 protected:
  BOOL OnCopyData(CWnd*, COPYDATASTRUCT* data) override {
    CopyData copy{data->dwData, data->cbData, {}};
    const int* ints = static_cast<const int*>(data->lpData);
    for (DWORD i = 0; ints && i < data->cbData / sizeof(int); ++i) copy.payload.push_back(ints[i]);
    received.push_back(copy);
    return TRUE;
  }
};

// TXWindow with its protected operations reachable.
class OpenWindow : public TXWindow {
 public:
  using TXWindow::ChangeActiveField;
  using TXWindow::CollapseField;
  using TXWindow::ExpandField;
  using TXWindow::InterpretLink;
  using TXWindow::IsPictureField;
  using TXWindow::ProcessClick;
  using TXWindow::SetLinkStyle;
  using TXWindow::ShowFieldIcon;
  using TXWindow::ToggleFields;
};

// The control's client rectangle inside the parent.
inline const CRect kControlRect(10, 20, 610, 420);

class EntryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    richtext::ResetTx32ForTesting();
    UiDriver::Current().Reset();
    parent.Create("EntryParent", "", 0, RECT{0, 0, 800, 600}, nullptr, 0);
  }
  void TearDown() override {
    UiDriver::Current().VerifyDone();
    richtext::ResetTx32ForTesting();
  }

  // Creates the control (1000: as a CTXTextControl object) and attaches the helpers.
  void Init(UINT id = 1000) {
    ASSERT_EQ(window.InitTX(&parent, id, kControlRect), 1);
    window.setXMLSource(&helpers);
  }

  // Renders the entry XML through the normal sheet and shows it.
  int Show(const std::string& utf8Xml, int listArg = 0, int iconSize = 4) {
    helpers.SetFontSize(6);
    CString dummy;
    helpers.XMLEntry(Ansi(utf8Xml));
    helpers.XML2HTML(CString(), dummy);
    CString html = helpers.m_html;
    return window.ShowHTML(html, listArg, 0, iconSize);
  }

  const richtext::Document& Doc() const { return *richtext::DocumentOf(window.m_hTX); }

  // The first field whose link is `link`, or whose link without the "collapsed" prefix is.
  int FieldByLink(const std::string& link, int nth = 0) const {
    for (const richtext::Field& f : Doc().Fields()) {
      const bool match = f.link == link || f.link == "collapsed" + link;
      if (match && nth-- == 0) return f.id;
    }
    ADD_FAILURE() << "no field with the link " << link;
    return 0;
  }
  int FieldByText(const std::string& text) const {
    for (const richtext::Field& f : Doc().Fields())
      if (Doc().FieldText(f.id) == text) return f.id;
    ADD_FAILURE() << "no field with the text " << text;
    return 0;
  }
  std::string TextOf(int field) const { return Doc().FieldText(field); }
  std::string LinkOf(int field) const { return Doc().FindField(field)->link; }
  std::string DataOf(int field) const { return Doc().FindField(field)->data; }

  // A message at the first character of a field, with the cursor over it, as the owner
  // hands it on; 1 when the window handled it.
  BOOL MouseOn(int field, UINT message) {
    const richtext::Document& doc = Doc();
    const int start = doc.FindField(field)->start;
    const int para = doc.ParagraphOf(start);
    const std::size_t lineStart = doc.Text().rfind('\n', start == 0 ? 0 : start - 1);
    const int column =
        start -
        (lineStart == std::string::npos || start == 0 ? 0 : static_cast<int>(lineStart) + 1);
    // Pixels of the layout: 8 a character, 16 a line (15 twips a pixel).
    POINT client{column * 8 + 4, para * 16 + 4};
    return Message(message, client);
  }
  BOOL Message(UINT message, POINT client, WPARAM wParam = 0) {
    POINT screen = client;
    CWnd::FromHandle(window.GetTXHwnd())->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    MSG msg;
    msg.hwnd = window.GetTXHwnd();
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
    return window.PreTranslateMessage(&msg);
  }

  RecordingParent parent;
  OpenHelpers helpers;
  OpenWindow window;
};

// An entry whose sense has a subject area and a simple frame, and whose two translations
// carry descriptions; a second sense with one translation.
inline const std::string kBank = R"(<dict><entry><sourcelemma>Bank</sourcelemma>
<sense sid="117"><entryid>1</entryid><pos>Substantiv</pos>
<subjarea>Finanzen</subjarea>
<syntax><simple>jd/etw</simple></syntax>
<trans tid="-1-"><entryid>1.1</entryid><targetlemma>bank</targetlemma><descr>Geld</descr></trans>
<trans tid="-2-"><entryid>1.2</entryid><targetlemma>bench</targetlemma><descr>Sitz</descr></trans>
</sense>
<sense sid="118"><entryid>2</entryid><pos>Substantiv</pos>
<trans tid="-1-"><entryid>2.1</entryid><targetlemma>shore</targetlemma></trans>
</sense>
</entry></dict>)";

}  // namespace entrywindow_test
