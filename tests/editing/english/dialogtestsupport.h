#pragma once
// The English word dialogs on real edit words: entries stored in a dictionary of the
// engine and loaded again (entry_builder.h), their edit words' dialogs opened through the
// openers and played by the UiDriver.

#include <gtest/gtest.h>

#include <string>

#include "tests/editing/entry_builder.h"
#include "tests/editing/worddialogtest.h"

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

using worddialogtest::FrameText;

class EnglishDialogTest : public worddialogtest::WordDialogTest {};

}  // namespace englishdialogs
