// The factory functions, the condition describers of the languages, the role tables and the
// role labels shown to the user.

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"
#include "wordclasses/complements/englishvalues.h"
#include "wordclasses/complements/frenchvalues.h"
#include "wordclasses/complements/germanvalues.h"
#include "wordclasses/complements/languagefactory.h"
#include "wordclasses/complements/languageparts.h"
#include "wordclasses/complements/languageslots.h"
#include "wordclasses/complements/spanishvalues.h"

namespace {

// The codes are not contiguous: 3 has no language classes, and the factory functions answer null
// for it.
constexpr int kGerman = 0, kEnglish = 1, kSpanish = 2, kFrench = 4;

TEST(LanguageFactory, AnswersTheClassesOfEachLanguage) {
  const struct {
    int language, pos;
    // std::type_info cannot be copied, so the rows hold references. The objects typeid names live
    // until the program ends, so the references stay valid.
    const std::type_info& type;
  } slots[] = {
      {0, 1, typeid(CGermanNounComplementSlot)},       {0, 3, typeid(CGermanVerbComplementSlot)},
      {0, 4, typeid(CGermanAdjectiveComplementSlot)},  {0, 5, typeid(CGermanAdverbComplementSlot)},
      {1, 1, typeid(CEnglishNounComplementSlot)},      {1, 3, typeid(CEnglishVerbComplementSlot)},
      {1, 4, typeid(CEnglishAdjectiveComplementSlot)}, {1, 5, typeid(CEnglishAdverbComplementSlot)},
      {2, 1, typeid(CSpanishNounComplementSlot)},      {2, 3, typeid(CSpanishVerbComplementSlot)},
      {2, 4, typeid(CSpanishAdjectiveComplementSlot)}, {2, 5, typeid(CSpanishAdverbComplementSlot)},
      {4, 1, typeid(CFrenchNounComplementSlot)},       {4, 3, typeid(CFrenchVerbComplementSlot)},
      {4, 4, typeid(CFrenchAdjectiveComplementSlot)},  {4, 5, typeid(CFrenchAdverbComplementSlot)},
  };
  for (const auto& s : slots) {
    // The factory returns a raw pointer that the caller owns. The unique_ptr frees it at the end
    // of each pass, also when the assertion below leaves the test.
    const std::unique_ptr<CComplementSlot> slot(NewLanguageComplementSlot(s.language, s.pos));
    ASSERT_NE(slot, nullptr);
    // typeid of the dereferenced pointer gives the class of the object itself, not
    // CComplementSlot. It would throw on a null pointer, hence the fatal null check before it.
    EXPECT_EQ(typeid(*slot), s.type);
    EXPECT_EQ(slot->GetLanguage(), s.language);
    EXPECT_EQ(slot->GetPartOfSpeech(), s.pos);
    // Role code 16 counts as a complement for parts of speech 1, 3 and 4 but not for 5, so the
    // answer depends on the class of the slot as well as on the code.
    slot->m_Code = 16;
    EXPECT_EQ(slot->IsComplementRole(), s.pos == 5 ? 0 : 1);
  }
  // Pairs with no class: languages 3, 5 and -1, then parts of speech 2, 8 and 0 under languages
  // that do exist. Each must give null rather than some default class.
  for (const auto& [language, pos] : {std::pair{3, 1}, {5, 3}, {-1, 1}, {0, 2}, {0, 8}, {4, 0}})
    EXPECT_EQ(std::unique_ptr<CComplementSlot>(NewLanguageComplementSlot(language, pos)), nullptr);

  const struct {
    int language;
    const std::type_info& part;
    const std::type_info& describer;
    const std::type_info& filler;
    const std::type_info& type;
  } languages[] = {
      {0, typeid(CGermanSyntaxPart), typeid(CGermanConditionDescriber),
       typeid(CGermanFillerValueList), typeid(CGermanPartTypeValueList)},
      {1, typeid(CEnglishSyntaxPart), typeid(CEnglishConditionDescriber),
       typeid(CEnglishFillerValueList), typeid(CEnglishPartTypeValueList)},
      {2, typeid(CSpanishSyntaxPart), typeid(CSpanishConditionDescriber),
       typeid(CSpanishFillerValueList), typeid(CSpanishPartTypeValueList)},
      {4, typeid(CFrenchSyntaxPart), typeid(CFrenchConditionDescriber),
       typeid(CFrenchFillerValueList), typeid(CFrenchPartTypeValueList)},
  };
  for (const auto& l : languages) {
    const std::unique_ptr<CSyntaxPart> part(NewLanguageSyntaxPart(l.language));
    const std::unique_ptr<CConditionDescriber> describer(NewLanguageConditionDescriber(l.language));
    // Part of speech 3 stands in for the others here; the loop only needs a slot of the language
    // to ask for its value list.
    const std::unique_ptr<CComplementSlot> slot(NewLanguageComplementSlot(l.language, 3));
    EXPECT_EQ(typeid(*part), l.part);
    EXPECT_EQ(typeid(*describer), l.describer);
    EXPECT_EQ(describer->GetLanguage(), l.language);
    const std::unique_ptr<CPartValueList> types(part->CreateValueList());
    const std::unique_ptr<CPartValueList> fillers(describer->CreateValueList());
    // The describer and the slot create the same list class, the fillers, while the syntax part
    // creates a list of part types.
    const std::unique_ptr<CPartValueList> slotFillers(slot->CreateValueList());
    EXPECT_EQ(typeid(*types), l.type);
    EXPECT_EQ(typeid(*fillers), l.filler);
    EXPECT_EQ(typeid(*slotFillers), l.filler);
    // Only the fillers answer as fillers.
    ASSERT_EQ(types->AddValue(100, CString()), 1);
    // A value must be present before GetValue(0) is used below, so a failed insertion ends the
    // test.
    ASSERT_EQ(fillers->AddValue(100, CString()), 1);
    EXPECT_EQ(types->GetValue(0)->AsFiller(), nullptr);
    // AsFiller works as a checked downcast: a filler answers its own address, a part type answers
    // null.
    EXPECT_EQ(fillers->GetValue(0)->AsFiller(), fillers->GetValue(0));
  }
  EXPECT_EQ(std::unique_ptr<CSyntaxPart>(NewLanguageSyntaxPart(3)), nullptr);
  EXPECT_EQ(std::unique_ptr<CConditionDescriber>(NewLanguageConditionDescriber(5)), nullptr);
}

// The same keyword may have a role in one class and none in another: "nobj" gives role 2 with case
// 103 for a German noun, but -1 for a French noun.
TEST(LanguageSlots, RoleTables) {
  const struct {
    int language, pos;
    const char* keyword;
    int role, defaultCase;
  } rows[] = {
      {kGerman, 1, "nobj", 2, 103},       {kGerman, 3, "auxcomp", 16384, 101},
      {kGerman, 4, "agobj", 8, 103},      {kGerman, 5, "avgobj", 8, 103},
      {kFrench, 3, "objpred", 8192, 101}, {kSpanish, 3, "objpred", 8192, 101},
      {kEnglish, 3, "rflx", 1024, 101},   {kEnglish, 4, "aobj", 16, 101},
      {kFrench, 1, "nobj", -1, 0},        {kEnglish, 3, "gobj", -1, 0},
  };
  for (const auto& r : rows) {
    const std::unique_ptr<CComplementSlot> slot(NewLanguageComplementSlot(r.language, r.pos));
    // This call must come before GetCase, because finding the keyword also stores the default case
    // of the role in the slot.
    EXPECT_EQ(slot->RoleFromKeyword(r.keyword), r.role) << r.keyword;
    // For an unknown keyword only the -1 is checked; the 0 in the case column of those rows is a
    // filler.
    if (r.role >= 0) {
      EXPECT_EQ(slot->GetCase(), r.defaultCase) << r.keyword;
    }
  }
}

// Role labels are read from the string resources, so the module has to be installed before a test
// asks for one.
class RoleLabels : public testing::Test {
 protected:
  void SetUp() override { AfxSetResourceHandle(RegisterResourceModule(WordforgeResources())); }
  // The resource handle is global to the process; clearing it keeps this module from staying in
  // force for later tests.
  void TearDown() override { AfxSetResourceHandle(nullptr); }

