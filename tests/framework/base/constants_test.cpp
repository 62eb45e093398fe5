/*
 * Pins the contents of constant tables that are looked up by index: language names and codes, node
 * property names and help tips. Chosen entries, the ends of the tables and the uniqueness of names
 * are checked, so an entry inserted, dropped or moved shows up as a failure.
 */
#include "framework/base/constants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Constants, LanguageTablesCoverCodesZeroToTwentyTwo) {
  EXPECT_STREQ(LanguageEnumNames[LANG_FRENCH], "LANG_FRENCH");
  EXPECT_STREQ(LanguageNames[LANG_ENGLISH_BRITISH], "British English");
  EXPECT_STREQ(LanguageShortCodes[LANG_NONE], "");
  EXPECT_STREQ(LanguageShortCodes[LANG_CHINESE_SIMPLIFIED], "CS");
  // The literal is split because a hex escape takes in every hex digit that follows, and the "f"
  // of "flich" is one.
  EXPECT_STREQ(LanguageNativeNames[LANG_GERMAN_POLITE],
               "Deutsch (h\xF6"
               "flich)");
  EXPECT_STREQ(LanguageNativeNames[LANG_KOREAN], "?Korean");
  EXPECT_STREQ(LanguageEnumNames[LanguageCount - 1], "LANG_CHINESE_SIMPLIFIED");
  // NoLanguage lies outside every table.
  EXPECT_GE(NoLanguage, LanguageCount);
  // A repeated name would make the set smaller than the table.
  std::set<std::string> names(LanguageEnumNames.begin(), LanguageEnumNames.end());
  EXPECT_EQ(names.size(), size_t{LanguageCount});
}

TEST(Constants, NodePropertyNamesInOrder) {
  EXPECT_STREQ(NodePropertyNames.front(), "ID");
  EXPECT_STREQ(NodePropertyNames[7], "EXTRO");
  EXPECT_STREQ(NodePropertyNames.back(), "HIDDEN");
}

TEST(Constants, HelpTipTable) {
  const auto& tips = HelpTips();
  std::set<std::string> classes;
  for (const THelpTipData& tip : tips) classes.insert(tip.ClassName);
  EXPECT_EQ(classes.size(), tips.size()) << "class names are the list's keys";
  // Entries 11 to 27 share one text; the neighbours 10 and 28 are checked too, which fixes both
  // ends of the range.
  for (int i = 11; i <= 27; ++i) EXPECT_EQ(tips[static_cast<size_t>(i)].TextID, 629564) << i;
  EXPECT_EQ(tips[10].TextID, 629563);
  EXPECT_EQ(tips[28].TextID, 629565);
  struct Case {
    int index;
    const char* name;
    std::u16string media;
    int32_t id;
  };
  for (const Case& c :
       {Case{0, "TExerciseHowTo", u"", 629553}, Case{2, "TDialogHowTo", u"02_Dialog.swf", 629555},
        Case{39, "TQZHowTo", u"06_LumoPlan.swf", 629576},
        Case{53, "TGuidedTour", u"Demo.exe", 629590},
        Case{62, "TInteractiveDialog", u"", 643003}}) {
    const THelpTipData& tip = tips[static_cast<size_t>(c.index)];
    EXPECT_EQ(tip.ClassName, c.name);
    EXPECT_EQ(tip.MediaFile, c.media);
    EXPECT_EQ(tip.TextID, c.id);
  }
}

}  // namespace
