// German verbs made as the entry model makes new senses (their defaults), stored through the
// engine and loaded again: what the edit word normalises on loading, what the verb dialog's
// word forms and its transfer OK store, and that the next load reads it back unchanged.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "editing/editenums.h"
#include "editing/edittstruct.h"
#include "editing_german/editgermanverb.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "tests/editing/model/modeltestsupport.h"
#include "wordclasses/german/words/germanverb.h"

namespace {

using modeltest::kGermanEnglish;
using modeltest::ViewAt;

constexpr int kEnglishGerman = 1;

using StoredTexts = std::vector<std::string>;

StoredTexts StoredList(const CCollection& list) {
  StoredTexts out;
  for (int i = 0; i < list.GetSize(); ++i)
    out.push_back(static_cast<const CStringElement*>(list.GetAt(i))->str());
  return out;
}

// What a German verb holds and shows.
struct VerbState {
  StoredTexts separable, prefixes;
  std::string base;
  int inflectionClass = 0;
  int sein = 0;
  int slots = 0;
  std::string conjugation;  // lead + main of the conjugation field
  bool operator==(const VerbState&) const = default;
};

void PrintTo(const VerbState& s, std::ostream* os) {
  *os << "{sep:";
  for (const auto& t : s.separable) *os << "'" << t << "'";
  *os << " pre:";
  for (const auto& t : s.prefixes) *os << "'" << t << "'";
  *os << " base:'" << s.base << "' class:" << s.inflectionClass << " sein:" << s.sein
      << " slots:" << s.slots << " '" << s.conjugation << "'}";
}

VerbState StoredStateOf(CEditWord* editWord) {
  auto* edit = dynamic_cast<CEditGermanVerb*>(editWord);
  if (edit == nullptr || edit->Verb() == nullptr) return {};
  const CVerb& verb = *edit->Verb();
  CString main, before, lead;
  edit->InflectionTexts(0, main, before, lead);
  return {StoredList(verb.m_SepPrefixes),
          StoredList(verb.m_Prefixes),
          verb.m_BaseForm.str(),
          verb.m_InflectionClass,
          verb.m_BeAuxiliary,
          edit->m_pWord->GetSlotMask(),
          std::string(lead.GetString()) + main.GetString()};
}

class StoredGermanVerbs : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    SourceLanguageCode = 0;
    ui.Reset();
    Plant(kGermanEnglish, 0, "stehen", {{3, "stand"}});
    Plant(kGermanEnglish, 0, "fahren", {{3, "drive"}});
    Plant(kGermanEnglish, 0, "halten", {{3, "hold"}});
  }
  void TearDown() override {
    ui.VerifyDone();
    ModelTest::TearDown();
  }

  // A new sense of a German verb as the entry dialog's New makes it (its defaults set),
  // changed by `edit`, stored; the verb's state as stored.
  VerbState MakeAndStore(const char* headword, const char* translation,
                         const std::function<void(CEditGermanVerb&)>& edit = nullptr) {
    int result = -1;
    CEditLemma draft(kGermanEnglish, 0, const_cast<char*>(headword), &result);
    CEditSense* view = draft.AddSense(0, 0, 1, 3, translation, "", "", 0, "", "");
    EXPECT_NE(view, nullptr);
    if (view == nullptr) return {};
    auto* verb = dynamic_cast<CEditGermanVerb*>(view->m_pSourceEditWord);
    EXPECT_NE(verb, nullptr);
    if (verb != nullptr && edit) edit(*verb);
    const VerbState stored = StoredStateOf(verb);
    EXPECT_EQ(draft.SaveInDB(0), 0);
    return stored;
  }

  // The verb of the first sense as the next load gives it to the edit word.
  VerbState Reload(const char* headword) {
    int result = -1;
    const auto entry = Open(kGermanEnglish, 0, headword, &result);
    EXPECT_EQ(result, 0) << headword;
    if (result != 0 || entry->m_Senses.GetSize() == 0) return {};
    return StoredStateOf(ViewAt(*entry, 0)->m_pSourceEditWord);
  }

  UiDriver& ui = UiDriver::Current();
};

