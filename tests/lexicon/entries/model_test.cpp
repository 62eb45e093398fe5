#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "lexicon/entries/headwordwalk.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/words/adjective.h"
#include "lexicon/words/rest.h"
#include "tests/lexicon/entries/entrytestsupport.h"

namespace entrytest {
namespace {

TEST(CreateWord, GenericClassesByCode) {
  struct Case {
    int code;
    const std::type_info& type;
    int pos;
  };
  const Case cases[] = {
      {1, typeid(CNoun), 1},       {20, typeid(CNoun), 1},      {111, typeid(CNoun), 1},
      {2, typeid(CProperNoun), 2}, {3, typeid(CVerb), 3},       {19, typeid(CVerb), 3},
      {4, typeid(CAdjective), 4},  {21, typeid(CAdjective), 4}, {5, typeid(CAdverb), 5},
      {0, typeid(CRest), 0},       {23, typeid(CRest), 23},     {8, typeid(CRest), 8},
  };
  for (const Case& c : cases) {
    for (const int language : {0, 1, 2, 4}) {
      const std::unique_ptr<CWord> word(CSense::CreateWord(c.code, language, nullptr));
      ASSERT_NE(word, nullptr) << c.code;
      const CWord& made = *word;
      EXPECT_EQ(typeid(made), c.type) << c.code << " in " << language;
      EXPECT_EQ(word->get_pos(), c.pos) << c.code;
      // Nouns of the generic class are always stored as proper-noun parts.
      if (auto* noun = dynamic_cast<CNoun*>(word.get())) {
        EXPECT_EQ(noun->m_ProperStorage, 1);
      }
    }
  }
  CRest rest(17);
  const std::unique_ptr<CWord> copy(CSense::CreateWord(9, 0, &rest));
  EXPECT_EQ(copy->get_pos(), 17);  // a copy keeps the copied code
}

CWord* MakeEnglishToo(int pos, int language, CWord* copyFrom) {
  if (pos != 1) return nullptr;
  auto* noun = new Noun();
  noun->m_ProperStorage = 7;
  if (copyFrom != nullptr) noun->m_Gender = static_cast<CNoun*>(copyFrom)->m_Gender;
  (void)language;
  return noun;
}

TEST(CreateWord, LanguageClassesComeFromTheMaker) {
  const LanguageWordMaker previous = SetLanguageWordMaker(&MakeEnglishToo);
  for (const int language : {0, 4}) {
    const std::unique_ptr<CWord> plain(CSense::CreateWord(1, language, nullptr));
    const std::unique_ptr<CWord> proper(CSense::CreateWord(111, language, nullptr));
    ASSERT_NE(dynamic_cast<Noun*>(plain.get()), nullptr);
    EXPECT_EQ(static_cast<CNoun*>(plain.get())->m_ProperStorage, 0);
    EXPECT_EQ(static_cast<CNoun*>(proper.get())->m_ProperStorage, 1);
  }
  // The English class keeps what it was made with.
  const std::unique_ptr<CWord> english(CSense::CreateWord(111, 1, nullptr));
  EXPECT_EQ(static_cast<CNoun*>(english.get())->m_ProperStorage, 7);
  // Other parts of speech fall back to the generic classes.
  const std::unique_ptr<CWord> verb(CSense::CreateWord(3, 0, nullptr));
  const CWord& made = *verb;
  EXPECT_EQ(typeid(made), typeid(CVerb));
  Noun source;
  source.m_Gender = 2;
  const std::unique_ptr<CWord> copy(CSense::CreateWord(1, 0, &source));
  EXPECT_EQ(static_cast<CNoun*>(copy.get())->m_Gender, 2);
  // A copy keeps the original's proper-noun storage (a sense copied to another dictionary).
  for (const int language : {0, 4}) {
    for (const int storage : {0, 1}) {
      source.m_ProperStorage = storage;
      const std::unique_ptr<CWord> kept(CSense::CreateWord(1, language, &source));
      EXPECT_EQ(static_cast<CNoun*>(kept.get())->m_ProperStorage, storage) << language;
    }
  }
  EXPECT_EQ(SetLanguageWordMaker(previous), &MakeEnglishToo);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Translations are made and freed by the dozen for each entry: a freed one's storage goes
// to the next, which must start as a fresh one, and a thread that ends frees what it kept.
TEST(CTStruct, StorageOfAFreedTranslationServesTheNextAsNew) {
  transpart filled;
  std::memset(&filled, 'x', sizeof filled);
  filled.number = 77;
  filled.sourcePartNumber = 5;
  filled.sequence = 3;
  transpart fresh;
  InitTransferPart(fresh);
  transpart other = fresh;
  CopyField(other.targetText, "chaise");
  other.number = 12;

  auto* used = new (std::nothrow) CTStruct(filled);
  ASSERT_NE(used, nullptr);
  used->m_pWord = CSense::CreateWord(1, 0, nullptr);
  used->m_StandInNumber = true;
  const void* const storage = used;
  delete used;

  struct Case {
    const char* name;
    const transpart* record;  // null: made empty
    const transpart& expected;
  };
  const Case cases[] = {{"empty", nullptr, fresh}, {"read", &other, other}};
  for (const Case& c : cases) {
    std::unique_ptr<CTStruct> next(c.record != nullptr ? new (std::nothrow) CTStruct(*c.record)
                                                       : new (std::nothrow) CTStruct());
    ASSERT_NE(next, nullptr) << c.name;
    EXPECT_EQ(std::memcmp(&next->m_TransferPart, &c.expected, sizeof(transpart)), 0) << c.name;
    EXPECT_EQ(next->m_pWord, nullptr) << c.name;
    EXPECT_FALSE(next->m_StandInNumber) << c.name;
    // Taken again, not asked of the heap (the first case takes the freed one), but under
    // the address sanitizer, which must see every block freed.
    if (c.record == nullptr && !kAddressSanitizer) {
      EXPECT_EQ(static_cast<const void*>(next.get()), storage);
    }
  }

  // More than a thread keeps, freed on another thread than the one that made them.
  std::vector<std::unique_ptr<CTStruct>> made;
  for (int i = 0; i < 200; ++i) made.push_back(std::make_unique<CTStruct>(other));
  std::thread([&made] {
    made.clear();
    for (int i = 0; i < 200; ++i) made.push_back(std::make_unique<CTStruct>());
    made.resize(50);
  }).join();
  made.clear();
  for (int i = 0; i < 10; ++i) {
    const auto again = std::make_unique<CTStruct>();
    EXPECT_EQ(again->m_TransferPart.number, 1);
  }
}

TEST(CLemma, AddSenseBuildsSourceWordAndFirstTranslation) {
  CLemma lemma(kGermanFrench, const_cast<char*>("Rote Bete"));
  EXPECT_EQ(lemma.AddSense(0, 0, 4, 3, "rougir", "plante"), 0);
  EXPECT_EQ(lemma.AddSense(0, 0, 4, 111, "betterave", "plante"), 0);  // nouns first
  CSense* noun = lemma.GetSense(0);
  EXPECT_EQ(noun->m_PartOfSpeech, 1);
  EXPECT_EQ(noun->m_pWord->m_SemTypes.GetSize(), 1);
  EXPECT_EQ(lemma.GetSense(1)->m_pWord->m_SemTypes.GetSize(), 0);
  EXPECT_EQ(noun->m_pWord->m_Lemma, CString("Rote Bete"));
  ASSERT_EQ(noun->m_Transfers.GetSize(), 1);
  const CWord* target = noun->Transfer(0)->m_pWord;
  EXPECT_EQ(target->m_Lemma, CString("betterave"));
  EXPECT_EQ(target->m_Language, 4);
  EXPECT_EQ(target->m_pOwner, noun->m_pWord);
  EXPECT_EQ(target->m_SlotMatch[9], -1);
  EXPECT_EQ(lemma.GetSense(2), nullptr);

  CLemma other(kGermanFrench, const_cast<char*>("Rote Bete"));
  noun->Transfer(0)->m_pWord->m_Conditions = "cond";
  EXPECT_EQ(other.AddSense(40, noun), 0);
  const CSense* copy = other.GetSense(0);
  EXPECT_EQ(copy->m_Dictionary, 40);
  EXPECT_EQ(copy->m_PartOfSpeech, 1);
  ASSERT_EQ(copy->m_Transfers.GetSize(), 1);
  EXPECT_EQ(copy->Transfer(0)->m_pWord->m_Lemma, CString("betterave"));
  EXPECT_EQ(copy->Transfer(0)->m_pWord->m_Conditions, CString("cond"));
  EXPECT_EQ(copy->Transfer(0)->m_pWord->m_pOwner, copy->m_pWord);
}

TEST(CSenseCol, PartOfSpeechBeforeDictionary) {
  CSenseCol senses;
  CSense noun;
  noun.m_PartOfSpeech = 1;
  noun.m_Dictionary = 40;
  CSense verb;
  verb.m_PartOfSpeech = 3;
  verb.m_Dictionary = 0;
  EXPECT_LT(senses.Compare(&noun, &verb), 0);
  EXPECT_GT(senses.Compare(&verb, &noun), 0);
  CSense passive;
  passive.m_PartOfSpeech = 1;
  passive.m_Dictionary = 40;
  EXPECT_EQ(senses.Compare(&noun, &passive), 0);
}

// Equal senses keep the order they were added in, through insertion and a sort; one that
// sorts before them still goes first.
TEST(CSenseCol, EqualSensesKeepTheirOrder) {
  std::vector<std::unique_ptr<CSense>> owned;
  CSenseCol senses;
  auto add = [&](int pos) {
    owned.push_back(std::make_unique<CSense>());
    owned.back()->m_PartOfSpeech = pos;
    owned.back()->m_Dictionary = 40;
    senses.SortedInsert(owned.back().get());
  };
  for (int i = 0; i < 5; ++i) add(3);
  add(1);
  ASSERT_EQ(senses.GetSize(), 6);
  EXPECT_EQ(senses.Sense(0), owned[5].get());
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(senses.Sense(i + 1), owned[static_cast<std::size_t>(i)].get()) << i;
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(senses.Sort(), 6);
    EXPECT_EQ(senses.Sense(0), owned[5].get());
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(senses.Sense(i + 1), owned[static_cast<std::size_t>(i)].get()) << i;
  }
  senses.RemoveAll();
}

using TransColTest = EntryTest;

TEST_F(TransColTest, EqualTranslationsKeepTheirOrder) {
  ASSERT_EQ(DictInsertSG("Technik", "", handle_, 0), 0);
  CSense sense(kGermanFrench);
  auto add = [&](const char* lemma, const char* area) {
    CTStruct* t = sense.AddTransfer(4, 1, lemma);
    if (area != nullptr) t->m_pWord->m_SubjectAreas.Add(new CWordSubjectArea(area, area));
  };
  for (const char* lemma : {"a", "b", "c", "d"}) add(lemma, nullptr);
  add("area", "Technik");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(sense.m_Transfers.Sort(handle_, 0, 0), 5);
    std::string order;
    for (int i = 0; i < 5; ++i) order += sense.Transfer(i)->m_pWord->m_Lemma.str() + " ";
    EXPECT_EQ(order, "area a b c d ");
  }
}

TEST_F(TransColTest, BroaderSubjectAreasFirstAndNoneLast) {
  ASSERT_EQ(DictInsertSG("Technik", "", handle_, 0), 0);
  ASSERT_EQ(DictInsertSG("Elektrik", "Technik", handle_, 0), 0);
  CSense sense(kGermanFrench);
  auto add = [&](const char* lemma, const char* area) {
    CTStruct* t = sense.AddTransfer(4, 1, lemma);
    if (area != nullptr) t->m_pWord->m_SubjectAreas.Add(new CWordSubjectArea(area, area));
  };
  add("none", nullptr);
  add("narrow", "Elektrik");
  add("broad", "Technik");
  EXPECT_EQ(sense.m_Transfers.Sort(handle_, 0, 0), 3);
  EXPECT_EQ(sense.Transfer(0)->m_pWord->m_Lemma, CString("broad"));
  EXPECT_EQ(sense.Transfer(1)->m_pWord->m_Lemma, CString("narrow"));
  EXPECT_EQ(sense.Transfer(2)->m_pWord->m_Lemma, CString("none"));
}

// The same pairs of areas come up again and again in one sort; every answer stays the
// hierarchy's, and equal translations keep their order.
TEST_F(TransColTest, RepeatedAreasSortByTheHierarchyKeepingTheirOrder) {
  ASSERT_EQ(DictInsertSG("Technik", "", handle_, 0), 0);
  ASSERT_EQ(DictInsertSG("Elektrik", "Technik", handle_, 0), 0);
  CSense sense(kGermanFrench);
  auto add = [&](const char* lemma, const char* area) {
    CTStruct* t = sense.AddTransfer(4, 1, lemma);
    if (area != nullptr) t->m_pWord->m_SubjectAreas.Add(new CWordSubjectArea(area, area));
  };
  add("e1", "Elektrik");
  add("t1", "Technik");
  add("n1", nullptr);
  add("e2", "Elektrik");
  add("t2", "Technik");
  add("n2", nullptr);
  add("t3", "Technik");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(sense.m_Transfers.Sort(handle_, 0, 0), 7);
    std::string order;
    for (int i = 0; i < 7; ++i) order += sense.Transfer(i)->m_pWord->m_Lemma.str() + " ";
    EXPECT_EQ(order, "t1 t2 t3 e1 e2 n1 n2 ");
  }
}

}  // namespace
}  // namespace entrytest

