// The project interface over a project table in the archive set.

#include "framework/interfaces/project_interface.h"

#include <gtest/gtest.h>

#include "framework/interfaces/framework_globals.h"
#include "framework/tables/table_error.h"
#include "interface_fixture.h"

using tabletest::I;
using tabletest::S;

namespace {

// The loader test reads this text back as a root named course with one child, so a change to its
// shape has to be matched there.
const char* const kCourse =
    "<?xml version=\"1.0\"?>\r\n<course id=\"1\">\r\n<unit id=\"2\"/>\r\n</course>\r\n";

// A project row; Languages empty: the table has the older integer column instead.
tabletest::Table ProjectTable(int id, const std::string& languages, bool withSeries = true) {
  tabletest::Table t;
  // Fields and row values are paired by position, so a column appended below needs its value
  // pushed in the same order. Two tests also reach in by index: field 4 is VIDEOSTILL and value 6
  // is OPTIONS. A new column therefore belongs at the end.
  t.fields = {
      {3, 4, "ID"},          {1, 40, "TITLE"},  {1, 20, "PRODUCTCODE"}, {3, 4, "COURSELANGUAGE"},
      {1, 20, "VIDEOSTILL"}, {15, 8, "COURSE"}, {1, 80, "OPTIONS"},     {3, 4, "RELEASE"}};
  std::vector<tabletest::Value> row = {I(id),
                                       S("Spanish \xE9"),
                                       S("P-1"),
                                       I(12),
                                       S("a.jpg"),
                                       S(kCourse),
                                       S("Level=\"B1\" Sound=\"on\""),
                                       I(7)};
  if (languages.empty()) {
    t.fields.push_back({3, 4, "TRANSLATIONLANGUAGE"});
    row.push_back(I(4));
  } else {
    t.fields.push_back({1, 20, "TRANSLATIONLANGUAGES"});
    row.push_back(S(languages));
  }
  if (withSeries) {
    t.fields.push_back({1, 20, "SERIES"});
    row.push_back(S("Series"));
  }
  t.rows.push_back(row);
  return t;
}

// Keeps the code and the integer of each notification in order of arrival. An empty value is
// stored as -1, which keeps it apart from the 0 that an unload sends. A value of another type
// makes std::get throw.
struct Listener {
  std::vector<std::pair<uint8_t, int32_t>> calls;
  void Attach(TBaseInterface& face) {
    // The callback holds a pointer to this listener, so the listener has to stay in place while
    // the interface can still notify.
    face.AddCallback(this, [this](uint8_t code, const Variant& value, bool, const WideString&) {
      calls.emplace_back(code, VarIsEmpty(value) ? -1 : std::get<int32_t>(value));
    });
  }
};

}  // namespace

TEST(ProjectInterface, WithoutProjectTableNothingLoads) {
  ArchiveSetScope set({});
  TProjectInterface face;
  face.Open(true);
  EXPECT_FALSE(face.Table().Active());
  // The archive set has no project table. Open leaves the table inactive without an error, and
  // Load then returns with no project.
  face.Load(0, true);
  EXPECT_EQ(face.Project(), nullptr);
  EXPECT_EQ(face.GetLanguage(), 0);
  EXPECT_EQ(face.SelectedLanguage, NoLanguage);
  EXPECT_EQ(face.GetProjectID(), 0);
  Listener listener;
  listener.Attach(face);
  face.Unload(true);  // nothing loaded: no notification
  EXPECT_TRUE(listener.calls.empty());
  face.Close();
}

