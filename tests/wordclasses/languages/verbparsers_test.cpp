// Target texts read back into the verbs of the four languages: prefixes, segments, inflection
// marks, base forms and what the transfer features add.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "familywords.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/records/partrecords.h"
#include "platform/hostlibs/flexa/flexa.h"
#include "wordclasses/languages/shared/familyslots.h"

namespace {

using Segments = std::vector<std::pair<std::string, int>>;

// Gives text and flags in list order. The tests expect 1 on the verb itself, 4 after " // ", and
// after " ::: " 2 in French and English but 4 in German. Words added by the features carry 0x4000,
// with 0x20 on top for "the" and "one's". A verb with nothing beside it has no segments, not even
// its own.
Segments SegmentsOf(const CWord& word) {
  Segments out;
  for (int i = 0; i < word.m_Segments.GetSize(); ++i) {
    const auto* s = static_cast<const CMultiwordPart*>(word.m_Segments[i]);
    out.emplace_back(s->m_Text.str(), s->m_Flags);
  }
  return out;
}

std::vector<std::string> Texts(const CCollection& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetSize(); ++i)
    out.push_back(static_cast<const CStringElement*>(list[i])->str());
  return out;
}

std::vector<std::string> SlotNotations(CWord& word) {
  std::vector<std::string> out;
  for (int i = 0; i < word.GetSlotCount(); ++i) {
    CString notation;
    out.push_back(word.GetSlot(i)->GetNotation(notation).str());
  }
  return out;
}

// Asks the inflection library for the verb's class, so that the Romance table needs no class
// numbers. The result is 0 when the library gives no class.
int FlexaClass(const char* verb) {
  CString cls, stem;
  getVerbMorph(1, verb, cls, stem);
  return cls.IsEmpty() ? 0 : atoi(cls);
}

// separable expects the parts before a colon, prefixes those before a plus sign:
// "'auf':'ver'+wk('sagen')" gives auf in the first, ver in the second and sagen as the base form,
// and wk sets the inflection class to 3.
struct GermanCase {
  const char* text;
  const char* features;
  const char* goals;
  std::string base;
  std::vector<std::string> separable;
  std::vector<std::string> prefixes;
  int inflectionClass;
  Segments segments;
};

// Segment order matters: the part after " // " and the objects from the features come before the
// verb, the part after " ::: " behind it. verbtolassen replaces the verb, so 'an':'rufen' ends as
// "lass" without its prefix. A variable whose "pv(" goal breaks off too early keeps its own name,
// A1, as the base form.
TEST(GermanVerbParser, ReadsTargetTexts) {
  const GermanCase cases[] = {
      {"'ab': 'an': 'geben'", "", "", "geben", {"ab", "an"}, {}, 0, {}},
      {"Auf: 'x'", "", "", "x", {}, {}, 0, {}},
      // A quoted word written apart ("Anker werfen") is kept, whatever its first letter.
      {"'Anker ':'werf'", "", "", "werf", {"Anker "}, {}, 0, {}},
      {"'auf':'ver'+wk('sagen')", "", "", "sagen", {"auf"}, {"ver"}, 3, {}},
      {"'be'+'zahlen'", "", "", "zahlen", {}, {"be"}, 0, {}},
      // As the German writer puts them: a weak verb with a prefix, a separable prefix.
      {"'ver'+wk('sagen')", "", "", "sagen", {}, {"ver"}, 3, {}},
      {"'an':'sagen'", "", "", "sagen", {"an"}, {}, 0, {}},
      {"'zahlen' // 'bar'", "", "", "zahlen", {}, {}, 0, {{"bar", 4}, {"zahlen", 1}}},
      // The last " :: " piece is read as written, like every other piece.
      {"x :: y :: z", "", "", "x", {}, {}, 0, {{"x", 1}, {"y", 4}, {"z", 4}}},
      {"'geben' ::: 'auf'", "", "", "geben", {}, {}, 0, {{"geben", 1}, {"auf", 4}}},
      {"wk('sag')", "", "", "sag", {}, {}, 3, {}},
      {"wk1'sag'", "", "", "sag", {}, {}, 3, {}},
      {"aux(sein)", "", "", "sein", {}, {}, 0, {}},
      {"ui('geh')", "", "", "geh", {}, {}, 1, {}},
      {"uif('geh')", "", "", "geh", {}, {}, 1, {}},
      {"'lesen'",
       "xf(addadv(gern) & addobj(['Buch',n,x,y,sgdef]))",
       "",
       "lesen",
       {},
       {},
       0,
       {{"gern", 0x4000}, {"das Buch", 0x4000}, {"lesen", 1}}},
      {"'an':'rufen'", "xf(verbtolassen)", "", "lass", {}, {}, 0, {}},
      {"'gehen'", "xf(addverbparticle('los'))", "", "gehen", {"los"}, {}, 0, {}},
      {"'haben'",
       "xf(ts([item(obj(n),[[hund,m],det(def,sg)]),item(iobj(n))]))",
       "",
       "haben",
       {},
       {},
       0,
       {{"den Hund", 0x4000}, {"haben", 1}}},
      // A compiler variable: the verb is the third argument of the "pv(" goal, whatever the
      // compiler named its first argument.
      {"A1", "", "pv(V1,her,kommen,A1)", "kommen", {}, {}, 0, {}},
      {"A1", "", "x & pv(V12,hin,'gehen',A1)", "gehen", {}, {}, 0, {}},
      {"A1", "", "pv(V1,h", "A1", {}, {}, 0, {}},
  };
  for (const GermanCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.features + " / " + c.goals);
    CGermanVerb verb;
    verb.ParseTargetText(c.text, c.features, c.goals);
    EXPECT_EQ(verb.m_BaseForm.str(), c.base);
    EXPECT_EQ(Texts(verb.m_SepPrefixes), c.separable);
    EXPECT_EQ(Texts(verb.m_Prefixes), c.prefixes);
    EXPECT_EQ(verb.m_InflectionClass, c.inflectionClass);
    EXPECT_EQ(SegmentsOf(verb), c.segments);
  }
}

