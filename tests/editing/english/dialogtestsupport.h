#pragma once
// The English word dialogs on real edit words: entries stored in a dictionary of the
// engine and loaded again (entry_builder.h), their edit words' dialogs opened through the
// openers and played by the UiDriver.

#include <gtest/gtest.h>

#include <string>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/word.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/uidriver.h"
#include "tests/editing/entry_builder.h"

namespace englishdialogs {

inline constexpr int kEnglishUi = 10000;
// Language pairs: English words as the source of a sense, and as translations.
inline constexpr int kEnglishGerman = 1;
inline constexpr int kFrenchEnglish = 8;
using entrybuilder::kGermanEnglish;

// The texts of the error and information boxes the dialogs show (English interface).
inline constexpr const char* kTooLong = "*** Dictionary entries too long";
inline constexpr const char* kNoForms = "Enter the singular and/or plural forms.";
inline constexpr const char* kSelectPreposition = "Please select a preposition.";
inline constexpr const char* kDifferentPrepositions = "Please select different prepositions.";
inline constexpr const char* kTransferError = "Error in transfer.";
inline constexpr const char* kUnassigned =
    "One complement of the source term has no corresponding element in the\n"
    "translation. Please make an assigment.";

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

class EnglishDialogTest : public entrybuilder::EntryBuilderTest {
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

}  // namespace englishdialogs
