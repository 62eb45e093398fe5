#pragma once
// The French word dialogs on real edit words: entries stored in a dictionary of the engine
// and loaded again (entry_builder.h), their edit words' dialogs opened through the openers
// and played by the UiDriver.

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
#include "platform/win/codepage.h"
#include "tests/editing/entry_builder.h"

namespace frenchdialogs {

inline constexpr int kEnglishUi = 10000;
// Language pairs: French words as the source of a sense, and as translations.
inline constexpr int kFrenchEnglish = 8;
using entrybuilder::kGermanFrench;

// Windows-1252 from the UTF-8 of the test sources.
inline std::string W(const char* utf8) { return win::Utf8ToCp1252(utf8); }

// The texts of the boxes the dialogs show (German interface unless named).
inline const std::string kNoAdjectiveForms =
    W("Geben Sie die männliche Form, die weibliche Form und die Pluralform des Adjektivs ein.");
inline constexpr const char* kNoAdjectiveFormsEnglish =
    "Enter the masculine form, the feminine form and the plural form of the adjective.";
inline constexpr const char* kTooLong = "*** Lexikoneintr\xE4ge zu lang";
inline const std::string kSelectPreposition = W("Wählen Sie eine Präposition aus.");
inline constexpr const char* kTransferError = "Fehler im Transfer.";
inline const std::string kUnassigned =
    W("Eine Ergänzung des quellsprachlichen Ausdrucks hat in der Übersetzung\n"
      "keine Entsprechung. Ordnen Sie diese bitte zu.");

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

class FrenchDialogTest : public entrybuilder::EntryBuilderTest {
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
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : ui.MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  UiDriver& ui = UiDriver::Current();
};

}  // namespace frenchdialogs
