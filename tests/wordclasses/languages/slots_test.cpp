// The family's slot operations per class: role codes of the complement slots, the frame of
// the French and Spanish verbs, the syntax-part list and the transfer features.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "familywords.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/noun.h"
#include "tests/lexicon/complements/testlanguage.h"

namespace {

using familytest::AddPart;
using familytest::AddRoleSlot;
using familytest::Make;

// A slot value: plain, yielding the preposition "of", or of code 115.
enum Value { kPlain, kPreposition, kCode115 };

CPartValue* NewValue(Value v) {
  if (v == kPreposition) return new CFillerValue(124, "of");
  return new CFillerValue(v == kCode115 ? 115 : 100, "");
}

struct SlotCodeCase {
  const char* cls;
  std::vector<std::pair<int, Value>> slots;
  std::vector<int> codes;  // for the indexes -1, 0, 1, ..., count
};

TEST(FamilySlotCode, SubstitutesRolesPerClass) {
  const SlotCodeCase cases[] = {
      // The word object's codes as stored: no second complement, no range rules.
      {"CGermanNoun", {{16, kPlain}, {16, kPlain}}, {0, 16, 16, 0}},
      {"CGermanAdjective", {{16, kPlain}, {16, kPlain}}, {0, 16, 16, 0}},
      {"CFrenchVerb", {{16, kPlain}, {16, kPlain}}, {0, 16, 16, 0}},
      {"CSpanishAdjective", {{16, kPlain}, {16, kPlain}}, {0, 16, 16, 0}},
      {"CGermanAdverb", {{16, kPlain}, {16, kPlain}}, {0, 16, 16, 0}},
      {"CFrenchProperNoun", {{16, kPlain}, {16, kPlain}}, {0, 16, 16, 0}},
      // A second complement reports 32, also with another role between them.
      {"CFrenchNoun", {{16, kPlain}, {16, kPlain}}, {0, 16, 32, 0}},
      {"CSpanishNoun", {{16, kPlain}, {2, kPlain}, {16, kPlain}}, {0, 16, 2, 32, 0}},
      {"CEnglishVerb",
       {{2, kPlain}, {16, kPlain}, {16, kPlain}, {16, kPlain}},
       {0, 2, 16, 32, 32, 0}},
      {"CEnglishAdjective", {{16, kPlain}, {16, kPlain}}, {0, 16, 32, 0}},
      // English noun: an object with a preposition is a complement; no second-complement rule.
      {"CEnglishNoun",
       {{2, kPreposition}, {2, kPlain}, {16, kPlain}, {16, kPlain}},
       {0, 16, 2, 16, 16, 0}},
      {"CEnglishNoun", {{4, kPreposition}}, {0, 4, 0}},
      // German verb: second complement and the reflexive with code 115.
      {"CGermanVerb",
       {{16, kPlain}, {1024, kCode115}, {1024, kPlain}, {16, kPlain}},
       {0, 16, 2048, 1024, 32, 0}},
      {"CGermanVerb", {{2, kCode115}}, {0, 2, 0}},
  };
  for (const SlotCodeCase& c : cases) {
    auto word = Make(c.cls);
    for (const auto& [role, value] : c.slots) AddRoleSlot(*word, role, {NewValue(value)});
    std::vector<int> codes;
    for (int i = -1; i <= word->GetSlotCount(); ++i) codes.push_back(word->GetSlotCode(i));
    EXPECT_EQ(codes, c.codes) << c.cls;
  }
}

TEST(FamilySlotCode, MaskAndCodesSeeTheSubstitutions) {
  auto verb = Make("CGermanVerb");
  AddRoleSlot(*verb, 16);
  AddRoleSlot(*verb, 16);
  AddRoleSlot(*verb, 1024, {NewValue(kCode115)});
  EXPECT_EQ(verb->GetSlotMask(), 16 | 32 | 2048);
  int codes[10];
  verb->GetSlotCodes(codes);
  EXPECT_EQ(codes[1], 32);
  EXPECT_EQ(codes[2], 2048);
  EXPECT_EQ(codes[3], 0);
}

TEST(FamilySlotCode, SlotWithoutValueListKeepsItsRole) {
  auto noun = Make("CEnglishNoun");
  auto verb = Make("CGermanVerb");
  for (CWord* w : {noun.get(), verb.get()}) {
    AddRoleSlot(*w, w == noun.get() ? 2 : 1024)->m_pValues.reset();
    EXPECT_EQ(w->GetSlotCode(0), w == noun.get() ? 2 : 1024);
  }
}

TEST(FamilyFrame, FrenchAndSpanishVerbsJoinTheSlotsWithoutTheReflexiveFiller) {
  const struct {
    std::vector<const char*> slots;
    const char* frame;
  } cases[] = {
      {{}, ""},
      {{"rflx1(a)"}, "rflx1"},
      {{"subj(n)", "rflx1(a)", "obj(n)"}, "[subj(n),rflx1|obj(n)]"},
      {{"subj(n)", "rflx(a)"}, "[subj(n)|rflx(a)]"},
      {{"nid(n)", "obj(n)"}, "[nid(n)|obj(n)]"},  // the word object's own shortening is not used
  };
  for (const char* cls : {"CFrenchVerb", "CSpanishVerb"}) {
    for (const auto& c : cases) {
      auto verb = Make(cls);
      for (const char* notation : c.slots) verb->m_Slots.Add(new testlang::Slot(notation));
      sourcepart record{};
      CopyField(record.frame, "old");
      ASSERT_EQ(verb->FillFrame(&record), 0);
      EXPECT_STREQ(record.frame, c.frame) << cls;
    }
  }
  // Every other class writes the word object's frame.
  auto noun = Make("CFrenchNoun");
  noun->m_Slots.Add(new testlang::Slot("rflx1(a)"));
  noun->m_Slots.Add(new testlang::Slot("nid(n)"));
  sourcepart record{};
  ASSERT_EQ(noun->FillFrame(&record), 0);
  EXPECT_STREQ(record.frame, "[rflx1(a)|nid]");
}

TEST(FamilyFrame, FrameLongerThanTheFieldLeavesItAsItWas) {
  auto verb = Make("CFrenchVerb");
  for (int i = 0; i < 40; ++i) verb->m_Slots.Add(new testlang::Slot("obj(n)"));
  sourcepart record{};
  CopyField(record.frame, "old");
  EXPECT_EQ(verb->FillFrame(&record), -1);
  EXPECT_STREQ(record.frame, "old");
}

// Owner codes: -1 no owner, else the owner word's language.
struct OwnerWord {
  explicit OwnerWord(int language) { noun.m_Language = language; }
  CNoun noun;
};

void SetOwner(CWord& word, int ownerLanguage, std::unique_ptr<OwnerWord>& owner) {
  if (ownerLanguage < 0) return;
  owner = std::make_unique<OwnerWord>(ownerLanguage);
  word.m_pOwner = &owner->noun;
}

struct PartsTextCase {
  const char* cls;
  int owner;
  std::vector<const char*> parts;
  const char* text;
};

TEST(FamilySyntaxPartsText, ReplacesAndBracketsPerClass) {
  const PartsTextCase cases[] = {
      {"CGermanNoun", -1, {}, ""},
      {"CGermanNoun", -1, {"acc"}, "acc"},
      {"CGermanNoun", -1, {"n"}, ""},
      // A later "n" keeps its place: the list never ends in an empty element.
      {"CGermanNoun", -1, {"acc", "n"}, "[acc|n]"},
      {"CGermanNoun", -1, {"n", "acc"}, "[acc]"},
      {"CGermanNoun", -1, {"", "acc"}, "[x|acc]"},
      {"CFrenchNoun", 4, {"acc", "n", "dat"}, "[acc,n|dat]"},
      {"CEnglishVerb", -1, {"n"}, ""},
      {"CEnglishVerb", 4, {"del"}, "del"},
      {"CGermanAdjective", 4, {"del"}, "del"},
      // German verb: "n" stays, "del" becomes "e" only under a French owner.
      {"CGermanVerb", 0, {"n"}, "n"},
      {"CGermanVerb", 0, {"acc", "n"}, "[acc|n]"},
      {"CGermanVerb", 4, {"del", "n", "dat"}, "[e,n|dat]"},
      {"CGermanVerb", 1, {"del"}, "del"},
      {"CGermanVerb", -1, {"del"}, "del"},
      // French and Spanish verbs: "del" always becomes "e".
      {"CFrenchVerb", -1, {"del", "n"}, "[e|n]"},
      {"CFrenchVerb", 0, {"", "del"}, "[x|e]"},
      {"CSpanishVerb", 1, {"del"}, "e"},
      {"CSpanishVerb", 1, {"n", "acc"}, "[n|acc]"},
  };
  for (const PartsTextCase& c : cases) {
    auto word = Make(c.cls);
    std::unique_ptr<OwnerWord> owner;
    SetOwner(*word, c.owner, owner);
    for (const char* p : c.parts) AddPart(*word, p);
    CString text = "old";
    EXPECT_EQ(word->GetSyntaxPartsText(text), c.text) << c.cls << " owner " << c.owner;
  }
}

struct FeaturesCase {
  const char* cls;
  int owner;
  const char* part;  // nullptr: no syntax part
  int flag;          // be-auxiliary, postposed or preposed, as the class has one
  const char* syntaxParts;
  const char* features;
};

void SetFlag(CWord& word, int flag) {
  if (auto* verb = dynamic_cast<CVerb*>(&word)) verb->m_BeAuxiliary = flag;
  if (auto* adjective = dynamic_cast<CAdjective*>(&word)) {
    adjective->m_Postposed = flag;
    adjective->SetPreposed(flag);
  }
}

TEST(FamilyFeatures, FillsBothFieldsPerClassAndOwner) {
  const FeaturesCase cases[] = {
      // The word object's version.
      {"CEnglishNoun", 4, "dat", 0, "dat", ""},
      {"CGermanProperNoun", 4, "dat", 0, "dat", ""},
      {"CEnglishVerb", 4, "dat", 1, "dat", ""},
      {"CFrenchAdverb", -1, "dat", 0, "dat", ""},
      {"CSpanishProperNoun", -1, nullptr, 0, "", ""},
      // German noun: the owner decides.
      {"CGermanNoun", 4, "dat", 0, "", "xf(ts(dat))"},
      {"CGermanNoun", 0, "dat", 0, "dat", ""},
      {"CGermanNoun", -1, "dat", 0, "dat", ""},
      {"CGermanNoun", 4, nullptr, 0, "", ""},
      // French and Spanish nouns: always the features field.
      {"CFrenchNoun", 0, "dat", 0, "", "xf(ts(dat))"},
      {"CSpanishNoun", -1, "acc", 0, "", "xf(ts(acc))"},
      {"CFrenchNoun", 4, nullptr, 0, "", ""},
      // German verb.
      {"CGermanVerb", 4, "acc", 1, "", "xf(ts(acc) & seinaux)"},
      {"CGermanVerb", 4, "acc", 0, "", "xf(ts(acc))"},
      {"CGermanVerb", 0, "acc", 1, "acc", "xf(seinaux)"},
      {"CGermanVerb", -1, "acc", 0, "acc", ""},
      {"CGermanVerb", 1, nullptr, 1, "", "xf(seinaux)"},
      {"CGermanVerb", 4, nullptr, 0, "", "xf(ts())"},  // a French owner always gets the term
      // French and Spanish verbs.
      {"CFrenchVerb", 0, "acc", 1, "", "xf(ts(acc) & etre_verb)"},
      {"CFrenchVerb", 0, nullptr, 1, "", "xf(etre_verb)"},
      {"CSpanishVerb", -1, "acc", 0, "", "xf(ts(acc))"},
      {"CSpanishVerb", -1, nullptr, 0, "", ""},
      // Adjectives: the generic one (English), German, French and Spanish.
      {"CEnglishAdjective", -1, "acc", 1, "acc", "xf(postpose)"},
      {"CEnglishAdjective", -1, nullptr, 0, "", ""},
      {"CGermanAdjective", 0, "dat", 1, "cases(dat & postpose)", ""},
      {"CGermanAdjective", -1, "dat", 0, "dat", ""},
      {"CGermanAdjective", 4, "dat", 1, "", "xf(ts(dat) & postpose)"},
      {"CGermanAdjective", 4, "dat", 0, "", "xf(ts(dat))"},
      {"CGermanAdjective", 0, nullptr, 1, "", ""},
      {"CFrenchAdjective", 0, "dat", 1, "", "xf(ts(dat) & prepose_pcs)"},
      {"CFrenchAdjective", 0, "dat", 0, "", "xf(ts(dat) )"},  // the blank is kept
      {"CFrenchAdjective", 0, nullptr, 1, "", "xf(prepose_pcs)"},
      {"CFrenchAdjective", 0, nullptr, 0, "", ""},
      {"CSpanishAdjective", 4, "dat", 0, "", "xf(ts(dat) )"},
  };
  for (const FeaturesCase& c : cases) {
    auto word = Make(c.cls);
    std::unique_ptr<OwnerWord> owner;
    SetOwner(*word, c.owner, owner);
    if (c.part != nullptr) AddPart(*word, c.part);
    SetFlag(*word, c.flag);
    transpart record{};
    CopyField(record.syntaxParts, "old");
    CopyField(record.features, "old");
    ASSERT_EQ(word->FillFeatures(&record), 0) << c.cls;
    EXPECT_STREQ(record.syntaxParts, c.syntaxParts) << c.cls << " owner " << c.owner;
    EXPECT_STREQ(record.features, c.features) << c.cls << " owner " << c.owner;
  }
}

TEST(FamilyFeatures, TextTooLongForAFieldChangesNeither) {
  for (const char* cls : {"CGermanNoun", "CGermanVerb", "CFrenchVerb", "CFrenchAdjective",
                          "CGermanAdjective", "CFrenchNoun"}) {
    auto word = Make(cls);
    const std::string longText(300, 'a');
    AddPart(*word, longText.c_str());
    transpart record{};
    CopyField(record.syntaxParts, "old");
    CopyField(record.features, "old");
    EXPECT_EQ(word->FillFeatures(&record), -1) << cls;
    EXPECT_STREQ(record.syntaxParts, "old") << cls;
    EXPECT_STREQ(record.features, "old") << cls;
  }
}

}  // namespace
