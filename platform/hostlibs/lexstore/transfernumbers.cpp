// The highest transfer number of a dictionary: found by reading every transfer text once,
// then kept by the writes. Which text carries a number: kept in the file by the writes.
#include "platform/hostlibs/lexstore/transfernumbers.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <tuple>
#include <unordered_set>

#include "platform/hostlibs/lexstore/lexschema.h"
#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/lexstore/partsseparators.h"

namespace lexstore {

namespace {

constexpr char kRecord = kPartsRecordSeparator;
constexpr int kNumberField = 9;  // the tenth field, counted from 0

int ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
  }
  if (negative) return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
  return static_cast<int>(std::min<long long>(value, INT_MAX));
}

}  // namespace

namespace {

// Hands each record's transfer number to each.
template <typename Each>
void ForEachTransferNumber(std::string_view storedParts, Each each) {
  // Every transfer text is read once per open: the separators are found with memchr, not
  // a byte at a time, unless the text holds the other field separator, which is rare.
  if (storedParts.empty()) return;
  const char* const end = storedParts.data() + storedParts.size();
  const auto find = [](const char* from, const char* to, char c) {
    const void* at = std::memchr(from, c, static_cast<size_t>(to - from));
    return at != nullptr ? static_cast<const char*>(at) : to;
  };
  const bool keySeparators =
      std::memchr(storedParts.data(), kPartsKeySeparator, storedParts.size()) != nullptr;
  const auto findField = [&](const char* from, const char* to) {
    if (!keySeparators) return find(from, to, kPartsFieldSeparator);
    return std::find_if(from, to, SeparatesPartsFields);
  };
  for (const char* record = storedParts.data();;) {
    const char* const recordEnd = find(record, end, kRecord);
    const char* field = record;
    int index = 0;
    for (; index < kNumberField; ++index) {
      const char* const next = findField(field, recordEnd);
      if (next == recordEnd) break;
      field = next + 1;
    }
    if (index == kNumberField) {
      const char* const fieldEnd = findField(field, recordEnd);
      each(TransferNumberIn(std::string_view(field, static_cast<size_t>(fieldEnd - field))));
    }
    if (recordEnd == end) break;
    record = recordEnd + 1;
  }
}

}  // namespace

int HighestTransferNumberIn(std::string_view storedParts) {
  int highest = 0;
  ForEachTransferNumber(storedParts, [&](int number) { highest = std::max(highest, number); });
  return highest;
}

void TransferNumbersIn(std::string_view storedParts, std::vector<int>& numbers) {
  ForEachTransferNumber(storedParts, [&](int number) { numbers.push_back(number); });
}

int TransferNumberIn(std::string_view tenthField) {
  return ReadNumber(tenthField.substr(0, tenthField.find('#')));
}

std::optional<bool> TransferNumberCounts::TableKept(long long schemaVersion) const {
  if (!tableKept_ || tableVersion_ != schemaVersion) return std::nullopt;
  return tableKept_;
}

void TransferNumberCounts::FoundTable(bool kept, long long schemaVersion) {
  tableKept_ = kept;
  tableVersion_ = schemaVersion;
}

bool TransferNumberCounts::Known(long long dataVersion) {
  if (known_ && version_ != dataVersion) Forget();
  return known_;
}

long long TransferNumberCounts::Asked(long long dataVersion) {
  if (askedVersion_ != dataVersion) {
    askedVersion_ = dataVersion;
    asked_ = 0;
  }
  return ++asked_;
}

template <class T>
bool TransferNumberCounts::Place(std::vector<T>& places, int key, std::size_t held) {
  if (key < 0) return false;
  const auto at = static_cast<std::size_t>(key);
  if (at < places.size()) return true;
  const std::size_t bound = 2 * held + 4096;
  if (at >= bound) return false;
  places.resize(std::min(bound, std::max(at + 1, places.size() * 2)));
  return true;
}

void TransferNumberCounts::CountNumber(int number, int by) {
  records_ = by > 0 ? records_ + 1 : records_ - 1;
  if (by < 0) {
    // What was counted beside the array (a number the array did not reach yet, or a count
    // past a byte's range) is taken from there first.
    if (const auto at = sparse_.find(number); at != sparse_.end()) {
      if (--at->second <= 0) sparse_.erase(at);
      return;
    }
    if (number >= 0 && static_cast<std::size_t>(number) < dense_.size() &&
        dense_[static_cast<std::size_t>(number)] > 0)
      --dense_[static_cast<std::size_t>(number)];
    return;
  }
  if (Place(dense_, number, records_) && dense_[static_cast<std::size_t>(number)] < kDenseMost)
    ++dense_[static_cast<std::size_t>(number)];
  else
    ++sparse_[number];
}

void TransferNumberCounts::CountNumbers(const std::vector<int>& numbers, int by) {
  for (const int number : numbers) CountNumber(number, by);
}

int TransferNumberCounts::Count(int number) const {
  int count = 0;
  if (number >= 0 && static_cast<std::size_t>(number) < dense_.size())
    count = dense_[static_cast<std::size_t>(number)];
  if (!sparse_.empty())
    if (const auto at = sparse_.find(number); at != sparse_.end()) count += at->second;
  return count;
}

void TransferNumberCounts::Add(const std::vector<int>& numbers) { CountNumbers(numbers, 1); }

void TransferNumberCounts::Found(long long dataVersion, bool pending) {
  known_ = true;
  version_ = dataVersion;
  foundPending_ = pending;
}

