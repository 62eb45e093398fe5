// The demo dictionary built from the real source: every block becomes an entry, and each
// entry read back through the engine and the entry model (opened as the host opens it, as
// the read-only system dictionary) has the genders, plurals, senses and translations of its
// block.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/parlora/maker/demobuilder.h"
#include "apps/parlora/maker/demosource.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/complements/syntaxpart.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/entries/wordmaker.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/verb.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/win/codepage.h"
#include "resources/wordforge_resources.h"
#include "tests/editing/languageeditwords.h"
#include "tests/support/temp_folder.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/german/germangrammar.h"
#include "wordclasses/languages/languageword.h"

namespace {

// The number the built file is attached under; the reads in this fixture name it, and Load expects
// the senses it gets to carry it in m_Dictionary.
constexpr int kSystem = 63;

// Headwords and texts in the dictionary and in DemoEntry are Windows-1252, while the literals in
// this file are UTF-8, so expected values pass through here before they are compared:
// "Geb\xC3\xA4ude" (two bytes for the umlaut) becomes "Geb\xE4ude" (one).
std::string Cp(const std::string& utf8) { return win::Utf8ToCp1252(utf8); }

// The blocks of the source counted on their own terms: a block starts at a line that is
// neither blank nor a comment after a blank line (or at the start).
int CountBlocks(const std::string& path) {
  std::ifstream in(path);
  int blocks = 0;
  bool inBlock = false;
  std::string line;
  while (std::getline(in, line)) {
    // Skipped before the blank test and without touching inBlock, so a comment in the middle of a
    // block does not split it. The lines "a", "# x", "b", "", "c" count as 2 blocks, not 3.
    if (!line.empty() && line[0] == '#') continue;
    // std::getline leaves the carriage return of a CRLF line in place, so a line holding only that
    // still ends a block.
    const bool blank = line.find_first_not_of(" \r") == std::string::npos;
    if (!blank && !inBlock) ++blocks;
    inBlock = !blank;
  }
  return blocks;
}

// One translation as read back: text, region, subject-area keys and its complement items
// ("nom,pc('for')").
struct Translation {
  std::string text;
  // 0 when the translation belongs to no region; the cases below give 1 to "lift" and "autumn", 2
  // to "elevator" and "fall".
  int region = 0;
  // Keys joined by commas without spaces, in the order the word holds them. The defaults of these
  // fields let a case be written as just {"house"}.
  std::string areas = "";
  std::string items = "";
  // The order std::set needs. All four fields take part, since a set treats entries that compare
  // equal as one: "mouse" with and without a subject area must stay two translations.
  bool operator<(const Translation& o) const {
    return std::tie(text, region, areas, items) < std::tie(o.text, o.region, o.areas, o.items);
  }
  bool operator==(const Translation& o) const {
    return text == o.text && region == o.region && areas == o.areas && items == o.items;
  }
};

// Joins the values of the word's syntax parts in stored order, so "nom" and "acc" give "nom,acc".
// The result is compared as one string, which makes the order of the parts count; a word without
// parts gives an empty string.
std::string ItemsOf(CWord& word) {
  std::string items;
  for (int i = 0; i < word.GetSyntaxPartCount(); ++i) {
    CString values;
    word.GetSyntaxPart(i)->GetValuesText(values);
    items += (i > 0 ? "," : "") + values.str();
  }
  return items;
}

// One sense as read back.
struct Sense {
  int pos = 0;
  std::string description;
  // 1 masculine (Aufzug), 2 feminine (Wohnung), 4 neuter (Haus), 0 for the plural-only Leute. Load
  // leaves it 0 for other kinds of word.
  int gender = 0;      // nouns and proper nouns
  std::string plural;  // nouns: the plural the inflection class gives
  std::string frame;   // verbs: the complement frame as stored
  // A set, so the order in which an entry stores its translations is not compared, and two that
  // agree in all four fields count as one.
  std::set<Translation> translations;
};

// Lets GoogleTest print a translation readably when sets differ. It has to stand in the namespace
// of Translation to be found.
std::ostream& operator<<(std::ostream& out, const Translation& t) {
  return out << t.text << "/" << t.region << "/" << t.areas << "/" << t.items;
}

// Builds the dictionary once for the whole suite from the source text, then gives each test its
// own session on the finished file. The tests only read it, so they may share it and run in any
// order.
class DemoDictionary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Read before the installs below, so that teardown can put back the word maker that was in
    // place when the suite began.
    previousMaker_ = GetLanguageWordMaker();
    InstallLanguageWords();
    InstallLanguageEditWords();
    InstallGenericSlotFactory();
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
    folder_ = new testsupport::TempFolder("demodict");
    path_ = new std::string(folder_->Native("de-en.lxd"));
    // The source must build: a failure here fails every test with its message.
    try {
      std::ifstream in(WF_DEMO_SOURCE, std::ios::binary);
      // A stream that fails to open does not throw by itself; without this, the parser would be
      // handed a stream with nothing to read instead of the failure naming the path.
      if (!in) throw std::runtime_error(std::string("cannot open ") + WF_DEMO_SOURCE);
      entries_ = new std::vector<demo::DemoEntry>(demo::ParseDemoSource(in, "de-en.txt"));
      demo::BuildDemoDictionary(*entries_, *path_, "de-en.txt");
    } catch (const std::exception& e) {
      // Kept for SetUp to report. entries_ may be set by now, if parsing went well and building
      // failed, or still be null; teardown can delete it either way.
      setupError_ = new std::string(e.what());
    }
  }
  static void TearDownTestSuite() {
    delete entries_;
    delete setupError_;
    delete path_;
    delete folder_;
    AfxSetResourceHandle(nullptr);
    SetLanguageWordMaker(previousMaker_);
  }

  void SetUp() override {
    // The message is evaluated only when the check fails, so setupError_ is dereferenced only when
    // it points to a text. A fatal failure here keeps the test body from running.
    ASSERT_EQ(setupError_, nullptr) << *setupError_;
    long handle = 0;
    ASSERT_EQ(LexCreateSession(&handle), 0);
    handle_ = handle;
    ASSERT_EQ(LexAttachDictionary(handle_, kSystem, path_->c_str(), LEX_OPEN_READ), 0);
    // Load hands CEditLemma a dictionary number but no session, so the session is set here, after
    // the dictionary is attached to it and before a test loads an entry.
    SetTransHandle(static_cast<TransHandleType>(handle_));
  }
  void TearDown() override {
    LexCloseSession(handle_);
    // Reset so that the closed session's handle does not stay set after the test.
    SetTransHandle(0);
  }

  // Walks the index from the empty string, at or after which the first headword lies, until a call
  // returns something other than 0. An error ends the walk just as the end of the index does, so a
  // caller has to check the length of the list.
  std::vector<std::string> Headwords() {
    std::vector<std::string> words;
    std::string index(LEX_MAX_INDEX, '\0');
    char headword[LEX_MAX_HEADWORD] = "";
    int r = DictGetLemmaIndexes(handle_, kSystem, "", LEX_MODE_AT_OR_AFTER, index.data(), headword);
    while (r == 0) {
      words.push_back(headword);
      // Continues from the position in index and overwrites both buffers, which is why the
      // headword is copied into the list before this call.
      r = DictGetNextLemmaIndexes(handle_, kSystem, index.data(), headword);
    }
    return words;
  }

  // The entry's senses as the model loads them from the system dictionary.
  std::vector<Sense> Load(const std::string& headword) {
    // The constructor below takes a writable char pointer, so it gets a copy and not the caller's
    // string.
    std::string text = headword;
    // Starts as a failure, so a constructor that never sets it is noticed too. The check on it is
    // an EXPECT because an ASSERT cannot be used in a function that returns a value.
    int result = -1;
    CEditLemma entry(0, kSystem, text.data(), &result);
    EXPECT_EQ(result, 0) << headword;
    std::vector<Sense> senses;
    CGermanGrammar grammar;
    for (int s = 0; s < entry.m_Senses.GetSize(); ++s) {
      auto* view = static_cast<CEditSense*>(entry.m_Senses.GetAt(s));
      CSense& sense = *view->m_pSense;
      EXPECT_EQ(sense.m_Dictionary, kSystem);
      Sense out;
      CWord* word = sense.m_pWord;
      // A closed-class word's sense has code 0; its word tells its kind.
      out.pos = word->get_pos();
      out.description = word->m_Description.str();
      if (auto* noun = dynamic_cast<CNoun*>(word)) {
        out.gender = noun->m_Gender;
        CString nomSg, genSg, nomPl, datPl;
        // The stored entry holds an inflection class, not a plural, so the forms are worked out
        // from gender and class and the nominative plural is kept: "Bank" gives "Banken" in one
        // sense and "B\xE4nke" in the other. A noun without a plural, such as "Wasser", gives an
        // empty string.
        grammar.GetNounForms(headword.c_str(), noun->m_Gender, noun->m_InflectionClass, nomSg,
                             genSg, nomPl, datPl, 0);
        out.plural = nomPl.str();
      } else if (auto* name = dynamic_cast<CProperNoun*>(word)) {
        out.gender = name->m_Gender;
      } else if (dynamic_cast<CVerb*>(word) != nullptr) {
        // Only the first source part is read; it carries both the frame and the features.
        sourcepart* part = static_cast<sourcepart*>(sense.m_SourceParts[0]);
        out.frame = part->frame;
        // True only when the features begin with "se", not when it stands further on. The mark is
        // added to the frame so that one string compares both: "gehen" reads back as "subj(n)
        // +sein".
        if (std::string(part->features).find("se") == 0) out.frame += " +sein";
      }
      for (int t = 0; t < view->m_Translations.GetSize(); ++t) {
        CEditTStruct* translation = view->GetTransfer(t);
        CString lemma;
        translation->getTranslation(lemma);
        // The text comes from the translation, but region, subject areas and complement items
        // belong to its target word.
        CWord* target = translation->m_pTransfer->m_pWord;
        std::string areas;
        for (int a = 0; a < target->m_SubjectAreas.GetSize(); ++a) {
          if (!areas.empty()) areas += ",";
          areas += static_cast<CWordSubjectArea*>(target->m_SubjectAreas[a])->m_Key;
        }
        out.translations.insert({lemma.str(), target->m_Region, areas, ItemsOf(*target)});
      }
      senses.push_back(out);
    }
    return senses;
  }

  // Made in SetUpTestSuite and shared by the tests, unlike handle_, which is a member of the
  // fixture object GoogleTest makes anew for each test.
  static inline std::vector<demo::DemoEntry>* entries_ = nullptr;
  static inline std::string* path_ = nullptr;
  static inline std::string* setupError_ = nullptr;
  static inline testsupport::TempFolder* folder_ = nullptr;
  static inline LanguageWordMaker previousMaker_ = nullptr;
  long handle_ = 0;
};

