// An import line changes one sense of its entry: only that sense's rows are written, and
// the entry reads back as a store of the whole entry would leave it, its senses in the
// same order. Writes are counted by the engine's write hook.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editing/editword.h"
#include "lexicon/entries/engineparts.h"
#include "lexicon/records/enginetexts.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partnumbers.h"
#include "lexicon/records/partrecords.h"
#include "tests/shell/import/importfixture.h"
#include "tests/support/engine_writes.h"

namespace importtest {
namespace {

// The rows each write touched: the transfer texts by source part, the source parts by
// key, the headword indexes and the target-lemma indexes.
class RowWrites {
 public:
  explicit RowWrites(const std::string&) {}

  // The distinct rows of the table written since the counter was made.
  std::set<std::string> Rows(const char* table) const {
    std::set<std::string> rows;
    for (const auto& [row, times] : writes_.written())
      if (std::get<0>(row) == table) rows.insert(std::get<2>(row));
    return rows;
  }

 private:
  testsupport::EngineWrites writes_;
};

// The senses of a headword as a fresh load shows them, in order: part of speech, source
// description and translations.
std::vector<std::string> Senses(const char* headword) {
  int result = 0;
  CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(headword), &result);
  std::vector<std::string> out;
  for (int i = 0; i < entry.m_Senses.GetSize(); ++i) {
    const CSense* sense = static_cast<CEditSense*>(entry.m_Senses.GetAt(i))->m_pSense;
    std::string text =
        std::to_string(sense->m_PartOfSpeech) + " [" + sense->m_pWord->m_Description.str() + "]";
    for (int t = 0; t < sense->m_Transfers.GetSize(); ++t)
      text += " " + sense->Transfer(t)->m_pWord->m_Lemma.str();
    out.push_back(text);
  }
  return out;
}

using SaveChangesTest = ImportTest;

// Senses of the headword that sort equal (same part of speech, told apart by their
// descriptions) and one that sorts after them.
std::string TiedSenses(const std::string& headword) {
  return headword + "@@@fast@@@adj@@@@@@zeitlich\n" + headword +
         "@@@rapid@@@adj@@@@@@r\xe4umlich\n" + headword + "@@@quick@@@adj@@@@@@dritte\n" +
         headword + "@@@quickly@@@adv\n";
}

TEST_F(SaveChangesTest, ALineWritesOnlyTheSenseItChangesAndTheEntryKeepsItsOrder) {
  struct Case {
    const char* headword;
    const char* line;  // after the headword
    std::vector<std::string> senses;
    std::set<std::string> sources;  // the keys written: none when a translation is added
  };
  const Case cases[] = {
      // A translation for the middle one of tied senses.
      {"schnell",
       "@@@swift@@@adj@@@@@@r\xe4umlich",
       {"4 [zeitlich] fast", "4 [r\xe4umlich] rapid swift", "4 [dritte] quick", "5 [] quickly"},
       {}},
      // A translation for the sense of its part of speech: the first.
      {"rasch",
       "@@@fleet@@@adj",
       {"4 [zeitlich] fast fleet", "4 [r\xe4umlich] rapid", "4 [dritte] quick", "5 [] quickly"},
       {}},
      // A translation for the last sense.
      {"flink",
       "@@@fast@@@adv",
       {"4 [zeitlich] fast", "4 [r\xe4umlich] rapid", "4 [dritte] quick", "5 [] quickly fast"},
       {}},
      // A new sense, filed after the senses it sorts equal to, before the adverb.
      {"hurtig",
       "@@@brisk@@@adj@@@@@@vierte",
       {"4 [zeitlich] fast", "4 [r\xe4umlich] rapid", "4 [dritte] quick", "4 [vierte] brisk",
        "5 [] quickly"},
       {"hurtig"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    Import(TiedSenses(c.headword));
    RowWrites writes(temp_.Native("user.lxd"));
    const Counts counts = Import(std::string(c.headword) + c.line + "\n");
    EXPECT_EQ(counts.imported, 1);
    // One transfer text, one key, one index row.
    EXPECT_EQ(writes.Rows("transfer").size(), 1U);
    EXPECT_EQ(writes.Rows("source"), c.sources);
    EXPECT_LE(writes.Rows("lemma").size(), 1U);
    EXPECT_EQ(Senses(c.headword), c.senses);
  }
}

TEST_F(SaveChangesTest, TiedSensesKeepTheirOrderLineByLine) {
  // After each line the entry reads as a store of the whole entry leaves it.
  const std::vector<std::pair<const char*, std::vector<std::string>>> steps = {
      {"schnell@@@fast@@@adj@@@@@@zeitlich\n", {"4 [zeitlich] fast"}},
      {"schnell@@@rapid@@@adj@@@@@@r\xe4umlich\n", {"4 [zeitlich] fast", "4 [r\xe4umlich] rapid"}},
      {"schnell@@@quickly@@@adv\n", {"4 [zeitlich] fast", "4 [r\xe4umlich] rapid", "5 [] quickly"}},
      {"schnell@@@quick@@@adj@@@@@@dritte\n",
       {"4 [zeitlich] fast", "4 [r\xe4umlich] rapid", "4 [dritte] quick", "5 [] quickly"}},
      {"schnell@@@hasty@@@adj@@@@@@zeitlich\n",
       {"4 [zeitlich] fast hasty", "4 [r\xe4umlich] rapid", "4 [dritte] quick", "5 [] quickly"}},
      {"schnell@@@swift@@@adj@@@@@@dritte\n",
       {"4 [zeitlich] fast hasty", "4 [r\xe4umlich] rapid", "4 [dritte] quick swift",
        "5 [] quickly"}},
      {"schnell@@@speedy@@@adj@@@@@@r\xe4umlich\n",
       {"4 [zeitlich] fast hasty", "4 [r\xe4umlich] rapid speedy", "4 [dritte] quick swift",
        "5 [] quickly"}},
  };
  for (const auto& [line, senses] : steps) {
    SCOPED_TRACE(line);
    Import(line);
    EXPECT_EQ(Senses("schnell"), senses);
  }
}

TEST_F(SaveChangesTest, ANewSenseGoesWhereTheWholeEntrysStoreWouldPutIt) {
  // The verb's headword differs in case only: its parts share the key of the others.
  Import("fero@@@fetrafe@@@v\nfero@@@dorpil@@@v\nFero@@@untra@@@propn\nFero@@@schu@@@propn\n");
  RowWrites writes(temp_.Native("user.lxd"));
  Import("Fero@@@stanefe@@@n\n");
  EXPECT_EQ(writes.Rows("transfer").size(), 1U);
  const std::vector<std::string> verb{"3 [] fetrafe dorpil"};
  EXPECT_EQ(Senses("Fero"), (std::vector<std::string>{"1 [] stanefe", "2 [] untra schu"}));
  EXPECT_EQ(Senses("fero"), verb);
  Import("Fero@@@telinker@@@propn\nfero@@@rodorro@@@v\n");
  EXPECT_EQ(Senses("Fero"), (std::vector<std::string>{"1 [] stanefe", "2 [] untra schu telinker"}));
  EXPECT_EQ(Senses("fero"), (std::vector<std::string>{"3 [] fetrafe dorpil rodorro"}));
}

// The types of the parts stored under a key, in their order.
std::vector<int> PartTypes(const char* key) {
  engineparts::KeyParts stored;
  EXPECT_EQ(engineparts::ReadKeyParts(GetTransHandle(), 0, key, stored), 0);
  std::vector<int> types;
  for (const sourcepart& part : stored.parts) types.push_back(part.type);
  return types;
}

TEST_F(SaveChangesTest, AKeySharedWithAnotherHeadwordEndsAsTheWholeEntrysStoreLeavesIt) {
  // The capitalised noun (type 3) shares the adjectives' key (type 4). A store of an
  // entry writes its parts after the other headword's.
  const std::vector<int> adjectivesLast{3, 4, 4};
  const std::vector<int> nounLast{4, 4, 3};
  Import("magel@@@kerzowi@@@adj\nmagel@@@schu@@@adj@@@@@@tezozo\nMagel@@@zobaschu@@@n\n");
  EXPECT_EQ(PartTypes("magel"), nounLast);
  struct Step {
    const char* line;
    std::vector<int> types;
  };
  const Step steps[] = {{"magel@@@mote@@@adj\n", adjectivesLast},
                        {"magel@@@wista@@@adj@@@@@@tezozo\n", adjectivesLast},
                        {"Magel@@@dor@@@n\n", nounLast}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.line);
    RowWrites writes(temp_.Native("user.lxd"));
    Import(step.line);
    EXPECT_EQ(writes.Rows("transfer").size(), 1U);
    EXPECT_EQ(PartTypes("magel"), step.types);
  }
  EXPECT_EQ(Senses("magel"),
            (std::vector<std::string>{"4 [] kerzowi mote", "4 [tezozo] schu wista"}));
  EXPECT_EQ(Senses("Magel"), (std::vector<std::string>{"1 [] zobaschu dor"}));
}

TEST_F(SaveChangesTest, AnEntryUnderAnotherHeadwordIsStoredWhole) {
  Import("schnell@@@fast@@@adj@@@@@@zeitlich\nschnell@@@rapid@@@adj@@@@@@r\xe4umlich\n");
  struct Case {
    const char* headword;  // the entry's headword when stored
    bool whole;            // every sense written, or the changed one only
  };
  const Case cases[] = {{"schnell", false}, {"Schnell", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    int loaded = -1;
    CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>("schnell"), &loaded);
    ASSERT_EQ(loaded, 0);
    ASSERT_NE(entry.AddTransferToPos(4, 1, 4, "speedy"), nullptr);
    entry.m_pLemma->m_Headword = c.headword;
    RowWrites writes(temp_.Native("user.lxd"));
    ASSERT_EQ(entry.SaveChanges(), 0);
    if (c.whole) {
      EXPECT_GE(writes.Rows("transfer").size(), 2U);
    } else {
      EXPECT_EQ(writes.Rows("transfer").size(), 1U);
    }
  }
  EXPECT_EQ(Senses("Schnell"),
            (std::vector<std::string>{"4 [zeitlich] fast speedy speedy", "4 [r\xe4umlich] rapid"}));
}

// The numbers of the parts stored under a key, in their order.
std::vector<int> PartNumbers(const char* key) {
  engineparts::KeyParts stored;
  EXPECT_EQ(engineparts::ReadKeyParts(GetTransHandle(), 0, key, stored), 0);
  std::vector<int> numbers;
  for (const sourcepart& part : stored.parts) numbers.push_back(part.number);
  return numbers;
}

// The key's parts changed after the entry was loaded: with one of them gone the entry is
// stored whole; with one stored twice (a damaged key) nothing is written; with its parts
// only in another order, only the changed sense is written and the key's parts are put back
// in the entry's order.
TEST_F(SaveChangesTest, AKeyChangedSinceTheLoadIsStoredWholeOrPutBackInOrder) {
  using Change = void (*)(std::vector<sourcepart>&);
  enum class Store { kChanged, kWhole, kNothing };
  const struct Case {
    const char* headword;
    Change change;
    Store store;
  } cases[] = {
      {"flink", [](std::vector<sourcepart>&) {}, Store::kChanged},
      {"rasch", [](std::vector<sourcepart>& parts) { parts.erase(parts.begin()); }, Store::kWhole},
      {"hurtig", [](std::vector<sourcepart>& parts) { parts.push_back(parts.front()); },
       Store::kNothing},
      {"z\xfcgig", [](std::vector<sourcepart>& parts) { std::swap(parts.front(), parts.back()); },
       Store::kChanged},
  };
  std::string lines;
  for (const Case& c : cases)
    lines += std::string(c.headword) + "@@@fast@@@adj@@@@@@zeitlich\n" + c.headword +
             "@@@rapid@@@adj@@@@@@r\xe4umlich\n";
  Import(lines);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    const std::vector<int> before = PartNumbers(c.headword);
    ASSERT_EQ(before.size(), 2U);
    int loaded = -1;
    CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(c.headword), &loaded);
    ASSERT_EQ(loaded, 0);
    engineparts::KeyParts stored;
    ASSERT_EQ(engineparts::ReadKeyParts(GetTransHandle(), 0, c.headword, stored), 0);
    c.change(stored.parts);
    ASSERT_EQ(engineparts::WriteKeyParts(GetTransHandle(), 0, c.headword, stored), 0);
    ASSERT_NE(entry.AddTransferToPos(4, 1, 4, "speedy"), nullptr);
    RowWrites writes(temp_.Native("user.lxd"));
    if (c.store == Store::kNothing) {
      EXPECT_EQ(entry.SaveChanges(), LEX_E_FORMAT);
      for (const char* table : {"transfer", "source", "lemma", "target"})
        EXPECT_TRUE(writes.Rows(table).empty()) << table;
      continue;
    }
    ASSERT_EQ(entry.SaveChanges(), 0);
    if (c.store == Store::kWhole) {
      EXPECT_GE(writes.Rows("transfer").size(), 2U);
    } else {
      EXPECT_EQ(writes.Rows("transfer").size(), 1U);
      EXPECT_EQ(PartNumbers(c.headword), before);
      EXPECT_EQ(Senses(c.headword).size(), 2U);
    }
  }
}

