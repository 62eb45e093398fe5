// The German verb complement dialog through the scripted user: the rows of a source verb and
// what OK writes, the refusals, Cancel leaving the verb as it was, and the assignment of a
// source verb's complements in transfer mode.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing_german/editgermanverb.h"
#include "germantestsupport.h"
#include "lexicon/complements/complementslot.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/german/words/germanverb.h"

namespace {

// Plays scripts against the German verb complement dialog, as template 458 for a source verb and
// 478 for a translation. A verb is built from a list of role codes, opened through a short-lived
// edit object and then inspected directly, since an accepted OK writes into the verb itself. Tests
// of refusal and Cancel take a snapshot of the verb before the dialog and compare it afterwards.
// The transfer tests add a source verb whose complements limit the rows and must be assigned
// before OK is accepted.
constexpr int kVcAccCheck = 1387, kVcAccFiller = 1384;
constexpr int kVcDatCheck = 1388, kVcDatFiller = 1383;
constexpr int kVcGenCheck = 1391;
constexpr int kVcPrep1Check = 1389, kVcPrep1 = 1386;
constexpr int kVcPrep2Check = 1390, kVcPrep2 = 1380;
constexpr int kVcExample = 1508, kVcSourceLabel = 1004;

// A copy of the verb's stored state, independent of the verb, so it can be compared after a
// dialog. A field left out here would escape the "leaves the verb" tests.
struct ComplState {
  std::vector<std::string> separable, prefixes;
  std::string base;
  int inflectionClass, sein, codes;
  std::vector<std::string> slots;
  bool operator==(const ComplState&) const = default;
};

ComplState ComplStateOf(CGermanVerb& verb) {
  // The empty braces are the lists filled by the loops below; the order has to match the member
  // order of ComplState.
  ComplState state{
      {}, {}, verb.m_BaseForm.str(), verb.m_InflectionClass, verb.m_BeAuxiliary, verb.GetSlotMask(),
      {}};
  for (int i = 0; i < verb.m_SepPrefixes.GetSize(); ++i)
    state.separable.push_back(static_cast<CStringElement*>(verb.m_SepPrefixes[i])->str());
  for (int i = 0; i < verb.m_Prefixes.GetSize(); ++i)
    state.prefixes.push_back(static_cast<CStringElement*>(verb.m_Prefixes[i])->str());
  // The slot mask shows only which roles exist. The notation text also catches a changed filler or
  // preposition.
  for (int i = 0; i < verb.GetSlotCount(); ++i) {
    CString text;
    verb.GetSlot(i)->GetNotation(text);
    state.slots.push_back(text.str());
  }
  return state;
}

class GermanVerbComplDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGenericSlotFactory();
    InstallLanguageWords();
    ui.Reset();
  }
  void TearDown() override { ui.VerifyDone(); }

  // Builds a verb of inflection class 3 (weak) with one slot for each role, in the given order.
  // The verbs are held by pointer, so a returned reference stays valid when a second call makes
  // the vector grow; the transfer tests hold two at once.
  CGermanVerb& Verb(const char* base, std::vector<int> roles, int language = 0) {
    auto& verb = verbs_.emplace_back(std::make_unique<CGermanVerb>());
    verb->m_Language = language;
    verb->m_BaseForm = base;
    verb->m_InflectionClass = 3;
    for (const int role : roles) {
      // The reflexive (1024) and the prepositional role (16) need their own arguments: 16 is
      // always "auf" with the accusative. The other roles get a plain slot.
      if (role == 1024)
        verb->AddSlot(1024, 1, "", "a", "", "", -1);
      else if (role == 16)
        verb->AddSlot(16, 0, "", "", "auf", "acc", -1);
      else
        verb->AddSlot(role, 0, "", "n", "", "", -1);
    }
    return *verb;
  }

  // The edit object is gone when this returns, so callers can see only what reached the verb and
  // the result code.
  int OpenSource(CGermanVerb& verb, const std::function<void(DialogPlayer&)>& script) {
    CEditGermanVerb edit(&verb, nullptr, 0, kStateNew);
    ui.ExpectDialog(458, script);
    const int result = edit.OpenDialog(nullptr, 0, 0, 1);
    ui.VerifyDone();
    return result;
  }

  germantest::ResourceScope resources;
  UiDriver& ui = UiDriver::Current();
  std::vector<std::unique_ptr<CGermanVerb>> verbs_;
};

