// The course-node model: the property table, get and set by name, stored rules, dates,
// integer-or-percentage texts, Assign; the property-domain lists.

#include "framework/interfaces/node_proxy.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/interfaces/prop_domains.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"

namespace {

// Drives a course node through its property table: values go in by name as variants of several
// kinds, come back as text, are judged for storing and are copied by Assign. Get chains the
// lookup, the getter and Text, so a property that equals its default comes back as an empty
// variant and shows as "<unassigned>" in the expected strings. The table-driven tests build a new
// node for each row, which keeps the rows independent. The last tests deal with node registration
// and the domain lists, whose globals exist between their start-up and shut-down calls.
std::string Text(const Variant& v) {
  if (VarIsEmpty(v)) return "<unassigned>";
  return VarToStr(v);
}

// A misspelt name cannot pass unnoticed: the lookup returns null for it, and GetPropertyValue
// throws EConvertError on null.
std::string Get(const TNodeProxy3& node, const char* name) {
  return Text(GetPropertyValue(node, FindNodeProperty(name)));
}

}  // namespace

TEST(NodeProperties, TableShapeAndOrder) {
  const auto properties = NodeProperties();
  ASSERT_EQ(properties.size(), 132u);
  // These positions pin the order of the table, not just its size, so inserting or moving a
  // property shows up here.
  EXPECT_STREQ(properties[0].Name, "States");
  EXPECT_STREQ(properties[56].Name, "Name");
  EXPECT_STREQ(properties[57].Name, "ID");
  EXPECT_STREQ(properties[131].Name, "ExerciseTypeBits");
  // Names are compared in lower case because the lookup ignores case; two names differing in case
  // alone would make one property unreachable by name.
  std::set<std::string> names;
  for (const TNodeProperty& p : properties)
    EXPECT_TRUE(names.insert(AnsiLowerCase(p.Name)).second) << p.Name;
  EXPECT_EQ(FindNodeProperty("exam")->Type, ptBoolean);
  EXPECT_EQ(FindNodeProperty("nothing"), nullptr);
}

TEST(NodeProperties, GetAndSetByNameForEachKind) {
  // A row sets one property on a new node and gives the text expected from the getter. The kind of
  // variant need not match the property: text "17" and the double 3.9 both go into the integer
  // Elapsed, and the integer 5 becomes the text "5" in Pict.
  struct Case {
    const char* name;
    // A number given for a date counts days from 30.12.1899, with the time as the fraction:
    // 39806.5 is 24.12.2008 at 12:00. For States a number is a bit mask, so 1 is bit 0,
    // npsReadOnly.
    Variant value;
    // "<unassigned>" marks a value equal to the default, such as 9 for States or 4294967295 for
    // ID. "[]" for States is 0, which differs from 9 and so is reported. The euro sign reads back
    // as \x80, its byte in code page 1252.
    std::string readBack;
  } cases[] = {
      {"Elapsed", int32_t{42}, "42"},
      {"Elapsed", AnsiString("17"), "17"},
      {"Elapsed", 3.9, "3"},  // truncated
      {"ImageIndex", int32_t{-128}, "-128"},
      {"CaptionID", int64_t{4000000000}, "4000000000"},
      {"ID", int64_t{4294967295}, "<unassigned>"},  // equals its default
      {"ID", int32_t{7}, "7"},
      {"Exam", AnsiString("true"), "True"},
      {"Exam", true, "True"},
      {"Exam", false, "<unassigned>"},
      {"Exam", int32_t{1}, "True"},
      {"LumoNodeType", AnsiString("Exercise"), "Exercise"},
      {"LumoNodeType", int32_t{0}, "None"},  // no default: always reported
      {"Date", AnsiString("24.12.2008 18:30:00"), "24.12.2008 18:30:00"},
      {"Date", AnsiString("1.2.2009"), "01.02.2009"},
      {"Date", 39806.5, "24.12.2008 12:00:00"},
      {"Pict", AnsiString("a.jpg"), "a.jpg"},
      {"Pict", int32_t{5}, "5"},
      {"QuickCheckCount", AnsiString("50%"), "50%"},
      {"QuickCheckCount", AnsiString("-3"), "-3"},
      {"States", AnsiString("[npsDone,npsTop]"), "[npsDone,npsTop]"},
      {"States", int32_t{9}, "<unassigned>"},
      {"States", int32_t{1}, "[npsReadOnly]"},
      {"States", AnsiString("[]"), "[]"},
      {"Name", WideString(u"Unit \u20AC"), "Unit \x80"},
      {"BookmarkText", AnsiString(""), "<unassigned>"},
      {"correctioncount", int32_t{3}, "3"},
  };
  for (const Case& c : cases) {
    TNodeProxy3 node;
    ASSERT_TRUE(node.SetPropertyValue(c.name, c.value)) << c.name;
    // The setter accepts "correctioncount" for the property that is read here as
    // ContentCorrectionCount, so this row needs a different name for reading.
    const char* read = AnsiSameText(c.name, "correctioncount") ? "ContentCorrectionCount" : c.name;
    EXPECT_EQ(Get(node, read), c.readBack) << c.name << " <- " << Text(c.value);
  }
}

