/*
 * Runs word objects through the records that store them and compares record fields and word
 * members in both directions. Source tests build a sourcepart with NewPart, hand it to a Records
 * array that frees it, read it with FillSource and write a new one with FillSourceParts. Transfer
 * tests do the same with a transpart on the stack, FillTransfer and FillTransferPart. Writing
 * needs a part number from a dictionary slot, so the tests write to slot 0, and slot 5 serves for
 * the failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lexicon/records/partrecords.h"
#include "lexicon/words/adjective.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/rest.h"
#include "lexicon/words/verb.h"
#include "tests/lexicon/records/engine_fixture.h"
#include "testwords.h"

namespace {

using Factory = std::function<std::unique_ptr<CWord>()>;

// Hides the concrete word class behind CWord, so that one table can mix nouns, verbs and adverbs.
// A word is made at the call, not when the table is built, so two calls on one row give two
// independent words.
template <class T>
Factory Make() {
  return [] { return std::make_unique<T>(); };
}

// The caller owns the returned record; the tests pass it to the array of a Records object, which
// frees it. The count must agree with the list: "['zu','dem'|'beispiel']" goes with 3.
sourcepart* NewPart(int type, const char* key, const char* list, int count, const char* features,
                    const char* frame) {
  auto* r = new sourcepart;
  // Clearing has to come first, since it would wipe the fields set below. It also gives a defined
  // value to the fields that have no parameter here, such as displayForm.
  ClearSourcePart(*r);
  r->number = 17;
  r->type = static_cast<std::int16_t>(type);
  CopyField(r->key, key);
  CopyField(r->wordText, list);
  r->segmentCount = static_cast<std::int16_t>(count);
  CopyField(r->features, features);
  CopyField(r->frame, frame);
  return r;
}

// Holds the records of one word and frees them.
struct Records {
  CPtrArray array;
  // Frees the records a test added with NewPart as well as those FillSourceParts added, so a test
  // may stop at a failed ASSERT without leaking them.
  ~Records() { FreeSourceParts(array); }
  // The array holds untyped pointers, so nothing but sourcepart records may be added to it. Tests
  // assert the size before they index an output array.
  sourcepart& operator[](int i) { return *static_cast<sourcepart*>(array[i]); }
};

class Conversions : public EngineTest {};

// One row serves as input and as expected output. Its texts must therefore be in the exact form
// the writer produces, for example with "post" ahead of the "sa(...)" group.
struct RecordCase {
  const char* name;
  Factory make;
  int type;
  const char* key;
  const char* list;
  int count;
  const char* features;
  const char* frame;
};

TEST_F(Conversions, RecordToWordToRecord) {
  // The rows with a frame use the testwords classes. In the contraction row "zu" and "dem" are two
  // entries before the bar, so the count is 3 although the phrase "zum Beispiel" has two words.
  const RecordCase cases[] = {
      {"noun", Make<CNoun>(), 3, "Hund", "'Hund'", 1, "", ""},
      {"noun with contraction", Make<CNoun>(), 3, "Beispiel", "['zu','dem'|'beispiel']", 3,
       "sa(be&k1)", ""},
      {"noun with types", Make<CNoun>(), 3, "Kind", "'Kind'", 1, "sa(k1&k2)&human", ""},
      {"noun with frame", Make<testwords::Noun>(), 3, "Lust", "'Lust'", 1, "", "[subj(n)|obj(n)]"},
      {"proper noun", Make<CProperNoun>(), 9, "Paris", "'Paris'", 1, "sa(k3)", ""},
      {"verb", Make<testwords::Verb>(), 1, "geben", "'geben'", 1, "sa(k1)",
       "[subj(n),obj(n)|iobj(n)]"},
      {"verb with segments", Make<CVerb>(), 1, "geben", "['auf'|'geben']", 2, "", ""},
      {"adjective", Make<CAdjective>(), 4, "rot", "'rot'", 1, "post&sa(ae)", ""},
      {"plain adjective", Make<testwords::Adjective>(), 4, "stolz", "'stolz'", 1, "",
       "comp(p('auf'))"},
      {"adverb", Make<CAdverb>(), 5, "hier", "'hier'", 1, "t", ""},
      {"postposed adverb", Make<CAdverb>(), 5, "genug", "'genug'", 1, "post&sa(k2)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Records in;
    in.array.Add(NewPart(c.type, c.key, c.list, c.count, c.features, c.frame));
    std::unique_ptr<CWord> word = c.make();
    word->FillSource(in.array, 0);
    // The number 17 set by NewPart is kept as text in the word.
    EXPECT_STREQ(word->m_PartReference, "17");
    Records out;
    ASSERT_EQ(word->FillSourceParts(out.array, 0), 0);
    ASSERT_EQ(out.array.GetSize(), 1);
    // The written number is taken from the dictionary in slot 0, so no fixed value can be expected
    // here.
    EXPECT_GT(out[0].number, 0);
    EXPECT_EQ(out[0].type, c.type);
    EXPECT_STREQ(out[0].key, c.key);
    EXPECT_STREQ(out[0].wordText, c.list);
    EXPECT_EQ(out[0].segmentCount, c.count);
    EXPECT_STREQ(out[0].features, c.features);
    EXPECT_STREQ(out[0].frame, c.frame);
  }
}

TEST_F(Conversions, ProperStorageNounKeepsItsTypeAndCase) {
  CNoun w;
  // This flag makes a plain CNoun write type 9 instead of 3 and keep the capitals of its segments.
  w.m_ProperStorage = 1;
  w.m_BaseForm = "York";
  w.m_Segments.Add(new CMultiwordPart("New", 0));
  w.m_Segments.Add(new CMultiwordPart("York", 1));
  Records out;
  ASSERT_EQ(w.FillSourceParts(out.array, 0), 0);
  EXPECT_EQ(out[0].type, 9);
  EXPECT_STREQ(out[0].wordText, "['New'|'York']");
  CNoun back;
  // The flag must be set before FillSource, because it decides whether a record of type 9 is
  // accepted. Without it the noun below stays empty.
  back.m_ProperStorage = 1;
  back.FillSource(out.array, 0);
  EXPECT_EQ(back.m_BaseForm, "York");
  EXPECT_EQ(back.m_Segments.GetSize(), 2);
  EXPECT_EQ(out[0].type, 9);  // the reader never writes into the record
  CNoun plain;
  plain.FillSource(out.array, 0);
  EXPECT_EQ(plain.m_BaseForm, "");  // type 9 is no plain noun's part
}

TEST_F(Conversions, NounLemmaGoesToTheDisplayForm) {
  CNoun w;
  w.m_BaseForm = "Hund";
  // The lemma carries the article and differs from the base form, which shows which of the two
  // reaches displayForm.
  w.m_Lemma = "der Hund";
  Records out;
  ASSERT_EQ(w.FillSourceParts(out.array, 0), 0);
  EXPECT_STREQ(out[0].displayForm, "der Hund");
}

TEST_F(Conversions, OverlongSegmentListFailsBeforeTheRecordsGo) {
  CNoun w;
  w.m_BaseForm = "x";
  // Twelve quoted segments of 9 characters, 11 separators and two brackets make 121 characters,
  // more than wordText holds.
  for (int i = 0; i < 12; ++i) w.m_Segments.Add(new CMultiwordPart("segment", 0));
  Records out;
  out.array.Add(NewPart(3, "old", "'old'", 1, "", ""));
  EXPECT_EQ(w.FillSourceParts(out.array, 0), -1);
  // The writer replaces old records only once the new one is complete, so a failure leaves the
  // caller's array as it was.
  ASSERT_EQ(out.array.GetSize(), 1);
  EXPECT_STREQ(out[0].key, "old");
}

TEST_F(Conversions, NoPartNumberIsAnError) {
  Records out;
  out.array.Add(NewPart(5, "old", "'old'", 1, "", ""));
  const std::function<std::unique_ptr<CWord>()> makers[] = {
      Make<CNoun>(), Make<CProperNoun>(), Make<CVerb>(), Make<CAdjective>(), Make<CAdverb>()};
  for (const auto& make : makers) {
    // All five word classes run against the same array, and "old" must survive every failed call.
    std::unique_ptr<CWord> w = make();
    w->m_BaseForm = "w";
    EXPECT_EQ(w->FillSourceParts(out.array, 5), -1);  // no dictionary in slot 5
    EXPECT_STREQ(out[0].key, "old");
    transpart t;
    InitTransferPart(t);
    CopyField(t.targetText, "old");
    // The transfer side has the same rule: without a part number it returns -1 and leaves the
    // target text alone.
    EXPECT_EQ(w->FillTransferPart(&t, 1, "", 5, 0), -1);
    EXPECT_STREQ(t.targetText, "old");
  }
}

TEST_F(Conversions, OverlongBaseFormIsAnError) {
  CAdverb w;
  w.m_BaseForm = std::string(61, 'a').c_str();
  Records out;
  EXPECT_EQ(w.FillSourceParts(out.array, 0), -1);
  // The failed record is not left half-filled in the array.
  EXPECT_EQ(out.array.GetSize(), 0);
}

TEST_F(Conversions, ProperNounReadsOnlyItsFirstRecord) {
  Records in;
  in.array.Add(NewPart(9, "Anna", "'Anna'", 1, "f&sa(k)", ""));
  in.array.Add(NewPart(9, "Berta", "'Berta'", 1, "m", ""));
  // The inflection "sg" gives number 1 and the feature "f" gives gender 2. Had the second record
  // been read too, its "m" and "Berta" would show in the word.
  CopyField(in[0].inflection, "sg");
  CProperNoun w;
  w.FillSource(in.array, 0);
  EXPECT_EQ(w.m_BaseForm, "Anna");
  EXPECT_EQ(w.m_Gender, 2);
  EXPECT_EQ(w.m_Number, 1);
}

TEST_F(Conversions, AttachedPartsGiveComparedForms) {
  Records in;
  in.array.Add(NewPart(5, "oft", "'oft'", 1, "t", ""));
  // A record of type 21 after the main one carries a compared form in its key. The literal is
  // split because the f of "fter" would otherwise be read as part of the hex escape.
  in.array.Add(NewPart(21,
                       "\xf6"
                       "fter",
                       "", 0, "", ""));
  // The kind tells which form the attached record holds; "compar" sends its key to m_Comparative.
  CopyField(in[1].kind, "compar");
  CAdverb w;
  w.FillSource(in.array, 0);
  EXPECT_EQ(w.m_Comparative,
            "\xf6"
            "fter");
}

// With an empty text this gives a blank record to write into, with a text a record to read from.
// It is returned by value, so nothing has to be freed.
transpart Transfer(const char* text) {
  transpart t;
  InitTransferPart(t);
  CopyField(t.targetText, text);
  return t;
}

TEST_F(Conversions, TransferRoundTrips) {
  {
    CAdverb w;
    w.m_BaseForm = "here";
    w.m_Postposed = 1;
    w.m_Region = 1;
    transpart t = Transfer("");
    // The second argument is the number of the source part, found again in sourcePartNumber, and
    // the fourth is the dictionary slot.
    ASSERT_EQ(w.FillTransferPart(&t, 42, "", 0, 0), 0);
    EXPECT_STREQ(t.targetText, "'here'");
    EXPECT_STREQ(t.cases, "[_:A1:_,A3:A2:_]");
    EXPECT_STREQ(t.goals, "ppcase(A2,A1,TRUE,_,A3)");
    EXPECT_STREQ(t.features, "xf(postpose)");
    EXPECT_STREQ(t.subjectAreas, "be");
    EXPECT_EQ(t.sourcePartNumber, 42);
    CAdverb back;
    back.FillTransfer(&t, 0);
    EXPECT_EQ(back.m_BaseForm, "here");
    EXPECT_EQ(back.m_Postposed, 1);
    EXPECT_EQ(back.m_Region, 1);
  }
  {
    CProperNoun w;
    // Flag 1 marks the head. "l'" ends in an apostrophe and joins "Ouest" without a blank, while
    // "d'Ann" follows the head and lands behind " ::: ".
    w.m_Segments.Add(new CMultiwordPart("l'", 0));
    w.m_Segments.Add(new CMultiwordPart("Ouest", 1));
    w.m_Segments.Add(new CMultiwordPart("d'Ann", 0));
    w.m_Conditions = "sg";
    transpart t = Transfer("");
    ASSERT_EQ(w.FillTransferPart(&t, 1, "", 0, 0), 0);
    EXPECT_STREQ(t.targetText, "'l''Ouest' ::: 'd''Ann'");
    EXPECT_STREQ(t.goals, "true");
    CProperNoun back;
    // The lemma has a field of its own in the record and must be there before FillTransfer reads
    // it.
    CopyField(t.targetLemma, "l'Ouest");
    back.FillTransfer(&t, 0);
    EXPECT_EQ(back.m_HasConditions, 1);
    EXPECT_EQ(back.m_Conditions, "sg");
    EXPECT_EQ(back.m_Lemma, "l'Ouest");
  }
  {
    CAdjective w;
    w.m_BaseForm = "rouge";
    w.m_FormClass = 6;
    w.m_Postposed = 1;
    transpart t = Transfer("");
    ASSERT_EQ(w.FillTransferPart(&t, 1, "", 0, 0), 0);
    // The writer wraps the form in ui(...), and the reader takes wrapper and quotes off again,
    // leaving plain "rouge".
    EXPECT_STREQ(t.targetText, "ui('rouge')");
    EXPECT_STREQ(t.features, "xf(postpose)");
    CAdjective back;
    back.FillTransfer(&t, 0);
    EXPECT_EQ(back.m_BaseForm, "rouge");
    EXPECT_EQ(back.m_Postposed, 1);
  }
}

// A segmented adverb and a segmented noun write their words as the target texts quote them:
// apostrophes doubled, a word ending in one glued to the next, a head's trailing words after
// " ::: ".
TEST_F(Conversions, SegmentedTargetTextsJoinTheirWords) {
  struct Case {
    const char* name;
    Factory make;
    std::vector<std::pair<const char*, int>> segments;  // text, flags (1: the head)
    const char* text;
  };
  // In the noun "eau" is the head, so "l'" and "eau" form the first quoted text, and "de", "l'"
  // and the last word form the second. The adverb's head comes last, so it needs no second text.
  const Case cases[] = {
      {"adverb", Make<CAdverb>(), {{"tout", 0}, {"d'", 0}, {"abord", 1}}, "'tout d''abord'"},
      {"noun",
       Make<CNoun>(),
       {{"l'", 0}, {"eau", 1}, {"de", 0}, {"l'", 0}, {"\xeele", 0}},
       "'l''eau' ::: 'de l''\xeele'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CWord> w = c.make();
    for (const auto& [text, flags] : c.segments) w->m_Segments.Add(new CMultiwordPart(text, flags));
    transpart t = Transfer("");
    ASSERT_EQ(w->FillTransferPart(&t, 1, "", 0, 0), 0);
    EXPECT_STREQ(t.targetText, c.text);
  }
}

// Nouns and proper nouns of a language without word classes of its own (Spanish, Italian,
// Dutch) keep their target text through a store and a load, and a second store writes the
// same text again.
TEST_F(Conversions, GenericNounTargetTextsRoundTrip) {
  struct Case {
    const char* name;
    Factory make;
    const char* base;
    const char* text;
  };
  const Case cases[] = {
      {"noun", Make<CNoun>(), "casa", "'casa'"},
      {"noun of two words", Make<CNoun>(), "casa de campo", "'casa de campo'"},
      {"proper noun", Make<CProperNoun>(), "Madrid", "'Madrid'"},
  };
  for (const int language : {2, 3, 5}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in language " + std::to_string(language));
      std::unique_ptr<CWord> w = c.make();
      // The language is set before the conversion on the written word and on the one read back,
      // since the factory makes words without it.
      w->m_Language = language;
      w->m_BaseForm = c.base;
      transpart t = Transfer("");
      ASSERT_EQ(w->FillTransferPart(&t, 1, "", 0, 0), 0);
      EXPECT_STREQ(t.targetText, c.text);

      std::unique_ptr<CWord> back = c.make();
      back->m_Language = language;
      back->FillTransfer(&t, 0);
      EXPECT_EQ(back->m_BaseForm, c.base);
      // Storing the word just read shows that the load lost nothing the writer needs.
      transpart again = Transfer("");
      ASSERT_EQ(back->FillTransferPart(&again, 1, "", 0, 0), 0);
      EXPECT_STREQ(again.targetText, c.text);
    }
  }
}

TEST_F(Conversions, VerbTargetTexts) {
  const struct {
    const char* text;
    int language;
    const char* base;
    int reflexive;
  } cases[] = {
      {"se :: laver", 4, "laver", 1}, {"refl(x) :: lavar", 2, "lavar", 1},
      {"lavarse", 2, "lavar", 1},     {"zich :: wassen", 5, "wassen", 1},
      {"'gehen'", 0, "gehen", 0},     {"('gehen')", 0, "gehen", 0},
  };
  // The reflexive mark depends on the language: "se" with 4, "refl(x)" or the ending of "lavarse"
  // with 2, "zich" with 5. It is taken off the base form and becomes one slot with code 1024, so
  // the reflexive value also serves as the expected slot count.
  for (const auto& c : cases) {
    testwords::Verb v;
    v.m_Language = c.language;
    transpart t = Transfer(c.text);
    v.FillTransfer(&t, 0);
    EXPECT_EQ(v.m_BaseForm, c.base) << c.text;
    EXPECT_EQ(v.m_Reflexive, c.reflexive) << c.text;
    EXPECT_EQ(v.GetSlotCount(), c.reflexive) << c.text;
    if (c.reflexive) {
      EXPECT_EQ(v.GetSlotCode(0), 1024);
    }
  }
  CVerb w;
  w.m_BaseForm = "geben";
  // Prefixes are quoted separately and tied to the head with "+", unlike the trailing segment,
  // which goes behind " ::: ".
  w.m_Prefixes.Add(new CStringElement("ab"));
  w.m_Segments.Add(new CMultiwordPart("geben", 1));
  w.m_Segments.Add(new CMultiwordPart("auf", 0));
  transpart t = Transfer("");
  ASSERT_EQ(w.FillTransferPart(&t, 1, "", 0, 0), 0);
  EXPECT_STREQ(t.targetText, "'ab'+'geben' ::: 'auf'");
}

TEST_F(Conversions, TargetWordReadsItsStructureAgainstTheSourceFrame) {
  testwords::Verb source;
  source.ParseFrame("[subj(n)|obj(n)]");
  testwords::Verb target;
  // The owner must be set before FillTransfer, because the syntax parts "[nom|acc]" are matched to
  // the two slots of its frame. The source is declared first and so outlives the target that
  // points to it.
  target.m_pOwner = &source;
  transpart t = Transfer("'prendre'");
  CopyField(t.syntaxParts, "[nom|acc]");
  CopyField(t.conditions, "[sg,pl]");
  target.FillTransfer(&t, 0);
  EXPECT_EQ(target.GetSyntaxPartCount(), 2);
  EXPECT_EQ(target.GetDescriberCount(), 2);
  EXPECT_EQ(target.m_HasConditions, 1);
  transpart out = Transfer("");
  // The writer gets the source frame as text here, not through the owner.
  ASSERT_EQ(target.FillTransferPart(&out, 3, "[subj(n)|obj(n)]", 0, 0), 0);
  EXPECT_STREQ(out.syntaxParts, "[nom|acc]");
  EXPECT_STREQ(out.conditions, "[sg,pl]");
  EXPECT_STREQ(out.targetText, "'prendre'");
}

TEST_F(Conversions, ClosedClassTargetSegments) {
  // The expected segments show text and flag: 1 for the head, 2 for words tied by "::" or ":::", 4
  // for a word after "//", 8 for one before "++". With "::" the head is the last word, with ":::"
  // the first. A single word or a bracketed list gives a base form and no segments.
  const struct {
    const char* text;
    const char* base;
    const char* segments;
  } cases[] = {
      {"'de' :: 'la' :: 'maison'", "maison", "de/2,la/2,maison/1"},
      {"ui('l''eau')", "l'eau", ""},
      {"'a' ::: 'b'", "a", "a/1,b/2"},
      {"'a' // 'c'", "a", "a/1,c/4"},
      {"'zu' ++ 'Haus'", "Haus", "zu/8,Haus/1"},
      {"['x','y']", "x", ""},
      {"pron('er')", "er", ""},
  };
  for (const auto& c : cases) {
    CRest w(8);
    transpart t = Transfer(c.text);
    w.FillTransfer(&t, 0);
    EXPECT_EQ(w.m_BaseForm, c.base) << c.text;
    std::string segments;
    for (int i = 0; i < w.m_Segments.GetSize(); ++i) {
      const auto* s = static_cast<CMultiwordPart*>(w.m_Segments[i]);
      segments += std::string(i ? "," : "") + s->m_Text.str() + "/" + std::to_string(s->m_Flags);
    }
    EXPECT_EQ(segments, c.segments) << c.text;
  }
}

TEST_F(Conversions, RestReadsItsCodeFromTheRecord) {
  Records in;
  in.array.Add(NewPart(11, "und", "'und'", 1, "sa(k)", ""));
  // Made without a code, the word takes its part of speech, 11, from the type of the record.
  CRest w;
  w.FillSource(in.array, 0);
  EXPECT_EQ(w.get_pos(), 11);
  EXPECT_EQ(w.m_BaseForm, "und");
  Records out;
  // Success here means that nothing was written: this class reports 0 and adds no record.
  EXPECT_EQ(w.FillSourceParts(out.array, 0), 0);
  EXPECT_EQ(out.array.GetSize(), 0);
}

}  // namespace
