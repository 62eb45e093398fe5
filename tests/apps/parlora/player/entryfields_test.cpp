// The terminal player at a dialog that shows an entry in a rich-text control: the entry
// text with its field numbers, and clicks and double clicks on fields by number.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "platform/richtext/tx32.h"
#include "platform/richtext/txmessages.h"
#include "player_session.h"

namespace entryfields {

// Scripts a terminal player through a modal dialog and checks both sides: the text the player
// wrote and the notifications the dialog received. The fixture registers the dialog template, each
// test builds an EntryDlg and then a PlayerSession holding the commands, and DoModal runs until
// the script's "escape" ends it with IDCANCEL. The session must exist before DoModal, since its
// constructor installs the player as responder.
constexpr UINT kDialog = 410;
constexpr int kName = 100;
constexpr int kEntry = 500;

const DlgItemTemplate kItems[] = {
    {kName, "Edit", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 10, 10, 80, 12},
    {IDCANCEL, "Button", "&Cancel", WS_VISIBLE | WS_TABSTOP, 0, 150, 30, 40, 14},
};
const DlgTemplate kDialogs[] = {
    {kDialog, "Eintrag", WS_POPUP | WS_CAPTION, 0, 0, 200, 170, kItems, std::size(kItems)}};
const ResourceModule kModule = {"entryplayer",       nullptr, 0, kDialogs,
                                std::size(kDialogs), nullptr, 0};

// A dialog with an entry of three fields; it records the control's field notifications.
class EntryDlg : public CDialog {
 public:
  EntryDlg() : CDialog(kDialog) {}
  std::vector<std::pair<int, WORD>> notes;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The template has no item with this ID, so the control is made here, once the dialog window
    // exists to be its parent.
    control_ = Tx32CreateControl(m_hWnd, kEntry, RECT{0, 40, 300, 200}, nullptr);
    CWnd::FromHandle(control_)->ShowWindow(SW_SHOW);
    auto insert = [this](const char* text, bool field) {
      ::SendMessage(control_, field ? richtext::TX_FIELDINSERT : richtext::TX_INSERTTEXT, 0,
                    reinterpret_cast<LPARAM>(text));
    };
    insert("Haus", true);
    insert("\n", false);
    // The sense number is a field of its own and takes number 2, which makes the word after it
    // field 3.
    insert("1. ", true);
    // The umlaut goes in as the single byte E4, while the test expects it in the output as UTF-8,
    // C3 A4.
    insert("Geb\xE4ude", true);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // control_ is null until OnInitDialog has made the control, so without the zero test a command
    // with no sender could match it.
    if (lParam != 0 && reinterpret_cast<HWND>(lParam) == control_)
      notes.emplace_back(LOWORD(wParam), HIWORD(wParam));
    // Passing the command on lets the base class still handle Cancel.
    return CDialog::OnCommand(wParam, lParam);
  }

 private:
  HWND control_ = nullptr;
};

class TerminalEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    richtext::ResetTx32ForTesting();
    AfxSetResourceHandle(RegisterResourceModule(kModule));
    UiDriver::Current().Reset();
  }
  void TearDown() override {
    UiDriver::Current().VerifyDone();
    wndlayer::ResetQueue();
  }
};

TEST_F(TerminalEntryTest, ShowsTheEntryTextWithFieldNumbersAndClicksFields) {
  EntryDlg dlg;
  PlayerSession session("field 500 2\nedit 500 3\nescape\n");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  const std::string out = session.Output();
  EXPECT_NE(out.find("entry text of 500 (fields as [N|text]):\n    [1|Haus]\n"
                     "    [2|1. ][3|Geb\xC3\xA4ude]\n"),
            std::string::npos)
      << out;
  // Order counts: "field 500 2" gives the click on 2, then "edit 500 3" the choice of 3.
  const std::vector<std::pair<int, WORD>> expected = {{2, richtext::TXN_FIELDCLICKED},
                                                      {3, richtext::TXN_FIELDCHOSEN}};
  EXPECT_EQ(dlg.notes, expected);
}

TEST_F(TerminalEntryTest, AFieldThatIsNotThereIsReportedAndAskedAgain) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"field 500 4", "! control 500 has no field 4 (1 to 3)"},
      {"edit 500 0", "! control 500 has no field 0 (1 to 3)"},
      {"field 100 1", "! control 100 shows no entry text"},
      {"field 500 x", "\"x\" is no field number"},
  };
  for (const Case& c : cases) {
    EntryDlg dlg;
    // The help after the refused line shows that the player still takes commands.
    PlayerSession session(std::string(c.line) + "\nhelp\nescape\n");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::string out = session.Output();
    EXPECT_NE(out.find(c.reason), std::string::npos) << c.line << "\n" << out;
    EXPECT_NE(out.find("field ID N"), std::string::npos);
    EXPECT_NE(out.find("edit ID N"), std::string::npos);
    EXPECT_TRUE(dlg.notes.empty()) << c.line;
  }
}

}  // namespace entryfields
