// The French verb dialogs: auxiliary and usage patterns (101/104), complements of a source
// verb (102) and their assignment in a translation (105), the reflexive cases and Cancel.

#include <gtest/gtest.h>

#include <string>

#include "editing_other/french/editfrenchverb.h"
#include "frenchdialogtestsupport.h"
#include "lexicon/words/verb.h"
#include "platform/classlib/msgbox.h"

namespace {

using namespace frenchdialogs;
using entrybuilder::Complement;

// Each test gives a verb its complements, through Build or through a mask, and then plays a dialog
// on it as a user would. Afterwards it compares the frame text, the complement codes, the
// auxiliary or the links to the source's complements with the state before or with what was
// chosen. Refusals and Cancel must leave the frame as it was, and a confirmed dialog is in part
// opened again to see that it shows what was stored. For translations the German source decides
// how many rows can be used and what their lists offer.
const std::string kNoAuxiliary =
    W("Wählen Sie das Hilfsverb aus, mit dem das Partizip Perfekt gebildet wird.");
const std::string kUsageError = W("Fehler bei der syntaktischen Verwendung.");
const std::string kSamePrepositions = W("Wählen Sie unterschiedliche Präpositionen aus.");

class FrenchVerbDialog : public FrenchDialogTest {
 protected:
  // Derives the template from its arguments, so a test does not name it. With another interface
  // offset no dialog is announced and the script is dropped. The cast is unchecked, so pass French
  // verbs only.
  int Open(CEditWord& verb, int isTarget, int extended, UiDriver::DialogScript script,
           int uiOffset = 0) {
    // A source verb gives 101 for the patterns and 102 for the complements; a translation gives
    // 104 and 105.
    const int base = extended != 0 ? (isTarget != 0 ? 105 : 102) : (isTarget != 0 ? 104 : 101);
    if (uiOffset == 0) ui.ExpectDialog(static_cast<UINT>(base), std::move(script));
    return static_cast<CEditFrenchVerb&>(verb).OpenDialog(nullptr, isTarget, uiOffset, extended);
  }
  std::unique_ptr<CEditLemma> SourceVerb(const char* headword,
                                         std::vector<Complement> complements = {}) {
    return Build(
        kFrenchEnglish, headword,
        {{.pos = 3, .complements = std::move(complements), .translations = {{.text = "do"}}}});
  }
  // Follows the link from a slot of the source to its partner in the translation and returns the
  // partner's code, for instance 4 once row 1388 was confirmed for "sehen". A negative index means
  // no partner and gives 0.
  static int LinkedCode(CWord& target, int sourceIndex) {
    const int index = target.GetLinkedSlotIndex(sourceIndex);
    return index >= 0 ? target.GetSlotCode(index) : 0;
  }
  // 1390 is cleared before 1389, on which it depends. The state is asked anew for each row, since
  // clearing one may change another.
  static void UncheckAll(DialogPlayer& d) {
    for (const int row : {1390, 1389, 1388, 1387})
      if (d.IsChecked(row)) d.Check(row, false);
  }
};

TEST_F(FrenchVerbDialog, PatternsOpenFromTheMaskAndCaptionsFollowEveryRadio) {
  struct Case {
    const char* headword;
    int mask;
    int checked;
  };
  // The mask is a sum. 1 alone opens with radio 1305, 1 + 2 with 1361, 1 + 4 with 1363, and 1 + 2
  // + 4 with 1362. Mask 0 ("pleuvoir") fits none of them and opens with 1361, the same as mask 3.
  const Case cases[] = {
      {"dormir", 1, 1305}, {"voir", 3, 1361},     {"plaire", 5, 1363},
      {"donner", 7, 1362}, {"pleuvoir", 0, 1361},
  };
  for (const Case& c : cases) {
    auto entry = SourceVerb(c.headword);
    CEditWord& verb = SourceEdit(*entry);
    verb.SetComplementMask(c.mask);
    const std::string before = FrameText(*verb.m_pWord);
    CWord* d_word = verb.m_pWord;
    Open(verb, 0, 0, [&](DialogPlayer& d) {
      EXPECT_EQ(d.Text(0), W("Französische Verben"));
      EXPECT_TRUE(d.IsChecked(c.checked)) << c.headword << " " << FrameText(*d_word);
      EXPECT_TRUE(d.IsChecked(1394));
      // rfind with position 0 can match only at the start of the text, so this tests for the
      // beginning "Il ".
      EXPECT_EQ(d.Text(1305).rfind("Il ", 0), 0u) << d.Text(1305);
      EXPECT_NE(d.Text(1394), d.Text(1395));
      // The list mixes the four pattern radios with the two auxiliary radios, because a click in
      // either group may rewrite the captions, and each of them must still be a sentence with its
      // subject.
      for (const int radio : {1305, 1361, 1363, 1362, 1395, 1394}) {
        d.Check(radio);
        EXPECT_EQ(d.Text(1394).rfind("Il ", 0), 0u) << radio << " " << d.Text(1394);
        EXPECT_EQ(d.Text(1361).rfind("Il ", 0), 0u) << radio << " " << d.Text(1361);
      }
      d.Click(IDCANCEL);
    });
    EXPECT_EQ(FrameText(*verb.m_pWord), before);
  }
}

TEST_F(FrenchVerbDialog, AReflexiveVerbTakesEtreAndRefusesBothObjects) {
  auto entry =
      SourceVerb("laver", {{.role = 1}, {.role = 1024, .type = "a"}, {.role = 2}, {.role = 4}});
  CEditWord& verb = SourceEdit(*entry);
  const std::string before = FrameText(*verb.m_pWord);
  Open(verb, 0, 0, [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsChecked(1395));
    EXPECT_FALSE(d.IsEnabled(1394));
    // The stored objects 2 and 4 beside the subject 1 make pattern 7, which belongs to 1362. It is
    // shown ticked but locked: a reflexive verb cannot keep both objects, so OK is refused until
    // another pattern is chosen.
    EXPECT_TRUE(d.IsChecked(1362));
    EXPECT_FALSE(d.IsEnabled(1362));
    EXPECT_NE(d.Text(1395).find("s'"), std::string::npos) << d.Text(1395);
    d.ThenMessageBox(IDOK, kUsageError).Click(IDOK);
    // Two of the other patterns are tried and then dropped by Cancel, so the frame must still hold
    // both objects.
    d.Check(1305).Check(1361);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*verb.m_pWord), before);
  EXPECT_EQ(Open(verb, 0, 0, [](DialogPlayer& d) { d.Check(1363).Click(IDOK); }), kEditChanged);
  // 1029 is 1024 + 4 + 1: the reflexive and the pattern of radio 1363, which is mask 5 in the
  // table above. The object with code 2 is gone, and the three parts match the three slots.
  EXPECT_EQ(verb.GetComplementCodes(), 1029);
  EXPECT_EQ(verb.m_pWord->GetSlotCount(), 3);  // one reflexive slot, not two
  EXPECT_EQ(verb.UsesBeAuxiliary(), 1);
}

