// The verbs of the four languages: what they write into their source record and read back
// from it (prefixes, auxiliary, inflection class, irregular forms), the particle slot, and the
// target texts they write.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "familywords.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/verb.h"
#include "platform/classlib/carray.h"

namespace {

using familytest::AddRoleSlot;

// N is deduced from the array, so a plain pointer does not compile here. The text must leave room
// for its terminating zero; if it does not, ASSERT_LT ends only this helper, the field keeps its
// old content and the calling test runs on.
template <std::size_t N>
void Set(char (&field)[N], const std::string& text) {
  ASSERT_LT(text.size(), N);
  std::memcpy(field, text.c_str(), text.size() + 1);
}

// Builds a record whose unset fields, the frame among them, are all zero. Type 1 serves as a
// verb's main record; the English forms test passes 19 for the records attached to it.
std::unique_ptr<sourcepart> Source(const std::string& key, const std::string& features = "",
                                   const std::string& inflection = "", const std::string& kind = "",
                                   int type = 1) {
  auto r = std::make_unique<sourcepart>();
  std::memset(r.get(), 0, sizeof *r);
  Set(r->key, key);
  Set(r->features, features);
  Set(r->inflection, inflection);
  Set(r->kind, kind);
  r->type = static_cast<std::int16_t>(type);
  return r;
}

// Reads the records into the verb through its generic driver, in the engine's order.
void Read(CVerb& verb, const std::vector<sourcepart*>& records) {
  // The array gets plain pointers while the caller's unique_ptrs keep the records alive. Several
  // tests look into the records again after the call.
  CPtrArray array;
  for (sourcepart* r : records) array.Add(r);
  verb.FillSource(array, 0);
}

// The verb's main record as its source slots write it (key: the base form).
std::unique_ptr<sourcepart> Written(CVerb& verb) {
  auto r = Source(verb.m_BaseForm.str());
  // FillInflection comes second because it also adds to the features: a verb with the auxiliary
  // and the lone prefix "ab  " must end with "se&sepnosep", the first term from the auxiliary and
  // the second from the prefix.
  verb.FillVerbFeatures(r.get());
  verb.FillInflection(r.get());
  return r;
}

// Copies the texts out so that a whole list compares with a vector in one step. The cast is
// unchecked, so the list may hold nothing but CStringElement objects.
std::vector<std::string> Texts(const CCollection& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetSize(); ++i)
    out.push_back(static_cast<CStringElement*>(list[i])->str());
  return out;
}

void AddTexts(CCollection& list, const std::vector<std::string>& texts) {
  for (const std::string& t : texts) list.Add(new CStringElement(t.c_str()));
}

// In the tables below flag 1 marks the verb itself, the head, and 2 or 4 the words around it.
void AddSegment(CWord& word, const char* text, int flags) {
  word.m_Segments.Add(new CMultiwordPart(CString(text), flags));
}

// A flagged comp slot whose only value is the particle: the frame's separable particle.
CComplementSlot* AddParticleSlot(CWord& word, const char* particle) {
  // The flag set on the next line is what tells this slot from an ordinary complement with the
  // same role 16 and value code 117, such as the "zu" slot in the German particle test.
  CComplementSlot* slot = AddRoleSlot(word, 16, {new CPartValue(117, particle)});
  slot->m_OneFlag = 1;
  return slot;
}

// The target text the verb writes with the frame; "<refused>" when it declines.
std::string TargetText(CVerb& verb, const char* frame = "") {
  transpart t{};
  // The field is filled beforehand so that a refusal can be checked for leaving it untouched, and
  // so that a verb which reports success without writing shows up as "unchanged".
  Set(t.targetText, "unchanged");
  if (verb.FillTargetText(&t, frame) != 0) {
    EXPECT_STREQ(t.targetText, "unchanged");
    return "<refused>";
  }
  return t.targetText;
}

// --- German -------------------------------------------------------------------------------

struct GermanBracketCase {
  std::vector<std::string> sep, pre;
  int inflectionClass;
  int beAuxiliary;
  const char* features;  // @301
  const char* bracket;   // @557
};

