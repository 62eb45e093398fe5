// The closed-class kinds' generic answers, the table operations of CRest on a small table,
// the preposition notation and the case names.

#include "lexicon/words/closedclass.h"

#include <gtest/gtest.h>

#include "lexicon/words/casenames.h"

namespace {

// Rows in byte order, the end row last; "mit" is not offered.
const PrepositionRow kRows[] = {
    {"an@acc", 1, {"", "at", "", "", "\xE0", ""}},
    {"an@dat", 1, {"", "to", "", "", "", ""}},
    {"mit@dat", 0, {"", "with", "", "", "avec", ""}},
    {"versus", 1, {"", "versus", "", "", "contre@acc", ""}},
    {"", 0, {"", "", "", "", "", ""}},
};

class TablePreposition : public CPreposition {
 public:
  const PrepositionRow* GetPrepositionTable() override { return kRows; }
  int GetPrepositionCount() override { return 5; }
};

TEST(ClosedClassKinds, GenericKindsAnswerNothing) {
  CArticle article;
  CPronoun pronoun;
  CPreposition prep;
  EXPECT_EQ(article.IsArticle("der"), 0);
  EXPECT_EQ(pronoun.IsReflexivePronoun("sich"), 0);
  int flag = 0;
  CString caseName = "keep";
  EXPECT_EQ(pronoun.GetPlaceholderCase("jemand", flag, caseName), 0);
  EXPECT_EQ(prep.GetPrepositionTable(), nullptr);
  EXPECT_EQ(prep.GetPrepositionCount(), -1);
  EXPECT_EQ(prep.GetCode(), 0);

  // Every table operation on a kind without a table: -1 and emptied texts.
  CString word = "x", cs = "y";
  prep.GetTableEntry(0, word, cs);
  EXPECT_EQ(word, "");
  EXPECT_EQ(cs, "");
  EXPECT_EQ(prep.FindTableEntry("an"), -1);
  EXPECT_EQ(prep.GetNextTableEntry(-1, word, cs), -1);
  word = "x";
  prep.GetTableEquivalent(0, 1, word, cs);
  EXPECT_EQ(word, "");
  EXPECT_EQ(prep.MapTableEntry("an", "dat", 1, word, cs), "");
  // A word that is no preposition kind has no table either.
  EXPECT_EQ(article.FindTableEntry("an@dat"), -1);
}

TEST(ClosedClassKinds, TableOperations) {
  TablePreposition prep;
  CString word, cs;
  prep.GetTableEntry(1, word, cs);
  EXPECT_EQ(word, "an");
  EXPECT_EQ(cs, "dat");
  prep.GetTableEntry(3, word, cs);
  EXPECT_EQ(word, "versus");
  EXPECT_EQ(cs, "");
  for (int bad : {-1, 5, 99}) {
    word = "x";
    prep.GetTableEntry(bad, word, cs);
    EXPECT_EQ(word, "") << bad;
  }

  for (int row = 0; row < 4; ++row) EXPECT_EQ(prep.FindTableEntry(kRows[row].key), row);
  EXPECT_EQ(prep.FindTableEntry(""), -1);    // the end row sits last, out of byte order
  EXPECT_EQ(prep.FindTableEntry("an"), -1);  // no bare "an" key
  EXPECT_EQ(prep.FindTableEntry("an", ""), -1);
  EXPECT_EQ(prep.FindTableEntry("versus", ""), 3);
  EXPECT_EQ(prep.FindTableEntry("an", "dat"), 1);
  EXPECT_EQ(prep.FindTableEntry("zz"), -1);

  // Only offered rows; -1 before -1 and from the last row on.
  EXPECT_EQ(prep.GetNextTableEntry(-1, word, cs), 0);
  EXPECT_EQ(prep.GetNextTableEntry(1, word, cs), 3);  // skips "mit@dat"
  EXPECT_EQ(word, "versus");
  EXPECT_EQ(prep.GetNextTableEntry(3, word, cs), -1);
  EXPECT_EQ(word, "");
  EXPECT_EQ(prep.GetNextTableEntry(4, word, cs), -1);
  EXPECT_EQ(prep.GetNextTableEntry(-2, word, cs), -1);

  CString outCase;
  EXPECT_EQ(prep.MapTableEntry("versus", "", 4, word, outCase), "contre");
  EXPECT_EQ(outCase, "acc");
  EXPECT_EQ(prep.MapTableEntry("an", "acc", 4, word, outCase), "\xE0");
  EXPECT_EQ(prep.MapTableEntry("an", "acc", 2, word, outCase), "");   // empty column
  EXPECT_EQ(prep.MapTableEntry("an", "acc", 9, word, outCase), "");   // no such column
  EXPECT_EQ(prep.MapTableEntry("auf", "acc", 1, word, outCase), "");  // no such row
}

TEST(ClosedClassKinds, PrepositionNotation) {
  const struct {
    const char* text;
    const char* prep;
    const char* caseName;
  } cases[] = {
      {"pc(an,dat)", "an", "dat"},
      {"p(['an'|dat])", "an", "dat"},
      {"p('an',dat)", "an", "dat"},
      {"p('an')", "an", ""},
      {"pc('an')", "an", ""},
      {"pc(an)", "an", ""},
      {"p([au|cour])", "au", "cour"},  // the last bar separates the case
      {"p(['bis zu'])", "bis zu", ""},
      {"p(an)", "an", ""},
      {"n", "", ""},
      {"", "", ""},
      {"p(", "", ""},  // too short for its closing parts: nothing, no crash
      {"p([", "", ""},
      {"pc('", "", ""},
  };
  CPreposition prep;
  for (const auto& c : cases) {
    CString p = "x", cs = "y";
    prep.ParsePrepNotation(c.text, p, cs);
    EXPECT_EQ(p, c.prep) << c.text;
    EXPECT_EQ(cs, c.caseName) << c.text;
  }
}

TEST(CaseNames, BothWays) {
  CString name;
  for (const auto& [code, keyword] :
       {std::pair{100, "nom"}, {101, "acc"}, {102, "dat"}, {103, "gen"}}) {
    EXPECT_EQ(CaseCodeToName(code, name), keyword);
    EXPECT_EQ(CaseNameToCode(keyword), code);
  }
  name = "x";
  EXPECT_EQ(CaseCodeToName(104, name), "");
  EXPECT_EQ(CaseCodeToName(99, name), "");
  EXPECT_EQ(CaseNameToCode("Dat"), -1);
  EXPECT_EQ(CaseNameToCode("dat "), -1);
  EXPECT_EQ(CaseNameToCode(""), -1);
  EXPECT_EQ(CaseNameToCode(nullptr), -1);
}

}  // namespace
