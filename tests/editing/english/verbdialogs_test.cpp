// The English verb dialogs: usage patterns, reflexive "oneself", prepositional
// complements, the past-tense choice of a translation, the transfer rows, and Cancel after
// a refused OK.

#include <gtest/gtest.h>

#include <string>

#include "dialogtestsupport.h"
#include "editing_other/english/editenglishverb.h"
#include "lexicon/records/collections.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/verb.h"
#include "platform/classlib/msgbox.h"

namespace {

using namespace englishdialogs;
using entrybuilder::Complement;

// Shared steps of the verb dialog tests: opening one of the four dialogs with a script, building
// an English source entry, and reading or setting the prefix list on the word itself. The helpers
// cast to CVerb without a check, so the entries must be built with pos = 3.
class EnglishVerbDialogs : public EnglishDialogTest {
 protected:
  // Returns what OpenDialog returns, so a test can tell an accepted OK (kEditChanged) from other
  // endings. The script is registered before the call because it has to supply the clicks that
  // close the dialog.
  int Open(CEditWord& verb, int isTarget, int extended, UiDriver::DialogScript script) {
    // Two flags pick one of four template numbers, and the interface offset is added to it: a
    // source verb's extended dialog, Open(verb, 0, 1, ...), is expected as 459 + kEnglishUi.
    // OpenDialog gets the same offset, so the two must change together.
    const int base = extended != 0 ? (isTarget != 0 ? 472 : 459) : (isTarget != 0 ? 484 : 439);
    ui.ExpectDialog(base + kEnglishUi, std::move(script));
    // The cast is unchecked: pass only the English side of an entry, which is the source under
    // kEnglishGerman and the translation under kGermanEnglish.
    return static_cast<CEditEnglishVerb&>(verb).OpenDialog(nullptr, isTarget, kEnglishUi, extended);
  }
  std::unique_ptr<CEditLemma> SourceVerb(const char* headword,
                                         std::vector<Complement> complements = {}) {
    return Build(
        kEnglishGerman, headword,
        {{.pos = 3, .complements = std::move(complements), .translations = {{.text = "machen"}}}});
  }
  // Puts a "+" after each prefix, so that one prefix "over" reads "over+", two prefixes stay
  // distinguishable from one long one, and an empty list gives "".
  static std::string Prefixes(CWord& word) {
    std::string text;
    const CCollection& list = static_cast<CVerb&>(word).m_Prefixes;
    for (int i = 0; i < list.GetSize(); ++i)
      text += static_cast<const CStringElement*>(list.GetAt(i))->str() + "+";
    return text;
  }
  // Sets the split by hand, replacing any prefixes the word has. The lemma is not touched, so
  // prefix and base should together spell the headword, as "over" and "come" do for "overcome".
  static void SetPrefix(CWord& word, const char* prefix, const char* base) {
    auto& verb = static_cast<CVerb&>(word);
    verb.DeleteAllPrefs();
    verb.m_Prefixes.Add(new CStringElement(prefix));
    verb.m_BaseForm = base;
  }
};

// Both cases reopen the same edit word, so the second starts from what the first stored: 1|1024 =
// 1025 becomes 1|1024|4 = 1029. Pattern 1361 has to stay disabled both times, since the verb is
// still reflexive after the first OK.
TEST_F(EnglishVerbDialogs, ReflexivePatternsAndTheDisabledObjectPattern) {
  struct Case {
    int radio;
    int codes;
  };
  const Case cases[] = {{1305, 1 | 1024}, {1362, 1 | 1024 | 4}};
  auto entry = SourceVerb("wash", {{.role = 1}, {.role = 1024, .type = "a"}});
  CEditWord& verb = SourceEdit(*entry);
  // The flag is set in addition to the 1024 complement, so the verb starts out reflexive in both
  // places that the loop checks after OK.
  static_cast<CVerb&>(*verb.m_pWord).m_Reflexive = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    EXPECT_EQ(Open(verb, 0, 0,
                   [&](DialogPlayer& d) {
                     EXPECT_FALSE(d.IsEnabled(1361));
                     EXPECT_EQ(d.Text(1305), "They wash themselves");
                     d.Check(c.radio).Click(IDOK);
                   }),
              kEditChanged);
    EXPECT_EQ(verb.GetComplementCodes(), c.codes);
    EXPECT_EQ(verb.GetReflexive(), 1);
  }
}