// Each separable prefix is followed by ':', each inseparable one by '+', and class 3 adds "wk" at
// the end: {"ab"}, {"be"}, 3 gives "ab:be+wk", while class 2 adds nothing. Prefixes come out in
// lower case. A lone separable prefix with trailing blanks is written trimmed, and the blank is
// recorded as "sepnosep" in the features; beside a second prefix the same entry is dropped and
// leaves no mark.
TEST(GermanVerbSource, WritesFeaturesAndBracket) {
  const GermanBracketCase cases[] = {
      {{"ab"}, {"be"}, 3, 0, "", "ab:be+wk"},
      {{"her", "aus"}, {}, 0, 0, "", "her:aus:"},
      {{"Auf"}, {}, 0, 1, "se", "auf:"},
      {{"ab "}, {}, 0, 0, "sepnosep", "ab:"},
      {{"ab  "}, {}, 0, 1, "se&sepnosep", "ab:"},
      {{"ab ", "zu"}, {}, 0, 0, "", "zu:"},      // several: the blank entry is left out
      {{"hin und"}, {"ver"}, 0, 0, "", "ver+"},  // an inner blank is never written
      {{}, {"be", "ver"}, 2, 0, "", "be+ver+"},
      {{"   "}, {}, 0, 0, "", ""},  // blanks only name no prefix
  };
  for (const GermanBracketCase& c : cases) {
    CGermanVerb verb;
    verb.m_BaseForm = "setzen";
    AddTexts(verb.m_SepPrefixes, c.sep);
    AddTexts(verb.m_Prefixes, c.pre);
    verb.m_InflectionClass = c.inflectionClass;
    verb.m_BeAuxiliary = c.beAuxiliary;
    const auto r = Written(verb);
    EXPECT_STREQ(r->features, c.features) << c.bracket;
    EXPECT_STREQ(r->inflection, c.bracket);
  }
}

TEST(GermanVerbSource, LongBracketIsCutAtTheFieldEnd) {
  CGermanVerb verb;
  // Thirty times "ver+" makes 120 characters, which must be enough to fill the field. Should the
  // field ever grow past that, the length check below fails and the count has to go up.
  for (int i = 0; i < 30; ++i) verb.m_Prefixes.Add(new CStringElement("ver"));
  const auto r = Written(verb);
  EXPECT_EQ(std::strlen(r->inflection), sizeof r->inflection - 1);
  EXPECT_EQ(std::string(r->inflection).substr(0, 8), "ver+ver+");
}

TEST(GermanVerbSource, SepnosepIsNotCutIntoAFullFeatureField) {
  CGermanVerb verb;
  AddTexts(verb.m_SepPrefixes, {"ab "});
  // The 9 characters of "&sepnosep" would bring these 250 to 259. The term is then left out whole
  // rather than in part, and the bracket is still written. FillInflection is called directly
  // because Written would start from empty features.
  auto r = Source("fahren", std::string(250, 'x'));
  verb.FillInflection(r.get());
  EXPECT_EQ(std::string(r->features), std::string(250, 'x'));  // "&sepnosep" would not fit
  EXPECT_STREQ(r->inflection, "ab:");
}

struct GermanPrefixCase {
  const char* bracket;
  const char* key;
  std::vector<std::string> prefixes;
  const char* base;
};

// The prefix is what stands between the last ':' and the first '+', without its quotes. It is then
// taken off the key if the key begins with it and something remains: "ver+wk" with "verkaufen"
// gives "ver" and "kaufen", while "kaufen" stays whole. For the key "be", cutting would leave an
// empty base form.
TEST(GermanVerbSource, ReadsTheFirstInseparablePrefix) {
  const GermanPrefixCase cases[] = {
      {"auf:'be'+", "besetzen", {"be"}, "setzen"},
      {"auf:'be'+", "be", {"be"}, "be"},  // not longer than the prefix: stays
      {"ver+wk", "verkaufen", {"ver"}, "kaufen"},
      {"ver+", "kaufen", {"ver"}, "kaufen"},
      {"be+ver+", "bekaufen", {"be"}, "kaufen"},  // only the first
      {"her:aus:be+", "bearbeiten", {"be"}, "arbeiten"},
      {"ab:", "abfahren", {}, "abfahren"},
      {"wk", "sagen", {}, "sagen"},
      {"ab:+wk", "sagen", {}, "sagen"},  // nothing before the '+'
      {"", "sagen", {}, "sagen"},
  };
  for (const GermanPrefixCase& c : cases) {
    CGermanVerb verb;
    auto r = Source(c.key, "", c.bracket);
    Read(verb, {r.get()});
    EXPECT_EQ(Texts(verb.m_Prefixes), c.prefixes) << c.bracket << " " << c.key;
    EXPECT_EQ(verb.m_BaseForm.str(), c.base) << c.bracket << " " << c.key;
    // The prefix is cut from the verb's base form only; the record's key must stay as stored.
    EXPECT_STREQ(r->key, c.key);
  }
}

