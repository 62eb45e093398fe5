// Word queries, lemma texts, subject areas and broader terms of the edit-word base.

#include <gtest/gtest.h>

#include <cstring>

#include "lexicon/words/adjective.h"
#include "lexicon/words/closedclass.h"
#include "lexicon/words/verb.h"
#include "platform/classlib/controls.h"
#include "support.h"

namespace edbase {
namespace {

// Exercises the queries and setters an edit word offers over the dictionary word it wraps. The
// tests keep the word themselves and hand its raw pointer to a TestEditWord, so they can change
// the word directly and see the wrapper follow, or call the wrapper and read the word's lists and
// texts. Subject areas are flattened to "name=key" strings in list order, so one comparison covers
// content, order and count. Language-dependent rules run from case tables, with a fresh word for
// each row.
std::vector<std::string> Keys(const CWord& word) {
  std::vector<std::string> keys;
  for (int i = 0; i < word.m_SubjectAreas.GetSize(); ++i) {
    const auto* area = static_cast<const CWordSubjectArea*>(word.m_SubjectAreas[i]);
    keys.push_back(std::string(area->m_Name) + "=" + area->m_Key);
  }
  return keys;
}

using Words = EditWordTest;

TEST_F(Words, QueriesReadTheWrappedWord) {
  auto word = MakeWord(3, 4);
  TestEditWord edit(word.get());
  EXPECT_EQ(edit.GetPos(), 3);
  EXPECT_EQ(edit.GetLanguage(), 4);
  // Preset so that the check below proves the call replaces the text instead of leaving or
  // extending it.
  CString tag = "old";
  edit.GetPosTag(tag);
  EXPECT_EQ(tag, "v");
  // The two texts differ only in the final dot, so a query that read the wrong field would give
  // the opposite answer.
  word->m_Lemma = "etc.";
  word->m_StoredLemma = "etc";
  EXPECT_EQ(edit.LemmaEndsWithDot(), 1);
  EXPECT_EQ(edit.IndexLemmaEndsWithDot(), 0);
  // Now the other way round: an empty text has no last character to look at and answers 0, while a
  // lone dot counts as ending with one.
  word->m_Lemma = "";
  word->m_StoredLemma = ".";
  EXPECT_EQ(edit.LemmaEndsWithDot(), 0);
  EXPECT_EQ(edit.IndexLemmaEndsWithDot(), 1);
  EXPECT_EQ(edit.IsMultiPart(), 0);
  // One segment does not make a multi-part word; the answer turns to 1 with the second.
  word->m_Segments.Add(new CMultiwordPart("tout", 2));
  EXPECT_EQ(edit.IsMultiPart(), 0);
  word->m_Segments.Add(new CMultiwordPart("court", 1));
  EXPECT_EQ(edit.IsMultiPart(), 1);
}

TEST_F(Words, AnEditWordWithoutAWordAnswersNothing) {
  TestEditWord edit(nullptr);
  RecordingSink sink;
  edit.RenderAttributes(&sink, kRenderEditable | kRenderTarget, 0, 0xFFFF, 0);
  edit.RenderRegion(&sink, 1, 0);
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_EQ(edit.GetPos(), 0);
  EXPECT_EQ(edit.LemmaEndsWithDot(), 0);
  edit.SetLemmaText("x", 1);
  EXPECT_TRUE(edit.applied.empty());
  // Nothing can be read back without a word; the call only has to return.
  edit.AddSubjectAreaKey("med");
  // The stale "x" must be cleared even though there is no word to take a term from.
  CString term = "x";
  edit.GetFirstBroaderTerm(term);
  EXPECT_EQ(term, "");
  EXPECT_EQ(edit.PreferLemmaText("t"), "t");
  EXPECT_EQ(edit.GetReflexive(), 0);
  EXPECT_EQ(edit.GetComplementCount(), 0);
}

TEST_F(Words, SetLemmaTextAppliesTheHeadwordKeepingAttributes) {
  auto word = MakeWord(1, 0);
  TestEditWord edit(word.get());
  edit.SetLemmaText("Haus", 1);
  EXPECT_EQ(word->m_Lemma, "Haus");
  // A single recorded pair shows that the text was applied exactly once.
  EXPECT_EQ(edit.applied, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(Words, AddSubjectAreaKeyKeepsEachKeyOnce) {
  auto word = MakeWord(1, 0);
  TestEditWord edit(word.get());
  edit.AddSubjectAreaKey("med");
  edit.AddSubjectAreaKey("jur");
  edit.AddSubjectAreaKey("med");
  edit.AddSubjectAreaKey("MED");  // keys compare byte for byte
  edit.AddSubjectAreaKey("");     // no key: no record
  // Longer than the 63 characters a record keeps. The duplicate check has to work on the shortened
  // key: comparing all 80 characters with the stored 63 would never match, and the second call
  // would add another record.
  const std::string longKey(80, 'k');
  edit.AddSubjectAreaKey(longKey.c_str());
  edit.AddSubjectAreaKey(longKey.c_str());  // kept as 63 characters, still the same key
  EXPECT_EQ(Keys(*word),
            (std::vector<std::string>{"=med", "=jur", "=MED", "=" + longKey.substr(0, 63)}));
}

TEST_F(Words, SubjectAreaListsAreCopiedNotShared) {
  auto word = MakeWord(1, 1);
  // Must be gone after the copy, which replaces the list and does not append to it.
  word->m_SubjectAreas.Add(new CWordSubjectArea("Old", "old"));
  TestEditWord edit(word.get());
  {
    auto other = MakeWord(1, 0);
    other->m_SubjectAreas.Add(new CWordSubjectArea("Medizin", "med"));
    other->m_SubjectAreas.Add(new CWordSubjectArea("Recht", "jur"));
    edit.CopySubjectAreasFrom(other.get());
    EXPECT_EQ(Keys(*other), (std::vector<std::string>{"Medizin=med", "Recht=jur"}));
    // Had the copy taken over the record pointers, the next check on the word would read freed
    // records.
    other->m_SubjectAreas.FreeAll();  // the other word's list goes
  }                                   // and so does the other word
  EXPECT_EQ(Keys(*word), (std::vector<std::string>{"Medizin=med", "Recht=jur"}));
  // Emptying the target before reading the source would lose both records here, since they are the
  // same list.
  edit.CopySubjectAreasFrom(word.get());  // onto itself: unchanged
  EXPECT_EQ(Keys(*word), (std::vector<std::string>{"Medizin=med", "Recht=jur"}));
  // No source means no change, not an empty list.
  edit.CopySubjectAreasFrom(nullptr);
  EXPECT_EQ(Keys(*word), (std::vector<std::string>{"Medizin=med", "Recht=jur"}));
}

TEST_F(Words, SetSubjectAreasCopiesTheGivenRecordsAndSkipsEmptyOnes) {
  auto word = MakeWord(1, 0);
  word->m_SubjectAreas.Add(new CWordSubjectArea("Alt", "alt"));
  TestEditWord edit(word.get());
  CCollection list;
  list.Add(new CWordSubjectArea("Technik", "tech"));
  list.Add(nullptr);
  // Skipped because name and key are both empty; the next record has a key and is kept without a
  // name.
  list.Add(new CWordSubjectArea("", ""));
  list.Add(new CWordSubjectArea("", "bio"));
  edit.SetSubjectAreas(&list);
  list.FreeAll();
  EXPECT_EQ(Keys(*word), (std::vector<std::string>{"Technik=tech", "=bio"}));
  // Source and target are one list again, so the records must survive their own replacement.
  edit.SetSubjectAreas(&word->m_SubjectAreas);  // its own list
  EXPECT_EQ(Keys(*word), (std::vector<std::string>{"Technik=tech", "=bio"}));
}

TEST_F(Words, TheFirstBroaderTerm) {
  auto word = MakeWord(1, 0);
  TestEditWord edit(word.get());
  CString term = "x";
  edit.GetFirstBroaderTerm(term);
  EXPECT_EQ(term, "");
  word->m_SemTypes.Add(new CStringElement("Tier"));
  word->m_SemTypes.Add(new CStringElement("Lebewesen"));
  edit.GetFirstBroaderTerm(term);
  EXPECT_EQ(term, "Tier");
}

TEST_F(Words, SemTypeComboOffersMixedLabelsWithoutTheEmptyEntry) {
  CWnd parent;
  ASSERT_TRUE(parent.Create("Frame", "p", WS_OVERLAPPED, RECT{0, 0, 200, 200}, nullptr, 0));
  auto word = MakeWord(2, 0);
  TestEditWord edit(word.get());
  // Builds a new combo box for each call and returns its items in index order, so the two runs
  // cannot mix.
  auto fill = [&](int withEmpty) {
    CComboBox combo;
    EXPECT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, RECT{}, &parent, 1));
    edit.FillSemTypeCombo(&combo, withEmpty);
    std::vector<std::string> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      items.push_back(text.GetString());
    }
    combo.DestroyWindow();
    return items;
  };
  // The plain list starts with the empty entry that a nonzero withEmpty asks for.
  std::vector<std::string> expectedPlain{""};
  std::vector<std::string> expectedMixed;
  CString label;
  // The walk starts from -1; each call fills in the label and returns the index to continue from,
  // and a negative result ends it.
  for (int i = word->GetNextSemTypeLabel(-1, 0, label); i >= 0;
       i = word->GetNextSemTypeLabel(i, 0, label))
    expectedPlain.push_back(label.GetString());
  for (int i = word->GetNextSemTypeLabel(-1, 1, label); i >= 0;
       i = word->GetNextSemTypeLabel(i, 1, label))
    expectedMixed.push_back(label.GetString());
  // These two guards keep the test meaningful: there must be real labels, and the mixed ones must
  // differ from the plain ones, or a wrong choice of label set would pass.
  ASSERT_GT(expectedPlain.size(), 1u);
  ASSERT_NE(expectedMixed,
            std::vector<std::string>(expectedPlain.begin() + 1, expectedPlain.end()));
  EXPECT_EQ(fill(1), expectedPlain);
  EXPECT_EQ(fill(0), expectedMixed);
  edit.FillSemTypeCombo(nullptr, 1);
  parent.DestroyWindow();
}

TEST_F(Words, PreferLemmaText) {
  struct Case {
    int language;
    int variant;
    const char* lemma;
    const char* given;
    const char* expected;
  };
  // Outside the German variant, a given text wins only if it is not shorter than the lemma and has
  // no notation in it: "houses" (6 against 5) is taken, "hous" (4) is not, and "go|went" loses
  // despite its length because of the bar.
  const Case cases[] = {
      {1, 0, "", "given", "given"},      // no lemma text: the given text
      {1, 0, "house", "", "house"},      // nothing given: the lemma text
      {1, 0, "house", "hous", "house"},  // shorter
      {1, 0, "house", "house (building)", "house"},
      {1, 0, "go", "go|went", "go"},
      {1, 0, "house", "houses", "houses"},  // as long or longer, plain
      {0, 2, "Haus", "Hs", "Hs"},           // a German variant is meant as written
      {0, 2, "Haus", "Ha[u]s", "Ha[u]s"},
      {0, 0, "Haus", "Hs", "Haus"},
      {4, 2, "maison", "m:n", "maison"},  // variants count in German only
  };
  for (const Case& c : cases) {
    auto word = MakeWord(1, c.language);
    word->m_UsageOption = c.variant;
    word->m_Lemma = c.lemma;
    TestEditWord edit(word.get());
    // The row's texts are printed because a failure inside the loop would not tell which case it
    // was.
    EXPECT_EQ(edit.PreferLemmaText(c.given), c.expected) << c.lemma << " / " << c.given;
  }
}

TEST_F(Words, MarkAspiratedH) {
  struct Case {
    int language;
    int variant;
    const char* text;
    const char* expected;
  };
  // A marked word gets an apostrophe in front and keeps its capital, as "Hibou" shows. In
  // languages 1 and 0 an initial h changes nothing.
  const Case cases[] = {
      {4, 0, "haricot", "'haricot"},
      {4, 2, "Hibou", "'Hibou"},
      {4, 1, "homme", "homme"},
      {4, 0, "arbre", "arbre"},
      {4, 0, "", ""},
      {1, 0, "house", "house"},
      {0, 0, "Haus", "Haus"},
  };
  for (const Case& c : cases) {
    auto word = MakeWord(1, c.language);
    word->m_UsageOption = c.variant;
    TestEditWord edit(word.get());
    EXPECT_EQ(edit.MarkAspiratedH(c.text), c.expected) << c.text << " " << c.variant;
  }
}

TEST_F(Words, ClosedClassObjectsOfTheWordsLanguage) {
  auto word = MakeWord(1, 0);
  TestEditWord edit(word.get());
  // The test owns and deletes the four created objects; the wrapped word stays separate. All four
  // kinds are created from one word, whatever its own part of speech.
  std::unique_ptr<CAdjective> adjective(edit.CreateAdjectiveWord());
  std::unique_ptr<CArticle> article(edit.CreateArticleWord());
  std::unique_ptr<CPreposition> preposition(edit.CreatePrepositionWord());
  std::unique_ptr<CPronoun> pronoun(edit.CreatePronounWord());
  EXPECT_NE(adjective, nullptr);
  EXPECT_NE(article, nullptr);
  EXPECT_NE(preposition, nullptr);
  EXPECT_NE(pronoun, nullptr);
}

}  // namespace
}  // namespace edbase