// An OK rewrites the verb's complements in both the short and the extended dialog. Neither may
// fold the split "over" + "come" back into one word or drop the prefix.
TEST_F(EnglishVerbDialogs, PrefixesSurviveTheSourceDialogs) {
  auto entry = SourceVerb("overcome", {{.role = 1}, {.role = 2}});
  CEditWord& verb = SourceEdit(*entry);
  SetPrefix(*verb.m_pWord, "over", "come");
  Open(verb, 0, 0, [](DialogPlayer& d) { d.Check(1361).Click(IDOK); });
  EXPECT_EQ(Prefixes(*verb.m_pWord), "over+");
  EXPECT_EQ(verb.m_pWord->m_BaseForm.str(), "come");
  Open(verb, 0, 1, [](DialogPlayer& d) { d.Check(1388).Click(IDOK); });
  EXPECT_EQ(Prefixes(*verb.m_pWord), "over+");
  // Row 1388 adds code 4 to the 1|2 that was there, giving 7. This shows that the second OK did
  // write its choices while the prefixes stayed.
  EXPECT_EQ(verb.GetComplementCodes(), 1 | 2 | 4);
}

// Choosing "oneself" in the object list replaces the object instead of joining it: the codes go
// from 1|2 to 1|1024, and the reflexive flag is set along with them.
TEST_F(EnglishVerbDialogs, OneselfStoresAnEmptyReflexiveItem) {
  auto entry = SourceVerb("dress", {{.role = 1}, {.role = 2}});
  CEditWord& verb = SourceEdit(*entry);
  EXPECT_EQ(Open(verb, 0, 1,
                 [](DialogPlayer& d) {
                   EXPECT_EQ(d.Items(1384)[1], "oneself");
                   d.ChooseIndex(1384, 1).Click(IDOK);
                 }),
            kEditChanged);
  EXPECT_EQ(verb.GetComplementCodes(), 1 | 1024);
  EXPECT_EQ(verb.GetReflexive(), 1);
  // Reopening has to work backwards from the stored complements: code 1024 must show as row 1387
  // checked with entry 1 of its list selected. Cancel keeps this a pure reading.
  Open(verb, 0, 1, [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsChecked(1387));
    EXPECT_EQ(d.Selection(1384), 1);
    d.Click(IDCANCEL);
  });
}

TEST_F(EnglishVerbDialogs, SamePrepositionTwiceOnlyWithBothRowsChecked) {
  auto entry = SourceVerb("talk", {{.role = 1}});
  CEditWord& verb = SourceEdit(*entry);
  const std::string before = FrameText(*verb.m_pWord);
  Open(verb, 0, 1, [](DialogPlayer& d) {
    d.Check(1389).Choose(1386, "about").Check(1390).Choose(1380, "about");
    // The message box is announced before the click that raises it. The refused OK must leave the
    // dialog open, and the later Cancel must leave the stored frame as it was.
    d.ThenMessageBox(IDOK, kDifferentPrepositions).Click(IDOK);
    EXPECT_TRUE(d.IsOpen());
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*verb.m_pWord), before);
  EXPECT_EQ(Open(verb, 0, 1,
                 [](DialogPlayer& d) {
                   // The typed text does not come back as typed: after the OK, "Other People" is
                   // shown as "people" when the dialog is reopened.
                   d.Check(1389).Choose(1386, "about").Type(1382, "Other People");
                   d.Check(1390).Choose(1380, "with").Click(IDOK);
                 }),
            kEditChanged);
  // The first prepositional row is stored as 16 and the second as 32, so both rows together with
  // subject and object give 1|2|16|32 = 51.
  EXPECT_EQ(verb.GetComplementCodes(), 1 | 2 | 16 | 32);  // the object a new verb has
  Open(verb, 0, 1, [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsChecked(1390));
    EXPECT_EQ(d.Text(1380), "with");
    EXPECT_EQ(d.Text(1382), "people");
    // "with" was the second row's preposition. The first row may take it now because the second is
    // no longer checked, and code 32 goes with that row: 51 becomes 19.
    d.Check(1390, false).Choose(1386, "with").Click(IDOK);  // one row: any preposition
  });
  EXPECT_EQ(verb.GetComplementCodes(), 1 | 2 | 16);
}

