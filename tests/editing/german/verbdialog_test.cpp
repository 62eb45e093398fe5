// The German verb dialog through the scripted user: the word-form buttons by the verb's
// prefixes, the captions built on the verb, the initial sentence pattern, the masks that OK
// writes, refused OKs, and Cancel leaving the verb as it was.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/help.h"
#include "editing_german/editgermanverb.h"
#include "germantestsupport.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/german/words/germanverb.h"

namespace {

constexpr int kFormsGroup = 1317;
constexpr int kForm1 = 1369, kForm1Weak = 1372, kForm2 = 1370, kForm2Weak = 1373, kForm3 = 1371;
constexpr int kHabenButton = 1394, kSeinButton = 1395;
constexpr int kSubjectPattern = 1305, kAccusativePattern = 1361, kDativePattern = 1363,
              kBothPattern = 1362;

// Everything of the verb a dialog may change.
struct VerbDialogState {
  std::vector<std::string> separable, prefixes;
  std::string base;
  int inflectionClass, sein, codes, slots;
  bool operator==(const VerbDialogState&) const = default;
};

std::vector<std::string> VerbEntries(const CCollection& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetSize(); ++i)
    out.push_back(static_cast<const CStringElement*>(list.GetAt(i))->str());
  return out;
}

VerbDialogState DialogStateOf(CGermanVerb& verb) {
  return {VerbEntries(verb.m_SepPrefixes),
          VerbEntries(verb.m_Prefixes),
          verb.m_BaseForm.str(),
          verb.m_InflectionClass,
          verb.m_BeAuxiliary,
          verb.GetSlotMask(),
          verb.GetSlotCount()};
}

class GermanVerbDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGenericSlotFactory();
    InstallLanguageWords();
    ui.Reset();
  }
  void TearDown() override { ui.VerifyDone(); }

  // A source verb of a new sense (no look-ups at construction) with the given roles.
  CGermanVerb& Verb(const char* base, std::initializer_list<const char*> separable,
                    std::initializer_list<const char*> prefixes, std::vector<int> roles,
                    int reflexive = 0, int inflectionClass = 2) {
    auto& verb = verbs_.emplace_back(std::make_unique<CGermanVerb>());
    verb->m_Language = 0;
    verb->m_BaseForm = base;
    verb->m_InflectionClass = inflectionClass;
    for (const char* s : separable) verb->m_SepPrefixes.Add(new CStringElement(s));
    for (const char* p : prefixes) verb->m_Prefixes.Add(new CStringElement(p));
    for (const int role : roles) verb->AddSlot(role, 0, "", "n", "", "", -1);
    if (reflexive != 0) verb->AddSlot(1024, 1, "", reflexive == 1 ? "a" : "d", "", "", -1);
    return *verb;
  }

  int Open(CGermanVerb& verb, const std::function<void(DialogPlayer&)>& script,
           UINT templateId = 451, int uiOffset = 0) {
    CEditGermanVerb edit(&verb, nullptr, 0, kStateNew);
    ui.ExpectDialog(templateId, script);
    const int result = edit.OpenDialog(nullptr, 0, uiOffset, 0);
    ui.VerifyDone();
    return result;
  }

  germantest::ResourceScope resources;
  UiDriver& ui = UiDriver::Current();
  std::vector<std::unique_ptr<CGermanVerb>> verbs_;
};

TEST_F(GermanVerbDialog, WordFormButtonsFollowThePrefixes) {
  // A plain verb: no choice.
  Open(Verb("mach", {}, {}, {1, 2}, 0, 3), [](DialogPlayer& d) {
    for (const int id : {kFormsGroup, kForm1, kForm1Weak, kForm2, kForm2Weak, kForm3})
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    EXPECT_TRUE(d.IsChecked(kForm3));
    EXPECT_EQ(d.Text(kHabenButton), "Sie ha&ben gemacht");
    EXPECT_EQ(d.Text(kAccusativePattern), "Sie machen jdn./etw. ");
    d.Click(IDCANCEL);
  });
  // An inseparable prefix: not separable.
  Open(Verb("steh", {}, {"ver"}, {1, 2}), [](DialogPlayer& d) {
    EXPECT_FALSE(d.IsEnabled(kForm1));
    EXPECT_FALSE(d.IsEnabled(kForm1Weak));
    EXPECT_TRUE(d.IsEnabled(kForm2));
    EXPECT_TRUE(d.IsChecked(kForm2));
    d.Click(IDCANCEL);
  });
  // A separable prefix that is no inseparable one: never attached.
  Open(Verb("ruf", {"an"}, {}, {1, 2}), [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsEnabled(kForm1));
    EXPECT_FALSE(d.IsEnabled(kForm2));
    EXPECT_FALSE(d.IsEnabled(kForm2Weak));
    EXPECT_TRUE(d.IsChecked(kForm1));
    EXPECT_EQ(d.Text(kForm1), "Sie rufen an (angerufen)");
    d.Click(IDCANCEL);
  });
}