TEST_F(FrenchVerbDialog, TheEnglishInterfaceCancelsEveryVerbDialog) {
  auto entry = SourceVerb("parler", {{.role = 1}, {.role = 2}});
  CEditWord& verb = SourceEdit(*entry);
  const std::string before = FrameText(*verb.m_pWord);
  // The empty script is not used, since Open announces no dialog for this offset. Both settings of
  // extended must return unchanged.
  for (int extended : {0, 1}) EXPECT_EQ(Open(verb, 0, extended, {}, kEnglishUi), kEditUnchanged);
  EXPECT_EQ(FrameText(*verb.m_pWord), before);
}

TEST_F(FrenchVerbDialog, SourceComplementsWithPrepositions) {
  auto entry = SourceVerb("aller", {{.role = 1}});
  CEditWord& verb = SourceEdit(*entry);
  const std::string before = FrameText(*verb.m_pWord);
  Open(verb, 0, 1, [](DialogPlayer& d) {
    EXPECT_EQ(d.Text(1385), "Ils");
    // Both rows get the same preposition, which OK refuses. The second dialog gets through with
    // two different ones.
    d.Check(1389).Choose(1386, "de").Check(1390).Choose(1380, "de");
    d.ThenMessageBox(IDOK, kSamePrepositions).Click(IDOK);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*verb.m_pWord), before);
  EXPECT_EQ(Open(verb, 0, 1,
                 [](DialogPlayer& d) {
                   d.Check(1389).Choose(1386, W("jusqu'à")).Check(1390).Choose(1380, "de");
                   d.Check(1387).ChooseIndex(1384, 1);  // "se"
                   EXPECT_NE(d.Text(1508).find(W("jusqu'à")), std::string::npos) << d.Text(1508);
                   d.Click(IDOK);
                 }),
            kEditChanged);
  const std::string stored = FrameText(*verb.m_pWord);
  EXPECT_NE(stored.find(W("jusqu''à")), std::string::npos) << stored;
  // Only the reflexive bit is tested here; the rest of the frame is covered by the text comparison
  // after the next dialog.
  EXPECT_EQ(verb.GetComplementCodes() & 1024, 1024);
  EXPECT_EQ(Open(verb, 0, 1,
                 [](DialogPlayer& d) {
                   // The script above did not touch 1395. Choosing "se" is enough to bring this
                   // auxiliary, as with "laver".
                   EXPECT_TRUE(d.IsChecked(1395));
                   EXPECT_EQ(d.Text(1384), "se");
                   EXPECT_TRUE(d.IsChecked(1390));
                   EXPECT_EQ(d.Text(1386), W("jusqu'à"));
                   d.Click(IDOK);
                 }),
            kEditChanged);
  EXPECT_EQ(FrameText(*verb.m_pWord), stored);
}