TEST_F(SaveChangesTest, AnEntryWithTranslationsUnderTargetLemmasIsStoredWhole) {
  // Each store files such a translation again in the target lemma's index, after the
  // others: left as stored, it would keep an older place there.
  Import("usw@@@etc.@@@adv@@@@@@eins\nusw@@@etcetera@@@adv@@@@@@zwei\n");
  RowWrites writes(temp_.Native("user.lxd"));
  Import("usw@@@andsoforth@@@adv@@@@@@zwei\n");
  EXPECT_GE(writes.Rows("transfer").size(), 2U);
  EXPECT_FALSE(writes.Rows("target").empty());
  EXPECT_EQ(Senses("usw"),
            (std::vector<std::string>{"5 [eins] etc.", "5 [zwei] etcetera andsoforth"}));
}

// The translations of a headword's first sense with their descriptions, as a fresh load
// shows them.
std::vector<std::string> Translations(const char* headword) {
  int result = 0;
  CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(headword), &result);
  std::vector<std::string> out;
  if (entry.m_Senses.GetSize() == 0) return out;
  const CSense* sense = static_cast<CEditSense*>(entry.m_Senses.GetAt(0))->m_pSense;
  for (int t = 0; t < sense->m_Transfers.GetSize(); ++t) {
    const CWord* word = sense->Transfer(t)->m_pWord;
    out.push_back(word->m_Lemma.str() + " [" + word->m_Description.str() + "]");
  }
  return out;
}