TEST_F(GermanVerbComplDialog, RowsShowTheVerbsComplements) {
  OpenSource(Verb("wart", {1, 16}), [](DialogPlayer& d) {
    EXPECT_FALSE(d.IsChecked(kVcAccCheck));
    EXPECT_FALSE(d.IsEnabled(kVcAccFiller));
    EXPECT_TRUE(d.IsChecked(kVcPrep1Check));
    // The slot stored as "auf" and "acc" appears with the case name written out. It fills the
    // first preposition row; the second can be checked, but its list stays disabled until then.
    EXPECT_EQ(d.Text(kVcPrep1), "auf (Akkusativ)");
    EXPECT_TRUE(d.IsEnabled(kVcPrep2Check));
    EXPECT_FALSE(d.IsEnabled(kVcPrep2));
    // The example contains the infinitive, "warten", built from the stored stem "wart".
    EXPECT_NE(d.Text(kVcExample).find("warten"), std::string::npos) << d.Text(kVcExample);
    d.Click(IDCANCEL);
  });
}

TEST_F(GermanVerbComplDialog, AVerbStoredWeakStaysWeakOnAnUntouchedOk) {
  CGermanVerb& verb = Verb("weg", {1, 2});
  // With "be" the stem "weg" gives "bewegen", which German inflects both weak and strong. The
  // stored class has to decide, so an untouched OK must not turn it strong.
  verb.m_Prefixes.Add(new CStringElement("be"));
  const ComplState before = ComplStateOf(verb);
  OpenSource(verb, [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsChecked(1373));
    d.Click(IDOK);
  });
  EXPECT_EQ(ComplStateOf(verb), before);
}

TEST_F(GermanVerbComplDialog, TwoReflexivePronounsAreRefused) {
  CGermanVerb& verb = Verb("wasch", {1, 1024});
  OpenSource(verb, [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsChecked(kVcAccCheck));
    // The reflexive slot appears as the accusative row with entry 1 of its list chosen.
    EXPECT_EQ(d.Selection(kVcAccFiller), 1);
    d.Check(kVcDatCheck);
    // The refusal comes at the choice in the list, not at OK, so the answer is queued before
    // Choose. Afterwards the dative list is back at entry 0.
    d.ThenMessageBox(IDOK);
    d.Choose(kVcDatFiller, "sich");
    EXPECT_EQ(d.Selection(kVcDatFiller), 0);
    d.Click(IDCANCEL);
  });
  CString text;
  text.LoadString(431);
  // ASSERT, because the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui.MessageBoxes()[0].text, text.GetString());
}

