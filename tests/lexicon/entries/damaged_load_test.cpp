// A dictionary damaged behind the engine's back: a sense whose texts cannot be read whole
// is left out of a load and counted, never shown in part, and stays stored as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/entries/lemma.h"
#include "tests/lexicon/entries/entrytestsupport.h"

namespace entrytest {
namespace {

int ByteOrder(void*, int n1, const void* a, int n2, const void* b) {
  const int c = std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
  return c != 0 ? c : n1 - n2;
}

class DamagedLoadTest : public EntryTest {
 protected:
  // "Bank" with a noun (part 100: banque, banc) and a verb (part 101: miser).
  void PutBank() {
    PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0"), Part(101, "Bank", 1)});
    PutTransfers(0, 100, {Transfer(500, "banque"), Transfer(501, "banc")});
    PutTransfers(0, 101, {Transfer(502, "miser")});
  }
  // Runs sql on user.lxd with the session closed, then opens it again.
  void Damage(const std::string& sql) {
    LexCloseSession(handle_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(temp_.Native("user.lxd").c_str(), &db), SQLITE_OK);
    // A stand-in for the engine's collation: the headwords themselves stay as they are.
    sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr, &ByteOrder);
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
    ASSERT_EQ(LexCreateSession(&handle_), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, 0, temp_.Native("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
    SetTransHandle(static_cast<TransHandleType>(handle_));
  }
};

// A record separator and a record of ten fields numbered 999, as SQL appends them.
const std::string kExtraRecord =
    "CAST(char(2)||'cheval'||char(1)||char(1)||char(1)||char(1)||char(1)||char(1)||char(1)||"
    "char(1)||char(1)||'999' AS BLOB)";

TEST_F(DamagedLoadTest, ASenseWhoseTextsCannotBeReadWholeIsLeftOutAndCounted) {
  MakerScope maker;
  std::string manyRecords;
  for (int i = 0; i < 255; ++i) manyRecords += "||" + kExtraRecord;
  const struct Case {
    const char* name;
    std::string sql;
  } cases[] = {
      {"a record of twelve fields",
       "UPDATE transfer SET parts=CAST(replace(CAST(parts AS TEXT),'banc','banc'||char(1)||'x'||"
       "char(1)||'y') AS BLOB) WHERE num=100"},
      {"two records joined by a field separator",
       "UPDATE transfer SET parts=CAST(replace(CAST(parts AS TEXT),char(2),char(1)) AS BLOB) "
       "WHERE num=100"},
      {"257 records", "UPDATE transfer SET parts=parts" + manyRecords + " WHERE num=100"},
      {"a description holding a NUL",
       "UPDATE sdesc SET text=CAST('Geld' AS BLOB)||x'00'||CAST('institut' AS BLOB) "
       "WHERE num=100"},
      {"a translation's description holding a NUL",
       "UPDATE tdesc SET text=CAST('Sitz' AS BLOB)||x'00'||CAST(' (alt)' AS BLOB) WHERE num=501"},
      {"a translation's description too long",
       "UPDATE tdesc SET text=zeroblob(4000) WHERE num=501"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutBank();
    ASSERT_EQ(DictUpdateSourceDescription(handle_, 0, "Bank", 100, "Geldinstitut"), 0);
    ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, 501, "Sitz"), 0);
    Damage(c.sql);
    const std::string stored = TransferText(0, 100);
    CLemma lemma(kGermanFrench, const_cast<char*>("Bank"));
    EXPECT_EQ(lemma.Load(0), 0) << "the verb is read";
    EXPECT_EQ(lemma.m_Unreadable, 1);
    ASSERT_EQ(lemma.m_Senses.GetSize(), 1);
    EXPECT_EQ(lemma.GetSense(0)->m_PartOfSpeech, 3);
    EXPECT_EQ(TransferText(0, 100), stored) << "nothing written over it";

    // With the verb gone, nothing is found but something could not be read.
    ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 0, "Bank", LemmaIndexEntry("Bank", 100).c_str()), 0);
    CLemma alone(kGermanFrench, const_cast<char*>("Bank"));
    EXPECT_EQ(alone.Load(0), LEX_E_FORMAT);
    EXPECT_EQ(alone.m_Senses.GetSize(), 0);
  }
}

