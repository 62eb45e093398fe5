// The English noun dialogs: forms and number kinds, the limits of the forms, complements
// with typed fillers, the transfer rows and the proper-noun number.

#include <gtest/gtest.h>

#include "dialogtestsupport.h"
#include "editing_other/english/editenglishnoun.h"
#include "lexicon/words/noun.h"
#include "platform/classlib/msgbox.h"

namespace {

using namespace englishdialogs;

class EnglishNounDialogs : public EnglishDialogTest {};

TEST_F(EnglishNounDialogs, FormsGiveTheNumberKind) {
  struct Case {
    const char* headword;
    const char* singular;
    const char* plural;
    int kind;
    const char* stored;
  };
  const Case cases[] = {
      {"child", "child", "children", 5, "children"},
      {"house", "house", "houses", 4, ""},
      {"sheep", "sheep", "sheep", 3, ""},
      {"scissors", "", "scissors", 2, ""},
      {"news", "news", "", 1, ""},
      {"deer", "Deer", "deer", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    auto entry = Build(kEnglishGerman, c.headword, {{.pos = 1, .translations = {{.text = "X"}}}});
    CEditWord& noun = SourceEdit(*entry);
    ui.ExpectDialog(447 + kEnglishUi, [&](DialogPlayer& d) {
      EXPECT_EQ(d.Text(0), "English Nouns");
      d.Type(1400, c.singular).Type(1399, c.plural).Click(IDOK);
    });
    auto& english = static_cast<CEditEnglishNoun&>(noun);
    EXPECT_EQ(english.OpenDialog(nullptr, 0, kEnglishUi, 0), kEditChanged);
    const auto& word = static_cast<const CNoun&>(*noun.m_pWord);
    EXPECT_EQ(word.m_Number, c.kind);
    if (c.kind != 3 && c.kind != 2) EXPECT_EQ(word.m_PluralForm.str(), c.stored);
  }
}

}  // namespace

namespace {

using namespace englishdialogs;

class EnglishNounForms : public EnglishDialogTest {
 protected:
  int OpenForms(CEditWord& noun, int isTarget, int extended, int templateId,
                UiDriver::DialogScript script) {
    ui.ExpectDialog(templateId + kEnglishUi, std::move(script));
    return static_cast<CEditEnglishNoun&>(noun).OpenDialog(nullptr, isTarget, kEnglishUi,
                                                           extended);
  }
};

TEST_F(EnglishNounForms, ALemmaEndingInADotIsItsOwnPlural) {
  auto entry = Build(kEnglishGerman, "approx.", {{.pos = 1, .translations = {{.text = "ca."}}}});
  CEditWord& noun = SourceEdit(*entry);
  EXPECT_EQ(OpenForms(noun, 0, 0, 447,
                      [](DialogPlayer& d) {
                        EXPECT_EQ(d.Text(1400), "approx.");
                        EXPECT_EQ(d.Text(1399), "approx.");
                        d.Click(IDCANCEL);
                      }),
            kEditUnchanged);
  EXPECT_EQ(OpenForms(noun, 0, 1, 461,
                      [](DialogPlayer& d) {
                        EXPECT_EQ(d.Text(1399), "");
                        EXPECT_FALSE(d.IsEnabled(1399));
                        d.Click(IDCANCEL);
                      }),
            kEditUnchanged);
}

TEST_F(EnglishNounForms, LimitsOfTheForms) {
  const std::string word60(60, 'p'), word61(61, 'p');
  const std::string plural80 = std::string(40, 'b') + " " + std::string(39, 'c');
  struct Case {
    const char* name;
    int isTarget;
    std::string singular, plural;
    bool accepted;
  };
  const Case cases[] = {
      {"plural word of 60", 0, "p", word60, true},
      {"plural word of 61", 0, "p", word61, false},
      {"translation forms of 93", 1, std::string(13, 'a'), plural80, true},
      {"translation forms of 94", 1, std::string(14, 'a'), plural80, false},
      {"source forms of 94", 0, std::string(14, 'a'), plural80, true},
      {"no forms", 0, "", "", false},
  };
  auto translation =
      Build(kGermanEnglish, "Haus", {{.pos = 1, .translations = {{.text = "house"}}}});
  auto source = Build(kEnglishGerman, "house", {{.pos = 1, .translations = {{.text = "Haus"}}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEditWord& edited = c.isTarget != 0 ? TargetEdit(*translation) : SourceEdit(*source);
    const std::string before = static_cast<CNoun&>(*edited.m_pWord).m_PluralForm.str();
    const int result = OpenForms(edited, c.isTarget, 0, 447, [&](DialogPlayer& d) {
      d.Type(1400, c.singular).Type(1399, c.plural);
      if (c.accepted) {
        d.Click(IDOK);
        return;
      }
      d.ThenMessageBox(IDOK, c.singular.empty() ? kNoForms : kTooLong).Click(IDOK);
      EXPECT_TRUE(d.IsOpen());
      d.Click(IDCANCEL);
    });
    EXPECT_EQ(result, c.accepted ? kEditChanged : kEditUnchanged);
    if (!c.accepted)
      EXPECT_EQ(static_cast<CNoun&>(*edited.m_pWord).m_PluralForm.str(), before);
    ASSERT_FALSE(ui.MessageBoxes().empty() && !c.accepted);
    if (!c.accepted) EXPECT_EQ(ui.MessageBoxes().back().type, MB_ICONERROR | MB_OK);
    ui.ClearMessageBoxes();
  }
}

}  // namespace