TEST(GermanVerbParser, AuxiliaryFlagsAndSlotsFromFeatures) {
  CGermanVerb sei;
  sei.ParseTargetText("sei", "", "");
  EXPECT_EQ(sei.m_BeAuxiliary, 1);
  EXPECT_EQ(sei.m_VerbFlags, 0x2000);
  CGermanVerb quoted;
  quoted.ParseTargetText("'sei'", "", "");
  EXPECT_EQ(quoted.m_BeAuxiliary, 0);

  CGermanVerb flagged;
  // seinaux has the same effect as the bare word sei above, the mark and flag 0x2000; causative
  // adds 4, which makes 0x2004.
  flagged.ParseTargetText("'laufen'", "xf(causative & seinaux)", "");
  EXPECT_EQ(flagged.m_BeAuxiliary, 1);
  EXPECT_EQ(flagged.m_VerbFlags, 0x2004);

  CGermanVerb lassen;
  // verbtolassen clears both kinds of prefix, because they belonged to the verb that was replaced,
  // and it leaves one slot.
  lassen.ParseTargetText("'an':'ver'+'rufen'", "xf(verbtolassen)", "");
  EXPECT_EQ(lassen.GetSlotCount(), 1);
  EXPECT_TRUE(lassen.m_SepPrefixes.GetSize() == 0 && lassen.m_Prefixes.GetSize() == 0);

  CGermanVerb prep;
  prep.ParseTargetText("'denken'", "xf(addprep(pc(an,dat)) & addrefl(acc) & addobj(es,pron))", "");
  // Each of the three features gives one slot and no segment. A wrong count has to stop the test,
  // because the next line reads the first notation, the one from addprep.
  ASSERT_EQ(prep.GetSlotCount(), 3);
  EXPECT_NE(SlotNotations(prep)[0].find("an"), std::string::npos);
  EXPECT_TRUE(SegmentsOf(prep).empty());

  // A target structure of 256 characters or more is ignored; the rest of the reading stays.
  CGermanVerb longer;
  // The 260 letters alone pass the limit. seinaux stands beside the structure to show that the
  // other features are still read.
  const std::string items = "xf(seinaux & ts([item(pred(a),['" + std::string(260, 'x') + "'|x])]))";
  longer.ParseTargetText("'sein'", items.c_str(), "");
  EXPECT_EQ(longer.GetSlotCount(), 0);
  EXPECT_TRUE(SegmentsOf(longer).empty());
  EXPECT_EQ(longer.m_BeAuxiliary, 1);
}