struct GermanInflectionCase {
  const char* features;
  const char* bracket;
  const char* kind;
  int beAuxiliary;
  int inflectionClass;
};

// "se" counts only as a whole token, so "sehr" does not set the auxiliary. "wk" gives class 3 even
// behind a prefix, as in "ab:wk", but a record kind that names stored forms outranks it: "wk" with
// "infveden" gives 2.
TEST(GermanVerbSource, ReadsAuxiliaryAndClass) {
  const GermanInflectionCase cases[] = {
      {"se&sa(x)", "", "", 1, 0}, {"se", "wk", "", 1, 3},       {"sehr", "", "", 0, 0},
      {"sa(x)&se", "", "", 1, 0},  // the token "se" anywhere (the feature reader)
      {"", "ab:wk", "", 0, 3},    {"", "wk", "infveden", 0, 2},  // strong: forms stored
  };
  for (const GermanInflectionCase& c : cases) {
    CGermanVerb verb;
    auto r = Source("gehen", c.features, c.bracket, c.kind);
    Read(verb, {r.get()});
    EXPECT_EQ(verb.m_BeAuxiliary, c.beAuxiliary) << c.features;
    EXPECT_EQ(verb.m_InflectionClass, c.inflectionClass) << c.bracket << c.kind;
  }
}

TEST(GermanVerbSource, RoundTripsThroughItsRecord) {
  CGermanVerb verb;
  verb.m_BaseForm = "setzen";
  AddTexts(verb.m_Prefixes, {"be"});
  verb.m_InflectionClass = 3;
  verb.m_BeAuxiliary = 1;
  // Written uses the bare base form as key, so this record pairs "setzen" with the bracket
  // "be+wk". Since "setzen" does not begin with "be", the reader keeps the key whole and still
  // takes the prefix from the bracket. The second writing must then match the first.
  auto r = Written(verb);
  CGermanVerb back;
  Read(back, {r.get()});
  EXPECT_EQ(back.m_BaseForm.str(), "setzen");
  EXPECT_EQ(Texts(back.m_Prefixes), std::vector<std::string>{"be"});
  EXPECT_EQ(back.m_InflectionClass, 3);
  EXPECT_EQ(back.m_BeAuxiliary, 1);
  auto again = Written(back);
  EXPECT_STREQ(again->inflection, r->inflection);
  EXPECT_STREQ(again->features, r->features);
}

TEST(GermanVerbParticle, MovesTheParticleSlotIntoTheSeparablePrefixes) {
  CGermanVerb verb;
  AddRoleSlot(verb, 2);
  AddRoleSlot(verb, 16, {new CPartValue(117, "zu")});  // not flagged: a plain complement
  AddParticleSlot(verb, "ab");
  verb.TakeParticleSlot();
  EXPECT_EQ(Texts(verb.m_SepPrefixes), std::vector<std::string>{"ab"});
  // The index is the place the slot had before it was removed: role 2 stood at 0, "zu" at 1 and
  // "ab" at 2. The German verb keeps the particle as a separable prefix and leaves m_Particle
  // empty, unlike the English one.
  EXPECT_EQ(verb.m_ParticleSlotIndex, 2);
  ASSERT_EQ(verb.m_Slots.GetSize(), 2);
  EXPECT_EQ(verb.GetSlot(1)->m_Code, 16);
  EXPECT_TRUE(verb.m_Particle.IsEmpty());

  CGermanVerb none;
  AddRoleSlot(none, 2);
  // Without a flagged slot the call changes neither the slots nor the prefixes, and the index
  // reads -1 for "no particle".
  none.TakeParticleSlot();
  EXPECT_EQ(none.m_ParticleSlotIndex, -1);
  EXPECT_EQ(none.m_Slots.GetSize(), 1);
  EXPECT_EQ(none.m_SepPrefixes.GetSize(), 0);
}

