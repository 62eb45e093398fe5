/*
 * Holds the framework's fixed lookup tables and hands out the help tips. The four language tables
 * run in parallel: one language code picks the matching entry in each, so an entry added or moved
 * in one needs the same change in the others and in the enum. These tables and the property names
 * are plain pointers to literals, ready before any dynamic initialisation; the help tips contain
 * string objects and are built by a function on request. Some native names are split after a hex
 * escape because the next letter, such as the a after \xE7, would otherwise be read as a further
 * hex digit.
 */
#include "framework/base/constants.h"

// Entries repeat the spelling of the enumerators in the same order, so index 8 gives
// LANG_JAPANESE. One entry too many does not compile, but one too few does: std::array fills the
// rest with null pointers, and the last codes would yield null instead of a text. NoLanguage is
// 127, far past the end, and must be sorted out before indexing.
const std::array<const char*, LanguageCount> LanguageEnumNames = {"LANG_NONE",
                                                                  "LANG_GERMAN",
                                                                  "LANG_ENGLISH",
                                                                  "LANG_ENGLISH_BRITISH",
                                                                  "LANG_DUTCH",
                                                                  "LANG_FRENCH",
                                                                  "LANG_GREEK",
                                                                  "LANG_ITALIAN",
                                                                  "LANG_JAPANESE",
                                                                  "LANG_POLISH",
                                                                  "LANG_PORTUGUESE",
                                                                  "LANG_RUSSIAN",
                                                                  "LANG_SPANISH",
                                                                  "LANG_SWEDISH",
                                                                  "LANG_TURKISH",
                                                                  "LANG_SPANISH_POLITE",
                                                                  "LANG_ITALIAN_POLITE",
                                                                  "LANG_GERMAN_POLITE",
                                                                  "LANG_FRENCH_POLITE",
                                                                  "LANG_DUTCH_POLITE",
                                                                  "LANG_KOREAN",
                                                                  "LANG_CHINESE_TRADITIONAL",
                                                                  "LANG_CHINESE_SIMPLIFIED"};

// The polite variants at 15 to 19 are separate entries with their own suffix: 1 is German, 17 is
// German (polite). Only the position ties a name to its code, so two swapped lines would still
// compile and mislabel both languages. Each name occurs once, which makes a name unambiguous where
// the short codes below are not.
const std::array<const char*, LanguageCount> LanguageNames = {"None",
                                                              "German",
                                                              "English",
                                                              "British English",
                                                              "Dutch",
                                                              "French",
                                                              "Greek",
                                                              "Italian",
                                                              "Japanese",
                                                              "Polish",
                                                              "Portuguese",
                                                              "Russian",
                                                              "Spanish",
                                                              "Swedish",
                                                              "Turkish",
                                                              "Spanish (polite)",
                                                              "Italian (polite)",
                                                              "German (polite)",
                                                              "French (polite)",
                                                              "Dutch (polite)",
                                                              "Korean",
                                                              "Chinese (traditional)",
                                                              "Chinese (simplified)"};

// These codes are not unique: the polite variants at 15 to 19 repeat the code of their base
// language, so D stands at 1 and 17 and S at 12 and 15. A search from the front for D stops at 1,
// and the polite form cannot be recovered from the short code alone. Some codes also begin with
// another one, as PL (Polish) with P (Portuguese) and SW (Swedish) with S, so compare whole codes.
// G is Greek, not German.
const std::array<const char*, LanguageCount> LanguageShortCodes = {
    "",  "D",  "E", "BE", "N", "F", "G", "I", "J", "PL", "P", "R",
    "S", "SW", "T", "S",  "I", "D", "F", "N", "K", "CT", "CS"};

// Windows-1252: \xE7 is c cedilla, \xF1 n tilde, \xF6 o umlaut.
const std::array<const char*, LanguageCount> LanguageNativeNames = {"None",
                                                                    "Deutsch",
                                                                    "US English",
                                                                    "British English",
                                                                    "Nederlands",
                                                                    "Fran\xE7"
                                                                    "ais",
                                                                    "Greek",
                                                                    "Italiano",
                                                                    "Japanese",
                                                                    "Polish",
                                                                    "Portuguese",
                                                                    "Russian",
                                                                    "Espa\xF1ol",
                                                                    "Swedish",
                                                                    "Turkish",
                                                                    "Espa\xF1ol (*)",
                                                                    "Italiano (*)",
                                                                    "Deutsch (h\xF6"
                                                                    "flich)",
                                                                    "Fran\xE7"
                                                                    "ais (*)",
                                                                    "Nederlands (*)",
                                                                    "?Korean",
                                                                    "?Chinese (traditional)",
                                                                    "?Chinese (simplified)"};