// The fifth element in the square brackets chooses the article: sgdef the definite one, baresg
// none, and when it is absent the indefinite one, as in "ein kleines Kind". Forms are accusative,
// hence "den kleinen Hund". The gender x has no forms, so Ding gets no article and its adjective
// no ending.
TEST(GermanVerbParser, ObjectPhrases) {
  const std::pair<const char*, const char*> cases[] = {
      {"aj('klein')['Hund',m,x,y,sgdef]", "obj1#den kleinen Hund"},
      {"['Buch',n,x,y,sgdef]", "obj1#das Buch"},
      {"['Frau',f,x,y,baresg]", "obj1#Frau"},
      {"aj('klein')['Frau',f,x,y,baresg]", "obj1#kleine Frau"},
      {"aj(klein)['kind',n]", "obj1#ein kleines Kind"},
      {"['Ding',x,y,z,sgdef]", "obj1#Ding"},
      {"aj('alt')['Ding',x,y,z,sgdef]", "obj1#alt Ding"},
  };
  CGermanVerb verb;
  for (const auto& [object, phrase] : cases) {
    CString out;
    EXPECT_EQ(verb.MakeObjectPhrase(object, out).str(), phrase) << object;
  }
  CString plural;
  verb.MakeObjectPhrase("aj('klein')['Hund',m,x,y,pldef]", plural);
  // rfind from position 0 can match only at the start, so the article and adjective are checked
  // and the plural of the noun is left open.
  EXPECT_EQ(plural.str().rfind("obj1#die kleinen ", 0), 0u) << plural.str();
  CString bare;
  verb.MakeObjectPhrase("aj('klein')['Hund',m,x,y,plx]", bare);
  EXPECT_EQ(bare.str().rfind("obj1#kleine ", 0), 0u) << bare.str();
}

struct RomanceCase {
  const char* text;
  const char* features;
  std::string base;
  Segments segments;
  int beAuxiliary;
};

// targetSide must refer to the m_TargetSide of the same verb. It is set to 0 first so that the 1
// afterwards can only come from the parser.
void CheckRomance(CVerb& verb, int& targetSide, const RomanceCase& c) {
  SCOPED_TRACE(std::string(c.text) + " / " + c.features);
  targetSide = 0;
  verb.ParseTargetText(c.text, c.features, "");
  EXPECT_EQ(targetSide, 1);
  EXPECT_EQ(verb.m_BaseForm.str(), c.base);
  EXPECT_EQ(SegmentsOf(verb), c.segments);
  EXPECT_EQ(verb.m_BeAuxiliary, c.beAuxiliary);
  EXPECT_EQ(verb.m_InflectionClass, FlexaClass(c.base.c_str()));
}

// Both Romance verbs must read these cases alike. Without its opening bracket "aller|e]" is taken
// whole as the base form. After "faire :: venir" the second word becomes the base form and an
// empty segment stays behind. verb_to_adj replaces the base form when the text is in ui(...), not
// when it is just quoted, and the old verb then stays as a segment with 0x4002.
const RomanceCase kRomanceCases[] = {
    {"'laver'", "", "laver", {}, 0},
    {"[aller|e]", "", "aller", {}, 1},
    {"aller|e]", "", "aller|e]", {}, 0},
    // "être" as the writer keeps it: a feature of its own, alone or beside the structure.
    {"'venir'", "xf(etre_verb)", "venir", {}, 1},
    {"'venir'", "xf(ts([]) & etre_verb)", "venir", {}, 1},
    {"'venir'", "xf(etre_verbe)", "venir", {}, 0},
    {"rendre :: aj('heureux')", "", "rendre", {{"rendre", 1}, {"heureux", 2}}, 0},
    {"faire :: venir", "", "venir", {{"venir", 1}, {"", 2}}, 0},
    {"'laver' ::: 'les mains'", "", "laver", {{"laver", 1}, {"les mains", 2}}, 0},
    // The word between " :: " and " ::: " is kept as written.
    {"faire :: 'voir' ::: 'x'", "", "voir", {{"voir", 1}, {"'voir'", 2}, {"x", 2}}, 0},
    {"'prendre' // 'l''air'", "", "prendre", {{"prendre", 1}, {"l'air", 4}}, 0},
    {"ui('aimer')",
     "xf(verb_to_adj('aim\xE9'))",
     "aim\xE9",
     {{"aim\xE9", 1}, {"aimer", 0x4002}},
     0},
    {"'aimer'", "xf(verb_to_adj('aim\xE9'))", "aimer", {}, 0},
    {"'manger'",
     "xf(addobj('pomme',detdef))",
     "manger",
     {{"manger", 1}, {"the", 0x4020}, {"pomme", 0x4000}},
     0},
    {"'rentrer'",
     "xf(addpc('\xE0','maison',nildet))",
     "rentrer",
     {{"rentrer", 1}, {"\xE0", 0x4000}, {"maison", 0x4000}},
     0},
    {"'penser'",
     "xf(addpc('\xE0',nomposs))",
     "penser",
     {{"penser", 1}, {"\xE0", 0x4000}, {"one's", 0x4020}},
     0},
};