TEST_F(DemoDictionary, EveryBlockBecomesOneEntry) {
  const std::vector<std::string> headwords = Headwords();
  // CountBlocks does not use the parser, so a block the parser drops or merges shows here, while
  // the next check compares the index with what the parser returned.
  EXPECT_EQ(static_cast<int>(headwords.size()), CountBlocks(WF_DEMO_SOURCE));
  EXPECT_EQ(headwords.size(), entries_->size());
  int count = 0;
  ASSERT_EQ(DictGetEntryCount(handle_, kSystem, "3", &count), 0);
  EXPECT_EQ(count, static_cast<int>(entries_->size()));
  // As a set it gives a count of 0 or 1, so the loop below finds missing headwords; surplus ones
  // show in the size checks above.
  std::set<std::string> stored(headwords.begin(), headwords.end());
  for (const demo::DemoEntry& entry : *entries_)
    EXPECT_EQ(stored.count(entry.headword), 1u) << win::Cp1252ToUtf8(entry.headword);
}

// Chosen entries, written out by hand from their blocks.
TEST_F(DemoDictionary, ChosenEntriesReadBackAsTheirBlocksSay) {
  // Some literals are split after a hex escape, as in "\xC3\xBC" "ber": the b is itself a hex
  // digit and would otherwise be read as part of the escape.
  struct Case {
    const char* headword;  // UTF-8
    std::vector<Sense> senses;
  };
  // Noun senses: part of speech, description, gender, plural; verbs: the stored frame (with
  // " +sein" for a perfect with "sein"); each translation: text, region, subject areas, items.
  // clang-format off
  const Case cases[] = {
      {"Haus", {
          {1, "Geb\xC3\xA4ude", 4, "H\xC3\xA4user", "", {{"house"}, {"building", 0, "Bauwesen"}}},
          {1, "Familie", 4, "H\xC3\xA4user", "", {{"household"}, {"family"}}}}},
      {"Aufzug", {
          {1, "Fahrstuhl", 1, "Aufz\xC3\xBCge", "", {{"lift", 1}, {"elevator", 2}}},
          {1, "Teil eines B\xC3\xBChnenst\xC3\xBC" "cks", 1, "Aufz\xC3\xBCge", "",
           {{"act", 0, "Theater"}}}}},
      {"Wohnung", {{1, "", 2, "Wohnungen", "", {{"flat", 1}, {"apartment", 2}}}}},
      {"Herbst", {{1, "", 1, "Herbste", "", {{"autumn", 1}, {"fall", 2}}}}},
      {"Wasser", {{1, "", 4, "", "", {{"water"}}}}},
      {"Leute", {{1, "", 0, "Leute", "", {{"people"}}}}},
      {"Maus", {
          {1, "Tier", 2, "M\xC3\xA4use", "", {{"mouse"}}},
          {1, "Eingabeger\xC3\xA4t", 2, "M\xC3\xA4use", "", {{"mouse", 0, "Informatik"}}}}},
      {"Bank", {
          {1, "Geldinstitut", 2, "Banken", "", {{"bank", 0, "Finanzwesen"}}},
          {1, "Sitzm\xC3\xB6" "bel", 2, "B\xC3\xA4nke", "", {{"bench"}}}}},
      {"Band", {
          {1, "Buch", 1, "B\xC3\xA4nde", "", {{"volume"}}},
          {1, "Streifen", 4, "B\xC3\xA4nder", "", {{"ribbon"}, {"tape"}}},
          {1, "Musikgruppe", 2, "Bands", "", {{"band", 0, "Musik"}}}}},
      {"Donau", {{2, "", 2, "", "", {{"Danube"}}}}},
      {"M\xC3\xBCnchen", {{2, "", 4, "", "", {{"Munich"}}}}},
      {"gehen", {{3, "", 0, "", "subj(n) +sein", {{"go", 0, "", "nom"}, {"walk", 0, "", "nom"}}}}},
      {"helfen", {{3, "", 0, "", "[subj(n)|iobj(n)]", {{"help", 0, "", "nom,acc"}}}}},
      {"warten", {
          {3, "", 0, "", "[subj(n)|comp(p(['auf'|acc]))]",
           {{"wait", 0, "", "nom,pc('for')"}, {"await", 0, "", "nom,acc"}}}}},
      {"suchen", {
          {3, "", 0, "", "[subj(n)|obj(n)]",
           {{"look", 0, "", "nom,pc('for')"}, {"search", 0, "", "nom,pc('for')"},
            {"seek", 0, "", "nom,acc"}}}}},
      {"freuen", {
          {3, "sich freuen \xC3\xBC" "ber", 0, "",
           "[subj(n),rflx1(a)|comp(p(['\xC3\xBC" "ber'|acc]))]",
           {{"be glad", 0, "", "nom,del,pc('about')"},
            {"be pleased", 0, "", "nom,del,pc('about')"}}},
          {3, "sich freuen auf", 0, "", "[subj(n),rflx1(a)|comp(p(['auf'|acc]))]",
           {{"look forward", 0, "", "nom,del,pc('to')"}}}}},
      {"leihen", {
          {3, "jemandem etwas leihen", 0, "", "[subj(n)|obj(n)]", {{"lend", 0, "", "nom,acc"}}},
          {3, "sich etwas leihen", 0, "", "[subj(n),obj(n)|rflx1(d)]",
           {{"borrow", 0, "", "nom,acc,del"}}}}},
      {"sch\xC3\xB6n", {{4, "", 0, "", "", {{"beautiful"}, {"nice"}, {"lovely", 1}}}}},
      {"gut", {{4, "", 0, "", "", {{"good"}}}, {5, "", 0, "", "", {{"well"}}}}},
      {"grau", {{4, "", 0, "", "", {{"grey", 1}, {"gray", 2}}}}},
      {"wenn", {
          {demo::kConjunction, "Bedingung", 0, "", "", {{"if"}}},
          {demo::kConjunction, "Zeit", 0, "", "", {{"when"}, {"whenever"}}}}},
      {"nach", {
          {demo::kPreposition, "zeitlich", 0, "", "", {{"after"}}},
          {demo::kPreposition, "Richtung", 0, "", "", {{"to"}}}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    std::vector<Sense> loaded = Load(Cp(c.headword));
    // Equal counts here, together with erasing each match below, pair the senses one to one: no
    // stored sense can answer for two expected ones, and none is left over.
    ASSERT_EQ(loaded.size(), c.senses.size());
    for (const Sense& expected : c.senses) {
      const std::string description = Cp(expected.description);
      // Senses are matched by part of speech and description, not by position. Both are needed:
      // "gut" has two senses with an empty description, told apart by 4 and 5, and "Haus" has two
      // nouns, told apart by "Geb\xE4ude" and "Familie".
      const auto found = std::find_if(loaded.begin(), loaded.end(), [&](const Sense& s) {
        return s.pos == expected.pos && s.description == description;
      });
      // Fatal, because found is dereferenced from here on.
      ASSERT_NE(found, loaded.end()) << "sense " << expected.pos << " " << expected.description;
      EXPECT_EQ(found->gender, expected.gender);
      EXPECT_EQ(found->plural, Cp(expected.plural));
      EXPECT_EQ(found->frame, Cp(expected.frame));
      std::set<Translation> translations;
      for (const Translation& t : expected.translations)
        translations.insert({Cp(t.text), t.region, Cp(t.areas), Cp(t.items)});
      EXPECT_EQ(found->translations, translations);
      // Comes last, as erasing invalidates found.
      loaded.erase(found);
    }
  }
}

// Every entry of the source, compared with what its block says.
TEST_F(DemoDictionary, EveryEntryHasTheSensesAndTranslationsOfItsBlock) {
  // Expected values come from the parser already in Windows-1252, so they are compared without Cp
  // and turned into UTF-8 only for messages. Frames and subject areas are not compared here; the
  // chosen entries above cover those.
  for (const demo::DemoEntry& entry : *entries_) {
    SCOPED_TRACE(win::Cp1252ToUtf8(entry.headword));
    std::vector<Sense> loaded = Load(entry.headword);
    ASSERT_EQ(loaded.size(), entry.senses.size());
    for (const demo::DemoSense& expected : entry.senses) {
      SCOPED_TRACE(expected.line);
      const auto found = std::find_if(loaded.begin(), loaded.end(), [&](const Sense& s) {
        return s.pos == expected.pos && s.description == expected.description;
      });
      ASSERT_NE(found, loaded.end());
      // The other kinds of word have no gender to compare, and Load reports 0 for them.
      if (expected.pos == 1 || expected.pos == 2) {
        EXPECT_EQ(found->gender, expected.gender);
      }
      if (expected.pos == 1) {
        EXPECT_EQ(found->plural, expected.plural);
      }
      // Text and region of each translation; an English preposition the block gives stands in
      // the translation's items.
      std::multiset<std::pair<std::string, int>> expectedTexts;
      // Multisets, so a text and region that occur twice, differing only in area or items, must
      // occur twice on both sides.
      std::multiset<std::pair<std::string, int>> loadedTexts;
      for (const demo::DemoTranslation& t : expected.translations) {
        expectedTexts.insert({t.text, t.region});
        if (t.preposition.empty()) continue;
        // Searched for as a part of the items: the preposition "for" gives "pc('for')", which is
        // found in "nom,pc('for')". Any translation with the same text may supply it, whatever its
        // region.
        const std::string item = "pc('" + t.preposition + "')";
        EXPECT_TRUE(std::any_of(found->translations.begin(), found->translations.end(),
                                [&](const Translation& l) {
                                  return l.text == t.text &&
                                         l.items.find(item) != std::string::npos;
                                }))
            << win::Cp1252ToUtf8(t.text) << " " << item;
      }
      for (const Translation& t : found->translations) loadedTexts.insert({t.text, t.region});
      EXPECT_EQ(loadedTexts, expectedTexts);
      loaded.erase(found);
    }
  }
}

}  // namespace
