// Which stored transfer text carries which number: the file keeps it in a table beside the
// texts, so that a reader asks only for the numbers of the text it read. Whatever wrote the
// texts (this engine, another process of it, a plain SQL shell behind its back, a build from
// before the table), the answer is the one reading every text gives.

#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "lexstore_child.h"
#include "lexstore_fixture.h"
#include "platform/hostlibs/lexstore/transfernumbers.h"

namespace lexstore_test {
namespace {

using TransferNumbers = LexstoreTest;

// One record carrying number, with nine fields before it.
std::string Record(const std::string& target, int number) {
  return "'" + target + "'\x01sg\x01\x01\x01\x01xf(a)\x01sg\x01nom\x01goals\x01" +
         std::to_string(number);
}

// The text a store hands over for a source part: its number, a TAB, the records.
std::string Text(int part, const std::vector<int>& numbers) {
  std::string text = std::to_string(part) + "\t";
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += '\x02';
    text += Record("t" + std::to_string(numbers[i]), numbers[i]);
  }
  return text;
}

// A text as a plain SQL shell would put it into the file: a blob literal.
std::string StoredText(const std::vector<int>& numbers) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string literal = "X'";
  for (const unsigned char c : Text(0, numbers).substr(2)) {
    literal += kDigits[c >> 4];
    literal += kDigits[c & 15];
  }
  return literal + "'";
}

// Whether another record carries one of numbers, as the engine answers for numbers read from
// the text of part (0: from none); -1 on its failure.
int Shared(long h, std::vector<int> numbers, int part = 0) {
  int shared = -1;
  if (LexTransferNumbersShared(h, 0, part, numbers.data(), static_cast<int>(numbers.size()),
                               &shared) != 0)
    return -1;
  return shared;
}

using Row = std::tuple<long long, long long, long long>;  // number, part, records

// Rows of a query read by a plain connection of the test's own; empty when it fails.
std::vector<std::vector<std::string>> Query(const std::string& path, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
          const auto* data = static_cast<const char*>(sqlite3_column_blob(st, c));
          row.emplace_back(data == nullptr ? "" : data,
                           static_cast<size_t>(sqlite3_column_bytes(st, c)));
        }
        rows.push_back(std::move(row));
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

const std::string kTailMark = std::to_string(lexstore::kTransferTailMark);

// The first part of the tail, whose texts the readers read as they stand; none: no tail.
std::optional<long long> TailStart(const std::string& path) {
  const auto rows = Query(path, "SELECT times FROM tnum WHERE part = 0 AND num = " + kTailMark);
  if (rows.empty()) return std::nullopt;
  return std::atoll(rows[0][0].c_str());
}

// Runs sql on the file over a plain connection of the test's own, behind the engine's back.
void PlainSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << sql;
}

// Moves the tail past every part a test stores: the engine then writes each text's rows as
// it stores the text.
void NoTail(const std::string& path) {
  PlainSql(path, "UPDATE tnum SET times = 1000000000 WHERE part = 0 AND num = " + kTailMark);
}

// What the texts carry, read from every one of them (from the parts from `from` on).
std::vector<Row> CarriedRows(const std::string& path, long long from = LLONG_MIN) {
  std::map<std::pair<long long, long long>, long long> counted;
  for (const auto& r : Query(path, "SELECT num, parts FROM transfer")) {
    if (std::atoll(r[0].c_str()) < from) continue;
    std::vector<int> numbers;
    lexstore::TransferNumbersIn(r[1], numbers);
    for (const int number : numbers) ++counted[{number, std::atoll(r[0].c_str())}];
  }
  std::vector<Row> rows;
  for (const auto& [key, times] : counted) rows.emplace_back(key.first, key.second, times);
  return rows;
}

