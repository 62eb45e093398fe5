#pragma once
// The entry editor's dialogs over a real dictionary: entries stored through the engine
// (entry_builder.h), the library's resources current, the scripted user reset before and
// checked after every test, and a few looks into the rich-text control of the entry dialog.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/uidriver.h"
#include "platform/richtext/tx32.h"
#include "platform/richtext/txmessages.h"
#include "tests/editing/entry_builder.h"

namespace dialogstest {

using entrybuilder::kGermanEnglish;
using entrybuilder::kGermanFrench;

// The interface offsets both interface languages use.
inline constexpr int kGerman = 0;
inline constexpr int kEnglish = 10000;

class DialogsTest : public entrybuilder::EntryBuilderTest {
 protected:
  void SetUp() override {
    entrybuilder::EntryBuilderTest::SetUp();
    richtext::ResetTx32ForTesting();
    UiDriver::Current().Reset();
    ClearHtmlHelpCalls();
  }
  void TearDown() override {
    UiDriver::Current().VerifyDone();
    wndlayer::ResetQueue();
    richtext::ResetTx32ForTesting();
    entrybuilder::EntryBuilderTest::TearDown();
  }

  // Stores senses into the active dictionary only (the dialog edits dictionary 0).
  void Store(int pair, const char* headword, std::vector<entrybuilder::SenseSpec> senses) {
    for (auto& s : senses) s.dictionary = 0;
    Build(pair, headword, senses);
  }

  // The headwords the active dictionary holds an entry for, as index texts ("" none).
  std::string IndexOf(const char* headword) { return Index(0, headword); }

  // A second engine session on the active dictionary, as another user's program; it holds
  // the entry of `headword` locked inside its open transaction until it is closed.
  struct OtherUser {
    long handle = 0;
    ~OtherUser() {
      if (handle != 0) LexCloseSession(handle);
    }
    void Release() {
      if (handle != 0) DictAbortTransaction(handle, 0);
    }
  };
  void LockEntry(OtherUser& other, const char* headword) {
    ASSERT_EQ(LexCreateSession(&other.handle), 0);
    ASSERT_EQ(
        LexAttachDictionary(other.handle, 0, temp_.Native("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
    ASSERT_EQ(DictBeginTransaction(other.handle, 0), 0);
    std::string index(LEX_MAX_INDEX, '\0');
    char found[LEX_MAX_HEADWORD] = {};
    DictGetLemmaIndexes(other.handle, 0, headword, LEX_MODE_EXACT, index.data(), found);
  }

  UiDriver& ui = UiDriver::Current();
};

// Answers every message box that no script expects with `answer`, after running `before`.
class BoxResponder : public UnattendedResponder {
 public:
  BoxResponder(int answer, std::function<void()> before)
      : answer_(answer), before_(std::move(before)) {}
  int AnswerMessageBox(const MessageBoxRecord&) override {
    if (before_) before_();
    return answer_;
  }

 private:
  int answer_;
  std::function<void()> before_;
};

// The rich-text control of the entry dialog (control id 433 + offset).
inline HWND EntryControl(const DialogPlayer& p, int uiOffset) {
  return GetDlgItem(p.Hwnd(), 433 + uiOffset);
}

// The text of a field of the entry dialog's control.
inline std::string FieldText(HWND control, int id) {
  char buffer[richtext::kMaxFieldText] = {};
  SendMessage(control, richtext::TX_FIELDGETTEXT, static_cast<WPARAM>(id),
              reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// Every field text, by id from 1.
inline std::vector<std::string> Fields(HWND control) {
  std::vector<std::string> out;
  const int count = static_cast<int>(SendMessage(control, richtext::TX_FIELDCOUNT, 0, 0));
  for (int id = 1; id <= count; ++id) out.push_back(FieldText(control, id));
  return out;
}

// The id of the first field whose text is `text`; 0 when none.
inline int FieldId(HWND control, const std::string& text) {
  const std::vector<std::string> all = Fields(control);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] == text) return static_cast<int>(i) + 1;
  return 0;
}

// A click (0x712) or a double click (0x714) on a field, as the control reports it.
inline void Notify(DialogPlayer& p, HWND control, int field, WORD code) {
  SendMessage(p.Hwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(field), code),
              reinterpret_cast<LPARAM>(control));
  p.Pump();
}

}  // namespace dialogstest