void TransferNumberCounts::Stored(int sourcePart, std::string_view before,
                                  std::string_view storedParts, bool pending) {
  if (!known_) return;  // the first reading finds them
  std::vector<int> was;
  std::vector<int> now;
  TransferNumbersIn(before, was);
  TransferNumbersIn(storedParts, now);
  CountNumbers(was, -1);
  CountNumbers(now, 1);
  if (!pending) return;
  const auto kept = std::find_if(undo_.begin(), undo_.end(),
                                 [&](const Undo& undo) { return undo.sourcePart == sourcePart; });
  if (kept == undo_.end())
    undo_.push_back({sourcePart, std::move(was), std::move(now)});
  else
    kept->after = std::move(now);
}

void TransferNumberCounts::Committed() {
  undo_.clear();
  foundPending_ = false;
}

void TransferNumberCounts::RolledBack() {
  // The questions asked stay counted: a reader of many texts whose writes often roll back
  // (an import's refused lines) is one all the same.
  if (!known_ || foundPending_) {
    Forget();
    return;
  }
  for (auto kept = undo_.rbegin(); kept != undo_.rend(); ++kept) {
    CountNumbers(kept->after, -1);
    CountNumbers(kept->before, 1);
  }
  undo_.clear();
}

void TransferNumberCounts::Forget() {
  known_ = false;
  undo_.clear();
  foundPending_ = false;
  std::vector<unsigned char>().swap(dense_);
  std::unordered_map<int, int>().swap(sparse_);
  records_ = 0;
}

std::optional<int> HighestTransferNumber::Known(long long dataVersion) {
  if (version_ != dataVersion) {
    current_.reset();
    committed_.reset();
    version_.reset();
  }
  return current_;
}

void HighestTransferNumber::Found(int highest, bool pending, long long dataVersion) {
  if (version_ != dataVersion) committed_.reset();
  version_ = dataVersion;
  current_ = highest;
  if (!pending) committed_ = current_;
}

void HighestTransferNumber::Stored(int highest, bool pending) {
  if (!current_) return;  // not known yet: the first reading finds it
  current_ = std::max(*current_, highest);
  if (!pending) committed_ = current_;
}

// The triggers add a part once: a conflict clause of the statement that fires them (a
// plain shell's INSERT OR ABORT) would otherwise govern theirs too.
const char* const kTransferNumberSchema =
    "CREATE TABLE IF NOT EXISTS tnum(num INTEGER NOT NULL, part INTEGER NOT NULL,"
    " times INTEGER NOT NULL, PRIMARY KEY(num, part)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS tnumstale(part INTEGER PRIMARY KEY);"
    "CREATE TRIGGER IF NOT EXISTS tnumstored AFTER INSERT ON transfer BEGIN"
    " INSERT INTO tnumstale SELECT NEW.num"
    " WHERE NOT EXISTS(SELECT 1 FROM tnumstale WHERE part = NEW.num); END;"
    "CREATE TRIGGER IF NOT EXISTS tnumchanged AFTER UPDATE ON transfer BEGIN"
    " INSERT INTO tnumstale SELECT OLD.num"
    " WHERE NOT EXISTS(SELECT 1 FROM tnumstale WHERE part = OLD.num);"
    " INSERT INTO tnumstale SELECT NEW.num"
    " WHERE NOT EXISTS(SELECT 1 FROM tnumstale WHERE part = NEW.num); END;"
    "CREATE TRIGGER IF NOT EXISTS tnumdeleted AFTER DELETE ON transfer BEGIN"
    " INSERT INTO tnumstale SELECT OLD.num"
    " WHERE NOT EXISTS(SELECT 1 FROM tnumstale WHERE part = OLD.num); END;";

const char* const kFormerTransferNumberIndex = "CREATE INDEX IF NOT EXISTS tnumpart ON tnum(part);";

static_assert(kTransferTailMark == -4611686018427387904LL);
const char* const kTransferTailOfANewFile =
    "INSERT INTO tnum(num, part, times) VALUES(-4611686018427387904, 0, 1);";