TEST_F(GermanVerbDialog, AWeakCaptionThatAddsNothingIsDisabled) {
  // "einkaufen" is weak either way: the weak button repeats its neighbour.
  Open(Verb("kauf", {"ein"}, {}, {1, 2}, 0, 3), [](DialogPlayer& d) {
    EXPECT_EQ(d.Text(kForm1Weak), d.Text(kForm1));
    EXPECT_FALSE(d.IsEnabled(kForm1Weak));
    d.Click(IDCANCEL);
  });
}

TEST_F(GermanVerbDialog, AVerbStoredWeakOpensOnItsWeakButtonAndStaysWeak) {
  struct Case {
    const char* base;
    std::initializer_list<const char*> separable, prefixes;
    int weakButton;
  };
  // "bewegen" weak ("move": bewegte), "umfahren" attached and weak.
  for (const Case& c : {Case{"weg", {}, {"be"}, kForm2Weak}, Case{"fahr", {}, {"um"}, kForm2Weak},
                        Case{"fahr", {"um"}, {}, kForm1Weak}}) {
    SCOPED_TRACE(c.base);
    CGermanVerb& verb = Verb(c.base, c.separable, c.prefixes, {1, 2}, 0, 3);
    const VerbDialogState before = DialogStateOf(verb);
    Open(verb, [&](DialogPlayer& d) {
      EXPECT_TRUE(d.IsChecked(c.weakButton));
      d.Click(IDOK);
    });
    EXPECT_EQ(DialogStateOf(verb), before);
  }
  // Stored strong, it opens and stays strong.
  CGermanVerb& strong = Verb("weg", {}, {"be"}, {1, 2}, 0, 2);
  Open(strong, [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsChecked(kForm2));
    d.Click(IDOK);
  });
  EXPECT_EQ(strong.m_InflectionClass, 2);
}

TEST_F(GermanVerbDialog, InitialSentencePattern) {
  struct Case {
    std::vector<int> roles;
    int checked;
  };
  const Case cases[] = {
      {{1, 2, 4}, kBothPattern}, {{1}, kSubjectPattern}, {{}, kAccusativePattern}};
  for (const Case& c : cases) {
    Open(Verb("geb", {}, {}, c.roles), [&](DialogPlayer& d) {
      EXPECT_TRUE(d.IsChecked(c.checked)) << c.checked;
      d.Click(IDCANCEL);
    });
  }
}

TEST_F(GermanVerbDialog, AReflexiveVerbKeepsItsReflexiveOnEveryPattern) {
  struct Case {
    int pattern;
    int mask;
  };
  for (const Case& c : {Case{kSubjectPattern, 0x401}, Case{kAccusativePattern, 0x403},
                        Case{kDativePattern, 0x405}}) {
    CGermanVerb& verb = Verb("wasch", {}, {}, {1}, 1);
    const int result = Open(verb, [&](DialogPlayer& d) {
      EXPECT_FALSE(d.IsEnabled(kBothPattern));
      // Stored as subject and accusative "sich" (0x401), the verb opens on subject only.
      EXPECT_TRUE(d.IsChecked(kSubjectPattern));
      d.Check(c.pattern).Click(IDOK);
    });
    EXPECT_EQ(result, kEditChanged);
    EXPECT_EQ(verb.GetSlotMask(), c.mask) << c.pattern;
  }
  // Saved with the subject alone it opens and saves the same again.
  CGermanVerb& again = Verb("wasch", {}, {}, {1}, 1);
  Open(again, [](DialogPlayer& d) { d.Click(IDOK); });
  EXPECT_EQ(again.GetSlotMask(), 0x401);
}

// Another pattern is built from its roles: a complement the patterns do not show ("glauben
// an") goes only after a warning that the user answered Yes.
TEST_F(GermanVerbDialog, AnotherPatternWarnsBeforeDroppingHiddenComplements) {
  CGermanVerb& verb = Verb("glaub", {}, {}, {1});
  verb.AddSlot(16, 0, "", "", "an", "acc", -1);
  const VerbDialogState before = DialogStateOf(verb);
  CString warning;
  warning.LoadString(435);
  Open(verb, [&](DialogPlayer& d) {
    EXPECT_TRUE(d.IsChecked(kSubjectPattern));
    d.Check(kDativePattern).ThenMessageBox(IDNO, warning.str()).Click(IDOK);
    EXPECT_TRUE(d.IsOpen());
    d.ThenMessageBox(IDYES, warning.str()).Click(IDOK);
  });
  EXPECT_NE(DialogStateOf(verb), before);
  EXPECT_EQ(verb.GetSlotMask(), 5);
  ASSERT_EQ(ui.MessageBoxes().size(), 2u);
  // The pattern it opened on keeps the preposition without a question.
  CGermanVerb& kept = Verb("glaub", {}, {}, {1});
  kept.AddSlot(16, 0, "", "", "an", "acc", -1);
  Open(kept, [](DialogPlayer& d) { d.Click(IDOK); });
  EXPECT_EQ(kept.GetSlotMask(), 0x11);
  EXPECT_EQ(ui.MessageBoxes().size(), 2u);
}