TEST(FrenchVerbParser, ReadsTargetTexts) {
  // Without this guard, a library that gives no class would make both sides of the class
  // comparison 0, and the cases would pass without checking it.
  ASSERT_EQ(FlexaClass("laver"), 1);  // the class comes from the inflection library
  for (const RomanceCase& c : kRomanceCases) {
    CFrenchVerb verb;
    CheckRomance(verb, verb.m_TargetSide, c);
  }
  CFrenchVerb object;
  object.ParseTargetText("'manger'", "xf(addobj('pomme',detdef))", "");
  EXPECT_EQ(object.m_TargetFlags & 0x40, 0x40);
  CFrenchVerb noComma;
  noComma.ParseTargetText("'manger'", "xf(addobj(pomme))", "");
  // addobj sets 0x40 even when it has no comma to split it, but then no segment is made.
  EXPECT_EQ(noComma.m_TargetFlags & 0x40, 0x40);
  EXPECT_TRUE(SegmentsOf(noComma).empty());
  CFrenchVerb cutShort;
  cutShort.ParseTargetText("'manger'", "xf(addobj('pomme',detdef", "");
  EXPECT_TRUE(SegmentsOf(cutShort).empty());
  // The same verb is read a second time. A cut-off addpc gives no segments and leaves 0x10 clear,
  // which the complete one below sets.
  cutShort.ParseTargetText("'manger'", "xf(addpc('\xE0','maison'", "");
  EXPECT_TRUE(SegmentsOf(cutShort).empty());
  EXPECT_EQ(cutShort.m_TargetFlags & 0x10, 0);
  CFrenchVerb pc;
  pc.ParseTargetText("'rentrer'", "xf(addpc('\xE0','maison',nildet))", "");
  EXPECT_EQ(pc.m_PcPreposition.str(), "'\xE0'");
  EXPECT_EQ(pc.m_TargetFlags & 0x10, 0x10);
}

// Runs writer and parser against each other for all four pairs of structure and mark, so a change
// to the feature text on one side alone fails here. Starting from the opposite mark, the parser
// has to clear it as well as set it.
TEST(FrenchVerbParser, ReadsEtreBackAsTheFeaturesWriterWroteIt) {
  for (const char* structure : {"", "acc"}) {
    for (const int etre : {0, 1}) {
      SCOPED_TRACE(std::string(structure) + (etre ? " etre" : ""));
      transpart record{};
      ASSERT_EQ(familyslots::PutRomanceVerbFeatures(&record, structure, etre), 0);
      CFrenchVerb verb;
      verb.m_BeAuxiliary = 1 - etre;  // read afresh, whatever the word held
      verb.ParseTargetText("'venir'", record.features, "");
      EXPECT_EQ(verb.m_BeAuxiliary, etre) << record.features;
    }
  }
}

TEST(SpanishVerbParser, ReadsTargetTextsAsFrench) {
  for (const RomanceCase& c : kRomanceCases) {
    CSpanishVerb verb;
    CheckRomance(verb, verb.m_TargetSide, c);
  }
}

TEST(RomanceVerbParser, TargetStructureGivesSegmentsAndSlots) {
  const char* features = "xf(ts([item(comp(p(de),[[arbre,m],det(def,sg)])),item(iobj(n))]))";
  CFrenchVerb french;
  french.ParseTargetText("'parler'", features, "");
  // The comp item gives a segment and a slot, the iobj item a slot alone, hence two slots but one
  // added segment.
  EXPECT_EQ(SegmentsOf(french), (Segments{{"parler", 1}, {"de l'arbre", 0x4000}}));
  EXPECT_EQ(french.GetSlotCount(), 2);
  // Spanish phrases are not contracted.
  CSpanishVerb spanish;
  spanish.ParseTargetText("'hablar'", "xf(ts([item(comp(p(de),[[parque,m],det(def,sg)]))]))", "");
  EXPECT_EQ(SegmentsOf(spanish), (Segments{{"hablar", 1}, {"de el parque", 0x4000}}));
  EXPECT_EQ(spanish.GetSlotCount(), 1);
}

