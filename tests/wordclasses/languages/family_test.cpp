// The twenty language word classes: what they are made of, their factories, their copies
// and the language-word maker of the entry model.

#include <gtest/gtest.h>

#include <typeinfo>

#include "familywords.h"
#include "lexicon/conditions/describer.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/languages/languageword.h"

namespace {

using familytest::AddPart;
using familytest::AddRoleSlot;
using familytest::kFamily;
using familytest::Make;

// The closed-class and adjective classes of a language, as the factories must build them.
struct LanguageKinds {
  int language;
  const std::type_info& adjective;
  const std::type_info& article;
  const std::type_info& preposition;
  const std::type_info& pronoun;
};

// The language codes are 0, 1, 2 and 4; 3 has no row, so these codes cannot serve as array
// indexes.
const LanguageKinds kKinds[] = {
    {0, typeid(CGermanAdjective), typeid(CGermanArticle), typeid(CGermanPreposition),
     typeid(CGermanPronoun)},
    {1, typeid(CEnglishAdjective), typeid(CEnglishArticle), typeid(CEnglishPreposition),
     typeid(CEnglishPronoun)},
    {2, typeid(CSpanishAdjective), typeid(CSpanishArticle), typeid(CSpanishPreposition),
     typeid(CSpanishPronoun)},
    {4, typeid(CFrenchAdjective), typeid(CFrenchArticle), typeid(CFrenchPreposition),
     typeid(CFrenchPronoun)},
};

// Searches by code and throws for a language without a row, so a wrong code in the family table
// fails the test instead of comparing with the wrong classes. The result refers to the static
// table and stays valid.
const LanguageKinds& KindsOf(int language) {
  for (const LanguageKinds& k : kKinds)
    if (k.language == language) return k;
  throw std::invalid_argument("language");
}

TEST(LanguageWordClasses, AnswerTheirPartOfSpeechAndLeaveTheCallersModuleState) {
  // Indexed by part of speech: 1 is "n", 2 "propn", 3 "v", 4 "adj" and 5 "adv". Entry 0 only fills
  // the gap.
  const char* const tags[] = {"", "n", "propn", "v", "adj", "adv"};
  for (const auto& c : kFamily) {
    // Taken before the object is made, so a constructor that switches the module state without
    // putting it back is noticed.
    AFX_MODULE_STATE* const before = AfxGetModuleState();
    auto word = Make(c.name);
    EXPECT_EQ(AfxGetModuleState(), before) << c.name;
    EXPECT_EQ(word->get_pos(), c.partOfSpeech) << c.name;
    CString tag;
    EXPECT_EQ(word->GetPosTag(tag), tags[c.partOfSpeech]) << c.name;
  }
}

TEST(LanguageWordClasses, FactoriesBuildTheObjectsOfTheClassLanguage) {
  for (const auto& c : kFamily) {
    auto word = Make(c.name);
    // Gives each word a language that is not its own: German words get 4, the others 0. An English
    // noun marked 0 must still build a CEnglishArticle.
    word->m_Language = c.language == 0 ? 4 : 0;  // the class decides, not the member
    const LanguageKinds& kinds = KindsOf(c.language);
    // The factories return raw pointers that the caller owns, hence the unique_ptr around each
    // result.
    std::unique_ptr<CWord> adjective(word->CreateAdjective());
    std::unique_ptr<CWord> article(word->CreateArticle());
    std::unique_ptr<CWord> preposition(word->CreatePreposition());
    std::unique_ptr<CWord> pronoun(word->CreatePronoun());
    ASSERT_TRUE(adjective && article && preposition && pronoun) << c.name;
    EXPECT_EQ(typeid(*adjective), kinds.adjective) << c.name;
    EXPECT_EQ(typeid(*article), kinds.article) << c.name;
    EXPECT_EQ(typeid(*preposition), kinds.preposition) << c.name;
    EXPECT_EQ(typeid(*pronoun), kinds.pronoun) << c.name;

    std::unique_ptr<CComplementSlot> slot(word->CreateComplementSlot());
    std::unique_ptr<CSyntaxPart> part(word->CreateSyntaxPart());
    std::unique_ptr<CConditionDescriber> describer(word->CreateConditionDescriber());
    // Part of speech 2 is the proper noun. Comparing each null test with this flag checks both
    // directions: proper nouns get no frame objects, and all other classes must get them.
    const bool proper = c.partOfSpeech == 2;
    EXPECT_EQ(slot == nullptr, proper) << c.name;
    EXPECT_EQ(part == nullptr, proper) << c.name;
    EXPECT_EQ(describer == nullptr, proper) << c.name;
  }
}

TEST(LanguageWordClasses, GermanProperNounHasNoFrameButBuildsGermanClosedClassWords) {
  CGermanProperNoun name;
  EXPECT_EQ(name.CreateComplementSlot(), nullptr);
  EXPECT_EQ(name.CreateSyntaxPart(), nullptr);
  EXPECT_EQ(name.CreateConditionDescriber(), nullptr);
  std::unique_ptr<CPreposition> preposition(name.CreatePreposition());
  ASSERT_NE(preposition, nullptr);
  EXPECT_EQ(preposition->GetPrepositionTable(), CGermanPreposition().GetPrepositionTable());
  std::unique_ptr<CPronoun> pronoun(name.CreatePronoun());
  EXPECT_TRUE(pronoun->IsReflexivePronoun("sich"));
  // The frame operations that use the factories make nothing for a proper noun.
  EXPECT_EQ(name.NewComplementSlot("obj(n)"), nullptr);
  EXPECT_EQ(name.AddSlot(2, 0, "", "n", "", "", 0), nullptr);
  EXPECT_EQ(name.GetSlotCount(), 0);
}

TEST(LanguageWordClasses, OnlyTheGermanVerbHasTheSpellingLabels) {
  // The label text is read from the resources, so the module must be registered before GetLabel is
  // called. The handle is cleared again at the end of the test.
  AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
  CString label = "old";
  CGermanVerb verb;
  // The calls here and in the loop go through the CLexTools base, so the answer has to come from
  // the class of the object itself.
  CLexTools& tools = verb;
  EXPECT_EQ(tools.GetLabel(0x10000, 0, label), "alte Rechtschreibung");
  for (const auto& c : kFamily) {
    if (std::string(c.name) == "CGermanVerb") continue;
    auto word = Make(c.name);
    label = "old";
    EXPECT_EQ(static_cast<CLexTools&>(*word).GetLabel(0x10000, 0, label), "") << c.name;
  }
  AfxSetResourceHandle(nullptr);
}

// A word with two slots (16 and 2) and two syntax parts, as the copy tests start from it.
void GiveFrame(CWord& word) {
  // The order matters: the verb copy is expected to have code 16 at index 0 and code 2 at index 1.
  AddRoleSlot(word, 16);
  AddRoleSlot(word, 2);
  AddPart(word, "acc");
  AddPart(word, "dat");
}

// Part of speech 3 marks the verbs. Their copies must rebuild slots and syntax parts, while copies
// of the other classes start with an empty frame.
TEST(LanguageWordClasses, VerbCopiesTakeTheFrameOtherCopiesDoNot) {
  for (const auto& c : kFamily) {
    auto original = Make(c.name);
    GiveFrame(*original);
    original->m_Lemma = "lemma";  // the word object's members are CopyWord's, not the copy's
    std::unique_ptr<CWord> copy(c.copy(original.get()));
    ASSERT_NE(copy, nullptr) << c.name;
    EXPECT_EQ(typeid(*copy), typeid(*original)) << c.name;
    EXPECT_EQ(copy->m_Lemma, "") << c.name;
    if (c.partOfSpeech == 3) {
      ASSERT_EQ(copy->GetSlotCount(), 2) << c.name;
      // The copy must own slots of its own; shared ones would be tied to the lifetime of the
      // original.
      EXPECT_NE(copy->GetSlot(0), original->GetSlot(0));
      EXPECT_EQ(copy->GetSlotCode(0), 16);
      EXPECT_EQ(copy->GetSlotCode(1), 2);
      ASSERT_EQ(copy->GetSyntaxPartCount(), 2) << c.name;
      // The link of a copied part must lead to the slot at the same index in the copy. A link
      // carried over unchanged would still point into the original's frame.
      EXPECT_EQ(copy->GetSyntaxPart(1)->m_pLink, copy->GetSlot(1));
    } else {
      EXPECT_EQ(copy->GetSlotCount(), 0) << c.name;
      EXPECT_EQ(copy->GetSyntaxPartCount(), 0) << c.name;
    }
  }
}

TEST(LanguageWordClasses, CopiesKeepGenericMembersButNotTheLanguageOnes) {
  CFrenchVerb verb;
  verb.m_TargetSide = 1;
  verb.m_BeAuxiliary = 1;
  verb.m_PastParticiple = "venu";
  // The constructor takes a pointer to the source word, so this is not the C++ copy constructor,
  // and the class chooses which members it carries over.
  const CFrenchVerb verbCopy(&verb);
  // The target side falls back from 1 to 0, while the auxiliary flag and the participle come
  // across.
  EXPECT_EQ(verbCopy.m_TargetSide, 0);
  EXPECT_EQ(verbCopy.m_BeAuxiliary, 1);
  EXPECT_EQ(verbCopy.m_PastParticiple, "venu");

  CSpanishVerb spanish;
  spanish.m_TargetSide = 1;
  spanish.m_InflectionText = "v1";
  const CSpanishVerb spanishCopy(&spanish);
  EXPECT_EQ(spanishCopy.m_TargetSide, 0);
  // Unlike the participle of the French verb, the inflection text of the Spanish verb is not
  // carried over.
  EXPECT_EQ(spanishCopy.m_InflectionText, "");

  CFrenchAdjective adjective;
  adjective.m_MasculineForm = "beau";
  adjective.m_FeminineForm = "belle";
  adjective.m_Preposed = 1;
  adjective.m_Postposed = 1;
  CFrenchAdjective adjectiveCopy(&adjective);
  EXPECT_EQ(adjectiveCopy.m_MasculineForm, "");
  EXPECT_EQ(adjectiveCopy.m_FeminineForm, "");
  // The two position flags differ: the preposed flag is reset in the copy, the postposed one is
  // kept.
  EXPECT_EQ(adjectiveCopy.IsPreposed(), 0);
  EXPECT_EQ(adjectiveCopy.m_Postposed, 1);
  EXPECT_EQ(adjective.IsPreposed(), 1);
  // The reset flag can still be set on the copy afterwards.
  adjectiveCopy.SetPreposed(1);
  EXPECT_EQ(adjectiveCopy.m_Preposed, 1);

  CSpanishAdjective spanishAdjective;
  spanishAdjective.m_FeminineForm = "bonita";
  EXPECT_EQ(CSpanishAdjective(&spanishAdjective).m_FeminineForm, "");
}

TEST(MakeLanguageWord, BuildsTheGermanEnglishAndFrenchClasses) {
  for (const auto& c : kFamily) {
    std::unique_ptr<CWord> word(MakeLanguageWord(c.partOfSpeech, c.language, nullptr));
    // Spanish classes exist, but the maker returns null for language 2. CSense::CreateWord then
    // gives the generic CNoun for a Spanish noun.
    if (c.language == 2) {
      EXPECT_EQ(word, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(word, nullptr) << c.name;
    auto expected = Make(c.name);
    EXPECT_EQ(typeid(*word), typeid(*expected)) << c.name;
  }
}

TEST(MakeLanguageWord, RefusesOtherLanguagesPartsOfSpeechAndForeignCopies) {
  const struct {
    int partOfSpeech;
    // The pairs cover languages without a case (2, 3, 5, -1) and parts of speech outside 1 to 5.
    // Code 111 is a German noun for CSense::CreateWord but is refused here, so entry codes must be
    // reduced to a part of speech before this call.
    int language;
  } none[] = {{1, 2}, {3, 3}, {1, 5}, {1, -1}, {0, 0}, {6, 1}, {20, 4}, {111, 0}, {-1, 4}};
  for (const auto& c : none)
    EXPECT_EQ(MakeLanguageWord(c.partOfSpeech, c.language, nullptr), nullptr)
        << c.partOfSpeech << " " << c.language;
  // A copy needs a word of the same class: its copy constructor reads that class.
  CFrenchNoun french;
  CNoun generic;
  CGermanVerb verb;
  // The three refusals differ: a noun of another language, a generic noun that is only the base
  // class, and a German word of another part of speech.
  EXPECT_EQ(MakeLanguageWord(1, 0, &french), nullptr);
  EXPECT_EQ(MakeLanguageWord(1, 4, &generic), nullptr);
  EXPECT_EQ(MakeLanguageWord(1, 0, &verb), nullptr);
}

TEST(MakeLanguageWord, CopiesThroughTheCopyConstructor) {
  CFrenchVerb verb;
  AddRoleSlot(verb, 16);
  AddPart(verb, "acc");
  CFrenchNoun noun;
  // The noun gets a slot as well, so its count of 0 after copying shows that the frame was left
  // behind, not that there was none.
  AddRoleSlot(noun, 16);
  std::unique_ptr<CWord> verbCopy(MakeLanguageWord(3, 4, &verb));
  std::unique_ptr<CWord> nounCopy(MakeLanguageWord(1, 4, &noun));
  ASSERT_TRUE(verbCopy && nounCopy);
  EXPECT_EQ(typeid(*verbCopy), typeid(CFrenchVerb));
  EXPECT_EQ(verbCopy->GetSlotCount(), 1);
  EXPECT_EQ(verbCopy->GetSyntaxPartCount(), 1);
  EXPECT_EQ(typeid(*nounCopy), typeid(CFrenchNoun));
  EXPECT_EQ(nounCopy->GetSlotCount(), 0);
}

}  // namespace