// What the file's table says, with the tail's texts read as the readers read them.
std::vector<Row> KeptRows(const std::string& path) {
  const std::optional<long long> tail = TailStart(path);
  std::vector<Row> rows;
  for (const auto& r : Query(path, "SELECT num, part, times FROM tnum WHERE num <> " + kTailMark)) {
    const Row row(std::atoll(r[0].c_str()), std::atoll(r[1].c_str()), std::atoll(r[2].c_str()));
    if (!tail || std::get<1>(row) < *tail) rows.push_back(row);
  }
  if (tail) {
    const std::vector<Row> read = CarriedRows(path, *tail);
    rows.insert(rows.end(), read.begin(), read.end());
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<std::string> StaleParts(const std::string& path) {
  std::vector<std::string> parts;
  for (const auto& r : Query(path, "SELECT part FROM tnumstale ORDER BY part"))
    parts.push_back(r[0]);
  return parts;
}

bool TableStands(const std::string& path) {
  const auto rows = Query(path,
                          "SELECT count(*) FROM sqlite_master WHERE name IN ('tnum', 'tnumstale', "
                          "'tnumstored', 'tnumchanged', 'tnumdeleted')");
  return !rows.empty() && rows[0][0] == "5";
}

// Every number the texts carry, and one no text carries, answers as reading every text
// does: shared when two records carry it, asked for by the part that carries it or by none.
void ExpectAnswersOfEveryText(long h, const std::string& path) {
  std::map<long long, long long> carried;
  const std::vector<Row> rows = CarriedRows(path);
  for (const auto& [number, part, times] : rows) carried[number] += times;
  for (const auto& [number, times] : carried)
    EXPECT_EQ(Shared(h, {static_cast<int>(number)}), times > 1 ? 1 : 0) << "number " << number;
  for (const auto& [number, part, times] : rows)
    EXPECT_EQ(Shared(h, {static_cast<int>(number)}, static_cast<int>(part)),
              carried[number] > 1 ? 1 : 0)
        << "number " << number << " of part " << part;
  EXPECT_EQ(Shared(h, {987654}), 0);
}

// Opens a second session on the file (writable or not).
long Session(const std::string& path, int mode) {
  long h = 0;
  EXPECT_EQ(LexCreateSession(&h), 0);
  EXPECT_EQ(LexAttachDictionary(h, 0, path.c_str(), mode), 0);
  return h;
}

// Every way the engine writes a transfer text keeps the table exactly as the texts are,
// inside a transaction and after it, and an undone transaction takes its rows back: with
// the tail past every text (each store writes its rows) and with every text in the tail.
void ExpectEveryWriteKeepsTheTable(long h_, const std::string& path) {
  const auto store = [&](int part, std::vector<int> numbers) {
    return DictUpdateTransferPartsChar(h_, 0, Text(part, numbers).c_str());
  };
  const struct Step {
    const char* name;
    std::function<void()> run;
  } steps[] = {
      {"a new text",
       [&] {
         ASSERT_EQ(store(7, {300, 301}), 0);
       }},
      {"a second text", [&] { ASSERT_EQ(store(8, {302}), 0); }},
      {"a text stored over with other numbers",
       [&] {
         ASSERT_EQ(store(7, {300, 303}), 0);
       }},
      {"a text taking a number another text lost",
       [&] {
         ASSERT_EQ(store(8, {302, 301}), 0);
       }},
      {"a text carrying one number twice",
       [&] {
         ASSERT_EQ(store(9, {304, 304}), 0);
       }},
      {"a text carrying another text's number", [&] { ASSERT_EQ(store(10, {302}), 0); }},
      {"a text deleted", [&] { ASSERT_EQ(DictDeleteTransferParts(h_, 0, 10), 0); }},
      {"a text that is not there deleted",
       [&] { ASSERT_EQ(DictDeleteTransferParts(h_, 0, 55), LEX_NOT_FOUND); }},
      {"texts stored and deleted in a transaction",
       [&] {
         ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
         ASSERT_EQ(store(11, {305}), 0);
         ASSERT_EQ(DictDeleteTransferParts(h_, 0, 9), 0);
         // The transaction's own reads see its writes.
         EXPECT_EQ(Shared(h_, {304}), 0);
         ASSERT_EQ(store(12, {305}), 0);
         EXPECT_EQ(Shared(h_, {305}), 1);
         ASSERT_EQ(store(12, {306}), 0);
         EXPECT_EQ(Shared(h_, {305}), 0);
         ASSERT_EQ(DictEndTransaction(h_, 0), 0);
       }},
      {"a transaction undone",
       [&] {
         const std::vector<Row> before = KeptRows(path);
         ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
         ASSERT_EQ(store(13, {300}), 0);
         ASSERT_EQ(store(7, {307}), 0);
         ASSERT_EQ(DictDeleteTransferParts(h_, 0, 8), 0);
         EXPECT_EQ(Shared(h_, {300}), 0);
         EXPECT_EQ(Shared(h_, {302}), 0);
         ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
         EXPECT_EQ(KeptRows(path), before);
         EXPECT_EQ(Shared(h_, {302}), 0);
         EXPECT_EQ(Shared(h_, {300}), 0);
       }},
      {"a store refused",
       [&] { ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, "x\tabc"), LEX_E_ARGUMENT); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    EXPECT_EQ(KeptRows(path), CarriedRows(path));
    EXPECT_EQ(StaleParts(path), std::vector<std::string>{});
    ExpectAnswersOfEveryText(h_, path);
    // A session of its own, which never saw the writes, answers alike.
    const long other = Session(path, LEX_OPEN_READ);
    ExpectAnswersOfEveryText(other, path);
    LexCloseSession(other);
  }
}

TEST_F(TransferNumbers, EveryWriteOfTheEngineKeepsTheTable) {
  const std::string path = Path("user.lxd");
  ASSERT_TRUE(TableStands(path)) << "a new file has the table";
  NoTail(path);
  ExpectEveryWriteKeepsTheTable(h_, path);
}

TEST_F(TransferNumbers, EveryWriteOfTheEngineKeepsTheTableWithItsTail) {
  const std::string path = Path("user.lxd");
  ASSERT_EQ(TailStart(path), 1) << "a new file's texts are all in the tail";
  ExpectEveryWriteKeepsTheTable(h_, path);
  EXPECT_EQ(TailStart(path), 1);
}

// The tail grows with each new text and is written into the table, as its texts stand, by
// the store that makes it long: then the table holds every text before it. A store undone
// takes back what it wrote of the tail; a file a former build kept (every text's rows, no
// tail) gets its tail past its texts at the first store.
TEST_F(TransferNumbers, TheTailIsWrittenIntoTheTableOnceItIsLong) {
  const std::string path = Path("user.lxd");
  const auto expectTable = [&] {
    const std::optional<long long> tail = TailStart(path);
    ASSERT_TRUE(tail.has_value());
    EXPECT_LT(Query(path, "SELECT num FROM transfer WHERE num >= " + std::to_string(*tail)).size(),
              static_cast<size_t>(lexstore::kTransferTailTexts));
    std::vector<Row> below;
    for (const Row& row : CarriedRows(path))
      if (std::get<1>(row) < *tail) below.push_back(row);
    std::vector<Row> table;
    for (const auto& r : Query(path, "SELECT num, part, times FROM tnum WHERE part BETWEEN 1 AND " +
                                         std::to_string(*tail - 1)))
      table.emplace_back(std::atoll(r[0].c_str()), std::atoll(r[1].c_str()),
                         std::atoll(r[2].c_str()));
    std::sort(table.begin(), table.end());
    EXPECT_EQ(table, below);
    EXPECT_EQ(KeptRows(path), CarriedRows(path));
    EXPECT_EQ(StaleParts(path), std::vector<std::string>{});
  };
  for (int part = 1; part <= 100; ++part) {
    SCOPED_TRACE(part);
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(part, {1000 + part, 2000 + part}).c_str()),
              0);
    if (part % 7 == 0) {
      ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(part - 3, {3000 + part}).c_str()), 0);
    }
    expectTable();
  }
  EXPECT_GT(*TailStart(path), 64);
  ExpectAnswersOfEveryText(h_, path);

  SCOPED_TRACE("undone");
  const std::vector<Row> before = KeptRows(path);
  const std::optional<long long> tailBefore = TailStart(path);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  for (int part = 101; part <= 160; ++part)
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(part, {1000 + part}).c_str()), 0);
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  EXPECT_EQ(TailStart(path), tailBefore);
  EXPECT_EQ(KeptRows(path), before);
  ExpectAnswersOfEveryText(h_, path);

  SCOPED_TRACE("a former build's file");
  const std::string former = Path("former.lxd");
  long h = 0;
  ASSERT_EQ(LexCreateSession(&h), 0);
  ASSERT_EQ(DictCreateDB(h, former.c_str(), GetWhichDB()), 0);
  NoTail(former);
  ASSERT_EQ(LexAttachDictionary(h, 0, former.c_str(), LEX_OPEN_WRITE), 0);
  for (int part = 1; part <= 5; ++part)
    ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(part, {1000 + part}).c_str()), 0);
  PlainSql(former, "DELETE FROM tnum WHERE num = " + kTailMark);
  ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(3, {1003, 4003}).c_str()), 0);
  EXPECT_EQ(TailStart(former), 6);
  ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(6, {1006}).c_str()), 0);
  EXPECT_EQ(TailStart(former), 6);
  EXPECT_EQ(KeptRows(former), CarriedRows(former));
  EXPECT_EQ(Query(former, "SELECT count(*) FROM tnum WHERE part BETWEEN 1 AND 5").at(0).at(0), "6");
  ExpectAnswersOfEveryText(h, former);
  LexCloseSession(h);
}