TEST_F(GermanVerbDialog, RefusedOkThenCancelLeavesTheVerb) {
  // A reflexive verb with both objects opens on the pattern it may not keep.
  CGermanVerb& verb = Verb("merk", {}, {}, {1, 2, 4}, 2);
  const VerbDialogState before = DialogStateOf(verb);
  const int result = Open(verb, [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsChecked(kBothPattern));
    d.ThenMessageBox(IDOK);
    d.Click(IDOK);
    EXPECT_TRUE(d.IsOpen());
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(result, kEditUnchanged);
  EXPECT_EQ(DialogStateOf(verb), before);
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  CString text;
  text.LoadString(430);
  EXPECT_EQ(ui.MessageBoxes()[0].text, text.GetString());
}

TEST_F(GermanVerbDialog, OpenAndCancelLeavesAStrongVerbStrong) {
  CGermanVerb& verb = Verb("steh", {}, {"ver"}, {1, 2});
  const VerbDialogState before = DialogStateOf(verb);
  Open(verb, [](DialogPlayer& d) {
    // Every refresh tries the choice on the verb and gives it back.
    d.Check(kForm3).Check(kSeinButton).Check(kDativePattern).Check(kForm2).Click(IDCANCEL);
  });
  EXPECT_EQ(DialogStateOf(verb), before);
  EXPECT_EQ(verb.m_InflectionClass, 2);
}

TEST_F(GermanVerbDialog, OkWritesFormsAuxiliaryAndPattern) {
  CGermanVerb& verb = Verb("ruf", {"an"}, {}, {1, 2});
  const int result = Open(verb, [](DialogPlayer& d) {
    d.Check(kForm1).Check(kSeinButton).Check(kDativePattern).Click(IDOK);
  });
  EXPECT_EQ(result, kEditChanged);
  EXPECT_EQ(VerbEntries(verb.m_SepPrefixes), std::vector<std::string>{"an"});
  EXPECT_EQ(verb.m_InflectionClass, 2);
  EXPECT_EQ(verb.m_BeAuxiliary, 1);
  EXPECT_EQ(verb.GetSlotMask(), 5);
}

TEST_F(GermanVerbDialog, DativeAfterAccusativeRefreshesWithoutAccusative) {
  Open(Verb("ruf", {"an"}, {}, {1, 2}), [](DialogPlayer& d) {
    EXPECT_EQ(d.Text(kHabenButton), "Sie ha&ben angerufen");
    d.Check(kDativePattern);
    // The captions were made again; the usage captions still show the verb.
    EXPECT_EQ(d.Text(kDativePattern), "Sie rufen jdm./etw. an");
    d.Click(IDCANCEL);
  });
}

TEST_F(GermanVerbDialog, TransferTemplateNamesTheSourceLanguage) {
  CGermanVerb& verb = Verb("fahr", {}, {}, {1, 2});
  CGermanVerb source;
  source.m_Language = 4;
  CEditGermanVerb sourceEdit(&source, nullptr, 0, kStateNew);
  CEditGermanVerb edit(&verb, &sourceEdit, 1, kStateNew);
  ui.ExpectDialog(10485, [](DialogPlayer& d) {
    const std::string caption = d.Text(0);
    EXPECT_EQ(caption.substr(caption.size() - 7), " French") << caption;
    EXPECT_FALSE(d.Exists(kBothPattern));
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(edit.OpenDialog(nullptr, 1, 10000, 0), kEditUnchanged);
}

// A translation verb without a source word keeps the template's caption as it is: no
// blank at its end.
TEST_F(GermanVerbDialog, TransferTemplateWithoutASourceEndsWithoutABlank) {
  CGermanVerb& verb = Verb("fahr", {}, {}, {1, 2});
  CEditGermanVerb edit(&verb, nullptr, 1, kStateNew);
  ui.ExpectDialog(10485, [](DialogPlayer& d) {
    EXPECT_EQ(d.Text(0), "German Verbs: Transfer From");
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(edit.OpenDialog(nullptr, 1, 10000, 0), kEditUnchanged);
}

TEST_F(GermanVerbDialog, HelpLeavesTheSelector) {
  SetHelpFileSelector(1);
  Open(Verb("mach", {}, {}, {1, 2}), [](DialogPlayer& d) {
    d.Click(9).PressF1();
    EXPECT_EQ(d.LastHelpAnswer(), 1);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(GetHelpFileSelectorOfLastHelp(), 1);
  EXPECT_EQ(GetHelpFileSelector(), 1);
  SetHelpFileSelector(0);
}

}  // namespace