struct GermanTargetCase {
  std::vector<std::string> sep, pre;
  int inflectionClass;
  bool reflexive;
  const char* frame;
  std::vector<std::pair<const char*, int>> segments;
  const char* text;
};

// Separable prefixes are joined last first, so {"her", "aus"} becomes 'ausher', although the
// source bracket keeps the order "her:aus:". Class 3 wraps the base form in wk(...). A frame that
// already names refl suppresses "sich ::", with or without a blank after the colon. Words after
// the head keep a leading blank inside the quotes, a word before it has none, and a quote within a
// word is doubled.
TEST(GermanVerbTarget, WritesPrefixesClassReflexiveAndSegments) {
  const GermanTargetCase cases[] = {
      {{}, {"ver"}, 3, false, "", {}, "'ver'+wk('sagen')"},
      {{"an"}, {}, 0, true, "", {}, "sich :: 'an':'sagen'"},
      {{"an"}, {}, 0, true, "nom:refl", {}, "'an':'sagen'"},
      {{"an"}, {}, 0, true, "nom: refl", {}, "'an':'sagen'"},
      {{"her", "aus"}, {}, 0, false, "", {}, "'ausher':'sagen'"},
      {{}, {}, 0, false, "", {{"x", 4}, {"sagen", 1}}, "'sagen' // 'x'"},
      {{}, {}, 0, false, "", {{"sagen", 1}, {"x", 4}}, "'sagen' // ' x'"},
      {{}, {}, 0, false, "", {{"sagen", 1}, {"d'x", 4}, {"y", 4}}, "'sagen' // ' d''x y'"},
  };
  for (const GermanTargetCase& c : cases) {
    CGermanVerb verb;
    verb.m_BaseForm = "sagen";
    AddTexts(verb.m_SepPrefixes, c.sep);
    AddTexts(verb.m_Prefixes, c.pre);
    verb.m_InflectionClass = c.inflectionClass;
    // Role 1024 is the reflexive slot, the one that makes the verb write its reflexive pronoun.
    if (c.reflexive) AddRoleSlot(verb, 1024);
    for (const auto& [text, flags] : c.segments) AddSegment(verb, text, flags);
    EXPECT_EQ(TargetText(verb, c.frame), c.text);
  }
}

TEST(GermanVerbTarget, RefusesATextLongerThanTheField) {
  CGermanVerb verb;
  // With its two quotes this base form takes 101 characters. The verb has to decline instead of
  // cutting the text, and TargetText also checks that the old content is still there.
  verb.m_BaseForm = std::string(99, 'a').c_str();
  EXPECT_EQ(TargetText(verb), "<refused>");
}

// --- French and Spanish --------------------------------------------------------------------

TEST(RomanceVerbSource, WritesAuxiliaryOrReflexiveAsSe) {
  for (const char* cls : {"CFrenchVerb", "CSpanishVerb"}) {
    // Either flag gives "se", and both together still give a single "se". A reader of the features
    // therefore cannot tell the auxiliary from the reflexive.
    for (const auto& [aux, refl, features] : std::vector<std::tuple<int, int, const char*>>{
             {0, 0, ""}, {1, 0, "se"}, {0, 1, "se"}, {1, 1, "se"}}) {
      auto word = familytest::Make(cls);
      auto& verb = dynamic_cast<CVerb&>(*word);
      verb.m_BeAuxiliary = aux;
      verb.m_Reflexive = refl;
      EXPECT_STREQ(Written(verb)->features, features) << cls << aux << refl;
    }
  }
  // The English verb writes no feature for either field, even with both set.
  CEnglishVerb english;
  english.m_BeAuxiliary = english.m_Reflexive = 1;
  EXPECT_STREQ(Written(english)->features, "");
}