// The source words alone are read past translations that cannot be read: a look-up of a
// stored noun's gender still finds it. Neither translations nor descriptions are read.
TEST_F(DamagedLoadTest, SourceWordsAreReadPastDamagedTranslations) {
  MakerScope maker;
  PutBank();
  ASSERT_EQ(DictUpdateSourceDescription(handle_, 0, "Bank", 100, "Geldinstitut"), 0);
  Damage(
      "UPDATE transfer SET parts=CAST(replace(CAST(parts AS TEXT),char(2),char(1)) AS BLOB) "
      "WHERE num=100");
  CLemma lemma(kGermanFrench, const_cast<char*>("Bank"));
  EXPECT_EQ(lemma.LoadSources(0), 0);
  EXPECT_EQ(lemma.m_Unreadable, 0);
  ASSERT_EQ(lemma.m_Senses.GetSize(), 2);
  const CSense* noun = lemma.FindSenseByPos(1);
  ASSERT_NE(noun, nullptr);
  ASSERT_NE(dynamic_cast<Noun*>(noun->m_pWord), nullptr);
  EXPECT_EQ(static_cast<Noun*>(noun->m_pWord)->m_Gender, 2);
  EXPECT_EQ(noun->m_pWord->m_Lemma, CString("Bank"));
  EXPECT_TRUE(noun->m_pWord->m_Description.IsEmpty());
  for (int i = 0; i < lemma.m_Senses.GetSize(); ++i)
    EXPECT_EQ(lemma.GetSense(i)->m_Transfers.GetSize(), 0);
}

TEST_F(DamagedLoadTest, TwoHundredFiftySixTranslationsAreReadWhole) {
  MakerScope maker;
  PutBank();
  // Each record with a number of its own (a number two records carry is damage), in the form
  // the engine stores: its target lemma after the number, its place in the text behind.
  std::string records;
  for (int i = 0; i < 255; ++i) {
    std::string record = kExtraRecord;
    record.replace(
        record.find("'999'"), 5,
        "'" + std::to_string(1000 + i) + "#cheval'||char(1)||'" + std::to_string(i + 2) + "'");
    records += "||" + record;
  }
  Damage("UPDATE transfer SET parts=parts" + records + " WHERE num=101");
  CLemma lemma(kGermanFrench, const_cast<char*>("Bank"));
  ASSERT_EQ(lemma.Load(0), 0);
  EXPECT_EQ(lemma.m_Unreadable, 0);
}

// Each translation shows its own description. One that cannot be read whole leaves its
// sense out (it would be saved without it), while the engine still answers each other
// number of the same read with its own description.
TEST_F(DamagedLoadTest, TranslationsShowTheirDescriptionsPastADamagedOne) {
  MakerScope maker;
  std::vector<std::string> records;
  for (int n = 500; n < 540; ++n) records.push_back(Transfer(n, "mot" + std::to_string(n)));
  PutParts(0, "Wort", {Part(100, "Wort", 3, "", "2|n|0")});
  PutTransfers(0, 100, records);
  for (const int n : {500, 501, 502, 539})
    ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, n, ("desc " + std::to_string(n)).c_str()),
              0);
  {
    CLemma lemma(kGermanFrench, const_cast<char*>("Wort"));
    ASSERT_EQ(lemma.Load(0), 0);
    ASSERT_EQ(lemma.m_Senses.GetSize(), 1);
    const CSense& sense = *lemma.GetSense(0);
    ASSERT_EQ(sense.m_Transfers.GetSize(), 40);
    for (int i = 0; i < 40; ++i) {
      const int number = sense.Transfer(i)->m_TransferPart.number;
      const bool described = number <= 502 || number == 539;
      EXPECT_EQ(sense.Transfer(i)->m_pWord->m_Description.str(),
                described ? "desc " + std::to_string(number) : "")
          << number;
    }
  }
  Damage(
      "UPDATE tdesc SET text=CAST('a' AS BLOB)||x'00'||CAST('b' AS BLOB) WHERE num=501;"
      "UPDATE tdesc SET text=zeroblob(4000) WHERE num=502;");
  CLemma lemma(kGermanFrench, const_cast<char*>("Wort"));
  EXPECT_EQ(lemma.Load(0), LEX_E_FORMAT);
  EXPECT_EQ(lemma.m_Unreadable, 1);
  EXPECT_EQ(lemma.m_Senses.GetSize(), 0);
  std::vector<int> numbers;
  for (int n = 500; n < 540; ++n) numbers.push_back(n);
  std::vector<std::pair<int, std::string>> answers(numbers.size());
  ASSERT_EQ(DictGetTransferDescriptions(
                handle_, 0, numbers.data(), static_cast<int>(numbers.size()),
                [](void* context, int index, int result, const char* text) {
                  (*static_cast<std::vector<std::pair<int, std::string>>*>(
                      context))[static_cast<std::size_t>(index)] = {result, text ? text : ""};
                },
                &answers),
            0);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    const std::pair<int, std::string> expected =
        n == 501 || n == 502   ? std::pair<int, std::string>{LEX_E_FORMAT, ""}
        : n == 500 || n == 539 ? std::pair<int, std::string>{0, "desc " + std::to_string(n)}
                               : std::pair<int, std::string>{LEX_NOT_FOUND, ""};
    EXPECT_EQ(answers[i], expected) << n;
  }
}