struct EnglishCase {
  const char* text;
  const char* features;
  std::string base;
  std::vector<std::string> prefixes;
  int inflectionClass;
  Segments segments;
};

// A possessive goes before the object for addobj but behind the preposition for addpc: "one's
// time" against "after one's". The digit of can1 is dropped from the base form. The pieces of
// verb_to_adj(broken ::: down) are joined with a blank, not split into segments, and the replaced
// verb follows with 0x4002.
TEST(EnglishVerbParser, ReadsTargetTexts) {
  const EnglishCase cases[] = {
      {"'give' ::: 'up'", "", "give", {}, 0, {{"give", 1}, {"up", 2}}},
      {"'put' ::: 'up' ::: 'with'", "", "put", {}, 0, {{"put", 1}, {"up", 2}, {"with", 2}}},
      {"'get' ::: 'rock''n''roll'", "", "get", {}, 0, {{"get", 1}, {"rock'n'roll", 2}}},
      {"it :: 'make'", "", "make", {}, 0, {{"it", 2}, {"make", 1}}},
      {"put ::: up ::: with", "", "put", {}, 0, {{"put", 1}, {"up", 2}, {"with", 2}}},
      {"'go' // 'away'", "", "go", {}, 0, {{"go", 1}, {"away", 4}}},
      {"'over' + 'come'", "", "come", {"over"}, 0, {}},
      {"'under'+'take'", "", "take", {"under"}, 0, {}},
      {"can1", "", "can", {}, 0, {}},
      {"wk('walk')", "", "walk", {}, 3, {}},
      {"ui('go')", "", "go", {}, 1, {}},
      {"'take'",
       "xf(addobj('time',subj_to_poss))",
       "take",
       {},
       0,
       {{"take", 1}, {"one's", 0x4020}, {"time", 0x4000}}},
      {"'take'", "xf(addobj('care',nildet,x))", "take", {}, 0, {{"take", 1}, {"care", 0x4000}}},
      {"'look'",
       "xf(addpc('after', poss))",
       "look",
       {},
       0,
       {{"look", 1}, {"after", 0x4000}, {"one's", 0x4020}}},
      {"ui('break')",
       "xf(verb_to_adj(broken ::: down))",
       "broken down",
       {},
       0,
       {{"broken down", 1}, {"break", 0x4002}}},
  };
  for (const EnglishCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.features);
    CEnglishVerb verb;
    verb.ParseTargetText(c.text, c.features, "");
    EXPECT_EQ(verb.m_BaseForm.str(), c.base);
    EXPECT_EQ(Texts(verb.m_Prefixes), c.prefixes);
    EXPECT_EQ(verb.m_InflectionClass, c.inflectionClass);
    EXPECT_EQ(SegmentsOf(verb), c.segments);
  }
}

TEST(EnglishVerbParser, FeatureFlagsAndReflexive) {
  CEnglishVerb datnom;
  datnom.ParseTargetText("'like'", "xf(datnom)", "");
  EXPECT_EQ(datnom.m_VerbFlags, 1);

  CEnglishVerb reflexive;
  familytest::AddRoleSlot(reflexive, 1024);
  reflexive.ParseTargetText("'wash'", "xf(addobj('hands',detdef)) & x", "");
  // The slot of role 1024 adds "oneself" right behind the verb, before the words of addobj. The
  // plain verb below shows that the slot alone is not enough: with no other segments, none is made
  // for it.
  EXPECT_EQ(SegmentsOf(reflexive),
            (Segments{{"wash", 1}, {"oneself", 2}, {"the", 0x4020}, {"hands", 0x4000}}));
  CEnglishVerb plain;
  familytest::AddRoleSlot(plain, 1024);
  plain.ParseTargetText("'wash'", "", "");
  EXPECT_TRUE(SegmentsOf(plain).empty());
}

}  // namespace