// A bracket that is not empty decides alone: its leading digits are the class, and "x" gives 0
// without asking the library, which has 1 for "parler". Only an empty bracket leads to a lookup by
// key.
TEST(FrenchVerbSource, ReadsAndWritesTheClassNumber) {
  struct Case {
    const char* bracket;
    const char* key;
    int inflectionClass;
    const char* written;
  };
  const Case cases[] = {
      {"12", "parler", 12, "12"},  // the bracket wins over the library
      {"3x", "parler", 3, "3"},    // leading digits
      {"x", "parler", 0, "0"},     // no digits
      {"", "xyz", 0, "0"},         // unknown to the library: 0, written "0" next time
      {"", "parler", 1, "1"},      // the library's class
      {"", "finir", 2, "2"},
  };
  for (const Case& c : cases) {
    CFrenchVerb verb;
    verb.m_TargetSide = 1;  // as after a target text
    // No row expects 77, so a class left over from before the reading would show. This matters
    // most for "xyz", where the failed lookup has to set 0 and not just leave the field alone.
    verb.m_InflectionClass = 77;
    auto r = Source(c.key, "", c.bracket);
    Read(verb, {r.get()});
    EXPECT_EQ(verb.m_InflectionClass, c.inflectionClass) << c.bracket << c.key;
    EXPECT_EQ(verb.m_BaseForm.str(), c.key);  // the library's stem never replaces it
    EXPECT_EQ(verb.m_TargetSide, 0);
    EXPECT_STREQ(Written(verb)->inflection, c.written);
  }
}

TEST(FrenchVerbSource, TargetSideStartsDefinedAndIsNotCopied) {
  CFrenchVerb fresh;
  EXPECT_EQ(fresh.m_TargetSide, 0);
  fresh.m_TargetSide = 1;
  // This constructor takes a pointer, so it is the class's own way of copying and not the
  // language's copy constructor. The copy starts on the source side whatever the original was set
  // to.
  CFrenchVerb copy(&fresh);
  EXPECT_EQ(copy.m_TargetSide, 0);
  CSpanishVerb spanish;
  EXPECT_EQ(spanish.m_TargetSide, 0);
  spanish.m_TargetSide = 1;
  spanish.m_InflectionText = "a";
  CSpanishVerb spanishCopy(&spanish);
  EXPECT_EQ(spanishCopy.m_TargetSide, 0);
  EXPECT_TRUE(spanishCopy.m_InflectionText.IsEmpty());
}

TEST(SpanishVerbSource, WritesBracketLemmaAndUnaccentedKey) {
  CSpanishVerb verb;
  // The hex escape ends at 'r' because that is no hex digit. A letter from a to f directly after
  // it would be read as part of the escape.
  verb.m_BaseForm = "re\xEDr";  // reír
  verb.m_Lemma = "re\xEDr";
  verb.m_InflectionText = "i";
  const auto r = Written(verb);
  EXPECT_STREQ(r->inflection, "i");
  EXPECT_STREQ(r->displayForm, "re\xEDr");
  // Written starts with the accented base form as key, so the plain "reir" shows that the writer
  // replaces it. The accent survives only in displayForm, which takes the lemma.
  EXPECT_STREQ(r->key, "reir");
}

TEST(SpanishVerbSource, ReadingLeavesTheRecordAsItIs) {
  CSpanishVerb verb;
  verb.m_TargetSide = 1;
  auto r = Source("re\xEDr", "", "i");
  Read(verb, {r.get()});
  // Unlike writing, reading must not strip the accent from the record's key.
  EXPECT_STREQ(r->key, "re\xEDr");
  EXPECT_EQ(verb.m_InflectionText.str(), "i");
  EXPECT_EQ(verb.m_TargetSide, 0);

  // An empty bracket asks the library and drops the text of an earlier reading.
  auto plain = Source("hablar");
  Read(verb, {plain.get()});
  EXPECT_TRUE(verb.m_InflectionText.IsEmpty());
  EXPECT_EQ(verb.m_BaseForm.str(), "hablar");
  EXPECT_STREQ(Written(verb)->inflection, "");
}

struct RomanceTargetCase {
  bool reflexive;
  const char* frame;
  std::vector<std::pair<const char*, int>> segments;
  const char* text;
};