// The preview 1508 must follow the second preposition list 1380 at once, without an OK. A changed
// text alone could have another cause, so the test also looks for the new "with" in it.
TEST_F(EnglishVerbDialogs, TheSecondPrepositionListRefreshesThePreview) {
  auto entry = SourceVerb("talk", {{.role = 1}});
  CEditWord& verb = SourceEdit(*entry);
  Open(verb, 0, 1, [](DialogPlayer& d) {
    d.Check(1389).Choose(1386, "about").Check(1390).Choose(1380, "to");
    const std::string first = d.Text(1508);
    d.Choose(1380, "with");
    EXPECT_NE(d.Text(1508), first);
    EXPECT_NE(d.Text(1508).find("with"), std::string::npos) << d.Text(1508);
    d.Click(IDCANCEL);
  });
}

TEST_F(EnglishVerbDialogs, PastTenseOfATranslation) {
  auto entry = Build(kGermanEnglish, "gehen", {{.pos = 3, .translations = {{.text = "walk"}}}});
  CEditWord& walk = TargetEdit(*entry);
  // "walk" has no prefix to split off, so there is nothing to choose between: 1306 is checked and
  // both buttons are disabled. OK still answers kEditChanged although nothing was altered.
  EXPECT_EQ(Open(walk, 1, 0,
                 [](DialogPlayer& d) {
                   EXPECT_TRUE(d.IsChecked(1306));
                   EXPECT_FALSE(d.IsEnabled(1306));
                   EXPECT_FALSE(d.IsEnabled(1364));
                   EXPECT_EQ(d.Text(1306), "walked");
                   d.Click(IDOK);
                 }),
            kEditChanged);
  EXPECT_EQ(Prefixes(*walk.m_pWord), "");

  // A prefix splits off only before a known verb: "come" is an entry of the dictionary.
  auto known = Build(kEnglishGerman, "come", {{.pos = 3, .translations = {{.text = "kommen"}}}});
  // The global is changed for the build and the dialog and put back by hand below. Keep fatal
  // assertions out of the stretch between, because their early return would skip the restoring
  // line.
  const int savedSource = SourceLanguageCode;
  SourceLanguageCode = 1;
  auto other =
      Build(kGermanEnglish, "aufkommen", {{.pos = 3, .translations = {{.text = "upcome"}}}});
  CEditWord& upcome = TargetEdit(*other);
  SetPrefix(*upcome.m_pWord, "up", "come");
  Open(upcome, 1, 0, [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsEnabled(1364));
    EXPECT_TRUE(d.IsChecked(1306));  // stored prefixes: the prefixed form
    // The prefixed form puts "up" before the past of the base, "came". The other button treats
    // "upcome" as one regular verb, which ends in "e" and so takes only a "d".
    EXPECT_EQ(d.Text(1306), "upcame");
    EXPECT_EQ(d.Text(1364), "upcomed");
    d.Check(1364).Click(IDOK);
  });
  SourceLanguageCode = savedSource;
  // Choosing the one-word form dissolves the split: the prefix list is emptied and the base form
  // becomes the whole "upcome".
  EXPECT_EQ(Prefixes(*upcome.m_pWord), "");
  EXPECT_EQ(upcome.m_pWord->m_BaseForm.str(), "upcome");
}

// Tests of the extended dialog for a translation, where each checked row ties an English
// complement to one of the German source. Entry n of a row's source list is source slot n + 1,
// because the subject in slot 0 is not offered.
class EnglishVerbTransfer : public EnglishVerbDialogs {
 protected:
  // Follows the link from a source slot to the translation's slot and gives that slot's code, or 0
  // if the source slot has no partner.
  static int LinkedCode(CWord& target, int sourceIndex) {
    const int index = target.GetLinkedSlotIndex(sourceIndex);
    return index >= 0 ? target.GetSlotCode(index) : 0;
  }
  // The dialog can open with rows already checked, so a test clears them before making its own
  // choice.
  static void UncheckAll(DialogPlayer& d) {
    for (const int row : {1390, 1389, 1388, 1387})
      if (d.IsChecked(row)) d.Check(row, false);
  }
};