TEST_F(StoredGermanVerbs, NewVerbsGetTheirPartsClassAndAuxiliaryAndReadBackAsStored) {
  struct Case {
    const char* headword;
    StoredTexts separable, prefixes;
    const char* base;
    int inflectionClass;
    int sein;
    const char* conjugation;
  };
  const Case cases[] = {
      // The base verb is a verb of the dictionary: the prefix is split off.
      {"verstehen", {}, {"ver"}, "steh", 2, 0, ", irr(verstand, hat verstanden)"},
      {"aufstehen", {"auf"}, {}, "steh", 2, 0, ", irr(stand auf, hat aufgestanden)"},
      {"erhalten", {}, {"er"}, "halt", 2, 0, ", irr(erhielt, hat erhalten)"},
      // The grammar's split holds when no part of the verb is known; weak by the rules.
      {"verkaufen", {}, {"ver"}, "kauf", 3, 0, "(verkaufte, hat verkauft)"},
      {"kaufen", {}, {}, "kauf", 3, 0, "(kaufte, hat gekauft)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    const VerbState stored = MakeAndStore(c.headword, "x");
    EXPECT_EQ(stored.separable, c.separable);
    EXPECT_EQ(stored.prefixes, c.prefixes);
    EXPECT_EQ(stored.base, c.base);
    EXPECT_EQ(stored.inflectionClass, c.inflectionClass);
    EXPECT_EQ(stored.conjugation, c.conjugation);
    // A new source verb with an object takes "haben".
    EXPECT_EQ(stored.sein, c.sein);
    EXPECT_EQ(Reload(c.headword), stored);
  }
}

struct VariantCase {
  const char* name;
  int variant;
  int weak;
  const char* conjugation;
};

void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

class StoredGermanVerbVariant : public StoredGermanVerbs,
                                public ::testing::WithParamInterface<VariantCase> {};

TEST_P(StoredGermanVerbVariant, ReadsBackAsStored) {
  const VariantCase& c = GetParam();
  const VerbState stored = MakeAndStore("umfahren", "bypass", [&](CEditGermanVerb& verb) {
    CString s1, s2, p, stem;
    verb.AnalyseFullVerb(s1, s2, p, stem);
    verb.ApplyVerbForms(c.variant, s1, s2, p, stem, 0, 3, c.weak, 0);
  });
  EXPECT_EQ(stored.conjugation, c.conjugation);
  EXPECT_EQ(Reload("umfahren"), stored);
  // Stored unchanged once more, it reads back the same again.
  int result = -1;
  const auto again = Open(kGermanEnglish, 0, "umfahren", &result);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(again->SaveInDB(0), 0);
  EXPECT_EQ(Reload("umfahren"), stored);
}

INSTANTIATE_TEST_SUITE_P(
    WordForms, StoredGermanVerbVariant,
    ::testing::Values(VariantCase{"separable", 1, 0, ", irr(fuhr um, hat umgefahren)"},
                      VariantCase{"attached", 2, 0, ", irr(umfuhr, hat umfahren)"},
                      VariantCase{"attachedWeak", 2, 1, "(umfahrte, hat umfahrt)"},
                      VariantCase{"geInFront", 3, 0, "(umfahrte, hat geumfahrt)"}),
    [](const ::testing::TestParamInfo<VariantCase>& info) { return info.param.name; });

TEST_F(StoredGermanVerbs, TheTransferDialogsOkKeepsAStoredTranslation) {
  // "wash" with the German translation "sich waschen": a "sich" and an object.
  int result = -1;
  {
    CEditLemma draft(kEnglishGerman, 0, const_cast<char*>("wash"), &result);
    CEditSense* view = draft.AddSense(0, 1, 0, 3, "waschen", "", "", 0, "", "");
    ASSERT_NE(view, nullptr);
    CEditWord* target = view->GetTransfer(0)->m_pTargetEditWord;
    ASSERT_NE(target, nullptr);
    target->m_pWord->AddSlot(1024, 1, "", "a", "", "", -1);
    ASSERT_EQ(draft.SaveInDB(0), 0);
  }
  const auto translationOf = [&](CEditLemma& entry) {
    return dynamic_cast<CEditGermanVerb*>(ViewAt(entry, 0)->GetTransfer(0)->m_pTargetEditWord);
  };
  auto entry = Open(kEnglishGerman, 0, "wash", &result);
  ASSERT_EQ(result, 0);
  CEditGermanVerb* verb = translationOf(*entry);
  ASSERT_NE(verb, nullptr);
  const VerbState before = StoredStateOf(verb);
  EXPECT_EQ(verb->GetReflexive(), 1);

  // The loaded translation is strong already ("irr"), and an untouched OK keeps everything.
  EXPECT_EQ(before.inflectionClass, 2);
  EXPECT_EQ(before.conjugation.rfind(", irr", 0), 0u) << before.conjugation;
  ui.ExpectDialog(485, [](DialogPlayer& d) { d.Click(IDOK); });
  EXPECT_EQ(verb->OpenDialog(nullptr, 1, 0, 0), kEditChanged);
  EXPECT_EQ(StoredStateOf(verb), before);
  ASSERT_EQ(entry->SaveInDB(0), 0);

  auto reloaded = Open(kEnglishGerman, 0, "wash", &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(StoredStateOf(translationOf(*reloaded)), before);
  EXPECT_EQ(translationOf(*reloaded)->GetReflexive(), 1);
}

TEST_F(StoredGermanVerbs, AStoredTranslationReadsBackWithTheIrrItWasStoredWith) {
  struct Case {
    const char* source;
    const char* translation;
    int inflectionClass;
    const char* lead;
  };
  // A strong or mixed verb comes back strong; a weak one as it was stored.
  for (const Case& c : {Case{"run", "rennen", 2, ", irr"}, Case{"walk", "laufen", 2, ", irr"},
                        Case{"make", "machen", 3, ""}}) {
    SCOPED_TRACE(c.translation);
    int result = -1;
    VerbState confirmed;
    {
      CEditLemma draft(kEnglishGerman, 0, const_cast<char*>(c.source), &result);
      CEditSense* view = draft.AddSense(0, 1, 0, 3, c.translation, "", "", 0, "", "");
      ASSERT_NE(view, nullptr);
      confirmed = StoredStateOf(view->GetTransfer(0)->m_pTargetEditWord);
      ASSERT_EQ(draft.SaveInDB(0), 0);
    }
    EXPECT_EQ(confirmed.inflectionClass, c.inflectionClass);
    EXPECT_EQ(confirmed.conjugation.rfind(c.lead, 0), 0u) << confirmed.conjugation;
    // Read back, and read back again after an untouched store.
    for (int round = 0; round < 2; ++round) {
      auto entry = Open(kEnglishGerman, 0, c.source, &result);
      ASSERT_EQ(result, 0);
      CEditWord* target = ViewAt(*entry, 0)->GetTransfer(0)->m_pTargetEditWord;
      VerbState loaded = StoredStateOf(target);
      EXPECT_EQ(loaded.conjugation, confirmed.conjugation) << "round " << round;
      if (c.inflectionClass == 2) {
        EXPECT_EQ(loaded.inflectionClass, 2) << "round " << round;
      }
      ASSERT_EQ(entry->SaveInDB(0), 0);
    }
  }
}

TEST_F(StoredGermanVerbs, AStoredTranslationVerbShowsItsWordsNotItsNotation) {
  // The record keeps the compiled target ("refl(A3:A2:A6) :: 'be'+wk('eil')", a weak verb's
  // "wk('mach')"); what the translation shows and exports is the verb as the user typed it.
  for (const auto& [source, translation] :
       {std::pair{"hurry", "sich beeilen"}, std::pair{"wash", "sich waschen"},
        std::pair{"make", "machen"}}) {
    SCOPED_TRACE(translation);
    int result = -1;
    // The text the entry's XML gives the translation (its "targetlemma").
    const auto shownText = [](CEditWord* word) {
      CString lemma;
      return word->PreferLemmaText(word->CreateLemma("", 1, 0, lemma));
    };
    {
      CEditLemma draft(kEnglishGerman, 0, const_cast<char*>(source), &result);
      ASSERT_NE(draft.AddSense(0, 1, 0, 3, translation, "", "", 0, "", ""), nullptr);
      ASSERT_EQ(draft.SaveInDB(0), 0);
    }
    for (int round = 0; round < 2; ++round) {
      auto entry = Open(kEnglishGerman, 0, source, &result);
      ASSERT_EQ(result, 0);
      const CString shown = shownText(ViewAt(*entry, 0)->GetTransfer(0)->m_pTargetEditWord);
      EXPECT_EQ(shown, translation) << "round " << round;
      ASSERT_EQ(entry->SaveInDB(0), 0);
    }
  }
}

}  // namespace