// Words up to and including the head share the first quoted text, and those after it follow ":::".
// So partir, l'eau, laver (head), vite gives 'partir l''eau laver' ::: 'vite'. If no segment is
// flagged as head, all of them are ignored and the base form is written alone. For the reflexive
// it does not matter what stands before ":refl" in the frame.
TEST(RomanceVerbTarget, WritesSeBaseAndTrailingSegments) {
  const RomanceTargetCase cases[] = {
      {false, "", {}, "'laver'"},
      {true, "", {}, "se :: 'laver'"},
      {true, "nom: refl", {}, "'laver'"},
      {true, "x:refl", {}, "'laver'"},
      {false, "", {{"laver", 1}, {"l'eau", 2}, {"vite", 2}}, "'laver' ::: 'l''eau vite'"},
      // Nothing after the head; the word before it is kept with it, never dropped.
      {false, "", {{"x", 2}, {"laver", 1}}, "'x laver'"},
      {false,
       "",
       {{"partir", 2}, {"l'eau", 2}, {"laver", 1}, {"vite", 2}},
       "'partir l''eau laver' ::: 'vite'"},
      {false, "", {{"x", 2}, {"y", 2}}, "'laver'"},  // no head
  };
  for (const char* cls : {"CFrenchVerb", "CSpanishVerb"}) {
    for (const RomanceTargetCase& c : cases) {
      auto word = familytest::Make(cls);
      auto& verb = dynamic_cast<CVerb&>(*word);
      verb.m_BaseForm = "laver";
      if (c.reflexive) AddRoleSlot(verb, 1024);
      for (const auto& [text, flags] : c.segments) AddSegment(verb, text, flags);
      EXPECT_EQ(TargetText(verb, c.frame), c.text) << cls;
    }
  }
}

// --- English -------------------------------------------------------------------------------

TEST(EnglishVerbSource, WritesPrefixesAndWeakMark) {
  CEnglishVerb verb;
  verb.m_BaseForm = "do";
  AddTexts(verb.m_Prefixes, {"re", "over"});
  verb.m_InflectionClass = 3;
  EXPECT_STREQ(Written(verb)->inflection, "re+over+wk");
  // Only the class changes here. Class 2 drops the "wk" but the '+' after the last prefix stays,
  // so a bracket may end in '+'.
  verb.m_InflectionClass = 2;
  EXPECT_STREQ(Written(verb)->inflection, "re+over+");
}

struct EnglishFormsCase {
  const char* bracket;
  const char* mainKind;
  std::vector<std::pair<const char*, const char*>> attached;  // code, form
  int inflectionClass;
  const char* participle;
  const char* pastTense;
};

// "ven" stands for the participle, "ved" for the past tense and "veden" for both. On the main
// record they follow "inf" and the form is the key itself, hence "put" twice for "infveden"; an
// attached record brings the form as its own key. A kind on the main record or an attached record
// sets class 2, even against a "wk" in the bracket.
TEST(EnglishVerbSource, ReadsClassAndIrregularForms) {
  const EnglishFormsCase cases[] = {
      {"wk", "", {}, 3, "", ""},
      {"", "", {}, 0, "", ""},
      {"", "infveden", {}, 2, "put", "put"},
      {"", "infven", {}, 2, "put", ""},
      {"", "other", {}, 2, "", ""},
      {"", "", {{"veden", "cut"}}, 2, "cut", "cut"},
      {"", "", {{"ven", "given"}, {"ved", "gave"}}, 2, "given", "gave"},
      {"wk", "", {{"odd", "x"}}, 2, "", ""},  // an unknown code only marks the class
  };
  for (const EnglishFormsCase& c : cases) {
    CEnglishVerb verb;
    // Set beforehand so that the check at the end of the loop proves that reading clears it.
    verb.m_BeAuxiliary = 1;
    auto main = Source("put", "", c.bracket, c.mainKind);
    std::vector<std::unique_ptr<sourcepart>> parts;
    std::vector<sourcepart*> records{main.get()};
    for (const auto& [code, form] : c.attached) {
      parts.push_back(Source(form, "", "", code, 19));
      // The raw pointer stays valid when the vector grows, since only the unique_ptr moves and not
      // the record it owns. The main record comes first in the list, the attached ones after it.
      records.push_back(parts.back().get());
    }
    Read(verb, records);
    EXPECT_EQ(verb.m_InflectionClass, c.inflectionClass) << c.mainKind << c.bracket;
    EXPECT_EQ(verb.m_PastParticiple.str(), c.participle) << c.mainKind;
    EXPECT_EQ(verb.m_PastTense.str(), c.pastTense) << c.mainKind;
    EXPECT_EQ(verb.m_BeAuxiliary, 0);
  }
}