// Changes made behind the engine's back with plain SQL, which keeps nothing of the table:
// the triggers note each text so changed, and every reader takes that text as it stands.
// The engine's next store of the text takes the note out again.
TEST_F(TransferNumbers, ATextChangedBehindTheEnginesBackIsReadAsItStands) {
  const std::string path = Path("user.lxd");
  NoTail(path);
  const std::string hundred = StoredText({300, 301});
  const struct Case {
    const char* name;
    std::string sql;
    std::map<int, int> shared;  // number -> the answer
  } cases[] = {
      {"another text given a number",
       "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), char(1) || '302', char(1) || "
       "'300') "
       "AS BLOB) WHERE num = 8",
       {{300, 1}, {301, 0}, {302, 0}}},
      {"one text given its own number twice",
       "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), char(1) || '301', char(1) || "
       "'300') "
       "AS BLOB) WHERE num = 7",
       {{300, 1}, {301, 0}, {302, 0}}},
      {"a text inserted",
       "INSERT INTO transfer VALUES(9, " + hundred + ")",
       {{300, 1}, {301, 1}, {302, 0}}},
      {"a text deleted", "DELETE FROM transfer WHERE num = 7", {{300, 0}, {301, 0}, {302, 0}}},
      {"a text moved to another part and another put in its place",
       "UPDATE transfer SET num = 20 WHERE num = 7; INSERT INTO transfer VALUES(7, " + hundred +
           ")",
       {{300, 1}, {301, 1}, {302, 0}}},
      {"a text replaced by a shell's INSERT OR REPLACE, twice",
       "INSERT OR REPLACE INTO transfer VALUES(8, " + hundred + "); " +
           "INSERT OR REPLACE INTO transfer VALUES(8, " + hundred + ")",
       {{300, 1}, {301, 1}, {302, 0}}},
      {"a number changed and changed back",
       "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), char(1) || '302', char(1) || "
       "'300') AS BLOB) WHERE num = 8; UPDATE transfer SET parts = CAST(replace(CAST(parts AS "
       "TEXT), char(1) || '300', char(1) || '302') AS BLOB) WHERE num = 8",
       {{300, 0}, {301, 0}, {302, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(7, {300, 301}).c_str()), 0);
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(8, {302}).c_str()), 0);
    for (const int part : {9, 20}) ASSERT_NE(DictDeleteTransferParts(h_, 0, part), LEX_E_IO);
    ASSERT_EQ(StaleParts(path), std::vector<std::string>{});
    DamageWith(c.sql.c_str());
    EXPECT_NE(StaleParts(path), std::vector<std::string>{});
    for (const auto& [number, answer] : c.shared)
      EXPECT_EQ(Shared(h_, {number}), answer) << "number " << number;
    ExpectAnswersOfEveryText(h_, path);
    // The engine stores every text again: each note goes, and the table is exact.
    for (const auto& r : Query(path, "SELECT part FROM tnumstale"))
      ASSERT_NE(DictDeleteTransferParts(h_, 0, std::atoi(r[0].c_str())), LEX_E_IO);
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(7, {300, 301}).c_str()), 0);
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(8, {302}).c_str()), 0);
    EXPECT_EQ(StaleParts(path), std::vector<std::string>{});
    EXPECT_EQ(KeptRows(path), CarriedRows(path));
    ExpectAnswersOfEveryText(h_, path);
  }
}

// More texts changed behind the engine's back than are read one by one: the answers come
// from reading every text, and are the same; the next writable opening fills the table
// afresh.
TEST_F(TransferNumbers, ManyTextsChangedBehindTheEnginesBackAreReadAll) {
  const std::string path = Path("user.lxd");
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(7, {300}).c_str()), 0);
  LexCloseSession(h_);
  h_ = 0;
  std::string sql = "BEGIN;";
  for (int part = 1000; part < 1400; ++part)
    sql += "INSERT INTO transfer VALUES(" + std::to_string(part) + ", " + StoredText({part * 10}) +
           ");";
  sql += "INSERT INTO transfer VALUES(2000, " + StoredText({300}) + "); COMMIT;";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const long reader = Session(path, LEX_OPEN_READ);
  EXPECT_EQ(StaleParts(path).size(), 401u);
  EXPECT_EQ(Shared(reader, {300}), 1);
  EXPECT_EQ(Shared(reader, {10000, 13990}), 0);
  ASSERT_EQ(LexCreateSession(&h_), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 0, path.c_str(), LEX_OPEN_WRITE), 0);
  EXPECT_EQ(StaleParts(path), std::vector<std::string>{});
  EXPECT_EQ(KeptRows(path), CarriedRows(path));
  ExpectAnswersOfEveryText(h_, path);
  ExpectAnswersOfEveryText(reader, path);
  LexCloseSession(reader);
}

// A process of its own stores texts while this session keeps the file open: each answer
// after its commit counts what it stored, outside a transaction, in one, and in held reads.
TEST_F(TransferNumbers, AnotherProcesssCommitIsCounted) {
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(7, {300}).c_str()), 0);
  ASSERT_EQ(Shared(h_, {300}), 0);
  const auto storeInAnotherProcess = [&](const std::string& text) {
    std::error_code ec;
    std::filesystem::remove(folder_ / "result", ec);
    std::ofstream(folder_ / "text") << text;
    const pid_t child = StartChild(folder_, "PartsChild.DISABLED_StoreATransferText");
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    int result = -1;
    std::ifstream(folder_ / "result") >> result;
    ASSERT_EQ(result, 0) << "the other process could not store " << text;
  };
  enum class Reading { kPlain, kWriteTransaction, kHeldReads };
  for (const Reading reading : {Reading::kPlain, Reading::kWriteTransaction, Reading::kHeldReads}) {
    SCOPED_TRACE(static_cast<int>(reading));
    storeInAnotherProcess(Text(8, {300}));
    if (reading == Reading::kWriteTransaction) {
      ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
      ASSERT_EQ(PutHeadword(0, "Haus"), 0);
    }
    if (reading == Reading::kHeldReads) {
      ASSERT_EQ(LexBeginReads(h_), 0);
    }
    EXPECT_EQ(Shared(h_, {300}), 1);
    if (reading == Reading::kWriteTransaction) {
      ASSERT_EQ(DictEndTransaction(h_, 0), 0);
    }
    if (reading == Reading::kHeldReads) {
      ASSERT_EQ(LexEndReads(h_), 0);
    }
    storeInAnotherProcess(Text(8, {301}));
    EXPECT_EQ(Shared(h_, {300}), 0);
    EXPECT_EQ(Shared(h_, {301}), 0);
  }
  EXPECT_EQ(StaleParts(Path("user.lxd")), std::vector<std::string>{});
  EXPECT_EQ(KeptRows(Path("user.lxd")), CarriedRows(Path("user.lxd")));
}

