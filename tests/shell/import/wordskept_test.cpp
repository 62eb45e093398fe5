// The import never stores a line whose words would not come back: read back from the
// stored entry, every word of the source and the target must stand where the word classes
// put it (the headword, a reflexive or complement slot, the translation), a German noun's
// first letter raised at most; other lines are refused and leave nothing behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/import/importhook.h"
#include "shell/import/repeatedtranslation.h"
#include "shell/import/wordskept.h"
#include "tests/shell/import/importfixture.h"

namespace {

using wordskept::Kept;

TEST(WordsKept, ComparesWordsWhereverTheEntryShowsThem) {
  const struct {
    std::string line;
    std::vector<std::string_view> shown;
    bool raiseFirst;
    Kept kept;
  } cases[] = {
      {"se reposer", {"reposer", "se reposer qqn/qch"}, false, Kept::Same},
      {"sich interessieren", {"sich (jdm./etw.) interessieren"}, false, Kept::Same},
      {"près de", {"près"}, false, Kept::Changed},
      {"au lieu de", {"au lieu", "(de qqn/qch)"}, false, Kept::Same},
      {"s'intéresser", {"se intéresser"}, false, Kept::Changed},
      {"schwört ab", {"(ab jdm./etw.) schwören"}, false, Kept::Changed},
      {"ein Film mit Starbesetzung", {"Film mit Starbesetzung"}, true, Kept::Changed},
      {"gequält", {"Gequält"}, false, Kept::Changed},
      {"film", {"Film"}, true, Kept::FirstLetterRaised},
      {"C# major", {"C# major"}, false, Kept::Same},
      {"de de", {"de"}, false, Kept::Changed},  // each word shown answers for one
      {"fear of sth.", {"fear", "fear (of s.o./s.th.)"}, false, Kept::Same},
      {"Angst vor etw.", {"Angst", "Angst (vor jdn./etw.)"}, false, Kept::Same},
      {"to help sb.", {"help (s.o.)", "to"}, false, Kept::Same},
      // A line shown as given: the same, a letter raised elsewhere or not.
      {"de de", {"de", "de de"}, false, Kept::Same},
      {"film", {"Film", "film"}, true, Kept::Same},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wordskept::Compare(c.line, c.shown, c.raiseFirst), c.kept) << c.line;
}

TEST(WordsKept, ReadsTheTextOfXml) {
  EXPECT_EQ(wordskept::Words(wordskept::XmlText("<a>sich</a><b x=\"1\">l&apos;eau &amp; co</b>")),
            (std::vector<std::string>{"sich", "l'eau", "&", "co"}));
}

// A tag reads as a blank, only the five named entities are read, an entity's text is read
// once, and a tag that never ends takes the rest with it.
TEST(WordsKept, ReadsEntitiesOnceAndTagsAsBlanks) {
  const struct {
    std::string_view xml;
    std::string text;
  } cases[] = {
      {"a<b>c</b>d", "a c d"},
      {"&amp;lt; &lt;&gt;&quot;&apos;", "&lt; <>\"'"},
      {"&#129; & &am; x&", "&#129; & &am; x&"},
      {"kept <unended", "kept "},
      {"<a>\x81\xe4</a>", " \x81\xe4 "},
  };
  for (const auto& c : cases) EXPECT_EQ(wordskept::XmlText(c.xml), c.text) << c.xml;
}

// Full stops are dropped inside a word, "sb." reads as "so", and a word of full stops alone
// is none; control bytes and NUL divide words.
TEST(WordsKept, SplitsWordsWithoutTheirFullStops) {
  const struct {
    std::string_view text;
    std::vector<std::string> words;
  } cases[] = {
      {"s.th. sb. s.b. sbb", {"sth", "so", "so", "sbb"}},
      {"... a.b (x)/y", {"ab", "x", "y"}},
      {std::string_view("a\0b\x01"
                        "c\td",
                        7),
       {"a", "b", "c", "d"}},
      {"l'eau t-shirt \xe4\xff", {"l'eau", "t-shirt", "\xe4\xff"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wordskept::Words(c.text), c.words) << c.text;
}

// A word changed in the lemma is not answered for by its copy in a derived form (the
// conjugation, the lemma rendered with its slots, a plural) or in a description.
TEST(WordsKept, TheLemmaShowsNoWordTheLineDidNotGive) {
  const std::string verb =
      "<targetlemma>Aa  mach</targetlemma><vflex>(machte, hat Aa gemacht)</vflex>"
      "<syntax><simple>transitiv</simple><slotconds>chier qqn</slotconds>"
      "<slottrans>(jdn./etw.) Aa machen</slottrans></syntax>";
  EXPECT_EQ(wordskept::XmlElementText(verb, "targetlemma"), "Aa  mach");
  EXPECT_TRUE(wordskept::AddsWords("Aa  mach", "Aa machen", false));
  EXPECT_FALSE(wordskept::AddsWords("Aa machen", "Aa machen", false));
  EXPECT_FALSE(wordskept::AddsWords("Film", "ein Film", true));
  EXPECT_TRUE(wordskept::AddsWords("Film", "film", false));
  EXPECT_TRUE(wordskept::AddsWords("de de", "de", false));  // each word given answers for one
  EXPECT_EQ(wordskept::Words(wordskept::XmlWordsText(verb)),
            (std::vector<std::string>{"Aa", "mach", "chier", "qqn", "jdn", "etw", "Aa", "machen"}));
  const std::string noun =
      "<entryid>1.1</entryid><targetlemma>Film</targetlemma><descr/>"
      "<flex><gender>der</gender><plural>Pl.: Filme mit Starbesetzung</plural></flex>"
      "<descr>ein Film mit Starbesetzung</descr><subjarea>mit</subjarea>";
  EXPECT_EQ(wordskept::Words(wordskept::XmlWordsText(noun)),
            (std::vector<std::string>{"Film", "der"}));
  EXPECT_EQ(wordskept::Compare("ein Film mit Starbesetzung", {wordskept::XmlWordsText(noun)}, true),
            Kept::Changed);
}

class FrenchGermanImport : public importtest::ReportedImportTest {
 protected:
  static constexpr int kFrenchGerman = 7;
  void SetUp() override {
    ReportedImportTest::SetUp();
    const std::string path = temp_.Native("frde.fd");
    ASSERT_EQ(LexCreateDictionary(handle_, path.c_str(), GetWhichDB(), kFrenchGerman), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, 0, path.c_str(), LEX_OPEN_WRITE), 0);
  }
  // Imports the lines into the French-German dictionary; the number of lines stored.
  long ImportLines(const std::vector<std::string>& lines) {
    std::string list;
    for (const std::string& line : lines) list += line + "\n";
    WriteList(list);
    long read = 0, imported = 0, duplicates = 0;
    CWordListImporter importer(ListPath().c_str(), 0, ProtocolPath().c_str(), "@@@", 1, &defaults_,
                               kFrenchGerman, 0, nullptr);
    importer.Run(&read, &imported, &duplicates);
    return imported;
  }
  // The target lemmas of the entry's translations as a fresh load shows them.
  std::vector<std::string> TargetLemmas(const char* headword) {
    int result = 0;
    CEditLemma entry(kFrenchGerman, 0, const_cast<char*>(headword), &result);
    std::vector<std::string> out;
    for (int s = 0; s < entry.m_Senses.GetSize(); ++s) {
      auto* sense = static_cast<CEditSense*>(entry.m_Senses.GetAt(s));
      for (int t = 0; t < sense->m_Translations.GetSize(); ++t) {
        auto* translation = static_cast<CEditTStruct*>(sense->m_Translations.GetAt(t));
        const std::string xml(
            translation->ToXml(0, t, sense->GetPos(), 0, 0xffff, 0xffff, 0, kFrenchGerman).view());
        const std::size_t from = xml.find("<targetlemma>");
        const std::size_t to = xml.find("</targetlemma>");
        out.push_back(from == std::string::npos || to == std::string::npos
                          ? xml
                          : xml.substr(from + 13, to - from - 13));
      }
    }
    return out;
  }
};

// A German verb written with a word apart in front ("Anker werfen") keeps that word when it
// is read back, and when the entry is saved again for another translation.
TEST_F(FrenchGermanImport, AVerbWithAWordApartKeepsItWhenItsEntryIsSavedAgain) {
  ASSERT_EQ(
      ImportLines({"ancrer@@@Anker werfen@@@v", "ancrer@@@ankern@@@v", "chier@@@Aa machen@@@v"}),
      3);
  EXPECT_EQ(TargetLemmas("ancrer"), (std::vector<std::string>{"Anker werfen", "ankern"}));
  EXPECT_EQ(TargetLemmas("chier"), (std::vector<std::string>{"Aa machen"}));
}

TEST_F(FrenchGermanImport, ALineWhoseWordsWouldChangeIsRefusedAndTheOthersKept) {
  const struct {
    std::string line;
    ImportRefusal refusal;
  } cases[] = {
      {"abjurer@@@schwört ab@@@v", ImportRefusal::WordsWouldChange},
      {"film@@@ein Film mit Starbesetzung@@@n", ImportRefusal::WordsWouldChange},
      // The verb class reads the form as a stem: the lemma would show a word the line did not
      // give, which its copy in the lemma rendered with its slots must not hide.
      {"percoler@@@perkoliert@@@v", ImportRefusal::WordsWouldChange},
      {"se reposer@@@ausruhen@@@v", ImportRefusal::None},
      {"s'int\xe9resser@@@sich interessieren@@@v", ImportRefusal::None},
      {"pr\xe8s de@@@nah@@@adv", ImportRefusal::None},
      {"tourment\xe9@@@gequ\xe4lt@@@adj", ImportRefusal::None},
      // Only a noun's first letter is raised, never one after a hyphen.
      {"t-shirt@@@T-shirt@@@n", ImportRefusal::None},
      {"chien@@@hund@@@n", ImportRefusal::None},
  };
  std::string list;
  for (const auto& c : cases) list += c.line + "\n";
  WriteList(list);
  long read = 0, imported = 0, duplicates = 0;
  {
    CWordListImporter importer(ListPath().c_str(), 0, ProtocolPath().c_str(), "@@@", 1, &defaults_,
                               kFrenchGerman, 0, nullptr);
    importer.Run(&read, &imported, &duplicates);
  }
  ASSERT_EQ(reports_.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(reports_[i].refusal, cases[i].refusal) << cases[i].line;
    EXPECT_EQ(reports_[i].status, cases[i].refusal == ImportRefusal::None ? 385 : 387)
        << cases[i].line;
    // Only the German noun written small comes back with its first letter raised.
    EXPECT_EQ(reports_[i].firstLetterRaised, cases[i].line == "chien@@@hund@@@n") << cases[i].line;
  }
  EXPECT_EQ(imported, 6);
  // A refused line leaves no entry behind.
  for (const char* headword : {"abjurer", "film", "percoler"}) {
    char index[LEX_MAX_INDEX] = {};
    char found[LEX_MAX_HEADWORD] = {};
    EXPECT_EQ(DictGetLemmaIndexes(handle_, 0, headword, LEX_MODE_EXACT, index, found),
              LEX_NOT_FOUND)
        << headword;
  }
  // The reflexive entry is filed under the verb and found by what the line said.
  char base[LEX_MAX_BASE_FORM] = {};
  ASSERT_EQ(GetLemma(handle_, "se reposer", base, 0), 0);
  EXPECT_STREQ(base, "reposer");
}

// A German noun's first letter raised, also after a prefix and a hyphen, and for a later
// translation of an entry already stored; a word beside it still has to come back as given.
TEST_F(FrenchGermanImport, ATargetNounComesBackWithItsFirstLetterRaised) {
  const struct {
    std::string line;
    ImportRefusal refusal;
    bool raised;
  } cases[] = {
      {"acide c\xe9rotique@@@n-Hexacosans\xe4ure@@@n", ImportRefusal::None, true},
      {"acide c\xe9rotique@@@Cerotins\xe4ure@@@n", ImportRefusal::None, false},
      {"chien@@@Hund@@@n", ImportRefusal::None, false},
      {"chien@@@r\xfc"
       "de@@@n",
       ImportRefusal::None, true},
      {"chien@@@k\xf6ter@@@n", ImportRefusal::None, true},
      {"chat@@@die Katze@@@n", ImportRefusal::None, false},
      {"chat@@@eine kleine Katze@@@n", ImportRefusal::WordsWouldChange, false},
  };
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(c.line);
  const long imported = ImportLines(lines);
  ASSERT_EQ(reports_.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(reports_[i].refusal, cases[i].refusal) << cases[i].line;
    EXPECT_EQ(reports_[i].firstLetterRaised, cases[i].raised) << cases[i].line;
  }
  EXPECT_EQ(imported, 6);
}

// Later translations of a stored sense are read back among the others of their source part:
// each line is judged on its own translation, whether the headword may carry an aspirated h
// (read back whole) or not (read back alone).
TEST_F(FrenchGermanImport, ALaterTranslationIsJudgedOnItsOwnWords) {
  const struct {
    std::string line;
    ImportRefusal refusal;
    bool raised;
  } cases[] = {
      {"hache@@@Axt@@@n", ImportRefusal::None, false},
      {"hache@@@beil@@@n", ImportRefusal::None, true},
      {"hache@@@eine kleine Axt@@@n", ImportRefusal::WordsWouldChange, false},
      {"hache@@@Hackebeil@@@n", ImportRefusal::None, false},
      {"chien@@@Hund@@@n", ImportRefusal::None, false},
      {"chien@@@eine kleine Katze@@@n", ImportRefusal::WordsWouldChange, false},
      {"chien@@@k\xf6ter@@@n", ImportRefusal::None, true},
      {"chien@@@R\xfc"
       "de@@@n",
       ImportRefusal::None, false},
  };
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(c.line);
  EXPECT_EQ(ImportLines(lines), 6);
  ASSERT_EQ(reports_.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(reports_[i].refusal, cases[i].refusal) << cases[i].line;
    EXPECT_EQ(reports_[i].firstLetterRaised, cases[i].raised) << cases[i].line;
  }
  EXPECT_EQ(TargetLemmas("hache"), (std::vector<std::string>{"Axt", "Beil", "Hackebeil"}));
  EXPECT_EQ(TargetLemmas("chien"), (std::vector<std::string>{"Hund", "K\xf6ter",
                                                             "R\xfc"
                                                             "de"}));
}

using GermanEnglishImport = importtest::ReportedImportTest;

// Lines whose target words stand partly outside the lemma (in the syntax, a raised letter),
// whose words would change, and later translations of an entry already stored: the answer
// must not depend on which of the entry's fields decide it.
TEST_F(GermanEnglishImport, WordsOutsideTheLemmaComeBackAndChangedOnesAreRefused) {
  const struct {
    std::string line;
    ImportRefusal refusal;
    bool raised;
  } cases[] = {
      // The lemma shows "take"; "down sth." stand in the verb's syntax.
      {"abbauen@@@take down sth.@@@v", ImportRefusal::None, false},
      {"abbauen@@@dismantle sth.@@@v", ImportRefusal::None, false},
      {"helfen@@@to help sb.@@@v", ImportRefusal::None, false},
      {"helfen@@@to aid@@@v", ImportRefusal::None, false},
      {"abteilen@@@separate sth. from sth.@@@v", ImportRefusal::WordsWouldChange, false},
      {"bis heute@@@so far@@@v", ImportRefusal::WordsWouldChange, false},
      {"Abgabenbeh\xf6rde@@@tax authority@@@n", ImportRefusal::None, false},
      {"Abgabenbeh\xf6rde@@@the taxman@@@n", ImportRefusal::WordsWouldChange, false},
  };
  std::string list;
  for (const auto& c : cases) list += c.line + "\n";
  const importtest::Counts counts = Import(list);
  ASSERT_EQ(reports_.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(reports_[i].refusal, cases[i].refusal) << cases[i].line;
    EXPECT_EQ(reports_[i].firstLetterRaised, cases[i].raised) << cases[i].line;
  }
  EXPECT_EQ(counts.imported, 5);
}

// A list given twice, as a second run of the same import gives it: a German verb with a
// separable part is found by its text like any other, so its second line is a duplicate.
TEST_F(FrenchGermanImport, ASeparableVerbsLineAgainIsADuplicate) {
  const std::vector<std::string> lines = {"donner@@@abgeben@@@v", "donner@@@geben@@@v",
                                          "abaisser@@@herablassen@@@v"};
  std::vector<std::string> twice = lines;
  twice.insert(twice.end(), lines.begin(), lines.end());
  EXPECT_EQ(ImportLines(twice), 3);
  EXPECT_EQ(TargetLemmas("donner"), (std::vector<std::string>{"abgeben", "geben"}));
  EXPECT_EQ(TargetLemmas("abaisser"), (std::vector<std::string>{"herablassen"}));
  EXPECT_EQ(ImportLines(lines), 0);
  EXPECT_EQ(TargetLemmas("donner"), (std::vector<std::string>{"abgeben", "geben"}));
}

// A German noun the word class stores with a letter raised is found again when a line gives
// it small, as it was given or otherwise written: one translation, not two alike.
TEST_F(FrenchGermanImport, ANounStoredWithALetterRaisedIsADuplicateWhenGivenAgain) {
  EXPECT_EQ(ImportLines({"chat@@@katze@@@n", "chat@@@katze@@@n", "chat@@@Katze@@@n",
                         "abandon@@@renonciation \xe0 un droit@@@n",
                         "abandon@@@renonciation \xe0 un droit@@@n", "abandon@@@Verzicht@@@n",
                         "abatteuse@@@Celle qui abat des arbres@@@n",
                         "abatteuse@@@Celle qui abat des arbres@@@n"}),
            4);
  EXPECT_EQ(TargetLemmas("chat"), (std::vector<std::string>{"Katze"}));
  EXPECT_EQ(TargetLemmas("abandon"),
            (std::vector<std::string>{"renonciation \xe0 un Droit", "Verzicht"}));
  EXPECT_EQ(TargetLemmas("abatteuse").size(), 1u);
}

TEST(RepeatedTranslation, TheSameWordsWithFirstLettersRaised) {
  const struct {
    const char* line;
    const char* stored;
    bool same;
  } cases[] = {
      {"katze", "Katze", true},
      {"Katze", "Katze", true},
      {"celle qui abat", "Celle qui Abat", true},
      {"\xe4rger", "\xc4rger", true},
      {"t-shirt", "T-Shirt", false},  // only after a blank
      {"Katze", "katze", false},      // never lowered
      {"kAtze", "KATZE", false},
      {"katze", "Katzen", false},
      {"katze ", "Katze", false},
      {"", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(repeatedtranslation::SameWithLettersRaised(c.line, c.stored), c.same)
        << c.line << " / " << c.stored;
}

}  // namespace
