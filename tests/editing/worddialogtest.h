#pragma once
// The language word dialogs on real edit words: entries stored in a dictionary of the
// engine and loaded again (entry_builder.h), their edit words' dialogs opened through the
// openers and played by the UiDriver. Each language's tests derive their fixture from this.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/word.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/uidriver.h"
#include "tests/editing/entry_builder.h"

namespace worddialogtest {

// A word's complement frame as text: each slot's notation, then the syntax parts.
inline std::string FrameText(CWord& word) {
  std::string text;
  for (int i = 0; i < word.GetSlotCount(); ++i) {
    CString notation;
    word.GetSlot(i)->GetNotation(notation);
    text += notation.str() + ";";
  }
  CString parts;
  word.GetSyntaxPartsText(parts);
  return text + "|" + parts.str();
}

class WordDialogTest : public entrybuilder::EntryBuilderTest {
 protected:
  void SetUp() override {
    EntryBuilderTest::SetUp();
    ui.Reset();
    ClearHtmlHelpCalls();
  }
  void TearDown() override {
    ui.VerifyDone();
    EntryBuilderTest::TearDown();
  }
  static CEditWord& SourceEdit(const CEditLemma& entry, int sense = 0) {
    return *entrybuilder::SenseAt(entry, sense)->m_pSourceEditWord;
  }
  static CEditWord& TargetEdit(const CEditLemma& entry, int sense = 0, int index = 0) {
    return *entrybuilder::TranslationAt(entry, sense, index)->m_pTargetEditWord;
  }
  // The message boxes shown so far, as texts.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : ui.MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  UiDriver& ui = UiDriver::Current();
};

}  // namespace worddialogtest