// Adds nothing to the fixture; the name of its own groups the tests in which the French verb is
// the translation and the dialogs are 104 and 105.
class FrenchVerbTransfer : public FrenchVerbDialog {};

TEST_F(FrenchVerbTransfer, OneSourceObjectAllowsOneRow) {
  // A German verb comes with a subject and a direct object.
  auto entry = Build(kGermanFrench, "sehen", {{.pos = 3, .translations = {{.text = "voir"}}}});
  CEditWord& verb = TargetEdit(*entry);
  const std::string before = FrameText(*verb.m_pWord);
  Open(verb, 1, 1, [](DialogPlayer& d) {
    EXPECT_EQ(d.Text(0), W("Französische Verben: Transfer von Deutsch"));
    UncheckAll(d);
    d.ThenMessageBox(IDOK, kUnassigned).Click(IDOK);
    // This row takes the only object the source has, so the rows beside it lock. The subject needs
    // no row and does not count.
    d.Check(1388);
    EXPECT_FALSE(d.IsEnabled(1387));
    EXPECT_FALSE(d.IsEnabled(1389));
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*verb.m_pWord), before);
  EXPECT_EQ(Open(verb, 1, 1,
                 [](DialogPlayer& d) {
                   UncheckAll(d);
                   d.Check(1388).Click(IDOK);
                 }),
            kEditChanged);
  // Source slot 0 is the subject and slot 1 the object. Its partner must now have code 4, the one
  // that row 1388 stores.
  EXPECT_EQ(LinkedCode(*verb.m_pWord, 1), 4) << FrameText(*verb.m_pWord);
}

