// The stored verb read from a headword's source records alone answers as the verb sense of
// the whole entry's load does; and the base-verb look-up built on it finds the verbs of a
// dictionary whatever the case of the word asked for.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editing_german/editgermanverb.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/verbsources.h"
#include "lexicon/records/globals.h"
#include "tests/editing/model/modeltestsupport.h"
#include "wordclasses/german/words/germanverb.h"

namespace {

using entrytest::Part;
using modeltest::kGermanEnglish;

using Texts = std::vector<std::string>;

// Windows-1252 spellings with the sharp s (0xDF).
constexpr const char* kReissen = "rei\337en";
constexpr const char* kBeissen = "bei\337en";

Texts ListOf(const CCollection& list) {
  Texts out;
  for (int i = 0; i < list.GetSize(); ++i)
    out.push_back(static_cast<const CStringElement*>(list.GetAt(i))->str());
  return out;
}

// What a verb look-up may read of a stored verb.
struct VerbAnswer {
  bool found = false;
  Texts separable, prefixes;
  std::string base, lemma;
  int inflectionClass = 0;
  int sein = 0;
  int slots = 0;
  bool operator==(const VerbAnswer&) const = default;
};

void PrintTo(const VerbAnswer& a, std::ostream* os) {
  if (!a.found) {
    *os << "{none}";
    return;
  }
  *os << "{sep:";
  for (const auto& t : a.separable) *os << "'" << t << "'";
  *os << " pre:";
  for (const auto& t : a.prefixes) *os << "'" << t << "'";
  *os << " base:'" << a.base << "' lemma:'" << a.lemma << "' class:" << a.inflectionClass
      << " sein:" << a.sein << " slots:" << a.slots << "}";
}

VerbAnswer AnswerOf(CWord* word) {
  auto* verb = dynamic_cast<CVerb*>(word);
  if (verb == nullptr) return {};
  return {true,
          ListOf(verb->m_SepPrefixes),
          ListOf(verb->m_Prefixes),
          verb->m_BaseForm.str(),
          verb->m_Lemma.str(),
          verb->m_InflectionClass,
          verb->m_BeAuxiliary,
          verb->m_Slots.GetSize()};
}

// The verb of the first verb sense of the whole entry's load.
VerbAnswer FromTheEntry(int dictionary, const char* headword) {
  CLemma lemma(kGermanEnglish, const_cast<char*>(headword));
  lemma.LoadSources(dictionary);
  const CSense* sense = lemma.FindSenseByPos(3);
  return sense != nullptr ? AnswerOf(sense->m_pWord) : VerbAnswer{};
}

VerbAnswer FromTheRecords(int dictionary, const char* headword) {
  const std::unique_ptr<CVerb> verb = LoadFirstStoredVerb(kGermanEnglish, dictionary, headword);
  return AnswerOf(verb.get());
}

class StoredVerbSources : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    SourceLanguageCode = 0;
    Attach(63, "system.lxd");
  }

  // A new verb sense as the entry dialog makes it (its prefix split by its defaults), stored.
  void StoreNewVerb(int dictionary, const char* headword, const char* translation) {
    int result = -1;
    CEditLemma draft(kGermanEnglish, 0, const_cast<char*>(headword), &result);
    ASSERT_NE(draft.AddSense(dictionary, 0, 1, 3, translation, "", "", 0, "", ""), nullptr);
    ASSERT_EQ(draft.SaveInDB(dictionary), 0) << headword;
  }

  // Rewrites the stored parts text of key behind the engine's back with every record
  // separator made a line feed, which hides the records after it: the text is refused.
  void HideRecords(const std::string& key) {
    std::string hex;
    for (const unsigned char c : key) {
      static const char kDigits[] = "0123456789ABCDEF";
      hex += kDigits[c >> 4];
      hex += kDigits[c & 15];
    }
    LexCloseSession(handle_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(temp_.Native("user.lxd").c_str(), &db), SQLITE_OK);
    const std::string sql =
        "UPDATE source SET parts=CAST(replace(CAST(parts AS TEXT),char(2),char(10)) AS BLOB) "
        "WHERE key=x'" +
        hex + "'";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const int changed = sqlite3_changes(db);
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
    ASSERT_EQ(changed, 1) << sql;
    ASSERT_EQ(LexCreateSession(&handle_), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, 0, temp_.Native("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, 63, temp_.Native("system.lxd").c_str(), LEX_OPEN_WRITE),
              0);
    SetTransHandle(static_cast<TransHandleType>(handle_));
  }
};

