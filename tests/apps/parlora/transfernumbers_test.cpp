// The table of which stored translations text carries which number is kept by every command
// that writes translations: after each, it says what the texts themselves say, and nothing
// is left noted as written by other hands.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <algorithm>
#include <climits>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "parlorarun.h"
#include "platform/hostlibs/lexstore/transfernumbers.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

using Row = std::tuple<long long, long long, long long>;  // number, part, records

struct Numbers {
  std::vector<Row> kept;     // the table
  std::vector<Row> carried;  // read from every text
  int stale = -1;            // parts noted as written by other hands
  int texts = 0;
};

Numbers Read(const std::string& path) {
  Numbers numbers;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return numbers;
  }
  sqlite3_stmt* st = nullptr;
  std::map<std::pair<long long, long long>, long long> counted;
  if (sqlite3_prepare_v2(db, "SELECT num, parts FROM transfer", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(st, 1));
      std::vector<int> found;
      lexstore::TransferNumbersIn(
          std::string_view(data == nullptr ? "" : data,
                           static_cast<size_t>(sqlite3_column_bytes(st, 1))),
          found);
      for (const int number : found) ++counted[{number, sqlite3_column_int64(st, 0)}];
      ++numbers.texts;
    }
  }
  sqlite3_finalize(st);
  for (const auto& [key, times] : counted)
    numbers.carried.emplace_back(key.first, key.second, times);
  // The texts of the tail are read as they stand: their rows are what they carry.
  long long tail = LLONG_MAX;
  if (sqlite3_prepare_v2(db, "SELECT times FROM tnum WHERE part = 0 AND num = ?", -1, &st,
                         nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(st, 1, lexstore::kTransferTailMark);
    if (sqlite3_step(st) == SQLITE_ROW) tail = sqlite3_column_int64(st, 0);
  }
  sqlite3_finalize(st);
  if (sqlite3_prepare_v2(db, "SELECT num, part, times FROM tnum WHERE num > ?", -1, &st, nullptr) ==
      SQLITE_OK) {
    sqlite3_bind_int64(st, 1, lexstore::kTransferTailMark);
    while (sqlite3_step(st) == SQLITE_ROW)
      if (sqlite3_column_int64(st, 1) < tail)
        numbers.kept.emplace_back(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1),
                                  sqlite3_column_int64(st, 2));
  }
  sqlite3_finalize(st);
  for (const auto& row : numbers.carried)
    if (std::get<1>(row) >= tail) numbers.kept.push_back(row);
  std::sort(numbers.kept.begin(), numbers.kept.end());
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM tnumstale", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    numbers.stale = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return numbers;
}

void ExpectKept(const std::string& path) {
  const Numbers numbers = Read(path);
  EXPECT_GT(numbers.texts, 0);
  EXPECT_EQ(numbers.stale, 0);
  EXPECT_EQ(numbers.kept, numbers.carried);
}

// Each command that writes translations, in turn, on one user dictionary (and the import's
// own): the import of new and of stored headwords, a merge, a Save copying an entry, a Save
// deleting a translation, a Save renaming the headword (its texts move to a new part number),
// a Save cancelled.
TEST(ParloraTransferNumbers, EveryWriterKeepsTheTableAsTheTextsAre) {
  const ParloraRunner parlora;
  const std::string user = parlora.Path("user.lxd");
  const struct Step {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    const char* dictionary;  // the one written
    const char* says;        // in the output, when not empty
  } steps[] = {
      {"an import of new headwords",
       {"import", parlora.Path("list.txt"), "--dict", parlora.Path("mine"), "--run"},
       "",
       "mine.de",
       ""},
      {"an import over stored headwords",
       {"import", parlora.Path("more.txt"), "--dict", parlora.Path("mine"), "--run"},
       "",
       "mine.de",
       ""},
      {"a merge",
       {"merge", parlora.Path("mine.de"), "--mode", "take-source", "--run"},
       "",
       "user.lxd",
       ""},
      {"a Save copying an entry", {"edit", "Haus"}, "yes\nclick 1\nyes\n", "user.lxd", ""},
      {"a Save deleting a translation",
       {"--player", "edit", "Haus"},
       "field 433 23\nclick 307\nyes\nclick 1\nyes\n",
       "user.lxd",
       "Saved."},
      {"a Save renaming the headword",
       {"--player", "edit", "Haus"},
       "edit 433 1\ntype 1415 Heim\nclick 1\nclick 1\nyes\n",
       "user.lxd",
       "Saved."},
      {"an edit cancelled",
       {"--player", "edit", "Heim"},
       "field 433 23\nclick 307\nyes\nclick 2\n",
       "user.lxd",
       ""},
  };
  std::ofstream(parlora.Path("list.txt"), std::ios::binary)
      << "Baum@@@tree@@@n\nArzt@@@physician@@@n@@@Medizin\nArzt@@@doctor@@@n\nZaun@@@fence\n";
  std::ofstream(parlora.Path("more.txt"), std::ios::binary)
      << "Baum@@@shaft@@@n\nZaun@@@hedge\nKnauf@@@knob@@@n\n";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const RunResult run = parlora.Run(step.args, step.input);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    if (step.says[0] != '\0') {
      EXPECT_NE(run.out.find(step.says), std::string::npos) << run.out;
    }
    ExpectKept(parlora.Path(step.dictionary));
  }
}

}  // namespace