TEST_F(FrenchVerbTransfer, AReflexiveSourceGetsItsPartnerAtItsOwnPosition) {
  for (const char* reflexiveCase : {"a", "d"}) {
    auto entry = Build(kGermanFrench, reflexiveCase[0] == 'a' ? "freuen" : "merken",
                       {{.pos = 3,
                         .complements = {{.role = 1024, .type = reflexiveCase},
                                         {.role = 16, .type = "", .preposition = "auf"}},
                         .translations = {{.text = "attendre"}}}});
    CWord& source = entrybuilder::SourceWord(*entry, 0);
    // The positions are searched for because Build adds slots of its own, and the reflexive can
    // have either of two codes. -1 stands for not found; the ASSERTs below reject it together with
    // 0, the subject's place.
    int reflexive = -1, prepositional = -1;
    for (int i = 0; i < source.GetSlotCount(); ++i) {
      const int code = source.GetSlotCode(i);
      if (code == 1024 || code == 2048) reflexive = i;
      if (code == 16) prepositional = i;
    }
    ASSERT_GT(reflexive, 0);
    ASSERT_GT(prepositional, 0);
    CEditWord& verb = TargetEdit(*entry);
    EXPECT_EQ(Open(verb, 1, 1,
                   [&](DialogPlayer& d) {
                     UncheckAll(d);
                     // Subject aside, the source has three complements; "se" takes one.
                     d.Check(1387).ChooseIndex(1384, 0);
                     d.Check(1389);
                     EXPECT_FALSE(d.IsEnabled(1388));
                     // The reflexive's own place is taken.
                     d.ChooseIndex(1382, reflexive - 1).Choose(1386, W("jusqu'à"));
                     d.ThenMessageBox(IDOK, kTransferError).Click(IDOK);
                     d.Click(IDCANCEL);
                   }),
              kEditUnchanged)
        << reflexiveCase;
    EXPECT_EQ(Open(verb, 1, 1,
                   [&](DialogPlayer& d) {
                     UncheckAll(d);
                     d.Check(1387).ChooseIndex(1384, 0);
                     d.Check(1389).ChooseIndex(1382, prepositional - 1);
                     d.Choose(1386, W("jusqu'à")).Click(IDOK);
                   }),
              kEditChanged)
        << reflexiveCase;
    CWord& word = *verb.m_pWord;
    EXPECT_EQ(LinkedCode(word, prepositional), 16) << FrameText(word);
    EXPECT_NE(FrameText(word).find(W("jusqu''à")), std::string::npos) << FrameText(word);
    // The reflexive must not share the prepositional partner. Which other partner it has, if any,
    // is left open.
    EXPECT_NE(LinkedCode(word, reflexive), 16) << FrameText(word);
  }
}

}  // namespace

namespace {

TEST_F(FrenchVerbTransfer, TheAuxiliaryOfATranslationKeepsItsMatchedComplements) {
  auto entry = Build(kGermanFrench, "gehen", {{.pos = 3, .translations = {{.text = "aller"}}}});
  CEditWord& verb = TargetEdit(*entry);
  const std::string before = FrameText(*verb.m_pWord);
  // Remembers the partner of the first complement. Dialog 104 is opened for the auxiliary only, so
  // this link has to be the same after Cancel and after OK.
  const int linked = LinkedCode(*verb.m_pWord, 1);
  Open(verb, 1, 0, [](DialogPlayer& d) {
    EXPECT_EQ(d.Text(0), W("Französische Verben: Transfer von Deutsch"));
    d.Check(1395).Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*verb.m_pWord), before);
  // The radio was switched before Cancel, so a dialog that wrote to the verb on the click would be
  // noticed here.
  EXPECT_EQ(verb.UsesBeAuxiliary(), 0);
  EXPECT_EQ(Open(verb, 1, 0, [](DialogPlayer& d) { d.Check(1395).Click(IDOK); }), kEditChanged);
  EXPECT_EQ(verb.UsesBeAuxiliary(), 1);
  EXPECT_EQ(LinkedCode(*verb.m_pWord, 1), linked) << FrameText(*verb.m_pWord);
}

}  // namespace
