#pragma once
// The French word dialogs on real edit words: entries stored in a dictionary of the engine
// and loaded again (entry_builder.h), their edit words' dialogs opened through the openers
// and played by the UiDriver.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "tests/editing/entry_builder.h"
#include "tests/editing/worddialogtest.h"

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

using worddialogtest::FrameText;

class FrenchDialogTest : public worddialogtest::WordDialogTest {};

}  // namespace frenchdialogs