namespace entrytest {
namespace {

using HeadwordWalkTest = EntryTest;

TEST_F(HeadwordWalkTest, VisitsEveryCaseVariantOnce) {
  for (const char* headword : {"Bank", "Bänk", "bank", "BANKEN", "Haus", "haus", "Hausen"})
    PutParts(0, headword, {Part(10, headword, 3)});
  struct Case {
    const char* word;
    std::vector<std::string> visited;
  };
  const Case cases[] = {
      {"bank", {"BANK", "Bank", "bank"}},
      {"BANK", {"BANK", "Bank", "bank"}},
      {"haus", {"Haus", "haus"}},
      {"Zebra", {}},
      {"", {}},
  };
  PutParts(0, "BANK", {Part(11, "BANK", 3)});
  for (const Case& c : cases) {
    std::vector<std::string> visited;
    ForEachHeadwordIgnoringCase(handle_, 0, c.word, [&](const std::string& h) {
      visited.push_back(h);
      return false;
    });
    EXPECT_EQ(visited, c.visited) << c.word;
  }
  int calls = 0;
  ForEachHeadwordIgnoringCase(handle_, 0, "bank", [&](const std::string&) { return ++calls == 1; });
  EXPECT_EQ(calls, 1);  // true stops the walk
}

// A group whose spellings part from each other only past a letter outside ASCII, or in a
// byte that is no letter, is walked whole; a visit that moves the dictionary's cursor
// elsewhere changes nothing of the walk.
TEST_F(HeadwordWalkTest, VisitsTheGroupPastAccentsAndAMovedCursor) {
  for (const char* headword :
       {"M\344dchen", "M\304DCHEN", "m\344dchen", "M\344dchens", "Madchen", "MADCHEN", "ab-c",
        "AB-C", "ab-cd", "ab c", "Haus", "H\344us", "haus", "hausen", "Zebra"})
    PutParts(0, headword, {Part(10, headword, 3)});
  struct Case {
    std::string word;
    std::vector<std::string> visited;
  };
  const Case cases[] = {
      {"m\344dchen", {"M\304DCHEN", "M\344dchen", "m\344dchen"}},
      {"MADCHEN", {"MADCHEN", "Madchen"}},
      {"AB-C", {"AB-C", "ab-c"}},
      {"ab c", {"ab c"}},
      {"ab", {}},
      {"HAUS", {"Haus", "haus"}},
      {"h\304us", {"H\344us"}},
      {"Hause", {}},
  };
  for (const bool moving : {false, true}) {
    for (const Case& c : cases) {
      std::vector<std::string> visited;
      ForEachHeadwordIgnoringCase(handle_, 0, c.word.c_str(), [&](const std::string& h) {
        visited.push_back(h);
        if (moving) {
          char found[LEX_MAX_HEADWORD];
          EXPECT_EQ(DictGetLemmaIndexes(handle_, 0, "Zebra", LEX_MODE_EXACT, nullptr, found), 0);
        }
        return false;
      });
      EXPECT_EQ(visited, c.visited) << c.word << (moving ? " moving the cursor" : "");
    }
  }
}

// A sharp s sorts with "ss" (Windows-1252 bytes): the spellings of a word with "ss" are
// found on both sides of one with the sharp s, and a word too long to fold into a look-up
// is still found.
TEST_F(HeadwordWalkTest, VisitsTheCaseVariantsAroundASharpS) {
  const std::string sharp =
      "Stra\xDF"
      "e";
  const std::string longSharp(600, '\xDF');
  for (const std::string& headword :
       {std::string("Strasse"), sharp, std::string("strasse"), std::string("Strassen"), longSharp})
    PutParts(0, headword.c_str(), {Part(10, headword.c_str(), 3)});
  struct Case {
    std::string word;
    std::vector<std::string> visited;
  };
  const Case cases[] = {
      {"strasse", {"Strasse", "strasse"}},
      {"STRASSE", {"Strasse", "strasse"}},
      {"stra\xDF"
       "e",
       {sharp}},
      {"Strass", {}},
      {longSharp, {longSharp}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> visited;
    ForEachHeadwordIgnoringCase(handle_, 0, c.word.c_str(), [&](const std::string& h) {
      visited.push_back(h);
      return false;
    });
    EXPECT_EQ(visited, c.visited) << c.word;
  }
}

// A row of the group the engine cannot take (its index holds a line feed, as damage behind
// the engine's back leaves it) is visited like the others, where the visit's own look-up finds
// it damaged, and the walk goes on past it: no spelling after it is lost, wherever it stands
// in the group, before it or after it, and on the walk for a word too long to fold.
TEST_F(HeadwordWalkTest, StepsOverADamagedRowVisitingItAndLosesNothingAfterIt) {
  const std::string sharp(600, '\xDF');  // folds to 1,200 bytes: the walk from the word
  const std::vector<std::string> groups[] = {
      {"Hau", "HAUS", "Haus", "haus", "Hausen"},
      {sharp + "W", sharp + "X", sharp + "x", sharp + "Y"},
  };
  const std::string words[] = {"haus", sharp + "x"};
  for (std::size_t g = 0; g < std::size(groups); ++g) {
    for (const std::string& headword : groups[g])
      PutParts(0, headword.c_str(), {Part(10, headword.c_str(), 3)});
    const auto walk = [&](std::vector<std::string>* damaged) {
      std::vector<std::string> visited;
      ForEachHeadwordIgnoringCase(handle_, 0, words[g].c_str(), [&](const std::string& h) {
        visited.push_back(h);
        char index[LEX_MAX_INDEX];
        if (damaged != nullptr && DictGetLemmaIndexes(handle_, 0, h.c_str(), LEX_MODE_EXACT, index,
                                                      nullptr) == LEX_E_FORMAT)
          damaged->push_back(h);
        return false;
      });
      return visited;
    };
    const std::vector<std::string> sound = walk(nullptr);
    ASSERT_GE(sound.size(), 2u) << g;
    for (const std::string& row : groups[g]) {
      SCOPED_TRACE(g == 0 ? row : row.substr(sharp.size()));
      const std::string kept = Index(0, row.c_str());
      ASSERT_FALSE(kept.empty());
      ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 0, row.c_str(), (kept + "\nx").c_str()), 0);
      std::vector<std::string> damaged;
      EXPECT_EQ(walk(&damaged), sound);
      const bool inGroup = std::find(sound.begin(), sound.end(), row) != sound.end();
      EXPECT_EQ(damaged, inGroup ? std::vector<std::string>{row} : std::vector<std::string>{});
      ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 0, row.c_str(), kept.c_str()), 0);
    }
  }
}