TEST_F(EnglishVerbTransfer, RowsForOneAndTwoSourceComplements) {
  // A German verb comes with a subject and a direct object.
  auto one = Build(kGermanEnglish, "helfen", {{.pos = 3, .translations = {{.text = "help"}}}});
  CEditWord& help = TargetEdit(*one);
  EXPECT_EQ(Open(help, 1, 1,
                 [](DialogPlayer& d) {
                   EXPECT_EQ(d.Text(0), "English Verbs: Transfer From German");
                   UncheckAll(d);
                   d.Check(1387);
                   EXPECT_EQ(d.Selection(1384), 0);
                   EXPECT_FALSE(d.IsEnabled(1388));  // one source complement: one row
                   d.Click(IDOK);
                 }),
            kEditChanged);
  EXPECT_EQ(LinkedCode(*help.m_pWord, 1), 2);

  auto two = Build(kGermanEnglish, "warten",
                   {{.pos = 3,
                     .complements = {{.role = 16, .type = "", .preposition = "auf"}},
                     .translations = {{.text = "wait"}}}});
  CEditWord& wait = TargetEdit(*two);
  const std::string before = FrameText(*wait.m_pWord);
  Open(wait, 1, 1, [](DialogPlayer& d) {
    UncheckAll(d);
    // Both rows name list entry 1, the "auf" complement, and one source complement may not be used
    // twice. With row 1387 unchecked the clash is gone, but the direct object then has no row,
    // which is the second refusal.
    d.Check(1387).Check(1389).ChooseIndex(1384, 1).ChooseIndex(1382, 1).Choose(1386, "for");
    d.ThenMessageBox(IDOK, kTransferError).Click(IDOK);
    d.Check(1387, false);
    d.ThenMessageBox(IDOK, kUnassigned).Click(IDOK);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*wait.m_pWord), before);
  EXPECT_EQ(Open(wait, 1, 1,
                 [](DialogPlayer& d) {
                   UncheckAll(d);
                   d.Check(1387).Check(1389).ChooseIndex(1384, 0).ChooseIndex(1382, 1);
                   d.Choose(1386, "for").Click(IDOK);
                 }),
            kEditChanged);
  // List entry 0 became source slot 1 with partner 2, and entry 1 became slot 2 with partner 16.
  EXPECT_EQ(LinkedCode(*wait.m_pWord, 1), 2);
  EXPECT_EQ(LinkedCode(*wait.m_pWord, 2), 16);
}

TEST_F(EnglishVerbTransfer, TwoPrepositionalComplementsReopenInTheirOwnRows) {
  // After its subject the source has a direct object and two prepositional complements.
  std::vector<Complement> complements;
  for (const char* preposition : {"mit", "auf"})
    complements.push_back({.role = 16, .type = "", .preposition = preposition});
  auto entry =
      Build(kGermanEnglish, "rechnen",
            {{.pos = 3, .complements = complements, .translations = {{.text = "reckon"}}}});
  CEditWord& reckon = TargetEdit(*entry);
  // An empty selection gives an empty string, so a comparison fails cleanly instead of indexing
  // the list with -1.
  const auto chosen = [](DialogPlayer& d, int list) {
    const int index = d.Selection(list);
    return index >= 0 ? d.Items(list)[static_cast<std::size_t>(index)] : std::string();
  };
  ASSERT_EQ(Open(reckon, 1, 1,
                 [](DialogPlayer& d) {
                   UncheckAll(d);
                   d.Check(1387).ChooseIndex(1384, 0);
                   d.Check(1389).ChooseIndex(1382, 1).Choose(1386, "with");
                   d.Check(1390).ChooseIndex(1381, 2).Choose(1380, "on");
                   d.Click(IDOK);
                 }),
            kEditChanged);
  const std::string frame = FrameText(*reckon.m_pWord);
  // Reopened, each prepositional complement is in its own row: OK needs no change.
  EXPECT_EQ(Open(reckon, 1, 1,
                 [&](DialogPlayer& d) {
                   // The rows are rebuilt from the stored links alone. If the two prepositional
                   // complements changed places, "with" and "on" would show up in each other's
                   // rows.
                   EXPECT_TRUE(d.IsChecked(1389));
                   EXPECT_EQ(d.Selection(1382), 1);
                   EXPECT_EQ(chosen(d, 1386), "with");
                   EXPECT_TRUE(d.IsChecked(1390));
                   EXPECT_EQ(d.Selection(1381), 2);
                   EXPECT_EQ(chosen(d, 1380), "on");
                   d.Click(IDOK);
                 }),
            kEditChanged);
  // OK answers kEditChanged even without a change, so only comparing the frames proves that
  // nothing moved.
  EXPECT_EQ(FrameText(*reckon.m_pWord), frame);
}