TEST(EnglishVerbSource, PhrasalVerbRoundTrip) {
  CEnglishVerb verb;
  AddRoleSlot(verb, 2);
  AddParticleSlot(verb, "up");
  // The index gets a known value first, as the call is expected to leave it alone. A German verb
  // would store 1 here, the place of the particle slot.
  verb.m_ParticleSlotIndex = -1;
  verb.TakeParticleSlot();
  EXPECT_EQ(verb.m_Particle.str(), "up");
  EXPECT_EQ(verb.m_Slots.GetSize(), 1);
  EXPECT_EQ(verb.m_ParticleSlotIndex, -1);  // the English verb keeps no index
  EXPECT_EQ(verb.m_SepPrefixes.GetSize(), 0);

  verb.m_BaseForm = "give";
  verb.m_InflectionClass = 3;
  // The bracket carries the class but not the particle, so only the base form and the class are
  // compared after the trip.
  auto r = Written(verb);
  CEnglishVerb back;
  Read(back, {r.get()});
  EXPECT_EQ(back.m_BaseForm.str(), "give");
  EXPECT_EQ(back.m_InflectionClass, 3);
  EXPECT_STREQ(Written(back)->inflection, "wk");
}

struct EnglishTargetCase {
  std::vector<std::string> pre;
  const char* particle;
  bool reflexive;
  std::vector<std::pair<const char*, int>> segments;
  const char* text;
};

// The particle is written after ":::" only when there are no segments. With a head among the
// segments, the words after it take that place: "up" gives way to 'in'. Prefixes are quoted one by
// one and joined with '+', as in 'for'+'give'. A reflexive slot adds nothing to the text.
TEST(EnglishVerbTarget, WritesPrefixesParticleAndSegmentsButNeverSe) {
  const EnglishTargetCase cases[] = {
      {{}, "up", false, {}, "'give' ::: 'up'"},
      {{"for"}, "", false, {}, "'for'+'give'"},
      {{}, "", true, {}, "'give'"},  // the reflexive travels in the features
      {{}, "up", true, {}, "'give' ::: 'up'"},
      {{}, "up", false, {{"give", 1}, {"in", 2}}, "'give' ::: 'in'"},
      {{}, "up", false, {{"x", 2}, {"y", 2}}, "'give'"},  // no head: neither segments nor particle
      {{}, "", false, {{"give", 1}, {"o'er", 2}}, "'give' ::: 'o''er'"},
  };
  for (const EnglishTargetCase& c : cases) {
    CEnglishVerb verb;
    verb.m_BaseForm = "give";
    AddTexts(verb.m_Prefixes, c.pre);
    verb.m_Particle = c.particle;
    if (c.reflexive) AddRoleSlot(verb, 1024);
    for (const auto& [text, flags] : c.segments) AddSegment(verb, text, flags);
    EXPECT_EQ(TargetText(verb), c.text);
  }
}

// The particle of a source verb comes from its stored frame.
TEST(VerbParticleFromFrame, SourceRecordFrameGivesTheParticle) {
  CGermanVerb german;
  auto r = Source("fahren", "se", "ab:wk");
  Set(r->frame, "[subj(n),comp1(ptcl(ab))]");
  Read(german, {r.get()});
  // Bracket and frame both name "ab", yet the list must hold it once; a second entry would also
  // turn the rewritten bracket into "ab:ab:wk".
  EXPECT_EQ(Texts(german.m_SepPrefixes), std::vector<std::string>{"ab"});
  // The subject is slot 0 and comp1 slot 1. The particle slot is then removed, which leaves one
  // slot.
  EXPECT_EQ(german.m_ParticleSlotIndex, 1);
  EXPECT_EQ(german.m_Slots.GetSize(), 1);
  EXPECT_EQ(german.m_BeAuxiliary, 1);
  EXPECT_EQ(german.m_InflectionClass, 3);
  EXPECT_STREQ(Written(german)->inflection, "ab:wk");
  // The auxiliary read from "se" does not bring "sich ::" into the text, because that depends on a
  // reflexive slot and this frame has none.
  EXPECT_EQ(TargetText(german), "'ab':wk('fahren')");

  CEnglishVerb english;
  auto e = Source("give");
  Set(e->frame, "[subj(n),comp1(pt(up))]");
  Read(english, {e.get()});
  // The English frame names its particle with pt( where the German one has ptcl(. It ends up in
  // m_Particle and, as there are no segments, is written after ":::".
  EXPECT_EQ(english.m_Particle.str(), "up");
  EXPECT_EQ(english.m_Slots.GetSize(), 1);
  EXPECT_EQ(TargetText(english), "'give' ::: 'up'");
}

}  // namespace