// The source-part counter of the imported dictionary, -1 when it cannot be read.
int NextSourcePart() {
  SystemStruct system{};
  return DictGetSystemStructEx(GetTransHandle(), 0, system.ints) == 0
             ? system.ints[kSystemNextSourcePart]
             : -1;
}

TEST_F(SaveChangesTest, ATranslationAddedToASenseWritesOnlyItsOwnRecord) {
  struct Case {
    const char* headword;
    const char* lines;  // the sense as stored, each line after the headword
    const char* added;  // the line adding a translation, after the headword
    bool alone;         // only the added translation's record written
    std::vector<std::string> translations;
  };
  const Case cases[] = {
      // At the end of translations without subject areas.
      {"haus",
       "@@@house@@@n\n@@@home@@@n\n@@@building@@@n\n@@@lodge@@@n\n",
       "@@@dwelling@@@n",
       true,
       {"house []", "home []", "building []", "lodge []", "dwelling []"}},
      // With a description of its own.
      {"tor",
       "@@@gate@@@n\n@@@goal@@@n\n",
       "@@@portal@@@n@@@@@@@@@gro\xdf",
       true,
       {"gate []", "goal []", "portal [gro\xdf]"}},
      // With a subject area: it goes before the translations without one. The others
      // being unmarked, the source word stays without areas.
      {"bank",
       "@@@bank@@@n@@@finanz\n@@@bench@@@n\n",
       "@@@counter@@@n@@@finanz",
       true,
       {"bank []", "counter []", "bench []"}},
      // The same area as every other: the source word's areas stay.
      {"kurs",
       "@@@rate@@@n@@@finanz\n@@@price@@@n@@@finanz\n",
       "@@@quotation@@@n@@@finanz",
       true,
       {"rate []", "price []", "quotation []"}},
      // An area no other has: the source word takes it, its sense is stored whole.
      {"zug",
       "@@@train@@@n@@@bahn\n@@@draught@@@n@@@bahn\n",
       "@@@move@@@n@@@spiel",
       false,
       {"train []", "draught []", "move []"}},
      // Unmarked among marked ones: the source word loses its areas.
      {"satz",
       "@@@sentence@@@n@@@sprache\n@@@clause@@@n@@@sprache\n",
       "@@@set@@@n",
       false,
       {"sentence []", "clause []", "set []"}},
      // Words whose records a store writes otherwise than the first store did: every
      // store of their sense writes its source records again.
      {"Nyquist-Shannon'sche Abtastbedingung",
       "@@@sampling theorem@@@n\n",
       "@@@Shannon theorem@@@n",
       false,
       {"sampling theorem []", "Shannon theorem []"}},
      {"aneinander befestigen",
       "@@@fasten@@@v\n",
       "@@@attach@@@v",
       false,
       {"fasten []", "attach []"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    std::string lines;
    for (std::string_view rest = c.lines; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      lines += std::string(c.headword) + std::string(rest.substr(0, end + 1));
      rest.remove_prefix(end + 1);
    }
    Import(lines);
    const int sourceCounter = NextSourcePart();
    RowWrites writes(temp_.Native("user.lxd"));
    EXPECT_EQ(Import(std::string(c.headword) + c.added + "\n").imported, 1);
    if (c.alone) {
      // The check that the source records stay as stored draws no number of its own.
      EXPECT_EQ(NextSourcePart(), sourceCounter);
      EXPECT_EQ(writes.Rows("transfer").size(), 1U);
      EXPECT_TRUE(writes.Rows("source").empty());
      EXPECT_TRUE(writes.Rows("lemma").empty());
      EXPECT_TRUE(writes.Rows("target").empty());
    } else {
      EXPECT_FALSE(writes.Rows("source").empty());
    }
    EXPECT_EQ(Translations(c.headword), c.translations);
    // A full save of what was read back changes nothing a reader sees.
    int loaded = -1;
    CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(c.headword), &loaded);
    ASSERT_EQ(loaded, 0);
    ASSERT_EQ(entry.SaveInDB(0), 0);
    EXPECT_EQ(Translations(c.headword), c.translations);
  }
}

TEST_F(SaveChangesTest, ATranslationAddedBesideRecordsTheReadersDropTakesTheFullStore) {
  Import("haus@@@house@@@n\nhaus@@@home@@@n\n");
  // A machine translation under the sense's part: no reader shows it, every store keeps it.
  int main = 0;
  {
    int loaded = -1;
    CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>("haus"), &loaded);
    ASSERT_EQ(loaded, 0);
    main = static_cast<CEditSense*>(entry.m_Senses.GetAt(0))->m_pSense->SourcePart(0)->number;
  }
  std::string text;
  ASSERT_EQ(enginetexts::TransferParts(GetTransHandle(), 0, main, text), 0);
  std::vector<std::string> records;
  for (const std::string& record : engineparts::TransferRecords(text.c_str()))
    records.push_back(engineparts::WritableTransfer(record));
  const std::string F(1, '\x01');
  const int number = AllocTransferPartNumbers(0, 1);
  ASSERT_GT(number, 1);
  records.push_back("machine" + F + F + F + F + F + "mt" + F + F + F + F + std::to_string(number));
  ASSERT_EQ(engineparts::JoinTransfers(main, records, text), 0);
  ASSERT_EQ(DictUpdateTransferPartsChar(GetTransHandle(), 0, text.c_str()), 0);

  RowWrites writes(temp_.Native("user.lxd"));
  EXPECT_EQ(Import("haus@@@dwelling@@@n\n").imported, 1);
  EXPECT_FALSE(writes.Rows("source").empty());
  EXPECT_EQ(Translations("haus"), (std::vector<std::string>{"house []", "home []", "dwelling []"}));
  main = 0;
  {
    int loaded = -1;
    CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>("haus"), &loaded);
    ASSERT_EQ(loaded, 0);
    main = static_cast<CEditSense*>(entry.m_Senses.GetAt(0))->m_pSense->SourcePart(0)->number;
  }
  ASSERT_EQ(enginetexts::TransferParts(GetTransHandle(), 0, main, text), 0);
  EXPECT_NE(text.find("machine"), std::string::npos);
}