// Walks for words no headword matches, made again line after line (as an import's guesses
// do): what the dictionary held when they were first made is not taken for what it holds
// after this session stored a headword beside them, or a line was undone.
TEST_F(HeadwordWalkTest, AWalkMadeAgainSeesTheHeadwordsStoredOrUndoneSince) {
  for (const char* headword : {"Apfel", "Zwerg"}) PutParts(0, headword, {Part(10, headword, 3)});
  struct Step {
    const char* store;                 // stored before the walks, or null
    bool undo;                         // the line's transaction is undone after the walks
    std::vector<std::string> visited;  // of each walk below, joined
  };
  // Words around the ones stored, and at the ends of the collation's order (Windows-1252:
  // \xC4 and \xE4 are A and a with umlaut, \xDF sharp s, \xF7 a sign after every letter).
  const std::string sharp =
      "Stra\xDF"
      "e";
  const std::vector<std::string> words = {"Aa",
                                          "Apfel",
                                          "\xC4pfel",
                                          "Birne",
                                          "BIRNE",
                                          "Birnen",
                                          "Kirsche",
                                          "STRASSE",
                                          "stra\xDF"
                                          "e",
                                          "Zwerg",
                                          "Zz",
                                          "\xF7"};
  const Step steps[] = {
      {nullptr, false, {"Apfel", "Zwerg"}},
      {"Birne", false, {"Apfel", "Birne", "Birne", "Zwerg"}},
      {"birne", false, {"Apfel", "Birne", "birne", "Birne", "birne", "Zwerg"}},
      {"Kirsche", true, {"Apfel", "Birne", "birne", "Birne", "birne", "Kirsche", "Zwerg"}},
      {nullptr, false, {"Apfel", "Birne", "birne", "Birne", "birne", "Zwerg"}},
      // Sharp s is not "SS", nor an umlaut its plain letter, though they sort together.
      {sharp.c_str(), false, {"Apfel", "Birne", "birne", "Birne", "birne", sharp, "Zwerg"}},
      {"\xE4pfel",
       false,
       {"Apfel", "\xE4pfel", "Birne", "birne", "Birne", "birne", sharp, "Zwerg"}},
      {"Zz",
       false,
       {"Apfel", "\xE4pfel", "Birne", "birne", "Birne", "birne", sharp, "Zwerg", "Zz"}},
      {"\xF7",
       false,
       {"Apfel", "\xE4pfel", "Birne", "birne", "Birne", "birne", sharp, "Zwerg", "Zz", "\xF7"}},
  };
  int elsewhere = 0;  // a slot without a dictionary has nothing to visit
  ForEachHeadwordIgnoringCase(handle_, 7, "Apfel", [&](const std::string&) { return ++elsewhere; });
  EXPECT_EQ(elsewhere, 0);
  for (const Step& step : steps) {
    ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
    if (step.store != nullptr) PutParts(0, step.store, {Part(11, step.store, 3)});
    for (int round = 0; round < 2; ++round) {
      std::vector<std::string> visited;
      ASSERT_EQ(LexBeginReads(handle_), 0);
      for (const std::string& word : words)
        ForEachHeadwordIgnoringCase(handle_, 0, word.c_str(), [&](const std::string& h) {
          visited.push_back(h);
          return false;
        });
      ASSERT_EQ(LexEndReads(handle_), 0);
      EXPECT_EQ(visited, step.visited) << (step.store ? step.store : "nothing stored");
    }
    if (step.undo)
      ASSERT_EQ(DictAbortTransaction(handle_, 0), 0);
    else
      ASSERT_EQ(DictEndTransaction(handle_, 0), 0);
  }
}

}  // namespace
}  // namespace entrytest
