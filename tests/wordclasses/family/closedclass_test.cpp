// The closed-class words of German, English, French and Spanish: table counts, order and
// look-ups, equivalents, article and pronoun lists, placeholders and trailing prepositions.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/family/closedclass_tables.h"

namespace {

// The counts include the closing row with its empty key, so the German table has 99 real keys in
// 100 rows.
TEST(PrepositionTables, CountsOrderAndEveryKeyFound) {
  CGermanPreposition de;
  CFrenchPreposition fr;
  CEnglishPreposition en;
  CSpanishPreposition es;
  const struct {
    CPreposition* prep;
    int count;
    int offered;
  } tables[] = {{&de, 100, 45}, {&fr, 46, 45}, {&en, 76, 48}, {&es, 5, 4}};
  for (const auto& t : tables) {
    // Fatal, because the count is the bound for all the row accesses that follow.
    ASSERT_EQ(t.prep->GetPrepositionCount(), t.count);
    const PrepositionRow* rows = t.prep->GetPrepositionTable();
    EXPECT_STREQ(rows[t.count - 1].key, "") << t.count;  // the end row
    int offered = 0;
    for (int r = 0; r < t.count; ++r) {
      // The two limits differ on purpose. Comparing neighbours must stop before the closing row,
      // whose empty key would break the rising order, while the look-up covers every real key.
      // With 100 rows, pairs run up to 97 and 98, and look-ups up to row 98.
      if (r + 2 < t.count) {
        // Strictly less also rules out duplicate keys. strcmp compares unsigned bytes, so accented
        // letters sort after "z".
        EXPECT_LT(std::strcmp(rows[r].key, rows[r + 1].key), 0) << rows[r].key;
      }
      if (r + 1 < t.count) {
        EXPECT_EQ(t.prep->FindTableEntry(rows[r].key), r) << rows[r].key;
      }
      // The comparison adds 0 or 1 per row, whatever nonzero value the field holds.
      offered += rows[r].offered != 0;
    }
    EXPECT_EQ(offered, t.offered) << t.count;
  }
  EXPECT_EQ(de.FindTableEntry("als@nom"), 5);
  EXPECT_GE(de.FindTableEntry("bis zu@dat"), 0);
  // German keys carry the case after "@", so a word that exists only with a case is not found
  // bare. "versus" has no case and is its own key.
  EXPECT_EQ(de.FindTableEntry("an"), -1);
  EXPECT_GE(de.FindTableEntry("versus"), 0);
  EXPECT_GE(fr.FindTableEntry("\xE0 partir de"), 0);
  EXPECT_GE(fr.FindTableEntry("d''apr\xE8s"), 0);
  // This key comes first because "[" sorts before the small letters. The literal is split so that
  // the "b" is not read as part of the hex escape.
  EXPECT_EQ(de.FindTableEntry("[0|'gegen\xFC"
                              "ber']@dat"),
            0);
  // The equivalents are indexed by language code: 1 is English and 4 is French.
  EXPECT_STREQ(de.GetPrepositionTable()[0].equivalent[1], "to");
  EXPECT_STREQ(de.GetPrepositionTable()[0].equivalent[4], "envers");
}

TEST(PrepositionTables, OnlyTheGivenEquivalentColumnsHoldTexts) {
  const struct {
    const PrepositionRow* rows;
    int count;
    // For example 0x12 has bits 1 and 4 set, so German rows may hold English and French texts;
    // 0x01 allows German only, and 0x00 none.
    unsigned columns;  // bit per language code
  } tables[] = {{GermanPrepositionTable, 100, 0x12},
                {FrenchPrepositionTable, 46, 0x01},
                {EnglishPrepositionTable, 76, 0x01},
                {SpanishPrepositionTable, 5, 0x00}};
  for (const auto& t : tables)
    for (int r = 0; r < t.count; ++r)
      for (int l = 0; l < 6; ++l)
        if ((t.columns & (1u << l)) == 0) {
          EXPECT_STREQ(t.rows[r].equivalent[l], "") << r;
        }
}

// The search starts after the given row and skips rows that are not offered, so -1 is needed to
// reach row 0. The key found is split at "@": row 3, "als@acc", gives "als" and "acc". With
// nothing left the answer is -1.
TEST(PrepositionTables, NextOfferedEntryAndEquivalents) {
  CGermanPreposition de;
  CString word, cs;
  EXPECT_EQ(de.GetNextTableEntry(0, word, cs), 3);  // ab@dat, abseits@gen not offered
  EXPECT_EQ(word, "als");
  EXPECT_EQ(cs, "acc");
  EXPECT_EQ(de.GetNextTableEntry(-1, word, cs), 0);
  EXPECT_EQ(de.GetNextTableEntry(99, word, cs), -1);

  CString outCase;
  EXPECT_EQ(de.MapTableEntry("wegen", "gen", 4, word, outCase), "\xE0 cause de");
  EXPECT_EQ(de.MapTableEntry("wegen", "gen", 1, word, outCase), "for");
  // The German table has no Spanish column, so the entry is found but its equivalent is empty.
  EXPECT_EQ(de.MapTableEntry("wegen", "gen", 2, word, outCase), "");

  CFrenchPreposition fr;
  // A German equivalent is split like a key, into the word "bis zu" as the result and the case
  // "dat" in the last argument.
  EXPECT_EQ(fr.MapTableEntry("jusqu'\xE0", "", 0, word, outCase), "bis zu");
  EXPECT_EQ(outCase, "dat");
  CEnglishPreposition en;
  CString w;
  EXPECT_EQ(en.GetNextTableEntry(-1, w, cs), 0);
  EXPECT_EQ(w, "about");
  EXPECT_EQ(cs, "");  // English keys are bare words
}

// The whole word must match a list entry exactly: a capital letter, a trailing blank or an empty
// text fails. The lists are separate, though "des" is in both the German and the French one.
TEST(ClosedClassWords, Articles) {
  CGermanArticle de;
  CFrenchArticle fr;
  CEnglishArticle en;
  CSpanishArticle es;
  EXPECT_FALSE(de.IsArticle("Der"));
  EXPECT_TRUE(de.IsArticle("des"));
  EXPECT_TRUE(fr.IsArticle("des"));
  EXPECT_TRUE(fr.IsArticle("l'"));
  EXPECT_TRUE(de.IsArticle("einem"));
  EXPECT_FALSE(de.IsArticle("ein "));
  EXPECT_FALSE(de.IsArticle(""));
  EXPECT_TRUE(en.IsArticle("an"));
  EXPECT_FALSE(en.IsArticle("The"));
  EXPECT_TRUE(es.IsArticle("unas"));
  EXPECT_FALSE(es.IsArticle("los"));  // not in the Spanish list
}

TEST(ClosedClassWords, ReflexivePronouns) {
  CGermanPronoun de;
  CFrenchPronoun fr;
  CEnglishPronoun en;
  CSpanishPronoun es;
  EXPECT_TRUE(de.IsReflexivePronoun("sich"));
  EXPECT_FALSE(de.IsReflexivePronoun("Sich"));
  EXPECT_TRUE(fr.IsReflexivePronoun("s'"));
  EXPECT_TRUE(es.IsReflexivePronoun("se"));
  EXPECT_TRUE(en.IsReflexivePronoun("themselves"));
  EXPECT_FALSE(en.IsReflexivePronoun("sich"));
}

TEST(ClosedClassWords, GermanPlaceholders) {
  CGermanPronoun de;
  const struct {
    const char* word;
    const char* caseName;
  } cases[] = {{"jemanden/etwas", "acc"}, {"etw", "acc"}, {"jdm.", "dat"},
               {"jemandes", "gen"},       {"jd", "nom"},  {"jemand/etwas", "nom"}};
  for (const auto& c : cases) {
    // An arbitrary start value, so that any write to the flag would show.
    int flag = 7;
    CString cs;
    EXPECT_TRUE(de.GetPlaceholderCase(c.word, flag, cs)) << c.word;
    EXPECT_EQ(cs, c.caseName) << c.word;
    EXPECT_EQ(flag, 7);  // not used
  }
  int flag = 0;
  // Filled beforehand to show that a failed look-up clears the case instead of leaving the old
  // one.
  CString cs = "x";
  EXPECT_FALSE(de.GetPlaceholderCase("Jemand", flag, cs));
  EXPECT_EQ(cs, "");
}

// The form of an English placeholder does not show its case, so the flag carries the state between
// calls: at 0 "someone" takes the accusative and sets it to 1, and then "something" takes the
// dative. Genitives are known by their ending and are answered whatever the flag says. The calls
// therefore depend on their order.
TEST(ClosedClassWords, EnglishPlaceholdersTakeAccusativeThenDative) {
  CEnglishPronoun en;
  int flag = 0;
  CString cs;
  EXPECT_TRUE(en.GetPlaceholderCase("someone's", flag, cs));
  EXPECT_EQ(cs, "gen");
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(en.GetPlaceholderCase("someone", flag, cs));
  EXPECT_EQ(cs, "acc");
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(en.GetPlaceholderCase("something", flag, cs));
  EXPECT_EQ(cs, "dat");
  EXPECT_TRUE(en.GetPlaceholderCase("sth's", flag, cs));
  EXPECT_EQ(cs, "gen");
  cs = "x";
  EXPECT_FALSE(en.GetPlaceholderCase("somebody", flag, cs));
  EXPECT_EQ(cs, "");

  // French and Spanish answer FALSE and touch neither flag nor case.
  CFrenchPronoun fr;
  CSpanishPronoun es;
  flag = 0;
  cs = "keep";
  EXPECT_FALSE(fr.GetPlaceholderCase("quelqu'un", flag, cs));
  EXPECT_FALSE(es.GetPlaceholderCase("alguien", flag, cs));
  EXPECT_EQ(cs, "keep");
  EXPECT_EQ(flag, 0);
}

TEST(ClosedClassWords, TrailingPrepositionsOfMultiwords) {
  // The same word is built with two different flag values; only the part with 0x10 is accepted as
  // a preposition.
  CMultiwordPart closed("of", 0x10), plain("of", 0x02);
  CString p, cs;
  CEnglishPreposition en;
  // The numbers are the position of the part and that of the head. English needs at least one part
  // between them, so 2 after 1 fails and 3 after 1 passes; the other three languages accept 2
  // after 1.
  EXPECT_FALSE(en.GetSegmentPreposition(&closed, 2, 1, p, cs));  // directly after the head
  EXPECT_TRUE(en.GetSegmentPreposition(&closed, 3, 1, p, cs));
  EXPECT_EQ(p, "of");
  EXPECT_EQ(cs, "");
  EXPECT_FALSE(en.GetSegmentPreposition(&plain, 3, 1, p, cs));
  // A refusal also empties the word, which still held "of" from the call before.
  EXPECT_EQ(p, "");

  CFrenchPreposition fr;
  CSpanishPreposition es;
  CMultiwordPart de_("de", 0x10);
  EXPECT_TRUE(fr.GetSegmentPreposition(&de_, 2, 1, p, cs));
  EXPECT_FALSE(fr.GetSegmentPreposition(&de_, 1, 1, p, cs));
  EXPECT_TRUE(es.GetSegmentPreposition(&de_, 2, 1, p, cs));

  // German: the case when the table names one, none when the word governs several.
  CGermanPreposition ge;
  // "mit" gets its case from its table key. "an" has no bare key and is accepted with an empty
  // case, like "versus", whose key names none. "Haus" has the right flag but is no preposition, so
  // it fails.
  CMultiwordPart mit("mit", 0x10), an("an", 0x10), versus("versus", 0x10), haus("Haus", 0x10);
  EXPECT_TRUE(ge.GetSegmentPreposition(&mit, 2, 1, p, cs));
  EXPECT_EQ(p, "mit");
  EXPECT_EQ(cs, "dat");
  EXPECT_TRUE(ge.GetSegmentPreposition(&an, 2, 1, p, cs));
  EXPECT_EQ(p, "an");
  EXPECT_EQ(cs, "");
  EXPECT_TRUE(ge.GetSegmentPreposition(&versus, 2, 1, p, cs));
  EXPECT_EQ(cs, "");
  EXPECT_FALSE(ge.GetSegmentPreposition(&haus, 2, 1, p, cs));
  EXPECT_FALSE(ge.GetSegmentPreposition(&mit, 1, 1, p, cs));
  EXPECT_FALSE(ge.GetSegmentPreposition(nullptr, 2, 1, p, cs));
}

// Null means that there is no pair, which differs from the empty text, whose pair is again the
// empty text. The two directions are not always symmetric: "[jusqu|apost]" leads to a key, but the
// key tried here has no notation. A missing closing bracket must not match.
TEST(FrenchPairs, NotationsAndKeys) {
  EXPECT_STREQ(CFrenchPreposition::NotationToKey("[au|cour]"), "au cour de");
  EXPECT_STREQ(CFrenchPreposition::KeyToNotation("au-dessus de"), "au-dessus");
  EXPECT_STREQ(CFrenchPreposition::KeyToNotation("avec"), "avec");
  EXPECT_EQ(CFrenchPreposition::KeyToNotation("jusqu'\xE0"), nullptr);
  EXPECT_STREQ(CFrenchPreposition::NotationToKey("[jusqu|apost]"), "jusqu''\xE0");
  EXPECT_STREQ(CFrenchPreposition::NotationToKey(""), "");
  EXPECT_STREQ(CFrenchPreposition::KeyToNotation(""), "");
  EXPECT_EQ(CFrenchPreposition::NotationToKey("[au|moyen"), nullptr);
  // Every French table key but jusqu'à has a pair.
  int pairs = 0;
  // The closing row is left out because its empty key has a pair and would be counted. That leaves
  // 45 of 46 rows, and one key without a pair gives 44.
  for (int r = 0; r < FrenchPrepositionCount - 1; ++r)
    pairs += CFrenchPreposition::KeyToNotation(FrenchPrepositionTable[r].key) != nullptr;
  EXPECT_EQ(pairs, 44);
}

}  // namespace