namespace {

// The table is taken only where the file holds it and its triggers as this engine makes them,
// and nothing else the engine does not make: a trigger of the same name that does nothing, or
// another one beside, would leave changes unnoted.
bool TableStands(sqlite3* db) { return SchemaStandsWith(db, kTransferNumberSchema); }

// Stale parts read one by one up to this many; beyond, every text is read once instead.
constexpr int kMostStaleParts = 256;
static_assert(kTransferTailTexts < kMostStaleParts);

// The first source part of the tail, or none where the file keeps no row of it; false, with
// rc set, when the row does not read.
bool TailStart(Database& db, std::optional<long long>& start, int& rc) {
  start.reset();
  auto st = db.Prepare("SELECT times FROM tnum WHERE num = ? AND part = 0");
  if (!st) {
    rc = db.LastError();
    return false;
  }
  st->BindInt(1, kTransferTailMark);
  const int step = st->Step();
  if (step == SQLITE_ROW) start = st->ColumnInt(0);
  if (step != SQLITE_ROW && step != SQLITE_DONE) {
    rc = db.LastError();
    return false;
  }
  return true;
}

// The tail's row in a file without one: past every text there is, whose rows the table has.
constexpr const char* kMarkTailPastTheTexts =
    "INSERT OR IGNORE INTO tnum(num, part, times) SELECT -4611686018427387904, 0,"
    " coalesce(max(num), 0) + 1 FROM transfer WHERE num < 9223372036854775807";

int MarkTail(sqlite3* db) {
  return sqlite3_exec(db, kMarkTailPastTheTexts, nullptr, nullptr, nullptr);
}

// Whether the stale parts are few enough to be read one by one.
bool FewStaleParts(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  bool few = false;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM (SELECT 1 FROM tnumstale LIMIT 257)", -1, &st,
                         nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    few = sqlite3_column_int(st, 0) <= kMostStaleParts;
  sqlite3_finalize(st);
  return few;
}

// Each number of a text once, with how many of its records carry it.
std::vector<std::pair<int, int>> CountedNumbers(std::string_view storedParts) {
  std::vector<int> numbers;
  TransferNumbersIn(storedParts, numbers);
  std::sort(numbers.begin(), numbers.end());
  std::vector<std::pair<int, int>> counted;
  for (const int number : numbers) {
    if (!counted.empty() && counted.back().first == number)
      ++counted.back().second;
    else
      counted.emplace_back(number, 1);
  }
  return counted;
}

// Fills the table from every stored text; SQLite code.
int FillTransferNumberTable(sqlite3* db) {
  int rc = sqlite3_exec(db, "DELETE FROM tnum; DELETE FROM tnumstale;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  sqlite3_stmt* texts = nullptr;
  sqlite3_stmt* insert = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT num, parts FROM transfer", -1, &texts, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "INSERT INTO tnum(num, part, times) VALUES(?, ?, ?)", -1, &insert,
                            nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(texts)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const auto* data = static_cast<const char*>(sqlite3_column_blob(texts, 1));
    const int bytes = sqlite3_column_bytes(texts, 1);
    if (data == nullptr || bytes <= 0) continue;
    const sqlite3_int64 part = sqlite3_column_int64(texts, 0);
    for (const auto& [number, times] : CountedNumbers(std::string_view(data, bytes))) {
      sqlite3_bind_int64(insert, 1, number);
      sqlite3_bind_int64(insert, 2, part);
      sqlite3_bind_int64(insert, 3, times);
      rc = sqlite3_step(insert);
      sqlite3_reset(insert);
      if (rc != SQLITE_DONE) break;
      rc = SQLITE_OK;
    }
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  sqlite3_finalize(insert);
  sqlite3_finalize(texts);
  if (rc == SQLITE_OK) rc = MarkTail(db);
  return rc;
}

// Each number the stored text of part carries, with how many of its records carry it; false
// with rc set when it does not read.
bool StoredNumbers(Database& db, int part, std::vector<std::pair<int, int>>& counted, int& rc) {
  auto st = db.Prepare("SELECT parts FROM transfer WHERE num = ?");
  if (!st) {
    rc = db.LastError();
    return false;
  }
  st->BindInt(1, part);
  counted.clear();
  const int step = st->Step();
  if (step == SQLITE_ROW) counted = CountedNumbers(st->ColumnText(0));
  if (step != SQLITE_ROW && step != SQLITE_DONE) {
    rc = db.LastError();
    return false;
  }
  return true;
}

// Whether the table holds the rows of counted for part, each with its count; rc set on a
// failure. Rows of the part for other numbers are not looked for: the table has no index by
// part. One statement looks up each number (a store's few numbers cost least so);
// inOneStatement asks for all of them as one list instead.
bool TableHoldsRows(Database& db, int part, const std::vector<std::pair<int, int>>& counted,
                    bool inOneStatement, int& rc) {
  if (counted.empty()) return true;
  const auto failed = [&db, &rc] {
    rc = db.LastError();
    return false;
  };
  if (!inOneStatement) {
    for (const auto& [number, times] : counted) {
      auto st = db.Prepare("SELECT times FROM tnum WHERE num = ? AND part = ?");
      if (!st) return failed();
      st->BindInt(1, number);
      st->BindInt(2, part);
      const int step = st->Step();
      if (step != SQLITE_ROW && step != SQLITE_DONE) return failed();
      if (step == SQLITE_DONE || st->ColumnInt(0) != times) return false;
    }
    return true;
  }
  std::string list = "[";
  for (const auto& [number, times] : counted) {
    if (list.size() > 1) list += ',';
    list += std::to_string(number);
  }
  list += ']';
  auto st = db.Prepare(
      "SELECT t.num, t.times FROM json_each(?) AS j JOIN tnum AS t"
      " ON t.num = j.value AND t.part = ?");
  if (!st) return failed();
  st->BindTextInPlace(1, list);
  st->BindInt(2, part);
  std::vector<std::pair<int, int>> found;
  int step = SQLITE_OK;
  while ((step = st->Step()) == SQLITE_ROW)
    found.emplace_back(static_cast<int>(st->ColumnInt(0)), static_cast<int>(st->ColumnInt(1)));
  if (step != SQLITE_DONE) return failed();
  std::sort(found.begin(), found.end());
  return found == counted;
}

// Whether the table's rows for part's numbers are what its text carries; rc set on a failure.
// A row of the part for a number its text does not carry is found by the reader of that
// number, who reads the part's text.
bool TableAgreesWithText(Database& db, int part, int& rc) {
  std::vector<std::pair<int, int>> carried;
  return StoredNumbers(db, part, carried, rc) && TableHoldsRows(db, part, carried, true, rc);
}

// The first part read as it stands: the tail's, or lower, so that the kTransferTailTexts
// texts below the tail are read too. A hand that moved the tail's row past its texts, or
// took it out, leaves them without rows; they are the newest texts below it, and the
// writers give every text below those its rows (KeepTransferNumbers). With a row of the
// tail that does not read as a number, every text is read. (The statements below spell it
// out: the engine's statements are string literals.)
//   coalesce((SELECT num FROM transfer WHERE ?1 IS NULL OR num < ?1 ORDER BY num DESC
//             LIMIT 1 OFFSET 31), -9223372036854775808)
static_assert(kTransferTailTexts == 32);

// Hands each text noted stale, and each from the tail's texts and those just below them on,
// to take(part, data, bytes); tooMany when there are more than are read one by one. False
// when a text does not read.
template <class Take>
bool ReadStaleTexts(Database& db, const std::optional<long long>& tail, const Take& take,
                    bool& tooMany) {
  auto st = db.Prepare(
      "SELECT s.part, t.parts FROM tnumstale s LEFT JOIN transfer t ON t.num = s.part"
      " WHERE s.part < coalesce((SELECT num FROM transfer WHERE ?1 IS NULL OR num < ?1"
      " ORDER BY num DESC LIMIT 1 OFFSET 31), -9223372036854775808)"
      " UNION ALL SELECT num, parts FROM transfer WHERE num >= coalesce((SELECT num FROM"
      " transfer WHERE ?1 IS NULL OR num < ?1 ORDER BY num DESC LIMIT 1 OFFSET 31),"
      " -9223372036854775808) LIMIT 257");
  static_assert(kMostStaleParts + 1 == 257);
  if (!st) return false;
  if (tail) st->BindInt(1, *tail);
  int step = SQLITE_OK;
  int read = 0;
  while ((step = st->Step()) == SQLITE_ROW) {
    if (++read > kMostStaleParts) {
      tooMany = true;
      return true;
    }
    take(st->ColumnInt(0), st->ColumnBlob(1), st->ColumnBytes(1));
  }
  return step == SQLITE_DONE;
}

// The same, each text read on its own: one that does not read is taken as carrying nothing,
// but for ownPart's, which fails (rc set, false); so does a list of parts that does not read.
template <class Take>
bool ReadStaleTextsOneByOne(Database& db, const std::optional<long long>& tail, int ownPart,
                            const Take& take, bool& tooMany, int& rc) {
  std::vector<long long> parts;
  {
    auto st = db.Prepare(
        "SELECT part FROM tnumstale WHERE part < coalesce((SELECT num FROM transfer WHERE ?1 IS"
        " NULL OR num < ?1 ORDER BY num DESC LIMIT 1 OFFSET 31), -9223372036854775808)"
        " UNION ALL SELECT num FROM transfer WHERE num >= coalesce((SELECT num FROM transfer"
        " WHERE ?1 IS NULL OR num < ?1 ORDER BY num DESC LIMIT 1 OFFSET 31),"
        " -9223372036854775808) LIMIT 257");
    if (!st) {
      rc = db.LastError();
      return false;
    }
    if (tail) st->BindInt(1, *tail);
    int step = SQLITE_OK;
    while ((step = st->Step()) == SQLITE_ROW) parts.push_back(st->ColumnInt(0));
    if (step != SQLITE_DONE) {
      rc = db.LastError();
      return false;
    }
  }
  if (static_cast<int>(parts.size()) > kMostStaleParts) {
    tooMany = true;
    return true;
  }
  for (const long long part : parts) {
    auto st = db.Prepare("SELECT parts FROM transfer WHERE num = ?");
    if (!st) {
      rc = db.LastError();
      return false;
    }
    st->BindInt(1, part);
    const int step = st->Step();
    if (step == SQLITE_ROW) {
      take(part, st->ColumnBlob(0), st->ColumnBytes(0));
    } else if (step == SQLITE_DONE) {
      take(part, nullptr, 0);
    } else if (part == ownPart || db.WriteTransactionLost()) {
      rc = db.LastError();
      return false;
    } else {
      take(part, nullptr, 0);
    }
  }
  return true;
}

// The answer of the kept table, confirmed against the texts it relies on: the table's rows for
// the asking part must be what its text carries, and a number the table gives another part
// must be carried by that part's text. False (nothing decided) when the table disagrees with
// a text, or when more parts are stale than are read one by one: the caller reads every text.
// A table is no more than its file: a bad sector, a writer with triggers off or a hand that
// emptied or edited it leaves it saying what no text says.
bool SharedFromTable(Database& db, int ownPart, const int* numbers, int count, int& shared,
                     int& rc) {
  rc = LEX_OK;
  // Parts stored by other hands: what their texts carry now, not what the table says.
  // So are the texts of the tail.
  std::unordered_set<long long> staleParts;
  std::unordered_map<int, int> staleCounts;
  std::optional<long long> tail;
  if (!TailStart(db, tail, rc)) return true;
  const auto take = [&](long long part, const void* data, int bytes) {
    staleParts.insert(part);
    std::vector<int> found;
    if (data != nullptr && bytes > 0)
      TransferNumbersIn(std::string_view(static_cast<const char*>(data), bytes), found);
    for (const int number : found) ++staleCounts[number];
  };
  bool tooMany = false;
  if (!ReadStaleTexts(db, tail, take, tooMany)) {
    // A text that does not read (a damaged page) stops the walk: each is read on its own,
    // and one that does not read is its own entry's damage, which carries no number of
    // another's; the asking part's own fails its question.
    staleParts.clear();
    staleCounts.clear();
    if (!ReadStaleTextsOneByOne(db, tail, ownPart, take, tooMany, rc)) return true;
  }
  if (tooMany) return false;
  // A text another hand stored may carry any number, another text's too, whose rows that
  // hand may have taken out of the table: its questions are answered by every text.
  {
    auto st = db.Prepare("SELECT 1 FROM tnumstale WHERE part = ?");
    if (!st) {
      rc = db.LastError();
      return true;
    }
    st->BindInt(1, ownPart);
    const int step = st->Step();
    if (step == SQLITE_ROW) return false;
    if (step != SQLITE_DONE) {
      rc = db.LastError();
      return true;
    }
  }
  if (staleParts.count(ownPart) == 0) {
    if (!TableAgreesWithText(db, ownPart, rc)) return rc != LEX_OK;
  }
  // The numbers asked for in one statement, however many the text carries.
  std::vector<int> asked(numbers, numbers + count);
  std::sort(asked.begin(), asked.end());
  asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
  std::string list = "[";
  for (const int number : asked) {
    if (list.size() > 1) list += ',';
    list += std::to_string(number);
  }
  list += ']';
  std::unordered_map<int, long long> carried;
  // What the table says other parts carry: number, part, records.
  std::vector<std::tuple<int, int, long long>> elsewhere;
  {
    auto st = db.Prepare(
        "SELECT t.num, t.part, t.times FROM json_each(?) AS j JOIN tnum AS t ON t.num = j.value");
    if (!st) {
      rc = db.LastError();
      return true;
    }
    st->BindTextInPlace(1, list);
    int step = SQLITE_OK;
    while ((step = st->Step()) == SQLITE_ROW) {
      const auto number = static_cast<int>(st->ColumnInt(0));
      const auto part = static_cast<int>(st->ColumnInt(1));
      if (staleParts.count(part) != 0) continue;
      carried[number] += st->ColumnInt(2);
      if (part != ownPart) elsewhere.emplace_back(number, part, st->ColumnInt(2));
    }
    if (step != SQLITE_DONE) {
      rc = db.LastError();
      return true;
    }
  }
  // Each other part's text is read for what the table says it carries.
  std::sort(elsewhere.begin(), elsewhere.end(),
            [](const auto& a, const auto& b) { return std::get<1>(a) < std::get<1>(b); });
  std::vector<std::pair<int, int>> text;
  for (std::size_t i = 0; i < elsewhere.size(); ++i) {
    const auto& [number, part, times] = elsewhere[i];
    if (i == 0 || std::get<1>(elsewhere[i - 1]) != part) {
      if (!StoredNumbers(db, part, text, rc)) return true;
    }
    const auto at = std::lower_bound(text.begin(), text.end(), std::make_pair(number, 0));
    if (at == text.end() || at->first != number || at->second != times) return false;
  }
  for (const int number : asked) {
    const auto stale = staleCounts.find(number);
    const auto kept = carried.find(number);
    const long long times = (stale != staleCounts.end() ? stale->second : 0) +
                            (kept != carried.end() ? kept->second : 0);
    if (times > 1) {
      shared = 1;
      return true;
    }
  }
  return true;
}

// The highest number a stored record carries, from the table's last rows and the texts the
// readers read as they stand (those noted stale, the tail's and those just below it): a few
// pages, not every text. The highest row of a part not read so is confirmed by that part's
// text. True with highest set, or with rc set on a failure; false when the table cannot say
// (more stale texts than are read one by one, a text that does not read, a row its text does
// not confirm): the caller reads every text. A row a hand took out of the table is not missed
// here; the fresh reading of every text, asked where a counter seems to have gone back, is
// exact.
bool HighestFromTable(Database& db, int& highest, int& rc) {
  rc = LEX_OK;
  std::optional<long long> tail;
  if (!TailStart(db, tail, rc)) return true;
  std::unordered_set<long long> readParts;
  int found = 0;
  const auto take = [&](long long part, const void* data, int bytes) {
    readParts.insert(part);
    if (data != nullptr && bytes > 0)
      found = std::max(found, HighestTransferNumberIn(std::string_view(
                                  static_cast<const char*>(data), static_cast<size_t>(bytes))));
  };
  bool tooMany = false;
  if (!ReadStaleTexts(db, tail, take, tooMany) || tooMany) return false;
  auto st = db.Prepare("SELECT num, part, times FROM tnum WHERE num > ? ORDER BY num DESC");
  if (!st) {
    rc = db.LastError();
    return true;
  }
  st->BindInt(1, kTransferTailMark);
  int step = SQLITE_OK;
  while ((step = st->Step()) == SQLITE_ROW) {
    const long long number = st->ColumnInt(0);
    if (number <= found) break;
    const long long part = st->ColumnInt(1);
    if (readParts.count(part) != 0) continue;  // its text was read as it stands
    const long long times = st->ColumnInt(2);
    std::vector<std::pair<int, int>> carried;
    if (number > INT_MAX || part < INT_MIN || part > INT_MAX ||
        !StoredNumbers(db, static_cast<int>(part), carried, rc)) {
      return rc != LEX_OK;
    }
    const auto at = std::lower_bound(carried.begin(), carried.end(),
                                     std::make_pair(static_cast<int>(number), 0));
    if (at == carried.end() || at->first != number || at->second != times) return false;
    found = static_cast<int>(number);
    break;
  }
  if (step != SQLITE_ROW && step != SQLITE_DONE) {
    rc = db.LastError();
    return true;
  }
  highest = found;
  return true;
}

// Whether the file keeps the table as this engine makes it, judged again when the schema's
// version moved (every change of it does); false with rc set when that does not read.
bool TableKeptNow(Database& db, TransferNumberCounts& counts, bool& kept, int& rc) {
  long long schema = 0;
  {
    auto st = db.Prepare("PRAGMA schema_version");
    if (!st || st->Step() != SQLITE_ROW) {
      rc = db.LastError();
      return false;
    }
    schema = st->ColumnInt(0);
  }
  std::optional<bool> known = counts.TableKept(schema);
  if (!known) {
    known = SchemaStandsWith(db, kTransferNumberSchema);
    counts.FoundTable(*known, schema);
  }
  kept = *known;
  return true;
}

}  // namespace

int AddTransferNumberTable(sqlite3* db) {
  // A table with more stale parts than the readers take one by one (an older build wrote
  // much) is filled afresh too: its readers would otherwise read every text.
  const auto wanted = [db] { return !TableStands(db) || !FewStaleParts(db); };
  // The index by part a former build kept cost each store a page of its own; its writes
  // now find a part's rows by the numbers of the text they replace.
  const auto former = [db] { return SchemaHoldsAsMade(db, "tnumpart"); };
  if (!wanted() && !former()) return SQLITE_OK;
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  // Another connection may have added it while this one waited for the write lock.
  if (former()) rc = sqlite3_exec(db, "DROP INDEX tnumpart", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && wanted()) {
    rc = sqlite3_exec(db, kTransferNumberSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = FillTransferNumberTable(db);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

int StoredTransferText(Database& db, int sourcePart, std::string& text) {
  text.clear();
  auto st = db.Prepare("SELECT parts FROM transfer WHERE num = ?");
  if (!st) return db.LastError();
  st->BindInt(1, sourcePart);
  const int step = st->Step();
  if (step == SQLITE_ROW) {
    const auto* data = static_cast<const char*>(st->ColumnBlob(0));
    if (data != nullptr) text.assign(data, static_cast<std::size_t>(st->ColumnBytes(0)));
    return LEX_OK;
  }
  return step == SQLITE_DONE ? LEX_OK : db.LastError();
}

namespace {

// Whether the tail holds kTransferTailTexts texts; false when that does not read.
bool TailIsLong(Database& db, long long tail, bool& longTail) {
  auto st = db.Prepare("SELECT count(*) FROM (SELECT 1 FROM transfer WHERE num >= ? LIMIT ?)");
  if (!st) return false;
  st->BindInt(1, tail);
  st->BindInt(2, kTransferTailTexts);
  if (st->Step() != SQLITE_ROW) return false;
  longTail = st->ColumnInt(0) >= kTransferTailTexts;
  return true;
}

// The texts below `below` that the readers read as they stand beside the tail's (the
// kTransferTailTexts newest; with offset, the one at that place from the newest) get the rows
// they carry where the table does not hold them: what a hand that moved or took out the
// tail's row left without rows. False when that does not read or write.
template <class Run>
bool RowsBelow(Database& db, long long below, bool offset, const Run& run) {
  std::vector<std::pair<long long, std::vector<std::pair<int, int>>>> texts;
  {
    auto st = offset ? db.Prepare(
                           "SELECT num, parts FROM transfer WHERE num < ?1 ORDER BY num DESC"
                           " LIMIT 1 OFFSET ?2")
                     : db.Prepare(
                           "SELECT num, parts FROM transfer WHERE num < ?1 ORDER BY num DESC"
                           " LIMIT ?2");
    if (!st) return false;
    st->BindInt(1, below);
    st->BindInt(2, kTransferTailTexts);
    int step = SQLITE_OK;
    while ((step = st->Step()) == SQLITE_ROW) {
      const auto* data = static_cast<const char*>(st->ColumnBlob(1));
      const int bytes = st->ColumnBytes(1);
      texts.emplace_back(st->ColumnInt(0),
                         data != nullptr && bytes > 0
                             ? CountedNumbers(std::string_view(data, static_cast<size_t>(bytes)))
                             : std::vector<std::pair<int, int>>{});
    }
    if (step != SQLITE_DONE) return false;
  }
  for (const auto& [part, counted] : texts) {
    int rc = LEX_OK;
    if (TableHoldsRows(db, static_cast<int>(part), counted, true, rc)) continue;
    if (rc != LEX_OK) return false;
    for (const auto& [number, times] : counted)
      if (!run("INSERT OR REPLACE INTO tnum(num, part, times) VALUES(?, ?, ?)",
               {number, part, times}))
        return false;
  }
  return true;
}

// Writes the rows of every text of the tail, as it stands, and moves the tail past them: its
// texts no longer need a note of their own. Rows a text's part had before it was in the tail
// (written by a former build) are written over where the text carries the number. The texts
// just below the tail, which the readers read as they stand too until now, get theirs.
template <class Run>
bool WriteTail(Database& db, long long tail, const Run& run) {
  if (!RowsBelow(db, tail, false, run)) return false;
  std::vector<std::pair<long long, std::vector<std::pair<int, int>>>> texts;
  {
    auto st = db.Prepare("SELECT num, parts FROM transfer WHERE num >= ?");
    if (!st) return false;
    st->BindInt(1, tail);
    int step = SQLITE_OK;
    while ((step = st->Step()) == SQLITE_ROW) {
      const auto* data = static_cast<const char*>(st->ColumnBlob(1));
      const int bytes = st->ColumnBytes(1);
      texts.emplace_back(st->ColumnInt(0),
                         data != nullptr && bytes > 0
                             ? CountedNumbers(std::string_view(data, static_cast<size_t>(bytes)))
                             : std::vector<std::pair<int, int>>{});
    }
    if (step != SQLITE_DONE) return false;
  }
  long long last = tail;
  for (const auto& [part, counted] : texts) {
    last = std::max(last, part);
    if (!run("DELETE FROM tnumstale WHERE part = ?", {part})) return false;
    for (const auto& [number, times] : counted)
      if (!run("INSERT OR REPLACE INTO tnum(num, part, times) VALUES(?, ?, ?)",
               {number, part, times}))
        return false;
  }
  const long long next = last < std::numeric_limits<long long>::max() ? last + 1 : last;
  return run("UPDATE tnum SET times = ? WHERE num = ? AND part = 0", {next, kTransferTailMark});
}

}  // namespace

int KeepTransferNumbers(Database& db, int sourcePart, std::string_view before,
                        std::string_view storedParts) {
  // Whatever fails here notes the part stale, which the readers take from the text itself:
  // only a lost transaction, or a note that fails too, fails the write. (The table's triggers
  // do not run on the engine's own writes.)
  const auto failed = [&db, sourcePart] {
    if (db.WriteTransactionLost()) return db.LastError();
    auto note = db.Prepare("INSERT OR IGNORE INTO tnumstale(part) VALUES(?)");
    if (!note) return db.LastError();
    note->BindInt(1, sourcePart);
    return note->Step() == SQLITE_DONE ? LEX_OK : db.LastError();
  };
  const auto run = [&db](const char* sql, std::initializer_list<long long> values) {
    auto st = db.Prepare(sql);
    if (!st) return false;
    int at = 0;
    for (const long long value : values) st->BindInt(++at, value);
    return st->Step() == SQLITE_DONE;
  };
  {
    std::optional<long long> tail;
    int rc = LEX_OK;
    // A file from before the table that another writer held at the opening has none yet:
    // its readers read every text, and the next writable opening adds it from them all.
    if (!TailStart(db, tail, rc))
      return SchemaStandsWith(db, kTransferNumberSchema) ? failed() : LEX_OK;
    if (tail && sourcePart >= *tail) {
      // Its text is read as it stands anyway; a note of another hand's store goes.
      bool longTail = false;
      if (!run("DELETE FROM tnumstale WHERE part = ?", {sourcePart}) ||
          !TailIsLong(db, *tail, longTail))
        return failed();
      return !longTail || WriteTail(db, *tail, run) ? LEX_OK : failed();
    }
    // A file a former build kept the table of has every text's rows: its tail begins past
    // them, and past this text, whose rows are written below.
    if (!tail && !run(kMarkTailPastTheTexts, {})) return failed();
    // A new text below the tail among the newest (a tail past the texts) moves the one it
    // pushes out of what the readers read as they stand: that one must have its rows.
    if (tail && before.empty() && !storedParts.empty() && !RowsBelow(db, *tail, true, run))
      return failed();
  }
  // The part's rows are those of the text replaced, unless another hand stored that text
  // (the part is noted stale) or the rows say otherwise: then every row of the part is
  // looked for, a walk over the whole table that only a text changed elsewhere costs.
  bool wholeTable = false;
  {
    auto fresh = db.Prepare("DELETE FROM tnumstale WHERE part = ?");
    if (!fresh) return failed();
    fresh->BindInt(1, sourcePart);
    if (fresh->Step() != SQLITE_DONE) return failed();
    wholeTable = db.Changes() > 0;
  }
  const std::vector<std::pair<int, int>> was = CountedNumbers(before);
  const std::vector<std::pair<int, int>> now = CountedNumbers(storedParts);
  int rc = LEX_OK;
  if (!wholeTable && !TableHoldsRows(db, sourcePart, was, false, rc)) {
    if (rc != LEX_OK) return failed();
    wholeTable = true;
  }
  if (wholeTable) {
    if (!run("DELETE FROM tnum WHERE part = ? AND num > ?", {sourcePart, kTransferTailMark}))
      return failed();
    for (const auto& [number, times] : now)
      if (!run("INSERT INTO tnum(num, part, times) VALUES(?, ?, ?)", {number, sourcePart, times}))
        return failed();
    return LEX_OK;
  }
  // Only the rows whose number or count changed are written: a text stored over with the
  // numbers it had (most stores of an entry) writes no page of the table.
  auto w = was.begin();
  for (const auto& [number, times] : now) {
    for (; w != was.end() && w->first < number; ++w)
      if (!run("DELETE FROM tnum WHERE num = ? AND part = ?", {w->first, sourcePart}))
        return failed();
    const bool kept = w != was.end() && w->first == number;
    if (kept && w->second == times) {
      ++w;
      continue;
    }
    if (kept) ++w;
    if (!run("INSERT OR REPLACE INTO tnum(num, part, times) VALUES(?, ?, ?)",
             {number, sourcePart, times}))
      return failed();
  }
  for (; w != was.end(); ++w)
    if (!run("DELETE FROM tnum WHERE num = ? AND part = ?", {w->first, sourcePart}))
      return failed();
  return LEX_OK;
}

namespace {

// Questions asked under one data version before a reader may be one that reads many texts.
constexpr long long kFewQuestions = 64;
// Reading one text into the kept counts costs about this share of a question the table
// answers (a few statements, and the texts they name read to confirm it).
constexpr long long kTextsPerQuestion = 16;

// Whether a reader that asked `asked` questions under this data version reads every text
// once sooner than it asks the table for the rest: once its questions would have paid for
// reading every text, judged as their count doubles. A look-up of one entry asks a few.
bool AsksAboutMany(Database& db, long long asked) {
  if (asked < kFewQuestions || (asked & (asked - 1)) != 0) return false;
  // Source parts are numbered counting up: the highest is about how many texts there are.
  auto st = db.Prepare("SELECT max(num) FROM transfer");
  if (!st || st->Step() != SQLITE_ROW) return false;
  const long long texts = st->ColumnInt(0);
  return texts / kTextsPerQuestion <= asked;
}

// Every text read into the kept counts, under version; a failure leaves none kept.
int ReadEveryText(Database& db, TransferNumberCounts& counts, long long version) {
  auto st = db.Prepare("SELECT num, parts FROM transfer");
  if (!st) return db.LastError();
  counts.Forget();
  std::vector<int> found;
  int rc = SQLITE_OK;
  while ((rc = st->Step()) == SQLITE_ROW) {
    const auto* data = static_cast<const char*>(st->ColumnBlob(1));
    const int bytes = st->ColumnBytes(1);
    found.clear();
    if (data != nullptr && bytes > 0) TransferNumbersIn(std::string_view(data, bytes), found);
    counts.Add(found);
  }
  if (rc != SQLITE_DONE) {
    counts.Forget();
    return db.LastError();
  }
  counts.Found(version, db.HoldsChanges());
  return LEX_OK;
}

}  // namespace

}  // namespace lexstore

using namespace lexstore;

extern "C" int LexGetHighestTransferNumber(long handle, int dict, int fresh, int* highest) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (highest == nullptr) return LEX_E_ARGUMENT;
  // Another connection's commit moves the file's data version: what is kept from before it
  // is read again. In one snapshot the version is read once for all kept reads.
  long long version = 0;
  if (const LastingReads* lasting = db->Lasting(); lasting != nullptr && lasting->Version()) {
    version = *lasting->Version();
  } else {
    unsigned long long ownChanges = 0;
    if (!db->ChangeStamp(version, ownChanges)) return db->LastError();
  }
  HighestTransferNumber& known = db->highestTransfer();
  if (const std::optional<int> value = known.Known(version); value && fresh == 0) {
    *highest = *value;
    return LEX_OK;
  }
  // The table answers a first question; a fresh one, or a file without the table, reads every
  // text.
  if (fresh == 0) {
    bool kept = false;
    if (!TableKeptNow(*db, db->transferCounts(), kept, rc)) return rc;
    int found = 0;
    if (kept && HighestFromTable(*db, found, rc)) {
      if (rc != LEX_OK) return rc;
      known.Found(found, db->InTransaction(), version);
      *highest = found;
      return LEX_OK;
    }
  }
  auto st = db->Prepare("SELECT parts FROM transfer");
  if (!st) return db->LastError();
  int found = 0;
  while ((rc = st->Step()) == SQLITE_ROW) {
    const auto* data = static_cast<const char*>(st->ColumnBlob(0));
    const int bytes = st->ColumnBytes(0);
    if (data != nullptr && bytes > 0)
      found = std::max(found, HighestTransferNumberIn(std::string_view(data, bytes)));
  }
  if (rc != SQLITE_DONE) return db->LastError();
  known.Found(found, db->InTransaction(), version);
  *highest = found;
  return LEX_OK;
}

extern "C" int LexTransferNumbersShared(long handle, int dict, int sourcePart, const int* numbers,
                                        int count, int* shared) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (shared == nullptr || count < 0 || (numbers == nullptr && count > 0)) return LEX_E_ARGUMENT;
  *shared = 0;
  if (count == 0) return LEX_OK;
  long long version = 0;
  unsigned long long ownChanges = 0;
  if (!db->ChangeStamp(version, ownChanges)) return db->LastError();
  TransferNumberCounts& counts = db->transferCounts();
  // The file's table answers for the few numbers asked; without it (a file from before it,
  // opened only for reading, or one with too many texts stored by other hands), and for a
  // reader that asks about many texts, every text is read once per data version.
  if (!counts.Known(version) && AsksAboutMany(*db, counts.Asked(version))) {
    // A text that does not read (a damaged page) fails only the entry that holds it: the
    // questions go on to the table until as many again would pay for another reading.
    if (ReadEveryText(*db, counts, version) != LEX_OK && db->WriteTransactionLost())
      return db->LastError();
  }
  if (!counts.Known(version)) {
    bool kept = false;
    if (!TableKeptNow(*db, counts, kept, rc)) return rc;
    if (kept && SharedFromTable(*db, sourcePart, numbers, count, *shared, rc)) return rc;
    if (const int read = ReadEveryText(*db, counts, version); read != LEX_OK) return read;
  }
  for (int i = 0; i < count; ++i) {
    if (counts.Count(numbers[i]) > 1) {
      *shared = 1;
      break;
    }
  }
  return LEX_OK;
}