// A source complement without a row is normally refused, as "warten" shows with kUnassigned. The
// reflexive pronoun is the exception, so assigning the object alone is enough here.
TEST_F(EnglishVerbTransfer, AReflexiveSourceMayLeaveItsPronounUnassigned) {
  auto entry = Build(kGermanEnglish, "erinnern",
                     {{.pos = 3,
                       .complements = {{.role = 1024, .type = "d"}},
                       .translations = {{.text = "remember"}}}});
  CEditWord& remember = TargetEdit(*entry);
  EXPECT_EQ(Open(remember, 1, 1,
                 [](DialogPlayer& d) {
                   UncheckAll(d);
                   d.Check(1387).ChooseIndex(1384, 0).Click(IDOK);
                 }),
            kEditChanged);
  // The dative "sich" (code 2048) stays without partner; the object keeps its own.
  ASSERT_EQ(entrybuilder::SourceWord(*entry, 0).GetSlotCode(2), 2048);
  EXPECT_EQ(LinkedCode(*remember.m_pWord, 1), 2) << FrameText(*remember.m_pWord);
  EXPECT_EQ(LinkedCode(*remember.m_pWord, 2), 0);
}

TEST_F(EnglishVerbTransfer, ASourceWithElevenComplementsIsRefused) {
  std::vector<Complement> complements;  // after the subject and object of a German verb
  // Ten more complements and the verb's own object make the eleven list entries; the subject is
  // not among them. The last entry, index 10, is the one the dialog is then asked to assign.
  for (int i = 0; i < 10; ++i) complements.push_back({.role = 2});
  auto entry = Build(kGermanEnglish, "viel",
                     {{.pos = 3, .complements = complements, .translations = {{.text = "do"}}}});
  CEditWord& verb = TargetEdit(*entry);
  const std::string before = FrameText(*verb.m_pWord);
  Open(verb, 1, 1, [](DialogPlayer& d) {
    EXPECT_EQ(d.Items(1384).size(), 11u);
    d.Check(1389).ChooseIndex(1382, 10);
    d.ThenMessageBox(IDOK, kTransferError).Click(IDOK);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*verb.m_pWord), before);
}

// A refused OK may already have worked on the word. Leaving the dialog afterwards must bring back
// the frame, the links and the usage text, and the restored state must also be what is stored.
TEST_F(EnglishVerbTransfer, CancelAfterARefusedOkRestoresTheStoredFrame) {
  auto entry = Build(
      kGermanEnglish, "danken",
      {{.pos = 3,
        .complements = {{.role = 4, .type = "d"}, {.role = 16, .type = "", .preposition = "fuer"}},
        .translations = {{.text = "thank"}}}});
  CEditSense& sense = *entrybuilder::SenseAt(*entry, 0);
  CEditWord& thank = TargetEdit(*entry);
  // The reference is used again after the dialog, so restoring has to happen in this same word
  // object.
  CWord& word = *thank.m_pWord;
  const std::string before = FrameText(word);
  CString usage;
  // The usage text is drawn from the links between source and translation, so it would reveal a
  // lost link that the frame text might not.
  sense.m_pSourceEditWord->GetTransferSyntaxText(&word, usage);
  Open(thank, 1, 1, [](DialogPlayer& d) {
    UncheckAll(d);
    d.Check(1388).ChooseIndex(1383, 0);
    d.ThenMessageBox(IDOK, kUnassigned).Click(IDOK);
    d.Close();
  });
  EXPECT_EQ(FrameText(word), before);
  CString after;
  EXPECT_EQ(sense.m_pSourceEditWord->GetTransferSyntaxText(&word, after).str(), usage.str());
  for (int i = 0; i < word.GetSyntaxPartCount(); ++i) {
    // Each remaining link must lead to a slot the word still has. A link to a slot replaced during
    // the refused OK would not be found and would give a negative index.
    CComplementSlot* slot = word.GetSyntaxPart(i)->m_pLink;
    if (slot != nullptr) {
      EXPECT_GE(word.GetSlotIndex(slot), 0) << i;
    }
  }
  std::string headword = "danken";
  EXPECT_EQ(sense.Store(headword.data()), 0);
  // Starting at -1 makes the check below fail if loading never sets the result.
  int result = -1;
  CEditLemma reloaded(kGermanEnglish, 0, headword.data(), &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(FrameText(entrybuilder::TargetWord(reloaded, 0, 0)), before);
}

}  // namespace