// Outside the system dictionary a part belongs to one headword: an index that also names
// another headword's part (its record's display form names that headword, whose index
// lists its number) is damaged, and the part is left out and counted; a part whose display
// form names a headword that does not list it is read as before.
TEST_F(DamagedLoadTest, AnIndexNamingAnotherHeadwordsPartIsDamaged) {
  MakerScope maker;
  PutBank();
  sourcepart baum = Part(200, "baum", 3, "", "2|m|0");
  CopyField(baum.displayForm, "Baum");  // as the noun's writer stores it
  PutParts(0, "Baum", {baum});
  PutTransfers(0, 200, {Transfer(600, "arbre")});
  // Baum's record copied under Bank's key.
  sourcepart copied = Part(200, "Bank", 3, "", "2|m|0");
  CopyField(copied.displayForm, "Baum");
  const struct Case {
    const char* name;
    std::vector<sourcepart> bankKey;  // Bank's key written anew, unless empty
    std::string entry;                // appended to Bank's index
  } cases[] = {
      {"another key's part", {}, LemmaIndexEntry("baum", 200)},
      {"another headword's part under the entry's key",
       {Part(100, "Bank", 3, "", "2|f|0"), Part(101, "Bank", 1), copied},
       LemmaIndexEntry("Bank", 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bankKey.empty()) PutParts(0, "Bank", c.bankKey, false);
    std::string index = LemmaIndexEntry("Bank", 100) + R + LemmaIndexEntry("Bank", 101);
    AppendIndexEntry(index, c.entry);
    ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 0, "Bank", index.c_str()), 0);
    CLemma lemma(kGermanFrench, const_cast<char*>("Bank"));
    EXPECT_EQ(lemma.Load(0), 0);
    EXPECT_EQ(lemma.m_Unreadable, 1);
    EXPECT_EQ(lemma.m_Senses.GetSize(), 2);
    // The look at Baum's index leaves the cursor on the entry loaded, where a walk over the
    // headwords goes on from.
    char cursor[LEX_MAX_HEADWORD] = {};
    ASSERT_EQ(LexGetCursor(handle_, 0, cursor), 0);
    EXPECT_STREQ(cursor, "Bank");
  }
  // Baum's index lists the part no more: the display form alone is no damage.
  ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 0, "Baum", LemmaIndexEntry("baum", 999).c_str()), 0);
  // (Bank's own parts all listed: one the index left out would be hidden, which is damage.)
  std::string index = LemmaIndexEntry("Bank", 100) + R + LemmaIndexEntry("Bank", 101) + R +
                      LemmaIndexEntry("baum", 200);
  ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 0, "Bank", index.c_str()), 0);
  CLemma lemma(kGermanFrench, const_cast<char*>("Bank"));
  EXPECT_EQ(lemma.Load(0), 0);
  EXPECT_EQ(lemma.m_Unreadable, 0);
  EXPECT_EQ(lemma.m_Senses.GetSize(), 3);
}

