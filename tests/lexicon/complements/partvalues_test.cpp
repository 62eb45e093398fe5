// Complement values and value lists: the generic answers, the preposition operations of
// filler values, the list operations and merges, the texts for the user, and the word
// notation helpers.

#include <gtest/gtest.h>

#include "lexicon/complements/partvaluelist.h"
#include "lexicon/complements/valuenotation.h"
#include "testlanguage.h"

namespace {

using testlang::Filler;
using testlang::FillerList;

TEST(ValueNotation, WordsFromNotation) {
  const struct {
    const char* notation;
    const char* words;
  } cases[] = {
      {"'Haus'", "Haus"},
      {"Haus", "Haus"},
      {"['in','der'|'Regel']", "in der Regel"},
      {"['zum'|'Beispiel']", "zum Beispiel"},
      {"[au|cour]", "au cour"},
      {"[d,apost|'apr\xE8s']", "d apost apr\xE8s"},
      // A list without a bar keeps its last element.
      {"['a','b']", "a b"},
      {"['a']", "a"},
      {"[]", ""},
      {"'", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    CString out = "x";
    // Commas and the bar both become one blank and the quotes are removed: ['in','der'|'Regel']
    // gives "in der Regel". A lone quote or empty input yields empty text, not the old content of
    // the buffer.
    WordsFromNotation(c.notation, out);
    EXPECT_EQ(out, c.words) << c.notation;
  }
}

TEST(ValueNotation, NotationFromWordsReadsBack) {
  const struct {
    const char* words;
    const char* notation;
  } cases[] = {
      {"  zum Beispiel ", "['zum'|'Beispiel']"},
      {"Haus", "'Haus'"},
      {"a b c", "['a','b'|'c']"},
      {"a  b", "['a',''|'b']"},  // two blanks: an empty element
  };
  for (const auto& c : cases) {
    CString out;
    NotationFromWords(c.words, out);
    // The bar replaces the last blank and commas the earlier ones, so "a b c" becomes
    // ['a','b'|'c']. A single word gets quotes but no brackets, and blanks at either end are
    // dropped first.
    EXPECT_EQ(out, c.notation) << c.words;
    CString back;
    WordsFromNotation(out, back);
    CString trimmed(c.words);
    // Reading back must give the trimmed words with the inner blanks unchanged. For "a  b" the
    // empty element is what keeps the second blank.
    EXPECT_EQ(back, trimmed.Trim()) << c.words;
  }
}

TEST(ValueNotation, SplitWordAtCase) {
  CString word, caseName = "x";
  SplitWordAtCase("mit@dat", word, caseName);
  EXPECT_EQ(word, "mit");
  EXPECT_EQ(caseName, "dat");
  // A word without '@' has to clear the case, which still holds "dat" from the call before.
  SplitWordAtCase("wegen", word, caseName);
  EXPECT_EQ(word, "wegen");
  EXPECT_EQ(caseName, "");
  // The first '@' divides the text, and later ones stay in the case part.
  SplitWordAtCase("a@b@c", word, caseName);
  EXPECT_EQ(word, "a");
  EXPECT_EQ(caseName, "b@c");
}

TEST(PartValues, GenericAnswers) {
  // The base class knows no language, so its answers are neutral: empty text, 0, null or -1. A
  // language class overrides what it supports.
  CPartValue v(5, "t");
  CString p, c;
  EXPECT_EQ(v.GetNotation(), "");
  EXPECT_EQ(v.GetPrepCase(p, c), 0);
  EXPECT_EQ(v.NewPreposition(), nullptr);
  EXPECT_EQ(v.ParseNotation(0, "n"), -1);
  EXPECT_EQ(v.ParseKeyword("n"), -1);
  EXPECT_TRUE(v.IsEqual(CPartValue(5, "t")));
  // Values are equal when both the code and the text agree, and the text is compared with regard
  // to case.
  EXPECT_FALSE(v.IsEqual(CPartValue(5, "T")));
  EXPECT_FALSE(v.IsEqual(CPartValue(6, "t")));

  CFillerValue f(3, "");
  CString out = "x";
  EXPECT_EQ(f.GetUserText(0, 0, "", out, 1), "");
  EXPECT_EQ(f.GetLanguage(), -1);
  EXPECT_EQ(f.GetSemanticClass("human"), 2);
  EXPECT_EQ(f.MatchesPrepCase("an", "acc"), 0);  // no preposition word, no table
  EXPECT_EQ(f.m_Marked, 0);
  EXPECT_EQ(f.m_Added, 0);

  CPartValueList list;
  // The plain list has no value class to create from, so adding reports 0 and the list stays
  // empty. Its user text leaves the buffer alone, unlike that of a filler list.
  EXPECT_EQ(list.AddCode(100), 0);
  EXPECT_EQ(list.GetSize(), 0);
  out = "keep";
  int n = 5;
  EXPECT_EQ(list.GetUserText(0, 0, "", 0, out, n), "keep");
}

TEST(FillerValues, PrepositionsByRowAndLiteral) {
  // A code below the row count is an index into the preposition table, so 1 is the second row,
  // an@dat. Code 124 carries the preposition in its own text as word, '@' and case. 77 is neither,
  // so the lookup fails and empties the word.
  Filler row(1, ""), literal(124, "gegen@acc"), bare(124, "versus"), outside(77, "");
  CString p, c;
  EXPECT_EQ(row.GetPrepCase(p, c), 1);
  EXPECT_EQ(p, "an");
  EXPECT_EQ(c, "dat");
  EXPECT_EQ(literal.GetPrepCase(p, c), 1);
  EXPECT_EQ(p, "gegen");
  EXPECT_EQ(c, "acc");
  EXPECT_EQ(bare.GetPrepCase(p, c), 1);
  EXPECT_EQ(c, "");
  EXPECT_EQ(outside.GetPrepCase(p, c), 0);
  EXPECT_EQ(p, "");

  EXPECT_EQ(row.MatchesPrepCase("an", "dat"), 1);
  EXPECT_EQ(row.MatchesPrepCase("an", "acc"), 0);
  EXPECT_EQ(literal.MatchesPrepCase("gegen", "acc"), 0);  // a literal never matches
  Filler unknown(-1, "");
  // A missing entry is looked up as a negative row, and this value's own code is negative as well.
  // Comparing the two numbers without a test for "not found" would report a match.
  EXPECT_EQ(unknown.MatchesPrepCase("zu", "dat"), 0);  // not found is no match

  CString text;
  // The value is rendered as if its code were 100, which is how a preposition gets the placeholder
  // that follows it.
  EXPECT_EQ(row.GetTextForCode(0, 100, -1, "", text), "s.o.");
  EXPECT_EQ(row.m_Code, 1);  // restored
}

TEST(FillerValueLists, AppendFindAndTests) {
  FillerList list;
  EXPECT_EQ(list.AddCode(100), 1);
  EXPECT_EQ(list.AddValue(999, "frei"), 1);
  EXPECT_EQ(list.AddParsed(0, "p('mit',dat)"), 1);
  Filler copy(124, "gegen@acc");
  // The list stores a new object, so the local value is not handed over and may go out of scope on
  // its own.
  EXPECT_EQ(list.AddCopy(&copy), 1);
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list.GetValue(2)->m_Code, 3);
  EXPECT_NE(list.GetValue(3), &copy);
  // An index past the end answers null, so the result needs a check before use.
  EXPECT_EQ(list.GetValue(4), nullptr);
  EXPECT_EQ(list.FindCode(999), 1);
  EXPECT_EQ(list.Contains(5), 0);
  EXPECT_EQ(list.FindPrepCase("mit", "dat"), 2);
  EXPECT_EQ(list.FindPrepCase("an", "dat"), -1);
  CString p, c;
  // The result is the index of the first value that has a preposition. The nominal and the free
  // text ahead of it are passed over, giving 2.
  EXPECT_EQ(list.FindPreposition(p, c), 2);
  EXPECT_EQ(p, "mit");
  CString notation;
  EXPECT_EQ(list.GetValuesNotation(notation), "n '|' frei '|' p('mit',dat) '|' p('gegen',acc)");

  FillerList empty;
  // An empty list counts as nominal, since n is what a slot without values stands for, but it does
  // not count as clausal.
  EXPECT_EQ(empty.AnyNominal(nullptr), 1);
  EXPECT_EQ(empty.AnyNominalOrPrepositional(nullptr), 1);
  EXPECT_EQ(empty.AnyClausal(nullptr), 0);
  EXPECT_EQ(list.AnyNominal(nullptr), 1);
  EXPECT_EQ(list.AnyClausal(nullptr), 0);
  int context = 0;
  EXPECT_EQ(list.AnyNominal(&context), 0);  // with a context only marked values count

  // No preposition anywhere: the out texts keep what the last value left (empty).
  FillerList plain;
  plain.AddCode(100);
  p = "x";
  EXPECT_EQ(plain.FindPreposition(p, c), -1);
  EXPECT_EQ(p, "");
}

TEST(FillerValueLists, MergeMarksAndPurges) {
  FillerList list;
  list.AddParsed(0, "n");
  list.AddParsed(0, "p('an',dat)");
  list.AddUnique(0, "n");  // already there: marked, nothing appended
  ASSERT_EQ(list.GetSize(), 2);
  // These pointers belong to the list. This one stays valid through the purge below because the
  // value was there before the merge.
  auto* n = static_cast<Filler*>(list.GetValue(0));
  EXPECT_EQ(n->m_Marked, 1);
  EXPECT_EQ(n->m_Added, 0);
  list.AddUnique(0, "a");
  ASSERT_EQ(list.GetSize(), 3);
  auto* a = static_cast<Filler*>(list.GetValue(2));
  EXPECT_EQ(a->m_Marked, 1);
  EXPECT_EQ(a->m_Added, 1);

  // all = 1 shows the marked values only; all = 0 the values not added.
  CString out;
  int flag = 9;
  list.GetUserText(2, 101, "", 1, out, flag);
  EXPECT_EQ(out, "s.o.");  // "a" renders nothing in the test language
  // The flag starts at 9 to show that the call writes it.
  EXPECT_EQ(flag, 0);
  list.GetUserText(2, 101, "", 0, out, flag);
  EXPECT_EQ(out, "s.o./ an s.o.");

  // The purge removes values that the merge appended and resets the marks on the others. The
  // pointer to "a" must not be used from here on.
  list.PurgeAdded();
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(n->m_Marked, 0);
}

TEST(FillerValueLists, UserTextsShareCasePlaceholdersAndSkipRepeats) {
  FillerList list;
  list.AddParsed(0, "p('an',acc)");
  list.AddParsed(0, "p('auf',acc)");
  list.AddParsed(0, "n");
  CString out;
  int flag = 0;
  // Two prepositions in a row: the placeholder once, after the second.
  EXPECT_EQ(list.GetUserText(2, 101, "", 0, out, flag), "an/ auf s.o./ s.o.");
  EXPECT_EQ(list.GetTypeLabels(0, out), "preposition / preposition / nominal");

  FillerList twice;
  twice.AddParsed(0, "n");
  twice.AddParsed(0, "p('an',acc)");
  twice.AddParsed(0, "n");
  // Of two equal values the later one is kept, so the text starts with the preposition. The labels
  // follow the same rule, which compares values and not labels: an and auf above give
  // "preposition" twice.
  EXPECT_EQ(twice.GetUserText(2, 102, "", 0, out, flag), "an s.o./ (to) s.o.");
  EXPECT_EQ(twice.GetTypeLabels(0, out), "preposition / nominal");

  EXPECT_EQ(twice.GetFirstText(2, 102, "Mensch", out), "(to) Mensch");
  FillerList empty;
  // With no value to render, the restriction "Mensch" is not used. Role and case still count: 102
  // adds "(to)", and role 1 on the next line gives "They".
  EXPECT_EQ(empty.GetFirstText(2, 102, "Mensch", out), "(to) s.o.");  // the default text
  EXPECT_EQ(empty.GetDefaultText(1, 100, out), "They");
}

TEST(FillerValueLists, FirstPrepositionNeedsAGate) {
  FillerList list;
  list.AddParsed(0, "p('mit',dat)");
  list.AddParsed(0, "p('an',acc)");
  list.AddValue(124, "gegen@acc");
  CString p = "x", c = "y";
  EXPECT_EQ(list.GetFirstPreposition("", p, c), 0);
  EXPECT_EQ(p, "x");  // nothing looked up
  EXPECT_EQ(list.GetFirstPreposition("gate", p, c), 1);
  // Table rows come before literals: an@acc is row 0 and mit@dat row 3, so "an" wins although
  // "mit" was added first. The literal "gegen" is the answer in the next list, where no row is
  // present.
  EXPECT_EQ(p, "an");  // the lowest row, not the first value
  EXPECT_EQ(c, "acc");

  FillerList literal;
  literal.AddCode(100);
  literal.AddValue(124, "gegen@acc");
  EXPECT_EQ(literal.GetFirstPreposition("gate", p, c), 1);
  EXPECT_EQ(p, "gegen");
  FillerList none;
  none.AddCode(100);
  EXPECT_EQ(none.GetFirstPreposition("gate", p, c), 0);
  FillerList empty;
  EXPECT_EQ(empty.GetFirstPreposition("gate", p, c), 0);
}

}  // namespace