TEST_F(StoredVerbSources, AnswerAsTheWholeEntry) {
  // Verbs the entry model splits and stores itself: separable particles in the frame,
  // inseparable prefixes in the bracket, strong and weak, both dictionaries.
  Plant(kGermanEnglish, 0, "stehen", {{3, "stand"}});
  Plant(kGermanEnglish, 0, "halten", {{3, "hold"}});
  for (const char* verb : {"aufstehen", "verstehen", "erhalten", "verkaufen", "umfahren",
                           "herausbekommen", kBeissen, "Abrei\337en"})
    StoreNewVerb(0, verb, "x");
  Plant(kGermanEnglish, 63, "anhalten", {{1, "stop"}, {3, "stop"}});
  Plant(kGermanEnglish, 63, "laufen", {{3, "run"}});

  // A headword with a noun before its verb, and a verb after other senses of its own.
  Plant(kGermanEnglish, 0, "essen", {{1, "food"}, {3, "eat"}, {4, "edible"}});
  Plant(kGermanEnglish, 0, "Essen", {{1, "meal"}});
  // Brackets as older dictionaries hold them, under keys other than the headword, listed
  // out of their keys' order, beside sub-parts and a part of type 23.
  PutParts(0, "rufen", {Part(100, "rufen", 3, "", "2|f|0")});
  PutParts(0, "rufen", {Part(101, "aufrufen", 1, "", "her:aus:be+"), Part(102, "aufrufen", 1)});
  PutParts(0, "rufen", {Part(103, "rufen", 1, "se", "'ver'+wk")});
  PutParts(0, "ziehen",
           {Part(110, "ziehen", 23), Part(111, "ziehen", 1, "", "+"),
            Part(112, "ziehen", 19, "", "", "ziehen")});
  PutParts(0, "gehen", {Part(120, "gehen", 23)});
  // The system dictionary keeps only the parts whose display form is the headword.
  {
    sourcepart other = Part(130, "fahren", 1, "", "be+");
    CopyField(other.displayForm, "befahren");
    PutParts(63, "fahren", {other, Part(131, "fahren", 1, "", "'ab':wk")});
  }
  // A headword whose records cannot be read, and one whose verb's records cannot while
  // another key's can.
  PutParts(0, kReissen, {Part(150, kReissen, 1, "", "wk"), Part(151, kReissen, 3)});
  HideRecords(kReissen);
  PutParts(0, "schlie\337en",
           {Part(140, "schlie\337en", 1, "", "ab:"), Part(141, "schlie\337en", 3)});
  PutParts(0, "schlie\337en", {Part(142, "zuschlie\337en", 1, "", "zu:")});
  HideRecords("schlie\337en");

  const struct Case {
    int dictionary;
    const char* headword;
    bool found;
  } cases[] = {
      {0, "aufstehen", true}, {0, "verstehen", true},    {0, "erhalten", true},
      {0, "verkaufen", true}, {0, "umfahren", true},     {0, "herausbekommen", true},
      {0, kBeissen, true},    {0, "Abrei\337en", true},  {0, "abrei\337en", false},
      {63, "anhalten", true}, {63, "laufen", true},      {0, "laufen", false},
      {0, "essen", true},     {0, "Essen", false},       {0, "rufen", true},
      {0, "ziehen", true},    {0, "gehen", false},       {63, "fahren", true},
      {0, kReissen, false},   {0, "schlie\337en", true}, {0, "stehen", true},
      {0, "", false},         {0, "nirgends", false},    {5, "stehen", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.headword) + " in " + std::to_string(c.dictionary));
    const VerbAnswer whole = FromTheEntry(c.dictionary, c.headword);
    EXPECT_EQ(FromTheRecords(c.dictionary, c.headword), whole);
    EXPECT_EQ(whole.found, c.found);
  }
}

// The base-verb look-up: each spelling equal to the word but for case is tried, a noun
// spelt like the verb passes, the system dictionary answers when the user's has no verb,
// and the verb's split comes back as stored.
TEST_F(StoredVerbSources, TheBaseVerbLookUpFindsTheVerbWhateverTheCaseAskedFor) {
  Plant(kGermanEnglish, 0, "Stehen", {{1, "standing"}});
  Plant(kGermanEnglish, 0, "stehen", {{3, "stand"}});
  Plant(kGermanEnglish, 0, kBeissen, {{3, "bite"}});
  StoreNewVerb(0, "aufstehen", "get up");
  StoreNewVerb(0, "verstehen", "understand");
  Plant(kGermanEnglish, 0, "Laufen", {{1, "running"}});
  Plant(kGermanEnglish, 63, "laufen", {{3, "run"}});

  auto verb = std::make_unique<CGermanVerb>();
  verb->m_Language = 0;
  verb->m_BaseForm = "steh";
  CEditGermanVerb edit(verb.get(), nullptr, 0, kStateLoaded);
  const struct Case {
    const char* word;
    int found;
    const char *sep1, *prefix, *stem;
  } cases[] = {
      {"stehen", 1, "", "", "stehen"},
      {"STEHEN", 1, "", "", "stehen"},
      {"Stehen", 1, "", "", "stehen"},
      {"BEI\337EN", 1, "", "", kBeissen},
      {"Bei\337en", 1, "", "", kBeissen},
      {"beissen", 0, "", "", ""},
      {"Aufstehen", 1, "auf", "", "steh"},
      {"verSTEHEN", 1, "", "ver", "steh"},
      {"LAUFEN", 1, "", "", "laufen"},
      {"laufen", 1, "", "", "laufen"},
      {"Laufe", 0, "", "", ""},
      {"", 0, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    CString sep1, sep2, prefix, stem;
    EXPECT_EQ(edit.LookupBaseVerb(c.word, sep1, sep2, prefix, stem), c.found);
    if (c.found == 0) continue;
    EXPECT_EQ(sep1, CString(c.sep1));
    EXPECT_EQ(sep2, CString(""));
    EXPECT_EQ(prefix, CString(c.prefix));
    EXPECT_EQ(stem, CString(c.stem));
  }
}

}  // namespace