TEST(NodeProperties, RefusedValuesLeaveTheOldValue) {
  struct Case {
    const char* name;
    // Several values sit one step past a limit: 128 for ImageIndex, where -128 is accepted above,
    // 4294967296 for ID and 2147483648 for Elapsed. "0x10" and "inf" would pass a plain C strtod
    // but are refused here. Exam takes "true" as an AnsiString but not as a WideString.
    Variant value;
    const char* message;  // nullptr: range error
  } cases[] = {
      {"ID", int32_t{-1}, nullptr},
      {"ID", int64_t{4294967296}, nullptr},
      {"ImageIndex", int32_t{128}, nullptr},
      {"Elapsed", int64_t{2147483648}, nullptr},
      {"Exam", int32_t{2}, nullptr},
      {"LumoNodeType", int32_t{12}, nullptr},
      {"Exam", WideString(u"True"),
       "Could not convert variant of type (String) into type (Double)"},
      {"Elapsed", AnsiString("0x10"),
       "Could not convert variant of type (String) into type (Double)"},
      {"Elapsed", AnsiString("inf"),
       "Could not convert variant of type (String) into type (Double)"},
      {"LumoNodeType", AnsiString("Planet"), "Invalid property element: Planet"},
      {"States", AnsiString("[npsNothing]"), "Invalid property element: npsNothing"},
      {"QuickCheckCount", AnsiString("-3%"), "Invalid integer or percentage value (-3%)!"},
      {"QuickCheckCount", AnsiString("5x"), "Invalid integer or percentage value (5x)!"},
      {"Date", AnsiString("31.02.2009"), "'31.02.2009' is not a valid date and time"},
      {"Date", AnsiString("24.12.2008 25:00"), "'24.12.2008 25:00' is not a valid date and time"},
  };
  for (const Case& c : cases) {
    TNodeProxy3 node;
    // Starting from values that are not the defaults makes a partial write visible: a refused set
    // that cleared the property would no longer match the text taken before.
    node.ID = 5;
    node.ImageIndex = 1;
    node.Elapsed = 1;
    node.QuickCheckCount = "1";
    const std::string before = Get(node, c.name);
    try {
      node.SetPropertyValue(c.name, c.value);
      // Reached when the set did not throw, which is a failure for any row. An exception of some
      // other type is caught by neither clause and fails the test too.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ERangeError&) {
      EXPECT_EQ(c.message, nullptr) << c.name;
    } catch (const EConvertError& e) {
      ASSERT_NE(c.message, nullptr) << c.name << ": " << e.what();
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(Get(node, c.name), before) << c.name;
  }
  TNodeProxy3 node;
  // An unknown name is no error for the setter, which returns false, while the getter throws when
  // it is handed a null property.
  EXPECT_FALSE(node.SetPropertyValue("NoSuchProperty", int32_t{1}));
  EXPECT_THROW(GetPropertyValue(node, nullptr), EConvertError);
}

TEST(NodeProperties, DatesInEveryForm) {
  const TDateTime expected = ParseNodeDateTime("24.12.2008 18:30:00");
  // Slashed dates occur in both orders: 12/24 with "pm" is month first, 24/12 with a 24-hour time
  // is day first. Dotted dates are day first.
  EXPECT_DOUBLE_EQ(ParseNodeDateTime("12/24/2008 6:30:00 pm"), expected);
  EXPECT_DOUBLE_EQ(ParseNodeDateTime("24/12/2008 18:30"), expected);
  EXPECT_DOUBLE_EQ(ParseNodeDateTime("24/12/2008"), ParseNodeDateTime("24.12.2008"));
  // 12:00:00 am is midnight, so the result equals the date without a time.
  EXPECT_DOUBLE_EQ(ParseNodeDateTime("12/24/2008 12:00:00 am"), ParseNodeDateTime("24.12.2008"));
  EXPECT_EQ(ParseNodeDateTime(""), 0);
  // Two-digit years fall within fifty years of this one.
  EXPECT_DOUBLE_EQ(ParseNodeDateTime("24.12.08"), ParseNodeDateTime("24.12.2008"));
  EXPECT_EQ(NodeDateTimeToText(expected), "24.12.2008 18:30:00");
  // At midnight the time is left out of the text.
  EXPECT_EQ(NodeDateTimeToText(ParseNodeDateTime("01.01.1900")), "01.01.1900");
  EXPECT_THROW(ParseNodeDateTime("24-12-2008"), EConvertError);
  // With "pm" the hour cannot be 13.
  EXPECT_THROW(ParseNodeDateTime("12/24/2008 13:00 pm"), EConvertError);
}

// The last half second of a day rounds up, but never onto "24:00:00": the text stays on its
// date and reads back, and Assign copies such a date.
TEST(NodeProperties, DateInTheLastHalfSecondOfADayStaysOnItsDay) {
  const TDateTime day = ParseNodeDateTime("24.12.2008");
  const struct {
    // Part of a day after midnight, in seconds over 86400. (86400 - 0.4) / 86400 is 0.4 seconds
    // before the next day; rounding to whole seconds would give 86400, so the text is held at
    // 23:59:59.
    double fraction;
    const char* text;
  } cases[] = {{0.0, "24.12.2008"},
               {1.0 / 86400, "24.12.2008 00:00:01"},
               {(86400 - 0.4) / 86400, "24.12.2008 23:59:59"},
               {(86400 - 0.001) / 86400, "24.12.2008 23:59:59"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NodeDateTimeToText(day + c.fraction), c.text);
    EXPECT_NO_THROW(ParseNodeDateTime(NodeDateTimeToText(day + c.fraction)));
    TNodeProxy3 source, target;
    source.Date = day + c.fraction;
    EXPECT_NO_THROW(target.Assign(&source));
    // The copy is compared as text, to the second, not as an exact double.
    EXPECT_EQ(NodeDateTimeToText(target.Date), c.text);
  }
  // The table fields write the same moments in their own form.
  EXPECT_EQ(DateTimeToText(day + (86400 - 0.4) / 86400), "2008-12-24 23:59:59");
  EXPECT_EQ(DateTimeToText(day + (86400 - 0.4) / 86400, kNodeDates), "24.12.2008 23:59:59");
}

TEST(NodeProperties, NodeTypeOutsideTheNamesIsARangeError) {
  TNodeProxy3 node;
  // The cast puts in a number that has no name, past the check in the setter, so the getter itself
  // must refuse it instead of looking beyond the names.
  node.LumoNodeType = static_cast<TLumoNodeType>(200);
  EXPECT_THROW(GetPropertyValue(node, FindNodeProperty("LumoNodeType")), ERangeError);
  EXPECT_THROW(node.SetPropertyValue("LumoNodeType", int32_t{200}), ERangeError);
}

TEST(NodeProperties, IntegerOrPercentage) {
  // A plain integer may be negative, a percentage may not: "-3" is accepted and "-3%" is refused.
  for (const char* good : {"50%", "0%", "-3", "12", "0"})
    EXPECT_TRUE(IsIntegerOrPercentage(good)) << good;
  // "99999999999" consists of digits alone but is too large for a 32-bit integer.
  for (const char* bad : {"-3%", "5x", "", "%", "5%%", "99999999999"})
    EXPECT_FALSE(IsIntegerOrPercentage(bad)) << bad;
}

TEST(NodeProperties, StoredRules) {
  TNodeProxy3 node;
  auto stored = [&](const char* name) { return node.IsStored(*FindNodeProperty(name)); };
  EXPECT_TRUE(stored("States"));  // 0 differs from the default 9
  node.States = 9;
  EXPECT_FALSE(stored("States"));
  EXPECT_FALSE(stored("Name"));
  EXPECT_FALSE(stored("LumoNodeType"));
  EXPECT_FALSE(stored("ExamDuration"));
  EXPECT_TRUE(stored("Pict"));
  EXPECT_FALSE(stored("DictationResultCount"));
  EXPECT_TRUE(stored("ID"));  // 0 differs from $FFFFFFFF
  // The flags are added to the mask, not assigned, so the earlier 9 stays in. Name then counts as
  // stored although it is still empty: the flag decides, not the text.
  node.States |= StateBit(npsNameStored) | StateBit(npsBookmarkVisible);
  EXPECT_TRUE(stored("Name"));
  EXPECT_TRUE(stored("BookmarkHeight"));
  node.LumoNodeType = lntWord;
  EXPECT_TRUE(stored("ContentAvailableCount"));
  EXPECT_FALSE(stored("ContentResultCount"));
  EXPECT_TRUE(stored("Date"));
  EXPECT_FALSE(stored("Elapsed"));
  // For a folder ExamDuration depends on the Test flag: not stored without it, stored once it is
  // set.
  node.LumoNodeType = lntFolder;
  EXPECT_FALSE(stored("ExamDuration"));
  node.Test = true;
  EXPECT_TRUE(stored("ExamDuration"));
  // FullStore overrides the separate rules. LumoNodeType shows it best: it was not stored on the
  // new node, and is stored here with the type set back to lntNone.
  node.FullStore = true;
  node.LumoNodeType = lntNone;
  for (const char* name : {"LumoNodeType", "ImageIndex", "Level", "Name", "ExamDuration",
                           "ExerciseOptionBits", "ExerciseCategoryBits", "ExerciseTypeBits"})
    EXPECT_TRUE(stored(name)) << name;
}

TEST(NodeProperties, AssignCopiesAssignedValuesOnly) {
  TNodeProxy3 source, target;
  source.Elapsed = 12;
  source.CaptionID = 0x80000001u;  // past the signed range: still copied
  source.Pict = "p.png";
  source.Date = ParseNodeDateTime("24.12.2008 18:30:00");
  source.States = 9;
  source.ID = 0xFFFFFFFFu;
  // The target starts with values of its own where the source holds defaults, so that it shows
  // which ones survive. Assign therefore merges and does not make an equal copy: a target that is
  // Disabled stays so even if the source is not.
  target.Disabled = true;
  target.Name = u"kept";
  target.States = 1;
  target.ID = 3;
  target.Assign(&source);
  EXPECT_EQ(target.Elapsed, 12);
  EXPECT_EQ(target.CaptionID, 0x80000001u);
  EXPECT_EQ(target.Pict, "p.png");
  EXPECT_DOUBLE_EQ(target.Date, source.Date);
  EXPECT_TRUE(target.Disabled);     // source false = default: unassigned
  EXPECT_EQ(target.Name, u"kept");  // source empty: unassigned
  EXPECT_EQ(target.States, 1);      // source equal to its default
  EXPECT_EQ(target.ID, 3u);         // source equal to its default
}

TEST(NodeProperties, RegisteredByNameWhileTheModelIsUp) {
  // Needs the model to be down when the test begins; the name is known between start-up and
  // shut-down and gives null otherwise. The lookup ignores letter case.
  EXPECT_EQ(CreateRegisteredNode("TNodeProxy3"), nullptr);
  NodeModelStartup();
  auto node = CreateRegisteredNode("tnodeproxy3");
  EXPECT_NE(dynamic_cast<TNodeProxy3*>(node.get()), nullptr);
  NodeModelShutdown();
  EXPECT_EQ(CreateRegisteredNode("TNodeProxy3"), nullptr);
}

TEST(PropDomains, ListsFromTheTables) {
  // The tables can be read before start-up, while the lists built from them are still null.
  EXPECT_EQ(CourseOptionDomains().size(), 346u);
  EXPECT_EQ(NodePropertyDomains().size(), 95u);
  EXPECT_EQ(ReservedNodeAttributeNames().size(), 14u);
  EXPECT_EQ(CourseOptionList(), nullptr);
  PropDomainsStartup();
  ASSERT_NE(CourseOptionList(), nullptr);
  // Equal counts show that each table row reached its list; a repeated name would have been
  // refused, as at the end of this test.
  EXPECT_EQ(CourseOptionList()->Count(), 346);
  EXPECT_EQ(NodePropertyList()->Count(), 95);
  EXPECT_EQ(ReservedNameList()->Count(), 14);
  uint8_t domain = 0;
  // The ASSERT matters because domain is reused: after a failed lookup the next check could read
  // the number left by the one before.
  ASSERT_TRUE(CourseOptionList()->FindDomain("quickcheckcountdefault", domain));
  EXPECT_EQ(domain, 3);
  ASSERT_TRUE(CourseOptionList()->FindDomain("ColorOverride", domain));
  EXPECT_EQ(domain, 8);
  ASSERT_TRUE(NodePropertyList()->FindDomain("MASTERCOURSE", domain));
  EXPECT_EQ(domain, 4);
  ASSERT_TRUE(NodePropertyList()->FindDomain("SuggestionExclusivePairIndex", domain));
  EXPECT_EQ(domain, 11);
  EXPECT_TRUE(ReservedNameList()->Exists("bg"));
  EXPECT_FALSE(NodePropertyList()->Exists("Unknown"));
  PropDomainsShutdown();
  EXPECT_EQ(CourseOptionList(), nullptr);

  TPropDomainList list;
  // A list made directly needs no start-up. "NAME" repeats "Name" in another case, so it is
  // refused and the count stays at 1.
  list.AddDomain("Name", 1);
  EXPECT_THROW(list.AddDomain("NAME", 2), EListError);
  EXPECT_EQ(list.Count(), 1);
}