  // Returns the label by value, since both the slot and the buffer end with the call. In the cases
  // below, offset 0 selects German texts, 10000 English and 40000 French, independently of the
  // language of the slot.
  static CString Label(int language, int pos, const char* notation, int uiOffset) {
    const std::unique_ptr<CComplementSlot> slot(NewLanguageComplementSlot(language, pos));
    slot->Parse(notation, language);
    CString out;
    return slot->GetRoleLabel(out, uiOffset);
  }
};

// A fixed role gives a resource text, while a prepositional complement shows its own word in
// quotes. German adds the case, so "comp(p(['mit'|dat]))" becomes "'mit' (Dativ)" at offset 0 and
// "'mit' (dative)" at 10000.
TEST_F(RoleLabels, PerLanguageAndPartOfSpeech) {
  const struct {
    int language, pos;
    const char* notation;
    int uiOffset;
    const char* label;
  } cases[] = {
      {kGerman, 3, "obj(n)", 0, "Akkusativobjekt"},
      {kGerman, 3, "obj(n)", 10000, "accusative object"},
      {kGerman, 3, "iobj(n)", 40000, "Objet au datif"},
      {kGerman, 3, "rflx(d)", 0, "sich"},
      {kGerman, 3, "comp(p(['mit'|dat]))", 0, "'mit' (Dativ)"},
      {kGerman, 3, "comp(p(['mit'|dat]))", 10000, "'mit' (dative)"},
      {kGerman, 3, "comp(dass)", 0, "''"},
      {kGerman, 1, "nobj(n)", 0, "Genitivattribut"},
      {kGerman, 4, "aiobj(n)", 0, "im Dativ"},
      {kGerman, 5, "avobj(n)", 0, ""},
      {kFrench, 3, "obj(n)", 40000, "objet direct"},
      {kFrench, 3, "comp(p('avec'))", 40000, "'avec'"},
      {kFrench, 1, "ncomp(p('de'))", 40000, ""},
      {kSpanish, 3, "iobj(n)", 0, "indirektes Objekt"},
      {kEnglish, 1, "nobj(n)", 10000, "genitive/'of'"},
      {kEnglish, 1, "nobj(p('of'))", 10000, "'of'"},
      {kEnglish, 3, "obj(n)", 10000, "direct object"},
      {kEnglish, 4, "aobj(p('at'))", 10000, "'at'"},
      {kEnglish, 5, "avobj(n)", 10000, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Label(c.language, c.pos, c.notation, c.uiOffset), c.label) << c.notation;
}

// Without a space, each part between hyphens is capitalised. After a space, only the first letter
// of the last word is, so "der große-mann" keeps its small "mann". Trailing blanks survive and do
// not count as a word break. The literals are split because a hex escape would swallow a following
// "d" or "e" as a further digit.
TEST(ConditionDescriber, GermanNounTexts) {
  CGermanConditionDescriber describer;
  const struct {
    const char* text;
    const char* adjusted;
  } cases[] = {
      {"haus", "Haus"},
      {"nord-s\xFC"
       "d-achse",
       "Nord-S\xFC"
       "d-Achse"},
      {"\xE4rger", "\xC4rger"},
      {"das haus", "das Haus"},
      {"der gro\xDF"
       "e-mann",
       "der Gro\xDF"
       "e-mann"},
      {"haus ", "Haus "},
      {"haus   ", "Haus   "},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(describer.AdjustNounText(c.text), c.adjusted) << c.text;
  // Other languages show the text as it is.
  const std::unique_ptr<CConditionDescriber> french(NewLanguageConditionDescriber(kFrench));
  EXPECT_EQ(french->AdjustNounText("le livre"), "le livre");
  CString out;
  // The French describer hands the stem back unchanged and needs no dictionary for that.
  EXPECT_EQ(french->BuildWordForm("mang", out, 0, 0), "mang");
  // Without a dictionary no stem is a headword: no verb form.
  EXPECT_EQ(describer.BuildWordForm("lauf", out, 0, 0), "");
}

TEST_F(RoleLabels, DescribersRenderWordsInTheirLanguage) {
  // A word in a noun-like condition: capitalised by the German describer only.
  for (const int language : {kGerman, kEnglish, kSpanish, kFrench}) {
    const std::unique_ptr<CConditionDescriber> describer(NewLanguageConditionDescriber(language));
    // Attach stores the text in m_Text, which is then passed to Render.
    describer->Attach(nullptr, "stern");
    CWord word;
    word.m_Language = language;
    CString out;
    int isFiller = 0;
    describer->Render(&word, describer->m_Text, CString(), out, 0, &isFiller);
    EXPECT_EQ(out, language == kGerman ? "Stern" : "stern") << language;
  }
}

TEST(ConditionDescriber, ValuesOfTheLanguage) {
  // A describer's values are read in its language, as the slot derivation compares them.
  for (const int language : {kGerman, kEnglish, kSpanish, kFrench}) {
    const std::unique_ptr<CConditionDescriber> describer(NewLanguageConditionDescriber(language));
    // The text "f" gives code 3 in all four languages, though each describer reads it through its
    // own class.
    describer->Attach(nullptr, "f");
    EXPECT_EQ(describer->m_Code, 3) << language;
    std::unique_ptr<CPartValueList> list(describer->CreateValueList());
    list->AddParsed(0, "n");
    ASSERT_EQ(list->GetSize(), 1);
    EXPECT_EQ(list->GetValue(0)->m_Code, 100);
    // The cast is sound because a describer creates a filler list, as the factory test checks by
    // typeid.
    EXPECT_EQ(static_cast<CFillerValue*>(list->GetValue(0))->GetLanguage(), language);
    CString text;
    static_cast<CFillerValueList*>(list.get())->GetDefaultText(2, 101, text);
    // Indexed by language code, so the empty text at index 3 keeps French at 4. Spanish expects a
    // leading "a " with these arguments.
    const char* expected[] = {"jdn./etw.", "s.o./s.th.", "alguien/algo", "", "qqn/qch"};
    EXPECT_EQ(text, language == kSpanish ? "a alguien/algo" : expected[language]) << language;
  }
}

}  // namespace