// A file from before the table (damaged meanwhile by a number two texts carry): read only,
// it is answered by reading every text and left as it is; the first writable opening adds
// the table with what every text carries, and a reader open since then takes it.
TEST_F(TransferNumbers, AFileFromBeforeTheTableGetsItWhenOpenedForWriting) {
  const std::string path = Path("user.lxd");
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(7, {300, 301}).c_str()), 0);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(8, {302}).c_str()), 0);
  LexCloseSession(h_);
  h_ = 0;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TRIGGER tnumstored; DROP TRIGGER tnumchanged; DROP TRIGGER "
                           "tnumdeleted; DROP TABLE tnum; DROP TABLE tnumstale; UPDATE transfer "
                           "SET parts = CAST(replace(CAST(parts AS TEXT), char(1) || '302', "
                           "char(1) || '300') AS BLOB) WHERE num = 8",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const long reader = Session(path, LEX_OPEN_READ);
  EXPECT_EQ(Shared(reader, {300}), 1);
  EXPECT_EQ(Shared(reader, {301}), 0);
  EXPECT_FALSE(TableStands(path));
  ASSERT_EQ(LexCreateSession(&h_), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 0, path.c_str(), LEX_OPEN_WRITE), 0);
  EXPECT_TRUE(TableStands(path));
  EXPECT_EQ(StaleParts(path), std::vector<std::string>{});
  EXPECT_EQ(KeptRows(path), CarriedRows(path));
  ExpectAnswersOfEveryText(h_, path);
  ExpectAnswersOfEveryText(reader, path);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(8, {302}).c_str()), 0);
  EXPECT_EQ(Shared(reader, {300}), 0);
  EXPECT_EQ(KeptRows(path), CarriedRows(path));
  LexCloseSession(reader);
}

// A file a former build wrote keeps an index of the table by part. It is the engine's own:
// read as it stands, and opened for writing, which drops the index and keeps every text,
// description and row; the engine's stores keep the table exact without it.
TEST_F(TransferNumbers, AFileWithTheIndexAFormerBuildKeptIsTheEnginesOwn) {
  const std::string path = Path("user.lxd");
  NoTail(path);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(7, {300, 301}).c_str()), 0);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(8, {302}).c_str()), 0);
  ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 300, "building"), 0);
  ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 302, "tree"), 0);
  LexCloseSession(h_);
  h_ = 0;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, lexstore::kFormerTransferNumberIndex, nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const auto indexed = [&] {
    return Query(path, "SELECT 1 FROM sqlite_master WHERE name = 'tnumpart'").size() == 1;
  };
  ASSERT_TRUE(indexed());
  const auto expectKept = [&](long h) {
    std::vector<char> text(LEX_MAX_DESCRIPTION);
    EXPECT_EQ(DictGetTransferDescription(h, 0, 300, text.data()), 0);
    EXPECT_STREQ(text.data(), "building");
    EXPECT_EQ(DictGetTransferDescription(h, 0, 302, text.data()), 0);
    EXPECT_STREQ(text.data(), "tree");
    std::vector<char> parts(LEX_MAX_TRANSFER_PARTS);
    EXPECT_EQ(DictGetTransferPartsChar(h, 0, 7, parts.data()), 0);
    EXPECT_NE(std::string(parts.data()).find("'t301'"), std::string::npos);
    ExpectAnswersOfEveryText(h, path);
  };
  const long reader = Session(path, LEX_OPEN_READ);
  expectKept(reader);
  EXPECT_TRUE(indexed()) << "a reader changes nothing";
  ASSERT_EQ(LexCreateSession(&h_), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 0, path.c_str(), LEX_OPEN_WRITE), 0) << LexSchemaRefusal();
  EXPECT_FALSE(indexed());
  EXPECT_TRUE(TableStands(path));
  expectKept(h_);
  expectKept(reader);
  EXPECT_EQ(KeptRows(path), CarriedRows(path));
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(7, {300, 303}).c_str()), 0);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(8, {302, 301}).c_str()), 0);
  EXPECT_EQ(KeptRows(path), CarriedRows(path));
  ExpectAnswersOfEveryText(reader, path);
  LexCloseSession(reader);
  // Another writer holding the file at the opening: the index stays until the next one, and
  // the stores keep both exact meanwhile.
  LexCloseSession(h_);
  h_ = 0;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, lexstore::kFormerTransferNumberIndex, nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(LexCreateSession(&h_), 0);
    ASSERT_EQ(LexAttachDictionary(h_, 0, path.c_str(), LEX_OPEN_WRITE), 0) << LexSchemaRefusal();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  EXPECT_TRUE(indexed());
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(7, {306}).c_str()), 0);
  ASSERT_EQ(DictDeleteTransferParts(h_, 0, 8), 0);
  EXPECT_EQ(KeptRows(path), CarriedRows(path));
  EXPECT_EQ(Query(path, "PRAGMA integrity_check(tnum)"),
            std::vector<std::vector<std::string>>{{"ok"}});
  ExpectAnswersOfEveryText(h_, path);
}

// A store finds a part's rows by the numbers of the text it replaces. Where the rows are not
// what that text carries (another hand changed them or the text, noted or not), the store
// writes the part's rows afresh; a row of the part for a number no text of it carries, which
// only a walk over the whole table would find, is left, and the answers hold all the same.
TEST_F(TransferNumbers, AStoreWritesThePartsRowsAfreshWhereTheyAreNotItsTexts) {
  const struct Way {
    const char* name;
    const char* sql;
    bool rowLeft;  // a row no text carries stays in the table
  } ways[] = {
      {"its rows taken out", "DELETE FROM tnum WHERE part = 8", false},
      {"a count changed", "UPDATE tnum SET times = 5 WHERE part = 8", false},
      {"a row moved to another number", "UPDATE tnum SET num = 399 WHERE part = 8", false},
      {"its text changed by another hand (noted)",
       "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), char(1) || '302', "
       "char(1) || '304') AS BLOB) WHERE num = 8",
       false},
      {"its text changed by another hand and the note taken out",
       "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), char(1) || '302', "
       "char(1) || '304') AS BLOB) WHERE num = 8; DELETE FROM tnumstale",
       false},
      {"a row planted for a number its text does not carry", "INSERT INTO tnum VALUES(300, 8, 1)",
       true},
  };
  int made = 0;
  for (const Way& way : ways) {
    for (const std::vector<int>& stored : {std::vector<int>{302}, std::vector<int>{302, 305}}) {
      SCOPED_TRACE(std::string(way.name) + ", stored with " + std::to_string(stored.size()));
      const std::string path = Path("rows" + std::to_string(made++) + ".lxd");
      long h = 0;
      ASSERT_EQ(LexCreateSession(&h), 0);
      ASSERT_EQ(DictCreateDB(h, path.c_str(), GetWhichDB()), 0);
      NoTail(path);
      ASSERT_EQ(LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE), 0);
      ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(7, {300, 301}).c_str()), 0);
      ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(8, {302}).c_str()), 0);
      {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, way.sql, nullptr, nullptr, nullptr), SQLITE_OK) << way.sql;
        sqlite3_close(db);
      }
      ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(8, stored).c_str()), 0);
      EXPECT_EQ(StaleParts(path), std::vector<std::string>{});
      std::vector<Row> kept = KeptRows(path);
      if (way.rowLeft) {
        const std::vector<Row> carried = CarriedRows(path);
        EXPECT_EQ(kept.size(), carried.size() + 1);
        std::vector<Row> left;
        std::set_difference(kept.begin(), kept.end(), carried.begin(), carried.end(),
                            std::back_inserter(left));
        kept.erase(std::remove(kept.begin(), kept.end(), left.empty() ? Row{} : left[0]),
                   kept.end());
      }
      EXPECT_EQ(kept, CarriedRows(path));
      ExpectAnswersOfEveryText(h, path);
      const long other = Session(path, LEX_OPEN_READ);
      ExpectAnswersOfEveryText(other, path);
      LexCloseSession(other);
      LexCloseSession(h);
    }
  }
}

