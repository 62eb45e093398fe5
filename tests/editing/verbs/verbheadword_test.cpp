/*
 * Most tests run ApplyHeadwordText and check what it leaves in the word: base form, complement
 * slots, defaults and attributes. Its first argument is 0 for a source word, whose base form is
 * lowercased, and 1 for a target word, which keeps its case. The second is 0 for a new word, whose
 * attributes are reset, and 1 for an edited one, which keeps them. The last groups call the
 * complement and head functions directly, on slots and segments prepared by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scriptedwords.h"

namespace verbstest {
namespace {

const Item kSubject{1, 0, "n"};
// Differs from kSubject in the flag alone. New source verbs get the unflagged subject; target
// verbs, and edited verbs whose subject is put back, get the flagged one.
const Item kFlaggedSubject{1, 1, "n"};
const Item kAccusative{2, 0, "n"};

// A new word as the sense and translation views set it up: the typed headword, then the
// headword change without keeping attributes.
std::unique_ptr<CWord> NewWord(int pos, int language, const char* lemma) {
  auto word = MakeWord(pos, language);
  word->m_Lemma = lemma;
  // Region and conditions start at non-zero values so that a reset to 0 can be seen.
  word->m_Region = 4;
  word->m_HasConditions = 1;
  return word;
}

TEST(VerbHeadword, NewSourceVerbGetsSubjectAndAccusative) {
  const auto word = NewWord(3, 0, "Gehen");
  ScriptedVerb verb(word.get());
  verb.ApplyHeadwordText(0, 0);
  EXPECT_EQ(word->m_BaseForm, "gehen");
  EXPECT_EQ(ItemsOf(*word), (std::vector<Item>{kSubject, kAccusative}));
  // This one-word headword has no head among segments, and -1 stands for that.
  EXPECT_EQ(verb.m_HeadIndex, -1);
  EXPECT_EQ(word->m_Region, 0);
  EXPECT_EQ(word->m_HasConditions, 0);
  EXPECT_EQ(verb.defaults, 1);
  EXPECT_EQ(dynamic_cast<CVerb&>(*word).m_Reflexive, 0);
}

TEST(VerbHeadword, NewTargetVerbKeepsItsCaseAndGetsOnlyTheSubject) {
  const auto word = NewWord(3, 1, "Go");
  ScriptedVerb verb(word.get());
  verb.ApplyHeadwordText(1, 0);
  EXPECT_EQ(word->m_BaseForm, "Go");
  EXPECT_EQ(ItemsOf(*word), (std::vector<Item>{kFlaggedSubject}));
  EXPECT_EQ(verb.defaults, 1);
}

TEST(VerbHeadword, ChangedTextKeepsItemsButDropsReflexiveAndParticle) {
  const auto word = NewWord(3, 0, "waschen");
  // Base form and lemma already agree, so the clean-up of particle and reflexive checked below
  // does not depend on a changed text.
  word->m_BaseForm = "waschen";
  auto& verbWord = dynamic_cast<CVerb&>(*word);
  verbWord.m_Particle = "ab";
  // Of the two slots, the reflexive 1024 goes and role 4 stays, which leaves {4, 0} in front of
  // the subject that is added again.
  word->AddSlot(1024, 1, "", "a", "", "", -1);
  word->AddSlot(4, 0, "", "n", "", "", -1);
  ScriptedVerb verb(word.get());
  verb.ApplyHeadwordText(0, 1);
  // The subject comes back behind what was kept; region and conditions stay.
  EXPECT_EQ(ItemsOf(*word), (std::vector<Item>{{4, 0, "n"}, kFlaggedSubject}));
  EXPECT_EQ(verbWord.m_Particle, "");
  EXPECT_EQ(verbWord.m_Reflexive, 0);
  EXPECT_EQ(word->m_Region, 4);
  EXPECT_EQ(word->m_HasConditions, 1);
}

TEST(VerbHeadword, DefaultsOnlyWhenTheBaseFormReallyChanged) {
  struct Case {
    const char* oldBase;
    const char* lemma;
    int isTarget;
    int keep;
    int defaults;
  };
  // The comparison ignores case: "GEHEN" and "Gehen" count as the old "gehen" and leave the
  // defaults alone, while "laufen" sets them. With keep at 0 the comparison does not matter, as
  // the last row shows with two equal texts.
  const Case cases[] = {
      {"gehen", "GEHEN", 0, 1, 0},
      {"gehen", "Gehen", 1, 1, 0},
      {"gehen", "laufen", 0, 1, 1},
      {"gehen", "gehen", 0, 0, 1},  // a new word always gets its defaults
  };
  for (const Case& c : cases) {
    const auto word = NewWord(3, 0, c.lemma);
    word->m_BaseForm = c.oldBase;
    ScriptedVerb verb(word.get());
    verb.ApplyHeadwordText(c.isTarget, c.keep);
    EXPECT_EQ(verb.defaults, c.defaults) << c.lemma << " keep " << c.keep;
  }
}

TEST(VerbHeadword, WordWithoutSlotFactoryGetsNoItems) {
  CVerb word;  // the generic class makes no complement slots
  word.m_Lemma = "gehen";
  CEditVerb verb(&word, nullptr, 0, 0);
  verb.ApplyHeadwordText(0, 0);
  // The slots a new source verb would get are skipped without failing, and the base form is still
  // set.
  EXPECT_EQ(word.GetSlotCount(), 0);
  EXPECT_EQ(word.m_BaseForm, "gehen");
}

// A verb class that finds the reflexive pronoun at the front while the head is chosen, as
// the language classes do.
class ReflexiveVerb : public ScriptedVerb {
 public:
  using ScriptedVerb::ScriptedVerb;
  // Adds the reflexive slot as a side effect of choosing the head, then names the last segment:
  // "sich freuen" gives head 1. There must be at least one segment, because the first is read
  // without a check.
  int ChooseHead(int, int, int) override {
    const CString first = static_cast<CMultiwordPart*>(m_pWord->m_Segments.GetAt(0))->m_Text;
    if (first == "sich" || first == "se") m_pWord->AddSlot(1024, 1, "", kind, "", "", -1);
    return m_pWord->m_Segments.GetSize() - 1;
  }
  // The value text of the reflexive slot, "a" or "d"; tests change it before they apply the
  // headword.
  const char* kind = "a";
};

// These need the segmentation and the reflexive reading of the edit-word base.
TEST(VerbHeadword, DISABLED_ReflexiveSourceVerbsGetTheirItems) {
  struct Case {
    const char* kind;
    std::vector<Item> items;
    int reflexive;
  };
  // An "a" reflexive takes the place of the accusative object, so only the subject stands beside
  // it and m_Reflexive is 1. A "d" reflexive leaves room for the object, which follows it, and
  // m_Reflexive is 2.
  const Case cases[] = {
      {"a", {kSubject, {1024, 1, "a"}}, 1},
      {"d", {kSubject, {1024, 1, "d"}, kAccusative}, 2},
  };
  for (const Case& c : cases) {
    const auto word = NewWord(3, 0, "sich freuen");
    ReflexiveVerb verb(word.get());
    verb.kind = c.kind;
    verb.ApplyHeadwordText(0, 0);
    EXPECT_EQ(ItemsOf(*word), c.items) << c.kind;
    EXPECT_EQ(dynamic_cast<CVerb&>(*word).m_Reflexive, c.reflexive);
    EXPECT_EQ(dynamic_cast<CVerb&>(*word).m_BeAuxiliary, 0);  // German: no be-auxiliary rule
  }
}

TEST(VerbHeadword, DISABLED_AccusativeReflexiveLosesTheAccusativeObject) {
  const auto word = NewWord(3, 0, "sich waschen");
  // This object was there before the headword changed. The "a" reflexive must push it out even
  // though the attributes are kept, and the subject is then added behind the reflexive.
  word->AddSlot(2, 0, "", "n", "", "", -1);
  ReflexiveVerb verb(word.get());
  verb.ApplyHeadwordText(0, 1);
  EXPECT_EQ(ItemsOf(*word), (std::vector<Item>{{1024, 1, "a"}, kFlaggedSubject}));
  EXPECT_EQ(dynamic_cast<CVerb&>(*word).m_Reflexive, 1);
}

TEST(VerbHeadword, DISABLED_FrenchReflexiveVerbFormsItsPerfectWithBe) {
  const auto word = NewWord(3, 4, "se laver");
  ReflexiveVerb verb(word.get());
  verb.ApplyHeadwordText(0, 0);
  EXPECT_EQ(dynamic_cast<CVerb&>(*word).m_BeAuxiliary, 1);
  EXPECT_EQ(verb.UsesBeAuxiliary(), 1);

  // The same verb without "se" is the counter-check: the flag comes from the reflexive, not from
  // the language alone.
  const auto plain = NewWord(3, 4, "laver");
  ReflexiveVerb plainVerb(plain.get());
  plainVerb.ApplyHeadwordText(0, 0);
  EXPECT_EQ(dynamic_cast<CVerb&>(*plain).m_BeAuxiliary, 0);
}

TEST(AdjectiveHeadword, NewWordResetsPositionRegionAndConditions) {
  const auto word = NewWord(4, 0, "Stolz");
  auto& adjectiveWord = dynamic_cast<CAdjective&>(*word);
  // Set beforehand, so the 0 expected below proves a reset and not merely a default.
  adjectiveWord.m_Postposed = 1;
  ScriptedAdjective adjective(word.get());
  adjective.ApplyHeadwordText(0, 0);
  EXPECT_EQ(word->m_BaseForm, "stolz");
  EXPECT_EQ(adjectiveWord.m_Postposed, 0);
  EXPECT_EQ(word->m_Region, 0);
  EXPECT_EQ(word->m_HasConditions, 0);
  EXPECT_EQ(adjective.m_HeadIndex, -1);
}

TEST(AdjectiveHeadword, ChangedTextKeepsTheAttributes) {
  const auto word = NewWord(4, 1, "Proud");
  auto& adjectiveWord = dynamic_cast<CAdjective&>(*word);
  adjectiveWord.m_Postposed = 1;
  ScriptedAdjective adjective(word.get());
  adjective.ApplyHeadwordText(1, 1);
  EXPECT_EQ(word->m_BaseForm, "Proud");
  EXPECT_EQ(adjectiveWord.m_Postposed, 1);
  EXPECT_EQ(word->m_Region, 4);
  EXPECT_EQ(word->m_HasConditions, 1);
}

TEST(AdverbHeadword, NewWordResetsItsAttributesChangedTextKeepsThem) {
  for (const int keep : {0, 1}) {
    const auto word = NewWord(5, 0, "Gern");
    auto& adverbWord = dynamic_cast<CAdverb&>(*word);
    adverbWord.m_Postposed = 1;
    CEditAdverb adverb(word.get(), nullptr);
    adverb.ApplyHeadwordText(0, keep);
    EXPECT_EQ(word->m_BaseForm, "gern");
    // Both flags start at 1, so keep is also the expected value: 0 after a reset, 1 when kept. The
    // region starts at 4 and needs its own expression.
    EXPECT_EQ(adverbWord.m_Postposed, keep);
    EXPECT_EQ(word->m_Region, keep ? 4 : 0);
    EXPECT_EQ(word->m_HasConditions, keep);
  }
}

// --- Complement roles and codes.

TEST(ComplementRoles, VerbMaskBitsGiveTheirItemsInTableOrder) {
  struct Case {
    int mask;
    std::vector<Item> items;
  };
  // A mask bit is not always the role it produces. 0x400 and 0x800 both give role 1024, with "a"
  // and "d", and 0x3c is 4+8+16+32, where 16 and 32 both give role 16. In 0x803 the reflexive
  // comes before the accusative although its bit is higher, because the order is that of the
  // table.
  const Case cases[] = {
      {0x3, {kSubject, kAccusative}},
      {0x401, {kSubject, {1024, 1, "a"}}},
      {0x803, {kSubject, {1024, 1, "d"}, kAccusative}},
      {0x3c, {{4, 0, "n"}, {8, 0, "n"}, {16, 0, "n"}, {16, 0, "n"}}},
      {0, {}},
  };
  for (const Case& c : cases) {
    const auto word = MakeWord(3, 0);
    word->AddSlot(8, 1, "", "n", "", "", -1);  // replaced, never kept
    CEditVerb verb(word.get(), nullptr, 0, 0);
    verb.SetComplementRoles(c.mask);
    EXPECT_EQ(ItemsOf(*word), c.items) << std::hex << c.mask;
  }
}

TEST(ComplementRoles, AdjectiveMaskBitsGiveUnflaggedItems) {
  const auto word = MakeWord(4, 0);
  CEditAdjective adjective(word.get(), nullptr, 0);
  // 0x3f is 1+2+4+8+16+32. Bit 1 is dropped and 32 gives a second role 16, so six bits leave five
  // items.
  adjective.SetComplementMask(0x3f);  // the subject bit means nothing to an adjective
  std::vector<int> roles;
  for (const Item& item : ItemsOf(*word)) {
    roles.push_back(item.role);
    EXPECT_EQ(item.flag, 0);
  }
  EXPECT_EQ(roles, (std::vector<int>{2, 4, 8, 16, 16}));
  adjective.SetComplementRoles(0x10);
  // The five earlier items are gone: setting roles replaces the list instead of adding to it.
  EXPECT_EQ(word->GetSlotCount(), 1);
}

TEST(ComplementRoles, CodesMapToRoleBits) {
  const auto verbWord = MakeWord(3, 0);
  const auto adjectiveWord = MakeWord(4, 0);
  const auto adverbWord = MakeWord(5, 0);
  CEditVerb verb(verbWord.get(), nullptr, 0, 0);
  CEditAdjective adjective(adjectiveWord.get(), nullptr, 0);
  CEditAdverb adverb(adverbWord.get(), nullptr);
  struct Case {
    int code;
    int verb;
    int adjective;
  };
  // The results are mask bits as SetComplementRoles takes them, so code 125 gives 32 and not the
  // slot role 16. Code 100, the subject, counts only for verbs, and codes outside the known ones,
  // negative ones included, give 0.
  const Case cases[] = {{100, 1, 0},   {101, 2, 2},   {102, 4, 4}, {103, 8, 8},
                        {124, 16, 16}, {125, 32, 32}, {126, 0, 0}, {127, 0, 0},
                        {104, 0, 0},   {0, 0, 0},     {-1, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(verb.GetRoleOfCode(c.code), c.verb) << c.code;
    EXPECT_EQ(adjective.GetRoleOfCode(c.code), c.adjective) << c.code;
    EXPECT_EQ(adverb.GetRoleOfCode(c.code), 0) << c.code;
  }
}

// --- Head choice.

TEST(HeadChoice, AdjectiveHeadsUnlessSomethingButAPrepositionFollows) {
  struct Seg {
    const char* text;
    int flags;
  };
  struct Case {
    std::vector<Seg> segments;
    int head;
    std::vector<int> flags;
    int postposed;
  };
  // The head ends with flag 1, another segment without flags gets 2, and one that already has
  // flags keeps them. In the first row "auf" is a preposition (0x10), so the head is "stolz"
  // before it. In the fifth the 0x20 segment is passed over and "y" becomes the head despite its
  // 0x10. Postposed is 1 exactly when something follows the head.
  const Case cases[] = {
      {{{"stolz", 0}, {"auf", 0x10}}, 0, {1, 0x10}, 1},
      {{{"sehr", 0}, {"gut", 0}}, 1, {2, 1}, 0},
      {{{"gut", 0}}, 0, {1}, 0},
      {{{"a", 1}, {"b", 0}}, 0, {1, 2}, 1},  // a head the caller marked stays
      {{{"x", 0x20}, {"y", 0x10}}, 1, {0x20, 1}, 0},
      {{{"a", 9}, {"b", 0x10}}, 0, {1, 0x10}, 1},  // the head's flags become exactly 1
  };
  for (const Case& c : cases) {
    const auto word = MakeWord(4, 0);
    for (const Seg& s : c.segments) AddSegment(*word, s.text, s.flags);
    CEditAdjective adjective(word.get(), nullptr, 0);
    EXPECT_EQ(adjective.ChooseHead(-1, 0, 0), c.head) << c.segments[0].text;
    EXPECT_EQ(SegmentFlags(*word), c.flags) << c.segments[0].text;
    EXPECT_EQ(dynamic_cast<CAdjective&>(*word).m_Postposed, c.postposed) << c.segments[0].text;
  }
}

TEST(HeadChoice, AdjectiveWithoutSegmentsHasNoHead) {
  const auto word = MakeWord(4, 0);
  CEditAdjective adjective(word.get(), nullptr, 0);
  // An empty segment list must be answered before the last segment is looked at.
  EXPECT_EQ(adjective.ChooseHead(-1, 0, 0), -1);
}

TEST(HeadChoice, GenericVerbLeavesTheHeadToTheLanguageClasses) {
  const auto word = MakeWord(3, 0);
  AddSegment(*word, "Rad", 0);
  AddSegment(*word, "fahren", 0);
  CEditVerb verb(word.get(), nullptr, 0, 0);
  // The answer is -1 even with two segments present, and neither gets a head or side flag, so a
  // language class finds them as they were.
  EXPECT_EQ(verb.ChooseHead(1, 0, 1), -1);
  EXPECT_EQ(SegmentFlags(*word), (std::vector<int>{0, 0}));
}

}  // namespace
}  // namespace verbstest
