#pragma once
// The look-up window as a host opens it: dictionaries built through the engine (the
// export fixture), the host's options, a frame window of the host as owner and the entry
// writer a host makes of the edit model. Entries shown are counted, so a test sees how
// often the window built one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/parlora/entrywriter/editmodelwriter.h"
#include "display/txwindow.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winstyles.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "platform/richtext/tx32.h"
#include "shell/lookup/lookupexports.h"
#include "tests/shell/exportfixture.h"

namespace lookupfixture {

// A host window that records the messages posted to it.
class HostFrame : public CWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> heard;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_USER) heard.emplace_back(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class LookupTest : public exportfixture::ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    richtext::ResetTx32ForTesting();
    UiDriver::Current().Reset();
    ASSERT_TRUE(host.Create("HostFrame", "Parlora", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{0, 0, 800, 600}, nullptr, 0));
    previous_ = MemolexSetEntryWriter([this](const CString& headword, const MemolexSettings& s) {
      built.push_back(headword.str());
      return entrywriter::EditModelEntry(headword, s);
    });
  }
  void TearDown() override {
    StopDictDlg(0);
    MemolexSetEntryWriter(previous_);
    host.DestroyWindow();
    wndlayer::ResetQueue();
    UiDriver::Current().VerifyDone();
    UiDriver::Current().Reset();
    ExportTest::TearDown();
  }

  // Runs the modal window for a word; the script plays the user.
  void RunModal(const char* word, UiDriver::DialogScript script, UINT templateId = 430) {
    UiDriver::Current().ExpectDialog(templateId, std::move(script));
    std::string text = word;
    StartDictDlg(Handle(), 0, 0, host.m_hWnd, text.data());
    UiDriver::Current().VerifyDone();
  }

  // Stores a sense whose source language is the pair's first (pair 1 English, 7 French).
  void StoreFor(int pair, int dictionary, const char* headword, int pos, const char* translation,
                int target) {
    int unused = 0;
    CEditLemma draft(pair, dictionary, const_cast<char*>(headword), &unused);
    CEditSense* view = draft.AddSense(dictionary, 0, target, pos, translation, "", "", 0, "", "");
    ASSERT_NE(view, nullptr) << headword;
    std::string word = headword;
    ASSERT_EQ(view->Store(word.data()), 0) << headword;
  }

  // The entry display's control: the child that stands in the place of placeholder 1310.
  static HWND EntryControl(HWND dialog) {
    const HWND placeholder = ::GetDlgItem(dialog, 1310);
    for (CWnd* child = CWnd::FromHandle(dialog)->GetWindow(GW_CHILD); child;
         child = child->GetWindow(GW_HWNDNEXT))
      if (child->GetDlgCtrlID() == 1310 && child->GetSafeHwnd() != placeholder)
        return child->GetSafeHwnd();
    return nullptr;
  }

  // The entry display asks for its context menu at a field, as a right click does.
  static void AskForMenu(HWND dialog, int field, HWND from) {
    int payload[2] = {kContextMenuRequest, field};
    COPYDATASTRUCT copy;
    copy.dwData = kContextMenuRequest;
    copy.cbData = sizeof payload;
    copy.lpData = payload;
    ::SendMessage(dialog, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                  reinterpret_cast<LPARAM>(&copy));
    PumpMessages();
  }

  HostFrame host;
  std::vector<std::string> built;

 private:
  MemolexEntryWriter previous_;
};

}  // namespace lookupfixture