// The position is the property's number: 0 is ID, 5 is NAME, 13 is HIDDEN. A name inserted in the
// middle shifts all later numbers. A new name also needs a higher NodePropertyCount; raising the
// count alone leaves a null pointer at the end.
const std::array<const char*, NodePropertyCount> NodePropertyNames = {
    "ID",    "DISABLED", "EXCLUDED", "EXPANDED", "TOP", "NAME",  "INTRO",
    "EXTRO", "PICT",     "X",        "Y",        "BG",  "AUDIO", "HIDDEN"};

namespace {

// Fills the gap in the numbering between 629563, the row before the exercise block, and 629565,
// the row after it. One constant keeps the rows of the block on the same text.
constexpr int32_t kExerciseText = 629564;  // shared by the 17 exercise kinds

// Text IDs mostly follow the row number: rows 0 to 10 have 629553 plus the row, rows 11 to 27
// share kExerciseText, and rows 28 to 61 have 629537 plus the row, so row 39, TQZHowTo, has
// 629576. Row 62 breaks the pattern with 643003, which is why each ID is written out. Class names
// are unique, but some begin with another one, as TDialogHowTo does with TDialog, so a lookup must
// compare the whole key.
std::array<THelpTipData, HelpTipCount> MakeHelpTips() {
  return {{
      {"TExerciseHowTo", u"", 629553},
      {"TTestHowTo", u"", 629554},
      {"TDialogHowTo", u"02_Dialog.swf", 629555},
      {"TConversationHowTo", u"05_VideoDialog.swf", 629556},
      {"TCoursePlannerHowTo", u"", 629557},
      {"TExamHowTo", u"", 629558},
      {"TVocabularyHowTo", u"08_Vocabulary.swf", 629559},
      {"TQuickCheck", u"", 629560},
      {"TReview", u"", 629561},
      {"TTest", u"", 629562},
      {"TTopLevel", u"", 629563},
      {"TAnswer", u"", kExerciseText},
      {"TDragDrop", u"", kExerciseText},
      {"TFillText", u"", kExerciseText},
      {"TFillTextToggle", u"", kExerciseText},
      {"TItemRecognition", u"", kExerciseText},
      {"TListening", u"", kExerciseText},
      {"TMarkText", u"", kExerciseText},
      {"TMultipleChoice", u"", kExerciseText},
      {"TPictureChoice", u"", kExerciseText},
      {"TScrambledSentence", u"", kExerciseText},
      {"TScrambledTable", u"", kExerciseText},
      {"TSentenceRecognition", u"", kExerciseText},
      {"TSentenceTraining", u"", kExerciseText},
      {"TSpeechRecognition", u"", kExerciseText},
      {"TStaticBefore", u"", kExerciseText},
      {"TSpeakhelm", u"", kExerciseText},
      {"TReadingComprehension", u"", kExerciseText},
      {"TDialog", u"", 629565},
      {"TConversation", u"", 629566},
      {"TCoursePlanner", u"", 629567},
      {"TExam", u"", 629568},
      {"TVocabularyFunction", u"", 629569},
      {"TMyWords", u"", 629570},
      {"WordFolder", u"", 629571},
      {"IndexCardBox", u"", 629572},
      {"TWindows", u"", 629573},
      {"TNavigation", u"", 629574},
      {"TNavigationSK", u"", 629575},
      {"TQZHowTo", u"06_LumoPlan.swf", 629576},
      {"TQZContent", u"", 629577},
      {"TQZUsage", u"", 629578},
      {"TQZContextMenu", u"", 629579},
      {"TQZLumoGraph", u"", 629580},
      {"TQZVocabulary", u"", 629581},
      {"TTranslate", u"", 629582},
      {"Calibrate", u"", 629583},
      {"TMyExercises", u"", 629584},
      {"TestOverview", u"", 629585},
      {"Print", u"", 629586},
      {"Leafpost", u"", 629587},
      {"Newsfeed", u"", 629588},
      {"TVocabularyExport", u"", 629589},
      {"TGuidedTour", u"Demo.exe", 629590},
      {"TIntroduction0", u"", 629591},
      {"TIntroduction11", u"", 629592},
      {"TIntroduction23", u"", 629593},
      {"TIntroduction24", u"", 629594},
      {"TIntroduction31", u"", 629595},
      {"TIntroduction42", u"", 629596},
      {"TIntroduction43", u"", 629597},
      {"TIntroduction44", u"", 629598},
      {"TInteractiveDialog", u"", 643003},
  }};
}

}  // namespace

// Every call returns the same table. The language guarantees that the first call builds it exactly
// once, even when several threads arrive together, and a call made during another unit's static
// initialisation finds it complete too.
const std::array<THelpTipData, HelpTipCount>& HelpTips() {
  // Built on first use, which stands in for the start-up filling of the media files.
  static const std::array<THelpTipData, HelpTipCount> table = MakeHelpTips();
  // Returned by reference, so the rows and their strings are not copied; the reference stays valid
  // until the program's static objects are destroyed.
  return table;
}