// A file from before the table opened for writing while another writer holds it: the table
// waits for the next opening, and the stores meanwhile go through without it.
TEST_F(TransferNumbers, AFileFromBeforeTheTableIsWrittenWhenTheTableCouldNotBeAdded) {
  const std::string path = Path("user.lxd");
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(7, {300, 301}).c_str()), 0);
  LexCloseSession(h_);
  h_ = 0;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "DROP TRIGGER tnumstored; DROP TRIGGER tnumchanged; DROP TRIGGER "
                         "tnumdeleted; DROP TABLE tnum; DROP TABLE tnumstale; BEGIN IMMEDIATE",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_EQ(LexCreateSession(&h_), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 0, path.c_str(), LEX_OPEN_WRITE), 0);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_FALSE(TableStands(path));
  EXPECT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(8, {302, 300}).c_str()), 0);
  EXPECT_EQ(DictDeleteTransferParts(h_, 0, 7), 0);
  EXPECT_EQ(Shared(h_, {300}), 0);
  EXPECT_EQ(Shared(h_, {302}), 0);
  LexCloseSession(h_);
  h_ = Session(path, LEX_OPEN_WRITE);
  EXPECT_TRUE(TableStands(path));
  EXPECT_EQ(KeptRows(path), CarriedRows(path));
  ExpectAnswersOfEveryText(h_, path);
}