TEST_F(GermanVerbComplDialog, EqualPrepositionsAreRefusedAndCancelLeavesTheVerb) {
  CGermanVerb& verb = Verb("wart", {1, 2, 16});
  const ComplState before = ComplStateOf(verb);
  const int result = OpenSource(verb, [](DialogPlayer& d) {
    // Both preposition rows now hold "auf (Akkusativ)". The genitive row is one more pending
    // change that Cancel has to drop after the refused OK.
    d.Check(kVcPrep2Check).Choose(kVcPrep2, "auf (Akkusativ)");
    d.Check(kVcGenCheck);
    d.ThenMessageBox(IDOK);
    d.Click(IDOK);
    EXPECT_TRUE(d.IsOpen());
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(result, kEditUnchanged);
  EXPECT_EQ(ComplStateOf(verb), before);
  CString text;
  text.LoadString(429);
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui.MessageBoxes()[0].text, text.GetString());
}

TEST_F(GermanVerbComplDialog, OpenAndCancelLeavesTheVerb) {
  CGermanVerb& verb = Verb("fahr", {1, 2});
  // A separable prefix and an auxiliary of 1 are values a new verb from Verb() lacks, so a reset
  // by the dialog would show in the comparison.
  verb.m_SepPrefixes.Add(new CStringElement("ab"));
  verb.m_BeAuxiliary = 1;
  const ComplState before = ComplStateOf(verb);
  OpenSource(verb,
             [](DialogPlayer& d) { d.Check(kVcDatCheck).Check(1371).Check(1394).Click(IDCANCEL); });
  EXPECT_EQ(ComplStateOf(verb), before);
}

TEST_F(GermanVerbComplDialog, ATypedFillerOfSeveralWordsIsStoredAsItsHead) {
  CGermanVerb& verb = Verb("les", {1, 2});
  // Of "das  alte Buch", typed with two blanks, only the last word is kept, in lower case: "buch".
  const int result =
      OpenSource(verb, [](DialogPlayer& d) { d.Type(kVcAccFiller, "das  alte Buch").Click(IDOK); });
  EXPECT_EQ(result, kEditChanged);
  // A new edit object reads the filler from the stored verb and not from anything the dialog left
  // behind.
  CEditGermanVerb edit(&verb, nullptr, 0, kStateNew);
  CString semType, typeText, preposition, caseKeyword;
  edit.GetComplement(2, 1, semType, typeText, preposition, caseKeyword);
  EXPECT_EQ(semType, "buch");
}

TEST_F(GermanVerbComplDialog, OkWritesTheRowsAndTheForms) {
  CGermanVerb& verb = Verb("wart", {1, 16});
  OpenSource(verb, [](DialogPlayer& d) { d.Check(kVcDatCheck).Check(1395).Click(IDOK); });
  // The dative adds 4 to the existing 1 and 16, so the mask goes from 17 to 21 and no earlier role
  // is lost.
  EXPECT_EQ(verb.GetSlotMask(), 1 | 4 | 0x10);
  EXPECT_EQ(verb.m_BeAuxiliary, 1);
  CString preposition, caseKeyword;
  ASSERT_NE(verb.FindSlot(16, 1), nullptr);
}

// A translation of a source verb whose complements are given by role.
class GermanVerbTransfer : public GermanVerbComplDialog {
 protected:
  int OpenTransfer(CGermanVerb& source, CGermanVerb& target,
                   const std::function<void(DialogPlayer&)>& script, int uiOffset = 0) {
    // The translation is tied to its source verb before either edit object is made. sourceEdit is
    // declared first and so outlives the edit object that points to it.
    target.m_pOwner = &source;
    CEditGermanVerb sourceEdit(&source, nullptr, 0, kStateNew);
    CEditGermanVerb edit(&target, &sourceEdit, 1, kStateNew);
    ui.ExpectDialog(static_cast<UINT>(478 + uiOffset), script);
    const int result = edit.OpenDialog(nullptr, 1, uiOffset, 1);
    ui.VerifyDone();
    return result;
  }
};

TEST_F(GermanVerbTransfer, EnglishInterfaceNamesAFrenchSource) {
  CGermanVerb& source = Verb("regard", {1, 2}, 4);
  CGermanVerb& target = Verb("seh", {1});
  OpenTransfer(
      source, target,
      [](DialogPlayer& d) {
        const std::string caption = d.Text(0);
        // " French" with its blank has 7 characters. The caption must be at least that long, or
        // the subtraction wraps round and substr throws.
        EXPECT_EQ(caption.substr(caption.size() - 7), " French") << caption;
        EXPECT_EQ(d.Text(kVcSourceLabel), "French complements");
        d.Click(IDCANCEL);
      },
      10000);
}

TEST_F(GermanVerbTransfer, NoMoreRowsThanTheSourceHasComplements) {
  CGermanVerb& source = Verb("see", {1, 2}, 1);
  CGermanVerb& target = Verb("seh", {1});
  const int result = OpenTransfer(source, target, [](DialogPlayer& d) {
    // Next to role 1 the source has a single complement. Once the accusative row takes it, nothing
    // is left to assign and the other rows are disabled.
    d.Check(kVcAccCheck);
    EXPECT_EQ(d.Selection(kVcAccFiller), 0);
    for (const int id : {kVcDatCheck, kVcGenCheck, kVcPrep1Check})
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    d.Click(IDOK);
  });
  EXPECT_EQ(result, kEditChanged);
  // The German accusative stands for the source's object.
  const CComplementSlot* linked = target.GetLinkedSlot(1);
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->m_Code, 2);
}

TEST_F(GermanVerbTransfer, ASourceReflexiveMayStayUnassignedWhereverItStands) {
  // The reflexive is the source's third complement: the accusative takes the first place.
  CGermanVerb& source = Verb("wash", {1, 2, 1024}, 1);
  CGermanVerb& target = Verb("wasch", {1});
  const int result = OpenTransfer(source, target, [](DialogPlayer& d) {
    d.Check(kVcAccCheck);
    EXPECT_EQ(d.Selection(kVcAccFiller), 0);
    d.Click(IDOK);
  });
  EXPECT_EQ(result, kEditChanged);
  // The source has two complements and only one is assigned, yet OK raises no message, because the
  // one left over is the reflexive.
  EXPECT_TRUE(ui.MessageBoxes().empty());
  ASSERT_NE(target.GetLinkedSlot(1), nullptr);
  EXPECT_EQ(target.GetLinkedSlot(1)->m_Code, 2);
}

TEST_F(GermanVerbTransfer, AnUnassignedComplementIsReported) {
  // Same shape as the reflexive case, but the third role is a dative (4). It may not stay
  // unassigned, so OK shows a message and keeps the dialog open.
  CGermanVerb& source = Verb("give", {1, 2, 4}, 1);
  CGermanVerb& target = Verb("geb", {1});
  const ComplState before = ComplStateOf(target);
  const int result = OpenTransfer(source, target, [](DialogPlayer& d) {
    d.Check(kVcAccCheck);
    d.ThenMessageBox(IDOK);
    d.Click(IDOK);
    EXPECT_TRUE(d.IsOpen());
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(result, kEditUnchanged);
  // The checked accusative row existed only in the dialog; neither the refused OK nor Cancel may
  // write it to the translation.
  EXPECT_EQ(ComplStateOf(target), before);
}

}  // namespace