// The stored texts of an entry's first sense: its main part's transfer text and its key's
// parts, as the engine hands them out.
std::pair<std::string, std::string> FirstSenseTexts(const char* headword) {
  int loaded = -1;
  CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(headword), &loaded);
  EXPECT_EQ(loaded, 0);
  if (entry.m_Senses.GetSize() == 0) return {};
  const sourcepart* main =
      static_cast<CEditSense*>(entry.m_Senses.GetAt(0))->m_pSense->SourcePart(0);
  std::string transfers;
  std::string parts;
  EXPECT_EQ(enginetexts::TransferParts(GetTransHandle(), 0, main->number, transfers), 0);
  EXPECT_EQ(enginetexts::SourceParts(GetTransHandle(), 0, main->key, parts), 0);
  // Every store draws its translations' numbers anew: those are left out.
  for (std::size_t hash = transfers.find('#'); hash != std::string::npos;
       hash = transfers.find('#', hash + 1)) {
    std::size_t digits = hash;
    while (digits > 0 && transfers[digits - 1] >= '0' && transfers[digits - 1] <= '9') --digits;
    transfers.erase(digits, hash - digits);
    hash = digits;
  }
  return {transfers, parts};
}

TEST_F(SaveChangesTest, ANewEntryWritesItsOwnRowsOnceAsAFullSaveWouldWriteThem) {
  struct Case {
    const char* headword;
    const char* lines;  // each after the headword
    std::string translations;
  };
  const Case cases[] = {
      {"Garten", "@@@garden@@@n\n", "1 [] garden"},
      {"Lorelei", "@@@Lorelei@@@propn\n", "2 [] Lorelei"},
      {"gehen", "@@@walk@@@v\n", "3 [] walk"},
      {"leise", "@@@quiet@@@adj\n", "4 [] quiet"},
      {"bald", "@@@soon@@@adv\n", "5 [] soon"},
      // Descriptions of the source and of the translation, a subject area.
      {"Niere", "@@@kidney@@@n@@@medizin@@@Organ@@@anat.\n", "1 [Organ] kidney"},
      {"klagen", "@@@sue@@@v@@@recht\n", "3 [] sue"},
      // Several translations of one new sense, stored by its first line's store and then
      // added to.
      {"Bild", "@@@picture@@@n\n@@@image@@@n\n@@@painting@@@n\n", "1 [] picture image painting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    std::string lines;
    for (std::string_view rest = c.lines; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      lines += std::string(c.headword) + std::string(rest.substr(0, end + 1));
      rest.remove_prefix(end + 1);
    }
    const std::string first = lines.substr(0, lines.find('\n') + 1);
    const int sourceCounter = NextSourcePart();
    {
      RowWrites writes(temp_.Native("user.lxd"));
      EXPECT_EQ(Import(first).imported, 1);
      // One transfer text under the new part, its key, its headword's index.
      EXPECT_EQ(writes.Rows("transfer"), (std::set<std::string>{std::to_string(sourceCounter)}));
      EXPECT_EQ(writes.Rows("source").size(), 1U);
      EXPECT_EQ(writes.Rows("lemma"), (std::set<std::string>{c.headword}));
      EXPECT_TRUE(writes.Rows("target").empty());
    }
    if (first.size() < lines.size()) Import(lines.substr(first.size()));
    const std::vector<std::string> senses = Senses(c.headword);
    ASSERT_EQ(senses.size(), 1U);
    EXPECT_EQ(senses[0], c.translations);
    // A full save of the entry as read back writes the same texts.
    const auto stored = FirstSenseTexts(c.headword);
    {
      int loaded = -1;
      CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(c.headword), &loaded);
      ASSERT_EQ(loaded, 0);
      ASSERT_EQ(entry.SaveInDB(0), 0);
    }
    EXPECT_EQ(FirstSenseTexts(c.headword), stored);
    EXPECT_EQ(Senses(c.headword), senses);
  }
}

}  // namespace
}  // namespace importtest