// Changes one byte of the file where it holds from once (the log checkpointed into it first):
// what a bad sector leaves, which SQLite, keeping no checksums of its pages, reads as it is.
void PatchFile(const std::string& path, const std::string& from, const std::string& to) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes.find(from, at + 1), std::string::npos);
  bytes.replace(at, from.size(), to);
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(0);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The table of numbers can say what no text says, in every way its triggers do not note:
// Baum's text (part 8) made to carry Haus's number 300 (part 7's), with the table still
// saying 301. The answer for the numbers of Baum's text holds all the same (a store of Baum
// would otherwise file its description over Haus's); so does the answer where the table
// names a text that does not carry the number. So it does where Baum's change is noted but
// Haus's rows are gone, and where the tail's row was moved, taken out or doubled before
// texts were stored the ordinary way: whatever the table and its tail say, the answers are
// the texts', also once many newer texts stand above Haus's and Baum's.
TEST_F(TransferNumbers, ATableThatSaysWhatNoTextSaysIsNotTaken) {
  const auto StoreNewerTexts = [](long h) {
    for (int part = 9; part < 89; ++part)
      ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(part, {10000 + part}).c_str()), 0);
  };
  const std::string give =
      "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), char(1) || '301#', "
      "char(1) || '300#') AS BLOB) WHERE num = 8";
  const auto run = [](sqlite3* db, const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  };
  const auto triggerText = [](sqlite3* db, const char* name) {
    std::string text;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW)
      text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return text;
  };
  const std::string mark = "UPDATE tnum SET times = ";
  const std::string ofTheTail = " WHERE part = 0 AND num = " + kTailMark;
  const struct Way {
    const char* name;
    std::function<void(sqlite3*)> change;        // null: bytes patched in the file
    std::map<std::pair<int, int>, int> answers;  // {number, asking part} -> shared
    bool tail = false;                           // the texts are in the tail
    // Newer texts stored the ordinary way (80, so that Haus and Baum are far from the
    // newest), before the change or after it; after the change, Baum's text made to carry
    // Haus's number too the ordinary way, as a copy does.
    enum Newer { kNone, kBefore, kAfter } newer = kNone;
    bool copied = false;
  } ways[] = {
      {"three bytes patched in the file", nullptr, {{{300, 8}, 1}}},
      {"the note of the change taken out",
       [&](sqlite3* db) { run(db, give + "; DELETE FROM tnumstale"); },
       {{{300, 8}, 1}}},
      {"a trigger dropped and made again",
       [&](sqlite3* db) {
         const std::string text = triggerText(db, "tnumchanged");
         run(db, "DROP TRIGGER tnumchanged; " + give + "; " + text);
       },
       {{{300, 8}, 1}}},
      {"a trigger of the same name that does nothing",
       [&](sqlite3* db) {
         run(db,
             "DROP TRIGGER tnumchanged; CREATE TRIGGER tnumchanged AFTER UPDATE ON transfer "
             "BEGIN SELECT 1; END; " +
                 give);
       },
       {{{300, 8}, 1}, {{300, 0}, 1}}},
      {"the table emptied",
       [&](sqlite3* db) { run(db, give + "; DELETE FROM tnum; DELETE FROM tnumstale"); },
       {{{300, 8}, 1}}},
      {"a count set by hand",
       [&](sqlite3* db) {
         run(db,
             give + "; DELETE FROM tnumstale; UPDATE tnum SET num = 300, times = 0 WHERE part = 8");
       },
       {{{300, 8}, 1}}},
      {"a writer with triggers off",
       [&](sqlite3* db) {
         sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
         run(db, give);
       },
       {{{300, 8}, 1}}},
      {"the table naming a text that does not carry the number",
       [&](sqlite3* db) { run(db, "INSERT INTO tnum VALUES(301, 7, 1), (300, 9, 1)"); },
       {{{301, 8}, 0}, {{300, 7}, 0}, {{301, 0}, 0}}},
      {"a number given in the tail, rows planted that say otherwise",
       [&](sqlite3* db) {
         run(db, give + "; DELETE FROM tnumstale; INSERT INTO tnum VALUES(300, 8, 0), (300, 7, 0)");
       },
       {{{300, 8}, 1}, {{300, 7}, 1}, {{300, 0}, 1}},
       true},
      {"the tail's row taken out",
       [&](sqlite3* db) {
         run(db, give + "; DELETE FROM tnumstale; DELETE FROM tnum WHERE num = " + kTailMark);
       },
       {{{300, 8}, 1}, {{300, 7}, 1}},
       true},
      {"the tail moved past its texts",
       [&](sqlite3* db) { run(db, give + "; DELETE FROM tnumstale; " + mark + "9" + ofTheTail); },
       {{{300, 8}, 1}, {{300, 7}, 1}},
       true},
      {"the tail moved onto every part",
       [&](sqlite3* db) { run(db, give + "; DELETE FROM tnumstale; " + mark + "-5" + ofTheTail); },
       {{{300, 8}, 1}, {{300, 7}, 1}, {{300, 0}, 1}},
       true},
      {"the tail's row made a text",
       [&](sqlite3* db) { run(db, give + "; DELETE FROM tnumstale; " + mark + "'x'" + ofTheTail); },
       {{{300, 8}, 1}, {{300, 7}, 1}},
       true},
      {"the tail moved past the texts with a writer with triggers off",
       [&](sqlite3* db) {
         sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
         run(db, give + "; " + mark + "9" + ofTheTail);
       },
       {{{300, 8}, 1}, {{300, 7}, 1}},
       true},
      // The asking text noted as changed by another hand, whose other texts' rows that hand
      // took out. (Asked by Baum alone: Haus's own question reads every text, whose
      // answers the session then keeps.)
      {"Haus's rows taken out, Baum given its number (noted), many texts above",
       [&](sqlite3* db) { run(db, "DELETE FROM tnum WHERE part = 7; " + give); },
       {{{300, 8}, 1}},
       false,
       Way::kBefore},
      {"Haus's rows taken out, Baum given its number (noted), many texts and a tail above",
       [&](sqlite3* db) { run(db, "DELETE FROM tnum WHERE part = 7; " + give); },
       {{{300, 8}, 1}},
       true,
       Way::kBefore},
      {"the table emptied, Baum given Haus's number (noted), many texts above",
       [&](sqlite3* db) { run(db, "DELETE FROM tnum; " + give); },
       {{{300, 8}, 1}},
       false,
       Way::kBefore},
      // The tail's row changed while Haus and Baum are in the tail, then texts stored the
      // ordinary way.
      {"the tail's row taken out, then stores",
       [&](sqlite3* db) { run(db, "DELETE FROM tnum WHERE num = " + kTailMark); },
       {{{300, 8}, 1}, {{300, 7}, 1}, {{300, 0}, 1}},
       true,
       Way::kAfter,
       true},
      {"the tail moved past its texts, then stores",
       [&](sqlite3* db) { run(db, mark + "9" + ofTheTail); },
       {{{300, 8}, 1}, {{300, 7}, 1}, {{300, 0}, 1}},
       true,
       Way::kAfter,
       true},
      {"the tail moved far past its texts, then stores",
       [&](sqlite3* db) { run(db, mark + "1000000000" + ofTheTail); },
       {{{300, 8}, 1}, {{300, 7}, 1}, {{300, 0}, 1}},
       true,
       Way::kAfter,
       true},
      {"the tail's row given another part, then stores",
       [&](sqlite3* db) {
         run(db, "UPDATE tnum SET part = 5 WHERE part = 0 AND num = " + kTailMark);
       },
       {{{300, 8}, 1}, {{300, 7}, 1}, {{300, 0}, 1}},
       true,
       Way::kAfter,
       true},
      {"the tail's row doubled under another part, then stores",
       [&](sqlite3* db) { run(db, "INSERT INTO tnum VALUES(" + kTailMark + ", 5, 9)"); },
       {{{300, 8}, 1}, {{300, 7}, 1}, {{300, 0}, 1}},
       true,
       Way::kAfter,
       true},
      {"the tail's row doubled under another part and moved past its texts, then stores",
       [&](sqlite3* db) {
         run(db, "INSERT INTO tnum VALUES(" + kTailMark + ", 5, 1); " + mark + "9" + ofTheTail);
       },
       {{{300, 8}, 1}, {{300, 7}, 1}, {{300, 0}, 1}},
       true,
       Way::kAfter,
       true},
  };
  int made = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::string path = Path("lying" + std::to_string(made++) + ".lxd");
    {
      long h = 0;
      ASSERT_EQ(LexCreateSession(&h), 0);
      ASSERT_EQ(DictCreateDB(h, path.c_str(), GetWhichDB()), 0);
      if (!way.tail) NoTail(path);
      ASSERT_EQ(LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE), 0);
      ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(7, {300}).c_str()), 0);
      ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(8, {301}).c_str()), 0);
      ASSERT_EQ(Shared(h, {301}, 8), 0);
      if (way.newer == Way::kBefore) StoreNewerTexts(h);
      LexCloseSession(h);
    }
    if (way.change) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
      way.change(db);
      sqlite3_close(db);
    } else {
      PatchFile(path,
                "\x01"
                "301#",
                "\x01"
                "300#");
    }
    if (way.newer == Way::kAfter || way.copied) {
      long h = 0;
      ASSERT_EQ(LexCreateSession(&h), 0);
      ASSERT_EQ(LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE), 0);
      if (way.newer == Way::kAfter) StoreNewerTexts(h);
      if (way.copied) {
        ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(8, {301, 300}).c_str()), 0);
      }
      LexCloseSession(h);
    }
    for (const int mode : {LEX_OPEN_READ, LEX_OPEN_WRITE}) {
      long h = 0;
      ASSERT_EQ(LexCreateSession(&h), 0);
      const int opened = LexAttachDictionary(h, 0, path.c_str(), mode);
      if (opened == LEX_E_SCHEMA && mode == LEX_OPEN_WRITE) {
        LexCloseSession(h);
        continue;
      }
      ASSERT_EQ(opened, 0) << mode;
      for (const auto& [asked, answer] : way.answers)
        EXPECT_EQ(Shared(h, {asked.first}, asked.second), answer)
            << "number " << asked.first << " asked for by part " << asked.second << ", mode "
            << mode;
      LexCloseSession(h);
    }
  }
}

// Bytes this process read from files so far (the kernel's count).
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return -1;
}

