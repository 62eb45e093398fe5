// How one line becomes six fields: both layouts, tags in any order and case, repeats, text
// before a tag, the tagged flag that sticks for the rest of a run, parts of speech.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell/import/importfixture.h"

namespace {

using importtest::ImportTest;

// Feeds single lines to the importer's SplitLine and compares what it leaves in the importer's
// fields with a table of expected texts. Each table entry runs as a test of its own with a fresh
// importer, so no tagged flag carries over between cases. The last test keeps one importer for
// three lines, because there the state left by earlier lines is what counts.
struct SplitCase {
  const char* name;
  const char* separator;
  std::string line;
  std::vector<std::string> fields;  // source, target, pos text, areas, source/target descr.
  // Expected m_Pos: "n" gives 1, "propn" 2, "adj" 4 and "adv" 5, in any case. Text that is empty
  // or unknown, such as "noun", leaves the 3 handed to MakeImporter.
  int pos;
  std::vector<std::string> areas;  // the line's own names; {"*"} for the default set
};

// Source and target are expected raw: "Haus@@@house\n" leaves the target "house\n", while
// "building\n" in the sixth field loses its line end. Only the first tag of a line is matched in
// any case, so a later "<targetterm>" stays in the source text.
const SplitCase kSplitCases[] = {
    {"AllSixSeparated",
     "@@@",
     "Haus@@@house@@@n@@@Bauwesen, Recht@@@Gebäude@@@building\n",
     {"Haus", "house", "n", "Bauwesen, Recht", "Gebäude", "building"},
     1,
     {"Bauwesen", "Recht"}},
    {"SourceAndTargetOnly", "@@@", "Haus@@@house\n", {"Haus", "house\n", "", "", "", ""}, 3, {"*"}},
    // A field past the sixth is no part of the sixth (the line is refused for it).
    {"FieldsPastTheSixthStayOut",
     "@@@",
     "a@@@b@@@v@@@@@@d@@@e@@@f",
     {"a", "b", "v", "", "d", "e"},
     3,
     {"*"}},
    {"NoSeparatorLeavesEverythingEmpty", "@@@", "Haus house\n", {"", "", "", "", "", ""}, 3, {"*"}},
    {"TabSeparator", "\t", "Baum\ttree\tN\n", {"Baum", "tree", "N", "", "", ""}, 1, {"*"}},
    {"LongSeparator", "::", "ab::cd::adv", {"ab", "cd", "adv", "", "", ""}, 5, {"*"}},
    {"PartsOfSpeechAnyCase", "@@@", "x@@@y@@@ PropN ", {"x", "y", " PropN ", "", "", ""}, 2, {"*"}},
    {"UnknownPartOfSpeechKeepsDefault",
     "@@@",
     "x@@@y@@@noun",
     {"x", "y", "noun", "", "", ""},
     3,
     {"*"}},
    {"AdjectiveCode", "@@@", "x@@@y@@@ADJ", {"x", "y", "ADJ", "", "", ""}, 4, {"*"}},
    {"OnlyCommasGiveAnEmptyListNotTheDefault",
     "@@@",
     "x@@@y@@@n@@@ , ,",
     {"x", "y", "n", ", ,", "", ""},
     1,
     {}},
    {"TagsInAnyOrder",
     "@@@",
     "<TargetTerm>house<SourceTerm>Haus\n",
     {"Haus\n", "house", "", "", "", ""},
     3,
     {"*"}},
    {"AllSixTags",
     "@@@",
     "  <SourceTerm>Haus <TargetTerm>house<PartOfSpeech>n<SubjectAreas>Recht<SourceDescr>G"
     "<TargetDescr>b",
     {"Haus ", "house", "n", "Recht", "G", "b"},
     1,
     {"Recht"}},
    {"RepeatedTagKeepsTheLaterText",
     "@@@",
     "<SourceTerm>eins<TargetTerm>one<SourceTerm>zwei",
     {"zwei", "one", "", "", "", ""},
     3,
     {"*"}},
    {"TextBeforeTheFirstTagGivesNothing",
     "@@@",
     "Haus <TargetTerm>house",
     {"", "", "", "", "", ""},
     3,
     {"*"}},
    {"FirstTagInOtherCaseIsRecognised",
     "@@@",
     "<sourceterm>Haus<TargetTerm>house",
     {"Haus", "house", "", "", "", ""},
     3,
     {"*"}},
    {"LaterTagInOtherCaseIsText",
     "@@@",
     "<SourceTerm>Haus<targetterm>house",
     {"Haus<targetterm>house", "", "", "", "", ""},
     3,
     {"*"}},
};

class SplitLineTest : public ImportTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitLineTest, FillsTheFields) {
  const SplitCase& c = GetParam();
  WriteList("");
  auto importer = MakeImporter(c.separator, 3);
  // A writable copy, as SplitLine is given a pointer to non-const characters and the table is
  // const.
  std::string buffer = c.line;
  importer->SplitLine(buffer.data());
  const std::vector<std::string> got = {importer->m_Source.GetString(),
                                        importer->m_Target.GetString(),
                                        importer->m_PosText.GetString(),
                                        importer->m_SubjectAreasText.GetString(),
                                        importer->m_SourceDescription.GetString(),
                                        importer->m_TargetDescription.GetString()};
  std::vector<std::string> expected = c.fields;
  // Descriptions, part of speech and subject areas are cleaned by SplitLine itself.
  for (int i : {2, 3, 4, 5}) {
    // The expected text goes through the importer's own CollapseWhiteSpace, so the table may hold
    // " PropN " with its blanks. Indexes 0 and 1 are left out and must match byte for byte.
    CString cleaned(expected[i].c_str());
    importer->CollapseWhiteSpace(cleaned);
    expected[i] = cleaned.GetString();
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(importer->m_Pos, c.pos);
  std::vector<std::string> areas;
  // The "*" stands for a line that named no areas. For " , ," the flag is set but the list is
  // empty, which gives {} and so differs from the default set.
  if (!importer->m_UseLineAreas) areas.push_back("*");
  for (const CString& a : importer->m_LineAreas) areas.push_back(a.GetString());
  EXPECT_EQ(areas, c.areas);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, SplitLineTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportTest, OnceATagWasSeenEveryLaterLineIsTagged) {
  WriteList("");
  auto importer = MakeImporter();
  std::string first = "Haus@@@house";
  importer->SplitLine(first.data());
  // Checked before the tagged line, so that the 1 below can only come from that line.
  EXPECT_EQ(importer->m_Tagged, 0);
  EXPECT_EQ(importer->m_Target, CString("house"));
  std::string tagged = "<SourceTerm>Baum<TargetTerm>tree";
  importer->SplitLine(tagged.data());
  EXPECT_EQ(importer->m_Tagged, 1);
  std::string separated = "Haus@@@house";
  importer->SplitLine(separated.data());
  EXPECT_EQ(importer->m_Tagged, 1);
  // Read as tagged, "Haus@@@house" has no tag and gives nothing; "Baum" and "tree" from the line
  // before must be gone too.
  EXPECT_TRUE(importer->m_Source.IsEmpty());
  EXPECT_TRUE(importer->m_Target.IsEmpty());
}

}  // namespace