TEST(ProjectInterface, LoadsTheCurrentRowAndAnnouncesIt) {
  ArchiveSetScope set({{"_PRJ.ADB", ProjectTable(77, "3,1")}});
  // The interface list is started before the interface opens and shut down after it closes. Its
  // count is 1 in between and 0 after Close.
  InterfaceListStartup();
  TProjectInterface face;
  Listener listener;
  listener.Attach(face);
  face.Open(true);
  ASSERT_TRUE(face.Table().Active());
  EXPECT_EQ(InterfaceList()->Count(), 1);
  // A leftover choice, set so that the reset to NoLanguage by Load can be seen below.
  face.SelectedLanguage = 9;
  face.Load(12345, true);  // the identifier does not choose the row
  ASSERT_NE(face.Project(), nullptr);
  const TProjectInfo& info = face.Project()->Info;
  EXPECT_EQ(info.ID, 77);
  EXPECT_EQ(info.Title, u"Spanish \u00E9");  // smart UTF-8 decoded
  EXPECT_EQ(info.Series, u"Series");
  EXPECT_EQ(info.ProductCode, "P-1");
  EXPECT_EQ(info.CourseLanguage, 12);
  EXPECT_EQ(info.VideoStill, "a.jpg");
  EXPECT_EQ(info.TranslationLanguages, "3,1");
  EXPECT_EQ(info.Release, 7);
  // The table has no column for the ancestor or the version, so these two keep their empty values.
  EXPECT_EQ(info.AncestorID, 0);
  EXPECT_TRUE(info.Version.empty());
  EXPECT_EQ(face.Project()->Course.Name, "course");
  EXPECT_EQ(face.Project()->Course.ChildCount(), 1);
  EXPECT_EQ(face.Project()->Options.Value("level"), "B1");
  EXPECT_TRUE(face.Project()->Problems.empty());
  EXPECT_EQ(face.SelectedLanguage, NoLanguage);
  // The notification carries the ID read from the row, 77, and not the 12345 passed to Load.
  EXPECT_EQ(listener.calls, (std::vector<std::pair<uint8_t, int32_t>>{{88, 77}}));

  // The current language.
  EXPECT_EQ(face.GetLanguage(), 3);
  // Three sources are tried against each other here: the forced course language 12 wins over the
  // chosen 5, which wins over 3, the first number in "3,1".
  face.SelectedLanguage = 5;
  EXPECT_EQ(face.GetLanguage(), 5);
  face.ForceCourseLanguage = true;
  EXPECT_EQ(face.GetLanguage(), 12);
  face.ForceCourseLanguage = false;

  // Reload keeps the chosen language and sends the identifier loaded before.
  face.Reload(true);
  EXPECT_EQ(face.SelectedLanguage, 5);
  EXPECT_EQ(listener.calls.back(), (std::pair<uint8_t, int32_t>{88, 77}));
  face.Unload(true);
  EXPECT_EQ(face.Project(), nullptr);
  EXPECT_EQ(face.SelectedLanguage, NoLanguage);
  // Unload sends the same code 88 with the number 0. An empty value would show up here as -1.
  EXPECT_EQ(listener.calls.back(), (std::pair<uint8_t, int32_t>{88, 0}));
  face.Close();
  EXPECT_EQ(InterfaceList()->Count(), 0);
  InterfaceListShutdown();
}

TEST(ProjectInterface, OlderTableAndMissingColumns) {
  {
    ArchiveSetScope set({{"_PRJ.ADB", ProjectTable(5, "", false)}});
    TProjectInterface face;
    face.Open(false);
    face.Load(0, false);
    ASSERT_NE(face.Project(), nullptr);
    // The integer 4 of the older column becomes the text "4", and GetLanguage then reads its first
    // number from that text as it does for the newer column.
    EXPECT_EQ(face.Project()->Info.TranslationLanguages, "4");
    EXPECT_TRUE(face.Project()->Info.Series.empty());
    EXPECT_EQ(face.GetLanguage(), 4);
  }
  {
    // Option text that cannot be read reaches the caller with the project.
    tabletest::Table t = ProjectTable(5, "1");
    t.rows[0][6] = S("Level=B1");
    ArchiveSetScope set({{"_PRJ.ADB", t}});
    TProjectInterface face;
    face.Open(false);
    face.Load(0, false);
    ASSERT_NE(face.Project(), nullptr);
    // One bad pair gives two entries: first no quote follows the "=", then the remaining "B1" has
    // no "=" at all.
    ASSERT_EQ(face.Project()->Problems.size(), 2u);
    EXPECT_EQ(face.Project()->Problems[0], "Illegal property string: \"Level=B1\"");
  }
  {
    tabletest::Table t = ProjectTable(5, "1");
    // Just the name changes, so the row still fits the fields and the missing name is the one
    // thing wrong.
    t.fields[4].name = "STILL";  // VIDEOSTILL missing
    ArchiveSetScope set({{"_PRJ.ADB", t}});
    TProjectInterface face;
    face.Open(false);
    EXPECT_EQ(ErrorOf<ETableError>([&] { face.Load(0, false); }),
              "_PRJ.ADB: Field VIDEOSTILL does not exist!");
    // The failed load leaves no half-filled project behind.
    EXPECT_EQ(face.Project(), nullptr);
  }
  {
    ArchiveSetScope set({{"_PRJ.ADB", ProjectTable(5, "x,1")}});
    TProjectInterface face;
    face.Open(false);
    face.Load(0, false);
    // Forcing the course language would give 12, yet the "x" in front of the list still has to
    // convert to a number and throws.
    face.ForceCourseLanguage = true;  // the first translation language is still read
    EXPECT_THROW(face.GetLanguage(), EConvertError);
  }
}

TEST(ProjectInterface, TableErrorsCarryTheClassName) {
  TProjectInterface face;
  // The interface was not opened, so there is no active table to reload from.
  EXPECT_EQ(ErrorOf<ETableError>([&] { face.Reload(false); }),
            "TATable not active (TProjectInterface)!");
}