// Asking about the numbers of one text reads a few pages, not every text: in a session
// just opened, and after another session's commit, in a file many times SQLite's cache.
TEST_F(TransferNumbers, AnAnswerReadsAFewPagesNotEveryText) {
  const std::string path = Path("user.lxd");
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  std::vector<int> numbers;
  for (int n = 0; n < 500; ++n) numbers.push_back(0);
  for (int part = 100; part < 600; ++part) {
    for (int n = 0; n < 500; ++n) numbers[static_cast<size_t>(n)] = part * 1000 + n;
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(part, numbers).c_str()), 0);
  }
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  const long long fileBytes = static_cast<long long>(std::filesystem::file_size(path)) +
                              static_cast<long long>(std::filesystem::file_size(path + "-wal"));
  ASSERT_GT(fileBytes, 8 << 20);
  const long reader = Session(path, LEX_OPEN_READ);
  std::vector<char> text(LEX_MAX_TRANSFER_PARTS + 1);
  ASSERT_EQ(DictGetTransferPartsChar(reader, 0, 250, text.data()), 0);
  long long before = BytesRead();
  EXPECT_EQ(Shared(reader, {250000, 250499}, 250), 0);
  EXPECT_LT(BytesRead() - before, fileBytes / 20) << "a session just opened";
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(100, {100000}).c_str()), 0);
  ASSERT_EQ(DictGetTransferPartsChar(reader, 0, 250, text.data()), 0);
  before = BytesRead();
  EXPECT_EQ(Shared(reader, {250000, 250499}, 250), 0);
  EXPECT_LT(BytesRead() - before, fileBytes / 20) << "after another session's commit";
  LexCloseSession(reader);
}

// The highest number a session just opened reads first (fresh: every text read anew); -1 on
// a failure.
int HighestOf(const std::string& path, int mode, int fresh) {
  const long h = Session(path, mode);
  int highest = -1;
  if (LexGetHighestTransferNumber(h, 0, fresh, &highest) != 0) highest = -1;
  LexCloseSession(h);
  return highest;
}

// The highest number a record carries reads a few pages, not every text, in a session just
// opened for reading or for writing, and in one after another session's commit.
TEST_F(TransferNumbers, TheHighestNumberReadsAFewPagesNotEveryText) {
  const std::string path = Path("user.lxd");
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  std::vector<int> numbers(500);
  for (int part = 100; part < 600; ++part) {
    for (int n = 0; n < 500; ++n) numbers[static_cast<size_t>(n)] = part * 1000 + n;
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(part, numbers).c_str()), 0);
  }
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  const long long fileBytes = static_cast<long long>(std::filesystem::file_size(path)) +
                              static_cast<long long>(std::filesystem::file_size(path + "-wal"));
  ASSERT_GT(fileBytes, 8 << 20);
  for (const int mode : {LEX_OPEN_READ, LEX_OPEN_WRITE}) {
    SCOPED_TRACE(mode);
    const long h = Session(path, mode);
    int highest = -1;
    long long before = BytesRead();
    ASSERT_EQ(LexGetHighestTransferNumber(h, 0, 0, &highest), 0);
    EXPECT_EQ(highest, 599499);
    EXPECT_LT(BytesRead() - before, fileBytes / 20) << "a session just opened";
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(100, {100000, 700000}).c_str()), 0);
    before = BytesRead();
    ASSERT_EQ(LexGetHighestTransferNumber(h, 0, 0, &highest), 0);
    EXPECT_EQ(highest, 700000);
    EXPECT_LT(BytesRead() - before, fileBytes / 20) << "after another session's commit";
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(100, {100000}).c_str()), 0);
    LexCloseSession(h);
  }
}

// The highest number a record carries, as a session just opened reads it first (from the
// table's last rows and the texts read as they stand), is the one reading every text gives,
// whoever stored the texts and whatever the table says: in a file whose older texts are in the
// table with the tail past every text, and in one with newer texts in the tail.
TEST_F(TransferNumbers, TheHighestNumberIsWhatEveryTextSays) {
  const auto replace = [](int part, const std::string& from, const std::string& to) {
    return "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), char(1) || '" + from +
           "', char(1) || '" + to + "') AS BLOB) WHERE num = " + std::to_string(part);
  };
  const struct Case {
    const char* name;
    std::string sql;  // run behind the engine's back; empty: none
    int highest;
  } cases[] = {
      {"the engine's stores alone", "", 302},
      {"the text of the highest deleted", "DELETE FROM transfer WHERE num = 8", 301},
      {"the highest taken out of its text", replace(8, "302", "30"), 301},
      {"a text carrying a higher one inserted",
       "INSERT INTO transfer VALUES(5, " + StoredText({900}) + ")", 900},
      {"an older text given a higher one", replace(7, "301", "901"), 901},
      {"a higher row planted in the table", "INSERT INTO tnum VALUES(5000, 7, 1)", 302},
      {"a higher row of a part without a text", "INSERT INTO tnum VALUES(5000, 999, 1)", 302},
      {"a higher row beyond the int range", "INSERT INTO tnum VALUES(5000000000, 7, 1)", 302},
      {"the highest row's count changed", "UPDATE tnum SET times = 2 WHERE num = 302", 302},
      {"the highest taken out and its note too",
       replace(8, "302", "30") + "; DELETE FROM tnumstale", 301},
      {"the highest text deleted and its note too",
       "DELETE FROM transfer WHERE num = 8; DELETE FROM tnumstale", 301},
      {"the tail's row taken out", "DELETE FROM tnum WHERE part = 0 AND num = " + kTailMark, 302},
      {"the tail's row moved below the texts",
       "UPDATE tnum SET times = 1 WHERE part = 0 AND num = " + kTailMark, 302},
  };
  int made = 0;
  for (const bool tail : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (tail ? ", newer texts in the tail" : ", no tail"));
      const std::string path = Path("highest" + std::to_string(made++) + ".lxd");
      ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
      if (!tail) NoTail(path);
      {
        // Parts 7 and 8 far from the newest, which are read as they stand.
        const long h = Session(path, LEX_OPEN_WRITE);
        ASSERT_EQ(DictBeginTransaction(h, 0), 0);
        ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(7, {300, 301}).c_str()), 0);
        ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(8, {302}).c_str()), 0);
        for (int part = 9; part < 120; ++part)
          ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(part, {part}).c_str()), 0);
        ASSERT_EQ(DictEndTransaction(h, 0), 0);
        LexCloseSession(h);
      }
      if (tail) {
        EXPECT_GT(TailStart(path).value_or(0), 8);
      }
      if (!c.sql.empty()) PlainSql(path, c.sql);
      EXPECT_EQ(HighestOf(path, LEX_OPEN_READ, 1), c.highest) << "every text read";
      EXPECT_EQ(HighestOf(path, LEX_OPEN_READ, 0), c.highest) << "read first, for reading";
      EXPECT_EQ(HighestOf(path, LEX_OPEN_WRITE, 0), c.highest) << "read first, for writing";
    }
  }
}