// A part of the headword (stored under its key, its display form naming it) that the index
// does not reach is hidden: the load counts it as unreadable, so that no store writes an index
// that buries it for good. An index entry naming a part that is gone, with nothing hidden, is
// an older deletion's leftover: skipped and counted as dangling, no damage.
TEST_F(DamagedLoadTest, AnIndexThatMissesAStoredPartOfTheHeadwordIsDamaged) {
  MakerScope maker;
  sourcepart haus = Part(100, "haus", 3, "", "2|n|0");
  CopyField(haus.displayForm, "Haus");  // as the noun's writer stores it
  PutParts(0, "Haus", {haus}, false);
  PutTransfers(0, 100, {Transfer(500, "maison")});
  const struct Case {
    const char* name;
    std::string index;
    int unreadable;
    int dangling;
  } cases[] = {
      {"an empty index", "", 1, 0},
      {"a key that holds nothing", LemmaIndexEntry("hausx", 100), 1, 1},
      {"a number the key does not hold", LemmaIndexEntry("haus", 9100), 1, 1},
      {"a leftover beside the part", LemmaIndexEntry("haus", 100) + R + LemmaIndexEntry("haus", 99),
       0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 0, "Haus", c.index.c_str()), 0);
    CLemma lemma(kGermanFrench, const_cast<char*>("Haus"));
    EXPECT_EQ(lemma.Load(0), c.unreadable > 0 ? LEX_E_FORMAT : 0);
    EXPECT_EQ(lemma.m_Unreadable, c.unreadable);
    EXPECT_EQ(lemma.m_DanglingEntries, c.dangling);
    EXPECT_EQ(lemma.m_Senses.GetSize(), c.unreadable > 0 ? 0 : 1);
    CLemma judged(kGermanFrench, const_cast<char*>("Haus"));
    EXPECT_EQ(judged.ReadsDamaged(0), c.unreadable > 0);
  }
}

// An entry's load asks the dictionary as often for forty translations as for two.
TEST_F(DamagedLoadTest, ManyTranslationsTakeNoMoreStatementsThanTwo) {
  MakerScope maker;
  const auto put = [&](const char* headword, int part, int count) {
    std::vector<std::string> records;
    for (int n = 0; n < count; ++n) records.push_back(Transfer(part * 10 + n, "mot"));
    PutParts(0, headword, {Part(part, headword, 3, "", "2|n|0")});
    PutTransfers(0, part, records);
    ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, part * 10 + 1, "described"), 0);
  };
  put("Zwei", 100, 2);
  put("Vierzig", 200, 40);
  // What the session learns once (whether the file keeps its table of transfer numbers)
  // is learnt at the first load.
  CLemma(kGermanFrench, const_cast<char*>("Zwei")).Load(0);
  const auto statements = [&](const char* headword) {
    const unsigned long long before = lexstore::StatementsStartedForTesting(handle_, 0);
    CLemma lemma(kGermanFrench, const_cast<char*>(headword));
    EXPECT_EQ(lemma.Load(0), 0) << headword;
    EXPECT_EQ(lemma.GetSense(0)->Transfer(1)->m_pWord->m_Description, CString("described"));
    return lexstore::StatementsStartedForTesting(handle_, 0) - before;
  };
  EXPECT_EQ(statements("Vierzig"), statements("Zwei"));
}

TEST_F(DamagedLoadTest, AnIndexTextThatCannotBeReadLeavesTheHeadwordUnread) {
  MakerScope maker;
  PutBank();
  Damage("UPDATE lemma SET idx=idx||x'00'||CAST(char(2)||'Bank'||char(1)||'102' AS BLOB)");
  CLemma lemma(kGermanFrench, const_cast<char*>("Bank"));
  EXPECT_EQ(lemma.Load(0), LEX_E_FORMAT);
  EXPECT_EQ(lemma.m_Unreadable, 1);
  EXPECT_EQ(lemma.m_Senses.GetSize(), 0);
}

}  // namespace
}  // namespace entrytest