// Asks as a reader of many entries does (a merge, an export): enough questions that the
// rest are answered from what the session read of every text, when that is cheaper.
void AskAboutMany(long h) {
  for (int i = 0; i < 256; ++i) ASSERT_EQ(Shared(h, {987654}), 0);
}

// A reader of every text asks the file about once per text, not the several statements the
// table's answer and its confirmation take for each: a merge or an export reads all.
TEST_F(TransferNumbers, AReaderOfEveryTextAsksTheFileAboutOncePerText) {
  const std::string path = Path("user.lxd");
  constexpr int kParts = 2000;
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  for (int part = 1; part <= kParts; ++part)
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(part, {part * 10, part * 10 + 1}).c_str()),
              0);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(kParts + 1, {50}).c_str()), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  for (const int mode : {LEX_OPEN_READ, LEX_OPEN_WRITE}) {
    SCOPED_TRACE(mode);
    const long reader = Session(path, mode);
    const unsigned long long before = lexstore::StatementsStartedForTesting(reader, 0);
    int shared = 0;
    for (int part = 1; part <= kParts; ++part)
      shared += Shared(reader, {part * 10, part * 10 + 1}, part);
    EXPECT_EQ(shared, 1) << "part 5 carries 50, as the last part does";
    EXPECT_LT(lexstore::StatementsStartedForTesting(reader, 0) - before, 2ULL * kParts);
    LexCloseSession(reader);
  }
}

// A reader of many texts in a file where one text does not read (a damaged page in the
// middle of it): every other text is answered as before; only its own entry fails.
TEST_F(TransferNumbers, ATextThatDoesNotReadFailsOnlyItsOwnQuestions) {
  const std::string path = Path("user.lxd");
  constexpr int kParts = 300;
  constexpr int kDamaged = 500;
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  for (int part = 1; part <= kParts; ++part)
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(part, {part * 10}).c_str()), 0);
  std::vector<int> many;
  for (int n = 0; n < 240; ++n) many.push_back(100000 + n);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, Text(kDamaged, many).c_str()), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  LexCloseSession(h_);
  h_ = 0;
  // The long text runs over several pages, each naming the next: a page a third of the way
  // in is made to name one far beyond the file.
  const auto pageSize = std::stoll(Query(path, "PRAGMA page_size").at(0).at(0));
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const auto at = static_cast<long long>(bytes.find("'t100080'"));
  const long long page = at / pageSize * pageSize;
  ASSERT_GT(page, 0);
  {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(page);
    out.write("\x7f\xff\xff\xff", 4);
  }
  ASSERT_TRUE(
      Query(path, "SELECT parts FROM transfer WHERE num = " + std::to_string(kDamaged)).empty())
      << "the long text still reads";
  const long reader = Session(path, LEX_OPEN_READ);
  int failed = 0;
  for (int round = 0; round < 3; ++round)
    for (int part = 1; part <= kParts; ++part)
      failed += Shared(reader, {part * 10}, part) != 0 ? 1 : 0;
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(Shared(reader, {7}, 1), 0);
  LexCloseSession(reader);
}

// The texts a test stored, by source part, and the answers they give: shared when two records
// carry a number, asked for by the part that carries it or by none.
using Texts = std::map<int, std::vector<int>>;
void ExpectAnswersOf(long h, const Texts& texts) {
  std::map<int, int> carried;
  for (const auto& [part, numbers] : texts)
    for (const int number : numbers) ++carried[number];
  for (const auto& [number, times] : carried)
    EXPECT_EQ(Shared(h, {number}), times > 1 ? 1 : 0) << "number " << number;
  for (const auto& [part, numbers] : texts)
    for (const int number : numbers)
      EXPECT_EQ(Shared(h, {number}, part), carried[number] > 1 ? 1 : 0)
          << "number " << number << " of part " << part;
}

// A reader that asks about many texts answers as reading every text does whatever moves
// between its questions: its own stores (committed or undone), another session's commits,
// and changes behind the engine's back that leave the table lying. A sequence of moves
// drawn at random from a few numbers, so that texts come to share them;
// WF_TRANSFER_NUMBER_ROUNDS sets how many (40 unless told).
TEST_F(TransferNumbers, AReaderOfManyTextsAnswersAsEveryTextDoes) {
  const std::string path = Path("user.lxd");
  const char* roundsText = std::getenv("WF_TRANSFER_NUMBER_ROUNDS");
  const int rounds = roundsText != nullptr ? std::max(1, std::atoi(roundsText)) : 40;
  const long writer = Session(path, LEX_OPEN_WRITE);
  const long reader = Session(path, LEX_OPEN_READ);
  std::mt19937 rng(20261217);
  const auto pick = [&rng](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(rng);
  };
  const auto numbers = [&] {
    std::vector<int> drawn(static_cast<size_t>(pick(1, 3)));
    for (int& number : drawn) number = pick(100, 130);
    return drawn;
  };
  const auto plain = [&](const std::string& sql, bool triggers) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, triggers ? 1 : 0, nullptr);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
  };
  Texts texts;
  const auto store = [&](long h, int part) {
    const std::vector<int> stored = numbers();
    ASSERT_EQ(DictUpdateTransferPartsChar(h, 0, Text(part, stored).c_str()), 0);
    texts[part] = stored;
  };
  for (int part = 1; part <= 20; ++part) store(h_, part);
  for (int round = 0; round < rounds; ++round) {
    const int part = pick(1, 24);
    const int move = pick(0, 5);
    SCOPED_TRACE("round " + std::to_string(round) + ", move " + std::to_string(move));
    switch (move) {
      case 0:  // this session's own store
        store(h_, part);
        break;
      case 1:  // stored and asked about in a transaction, which is undone or kept
      case 2: {
        const Texts before = texts;
        ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
        store(h_, part);
        AskAboutMany(h_);
        ExpectAnswersOf(h_, texts);
        ASSERT_EQ(move == 1 ? DictAbortTransaction(h_, 0) : DictEndTransaction(h_, 0), 0);
        if (move == 1) texts = before;
        break;
      }
      case 3:  // another session's commit
        store(writer, part);
        break;
      case 4: {  // a hand with triggers off: the table says what the text no longer does
        const std::vector<int> stored = numbers();
        plain("INSERT OR REPLACE INTO transfer VALUES(" + std::to_string(part) + ", " +
                  StoredText(stored) + ")",
              false);
        texts[part] = stored;
        break;
      }
      case 5:  // a hand that lies in the table itself
        plain("DELETE FROM tnum WHERE part = " + std::to_string(part), true);
        break;
    }
    for (const long h : {h_, writer, reader}) {
      AskAboutMany(h);
      ExpectAnswersOf(h, texts);
    }
    if (HasFailure()) break;
  }
  LexCloseSession(writer);
  LexCloseSession(reader);
}

}  // namespace
}  // namespace lexstore_test
