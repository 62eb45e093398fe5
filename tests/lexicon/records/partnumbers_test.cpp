#include "lexicon/records/partnumbers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "lexicon/records/partrecords.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

class PartNumbers : public EngineTest {
 protected:
  SystemStruct Record() {
    SystemStruct record{};
    EXPECT_EQ(DictGetSystemStructEx(handle_, 0, record.ints), 0);
    return record;
  }
  // Runs sql on the dictionary file behind the engine's back, then opens it again.
  void Damage(const std::string& sql) {
    LexCloseSession(handle_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ / "user.lxd").c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
    ASSERT_EQ(LexCreateSession(&handle_), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, 0, (folder_ / "user.lxd").c_str(), LEX_OPEN_WRITE), 0);
    SetTransHandle(static_cast<TransHandleType>(handle_));
  }
  // Sets the transfer counter (int 3 of the system record, little-endian) with SQL.
  void DamageTransferCounter(int value) {
    char bytes[9];
    std::snprintf(bytes, sizeof bytes, "%02X%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF,
                  (value >> 16) & 0xFF, (value >> 24) & 0xFF);
    Damage("UPDATE sysrec SET data = CAST(substr(data, 1, 12) || x'" + std::string(bytes) +
           "' || substr(data, 17) AS BLOB) WHERE id = 1");
  }
};

TEST_F(PartNumbers, ReservesBlocksFromTheSystemRecord) {
  SystemStruct before = Record();
  before.ints[40] = 1234;  // an int the library must pass back unchanged
  ASSERT_EQ(DictUpdateSystemStructEx(handle_, 0, before.ints), 0);
  const int firstSource = before.ints[kSystemNextSourcePart];
  const int firstTransfer = before.ints[kSystemNextTransferPart];

  EXPECT_EQ(AllocSourcePartNumbers(0, 1), firstSource);
  EXPECT_EQ(AllocSourcePartNumbers(0, 5), firstSource + 1);
  EXPECT_EQ(AllocSourcePartNumbers(0, 1), firstSource + 6);
  EXPECT_EQ(AllocTransferPartNumbers(0, 2), firstTransfer);
  EXPECT_EQ(AllocTransferPartNumbers(0, 1), firstTransfer + 2);

  const SystemStruct after = Record();
  EXPECT_EQ(after.ints[kSystemNextSourcePart], firstSource + 7);
  EXPECT_EQ(after.ints[kSystemNextTransferPart], firstTransfer + 3);
  EXPECT_EQ(after.ints[40], 1234);
}

TEST_F(PartNumbers, AnswersMinusOneWhenTheEngineRefuses) {
  EXPECT_EQ(AllocSourcePartNumbers(5, 1), -1);  // no dictionary in slot 5
  EXPECT_EQ(AllocTransferPartNumbers(99, 1), -1);
  SetTransHandle(0);  // no session
  EXPECT_EQ(AllocSourcePartNumbers(0, 1), -1);
}

TEST_F(PartNumbers, RefusesABlockThatWouldWrapTheCounter) {
  SystemStruct record = Record();
  record.ints[kSystemNextSourcePart] = INT32_MAX - 1;
  ASSERT_EQ(DictUpdateSystemStructEx(handle_, 0, record.ints), 0);
  EXPECT_EQ(AllocSourcePartNumbers(0, 5), -1);
  EXPECT_EQ(Record().ints[kSystemNextSourcePart], INT32_MAX - 1);
  EXPECT_EQ(AllocSourcePartNumbers(0, 1), INT32_MAX - 1);
}

// A counter below the first valid number (a damaged system record) hands out nothing: a
// translation numbered 0 or 1 would read back without its number, and lose its
// description right after it was saved.
TEST_F(PartNumbers, RefusesACounterBelowTheFirstValidNumber) {
  const struct Case {
    int counter;
    int value;
    int first;  // -1: refused
  } cases[] = {
      {kSystemNextTransferPart, 0, -1},  {kSystemNextTransferPart, 1, -1},
      {kSystemNextTransferPart, -5, -1}, {kSystemNextTransferPart, INT32_MIN, -1},
      {kSystemNextTransferPart, 2, 2},   {kSystemNextSourcePart, 0, -1},
      {kSystemNextSourcePart, -1, -1},   {kSystemNextSourcePart, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.counter) + ": " + std::to_string(c.value));
    SystemStruct record = Record();
    record.ints[c.counter] = c.value;
    ASSERT_EQ(DictUpdateSystemStructEx(handle_, 0, record.ints), 0);
    const int got = c.counter == kSystemNextTransferPart ? AllocTransferPartNumbers(0, 1)
                                                         : AllocSourcePartNumbers(0, 1);
    EXPECT_EQ(got, c.first);
    if (c.first < 0) {
      EXPECT_EQ(Record().ints[c.counter], c.value) << "the counter stays";
    }
  }
}

// A counter that went back below numbers in use (a damaged system record) must not hand
// them out again: the new parts would overwrite another entry's translations or take over
// their descriptions.
TEST_F(PartNumbers, RefusesNumbersThatAreInUseAlready) {
  SystemStruct record = Record();
  const int first = record.ints[kSystemNextSourcePart];
  ASSERT_EQ(DictUpdateTransferPartsChar(handle_, 0, (std::to_string(first + 2) + "\t'x'").c_str()),
            0);
  EXPECT_EQ(AllocSourcePartNumbers(0, 3), -1);
  EXPECT_EQ(Record().ints[kSystemNextSourcePart], first) << "the counter stays";
  EXPECT_EQ(AllocSourcePartNumbers(0, 2), first);

  const int firstTransfer = record.ints[kSystemNextTransferPart];
  ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, firstTransfer + 1, "colloquial"), 0);
  EXPECT_EQ(AllocTransferPartNumbers(0, 2), -1);
  EXPECT_EQ(Record().ints[kSystemNextTransferPart], firstTransfer);
  EXPECT_EQ(AllocTransferPartNumbers(0, 1), firstTransfer);
}

// A translation keeps its number in its record whether it has a description or not: a
// counter set back onto it would give a new translation the same number, and the
// description written for the new one would show under both.
TEST_F(PartNumbers, RefusesATransferNumberAStoredTranslationCarries) {
  ASSERT_EQ(DictUpdateTransferPartsChar(handle_, 0,
                                        "7\t'arbre'\x01\x01\x01\x01\x01\x01\x01\x01\x01"
                                        "150\x02'bois'\x01\x01\x01"
                                        "\x01\x01\x01\x01\x01\x01"
                                        "120"),
            0);
  const struct Case {
    int counter;
    int first;  // -1: refused
  } cases[] = {{150, -1}, {120, -1}, {140, -1}, {2, -1}, {151, 151}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    DamageTransferCounter(c.counter);
    ASSERT_EQ(Record().ints[kSystemNextTransferPart], c.counter);
    EXPECT_EQ(PartNumbersDamaged(0), c.first < 0);
    EXPECT_EQ(AllocTransferPartNumbers(0, 1), c.first);
    if (c.first < 0) {
      EXPECT_EQ(Record().ints[kSystemNextTransferPart], c.counter) << "kept";
    }
  }
}

// Every way a counter can be damaged is named as such; an engine that cannot read the
// record is not.
TEST_F(PartNumbers, NamesADamagedCounter) {
  EXPECT_FALSE(PartNumbersDamaged(0));
  const struct Case {
    int counter;
    int value;
  } cases[] = {{kSystemNextSourcePart, 0},         {kSystemNextSourcePart, -3},
               {kSystemNextSourcePart, INT32_MAX}, {kSystemNextTransferPart, INT32_MIN},
               {kSystemNextTransferPart, 1},       {kSystemNextTransferPart, INT32_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.counter) + ": " + std::to_string(c.value));
    SystemStruct record = Record();
    const SystemStruct good = record;
    record.ints[c.counter] = c.value;
    ASSERT_EQ(DictUpdateSystemStructEx(handle_, 0, record.ints), 0);
    EXPECT_TRUE(PartNumbersDamaged(0));
    ASSERT_EQ(DictUpdateSystemStructEx(handle_, 0, good.ints), 0);
  }
  // A source part number in use.
  const int first = Record().ints[kSystemNextSourcePart];
  ASSERT_EQ(DictUpdateTransferPartsChar(handle_, 0, (std::to_string(first) + "\t'x'").c_str()), 0);
  EXPECT_TRUE(PartNumbersDamaged(0));
  EXPECT_FALSE(PartNumbersDamaged(5)) << "no dictionary there";
}

// Scratch numbers are the ones the counters would hand out next, drawn without a write;
// afterwards the counters hand out the same numbers again.
TEST_F(PartNumbers, ScratchNumbersAreDrawnWithoutWriting) {
  const SystemStruct before = Record();
  const int firstSource = before.ints[kSystemNextSourcePart];
  const int firstTransfer = before.ints[kSystemNextTransferPart];
  {
    const ScratchPartNumbers scratch(0);
    ASSERT_TRUE(scratch.Drawable());
    lexstore::FailNextWritesForTesting(1000);
    EXPECT_EQ(AllocSourcePartNumbers(0, 1), firstSource);
    EXPECT_EQ(AllocSourcePartNumbers(0, 3), firstSource + 1);
    EXPECT_EQ(AllocTransferPartNumbers(0, 1), firstTransfer);
    EXPECT_EQ(AllocTransferPartNumbers(0, 2), firstTransfer + 1);
    lexstore::FailNextWritesForTesting(0);
    {
      const ScratchPartNumbers inner(0);
      EXPECT_EQ(AllocSourcePartNumbers(0, 1), firstSource);
      const ScratchPartNumbers other(5);  // no dictionary there: it draws nothing
      EXPECT_FALSE(other.Drawable());
      EXPECT_EQ(AllocSourcePartNumbers(5, 1), -1);
      EXPECT_EQ(AllocSourcePartNumbers(0, 1), firstSource + 1) << "the inner one of 0 draws";
    }
    EXPECT_EQ(AllocSourcePartNumbers(0, 1), firstSource + 4);
  }
  const SystemStruct after = Record();
  EXPECT_EQ(std::vector<int>(after.ints, after.ints + kSystemStructInts),
            std::vector<int>(before.ints, before.ints + kSystemStructInts));
  EXPECT_EQ(AllocSourcePartNumbers(0, 1), firstSource);
  EXPECT_EQ(AllocTransferPartNumbers(0, 1), firstTransfer);
}

// A damaged counter hands out no scratch number either.
TEST_F(PartNumbers, ADamagedCounterHandsOutNoScratchNumber) {
  DamageTransferCounter(0);
  const ScratchPartNumbers scratch(0);
  EXPECT_FALSE(scratch.Drawable());
  EXPECT_EQ(AllocSourcePartNumbers(0, 1), -1);
  EXPECT_EQ(AllocTransferPartNumbers(0, 1), -1);
}

// Numbers a scratch found free are not looked up again by the store that follows in the
// same write; the rest of a block still is, and a counter the scratch found damaged stays
// refused.
TEST_F(PartNumbers, AStoreTakesWhatTheScratchCheckedAndChecksTheRest) {
  const int first = Record().ints[kSystemNextSourcePart];
  const int firstTransfer = Record().ints[kSystemNextTransferPart];
  {
    const CheckedPartNumbers checked;
    { const ScratchPartNumbers scratch(0); }
    // In use beyond the number the scratch checked: the block is refused all the same.
    ASSERT_EQ(
        DictUpdateTransferPartsChar(handle_, 0, (std::to_string(first + 1) + "\t'x'").c_str()), 0);
    EXPECT_EQ(AllocSourcePartNumbers(0, 2), -1);
    EXPECT_EQ(AllocSourcePartNumbers(0, 1), first);
    EXPECT_EQ(AllocTransferPartNumbers(0, 1), firstTransfer);
  }
  {
    // The counter gone back onto a number in use: the scratch notes nothing.
    SystemStruct record = Record();
    record.ints[kSystemNextSourcePart] = first + 1;
    ASSERT_EQ(DictUpdateSystemStructEx(handle_, 0, record.ints), 0);
    const CheckedPartNumbers checked;
    {
      const ScratchPartNumbers scratch(0);
      EXPECT_FALSE(scratch.Drawable());
    }
    EXPECT_EQ(AllocSourcePartNumbers(0, 1), -1);
  }
}

// A block hands out the numbers the counter would, one by one, and looks them up together;
// whatever makes a number unfit refuses at the same draw, with the counter where it stood.
TEST_F(PartNumbers, ABlockOfTransferNumbersRefusesAtTheSameDrawAsSingleDraws) {
  const int base = Record().ints[kSystemNextTransferPart];
  const auto carrying = [](int number) {
    return "7\t'arbre'\x01\x01\x01\x01\x01\x01\x01\x01\x01" + std::to_string(number);
  };
  const struct Case {
    const char* name;
    int counter;        // where the counter starts
    int described = 0;  // a number that files a description, 0: none
    int carried = 0;    // a number a stored translation carries, 0: none
  } cases[] = {
      {"all free", base},
      {"the first described", base, base},
      {"the fourth described", base, base + 3},
      {"the last of the block described", base, base + 5},
      {"the one after the block described", base, base + 6},
      {"a translation carries the third", base, 0, base + 2},
      {"below the first valid number", 1},
      {"about to wrap", INT32_MAX - 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<int>> runs;
    for (const bool inBlock : {false, true}) {
      SystemStruct record = Record();
      record.ints[kSystemNextTransferPart] = c.counter;
      ASSERT_EQ(DictUpdateSystemStructEx(handle_, 0, record.ints), 0);
      if (c.described != 0) {
        ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, c.described, "in use"), 0);
      }
      if (c.carried != 0) {
        ASSERT_EQ(DictUpdateTransferPartsChar(handle_, 0, carrying(c.carried).c_str()), 0);
      }
      std::vector<int> run;
      {
        std::optional<TransferNumberBlock> block;
        if (inBlock) block.emplace(0, 6);
        for (int draw = 0; draw < 8; ++draw) run.push_back(AllocTransferPartNumbers(0, 1));
      }
      run.push_back(Record().ints[kSystemNextTransferPart]);
      runs.push_back(run);
      ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, c.described, nullptr), 0);
      if (c.carried != 0) {
        ASSERT_EQ(DictDeleteTransferParts(handle_, 0, 7), 0);
      }
      int highest = 0;
      ASSERT_EQ(LexGetHighestTransferNumber(handle_, 0, 1, &highest), 0);
    }
    EXPECT_EQ(runs[1], runs[0]);
  }
}

// The block's numbers are looked up with one statement, the ones past it one by one.
TEST_F(PartNumbers, ABlockLooksItsTransferNumbersUpTogether) {
  ASSERT_GT(AllocTransferPartNumbers(0, 1), 0);  // the highest number is known from here on
  const auto statements = [&](bool inBlock) {
    const unsigned long long before = lexstore::StatementsStartedForTesting(handle_, 0);
    std::optional<TransferNumberBlock> block;
    if (inBlock) block.emplace(0, 10);
    int previous = AllocTransferPartNumbers(0, 1);
    for (int draw = 1; draw < 12; ++draw) {
      const int number = AllocTransferPartNumbers(0, 1);
      EXPECT_EQ(number, previous + 1);
      previous = number;
    }
    return lexstore::StatementsStartedForTesting(handle_, 0) - before;
  };
  const unsigned long long single = statements(false);
  EXPECT_EQ(single - statements(true), 9u);
  // Another dictionary's block leaves this one's draws alone.
  const TransferNumberBlock other(5, 10);
  EXPECT_EQ(statements(false), single);
}

// Inside one write transaction a scratch that reads the counters as an earlier scratch read
// them takes its verdict without asking the engine again; once an allocation moved them the
// next scratch checks afresh, and a counter found damaged stays refused.
TEST_F(PartNumbers, AScratchOnUnmovedCountersTakesTheEarlierVerdict) {
  const auto statements = [&] { return lexstore::StatementsStartedForTesting(handle_, 0); };
  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  {
    const CheckedPartNumbers checked;
    const int first = Record().ints[kSystemNextSourcePart];
    { EXPECT_TRUE(ScratchPartNumbers(0).Drawable()); }
    const unsigned long long before = statements();
    { EXPECT_TRUE(ScratchPartNumbers(0).Drawable()); }
    EXPECT_EQ(statements(), before) << "the counters did not move";

    // This transaction's allocation moves them; the number it would hand out next is in use.
    EXPECT_EQ(AllocSourcePartNumbers(0, 1), first);
    ASSERT_EQ(
        DictUpdateTransferPartsChar(handle_, 0, (std::to_string(first + 1) + "\t'x'").c_str()), 0);
    { EXPECT_FALSE(ScratchPartNumbers(0).Drawable()); }
    const unsigned long long refused = statements();
    {
      const ScratchPartNumbers again(0);
      EXPECT_FALSE(again.Drawable());
      EXPECT_EQ(AllocSourcePartNumbers(0, 1), -1);
    }
    EXPECT_EQ(statements(), refused);
    EXPECT_EQ(AllocSourcePartNumbers(0, 1), -1) << "the store checks for itself";
  }
  ASSERT_EQ(DictAbortTransaction(handle_, 0), 0);

  // A store that fails half-way leaves the counters where they stood: the next scratch of the
  // transaction answers as before, and the store after it hands out the same number.
  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  {
    const CheckedPartNumbers checked;
    const int first = Record().ints[kSystemNextSourcePart];
    { EXPECT_TRUE(ScratchPartNumbers(0).Drawable()); }
    lexstore::FailNextWritesForTesting(1);
    EXPECT_EQ(AllocSourcePartNumbers(0, 1), -1);
    EXPECT_EQ(Record().ints[kSystemNextSourcePart], first);
    { EXPECT_TRUE(ScratchPartNumbers(0).Drawable()); }
    EXPECT_EQ(AllocSourcePartNumbers(0, 1), first);
  }
  ASSERT_EQ(DictAbortTransaction(handle_, 0), 0);
}

// Runs sql on the dictionary file through a connection of its own while the session stays
// open: another connection's commit.
void OtherConnection(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << sql;
}

// One import line, as far as part numbers go: in its own transaction, a scratch measures the
// records, then the store draws a source-part number and a transfer number and files a
// transfer text and a description under them.
struct Line {
  bool drawable = false;
  int source = -1;
  int transfer = -1;
  unsigned long long scratchStatements = 0;  // started while the scratch checked the counters
};

class PartNumbersAcrossLines : public PartNumbers {
 protected:
  // Runs one line and commits it.
  Line RunLine() {
    Line line;
    EXPECT_EQ(DictBeginTransaction(handle_, 0), 0);
    {
      const CheckedPartNumbers checked;
      // What every line reads before its scratch: the system record, and a word's base form
      // (which confirms the snapshot the line reads in).
      Record();
      char base[LEX_MAX_BASE_FORM];
      GetLemma(handle_, "Wort", base, 0);
      const unsigned long long before = Statements();
      {
        const ScratchPartNumbers scratch(0);
        line.drawable = scratch.Drawable();
      }
      line.scratchStatements = Statements() - before;
      line.source = AllocSourcePartNumbers(0, 1);
      if (line.source > 0) {
        EXPECT_EQ(DictUpdateTransferPartsChar(handle_, 0,
                                              (std::to_string(line.source) + "\t'x'").c_str()),
                  0);
      }
      line.transfer = AllocTransferPartNumbers(0, 1);
      if (line.transfer > 0) {
        EXPECT_EQ(DictUpdateTransferDescription(handle_, 0, line.transfer, "d"), 0);
      }
    }
    EXPECT_EQ(DictEndTransaction(handle_, 0), 0);
    return line;
  }
  unsigned long long Statements() const {
    return lexstore::StatementsStartedForTesting(handle_, 0);
  }
};

// The verdict that the counters' next numbers are free is kept from line to line while
// nothing could have used them: the lines after the first look none of them up.
TEST_F(PartNumbersAcrossLines, TheNextNumbersAreLookedUpOnceForManyLines) {
  const Line first = RunLine();
  ASSERT_TRUE(first.drawable);
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Line line = RunLine();
    EXPECT_TRUE(line.drawable);
    EXPECT_EQ(line.source, first.source + i);
    EXPECT_EQ(line.transfer, first.transfer + i);
    EXPECT_EQ(line.scratchStatements, 0U);
  }
}

// Whatever puts a number in use at or above a counter between two lines (another
// connection's commit, this session's own write) refuses at the draw that reaches it, as a
// look-up of every number would; a line rolled back leaves the next one drawing the numbers
// it drew.
TEST_F(PartNumbersAcrossLines, ANumberPutInUseBetweenLinesIsRefusedAtItsDraw) {
  // Between the lines: the session, the dictionary file, the last line's numbers.
  using Damage = void (*)(long handle, const std::filesystem::path& file, const Line& last);
  const struct Case {
    const char* name;
    Damage damage;
    bool drawable;  // the next line's scratch
    int source;     // the next line's draws, counted from the last line's (0: refused)
    int transfer;
  } cases[] = {
      {"nothing", [](long, const std::filesystem::path&, const Line&) {}, true, 1, 1},
      {"another connection files a transfer text under the next source number",
       [](long, const std::filesystem::path& file, const Line& last) {
         OtherConnection(file, "INSERT INTO transfer(num, parts) VALUES(" +
                                   std::to_string(last.source + 1) + ", CAST('x' AS BLOB))");
       },
       false, 0, 1},
      {"another connection files a transfer text two numbers on",
       [](long, const std::filesystem::path& file, const Line& last) {
         OtherConnection(file, "INSERT INTO transfer(num, parts) VALUES(" +
                                   std::to_string(last.source + 2) + ", CAST('x' AS BLOB))");
       },
       true, 1, 1},
      {"another connection files a description under the next transfer number",
       [](long, const std::filesystem::path& file, const Line& last) {
         OtherConnection(file, "INSERT INTO tdesc(num, text) VALUES(" +
                                   std::to_string(last.transfer + 1) + ", CAST('x' AS BLOB))");
       },
       false, 1, 0},
      {"this session files a transfer text under the next source number",
       [](long handle, const std::filesystem::path&, const Line& last) {
         ASSERT_EQ(DictUpdateTransferPartsChar(handle, 0,
                                               (std::to_string(last.source + 1) + "\t'x'").c_str()),
                   0);
       },
       false, 0, 1},
      {"this session sets the source counter back onto its last number",
       [](long handle, const std::filesystem::path&, const Line& last) {
         SystemStruct record{};
         ASSERT_EQ(DictGetSystemStructEx(handle, 0, record.ints), 0);
         record.ints[kSystemNextSourcePart] = last.source;
         ASSERT_EQ(DictUpdateSystemStructEx(handle, 0, record.ints), 0);
       },
       false, 0, 1},
      {"this session's line rolled back after filing texts past its numbers",
       [](long handle, const std::filesystem::path&, const Line& last) {
         ASSERT_EQ(DictBeginTransaction(handle, 0), 0);
         ASSERT_EQ(AllocSourcePartNumbers(0, 1), last.source + 1);
         ASSERT_EQ(DictUpdateTransferPartsChar(handle, 0,
                                               (std::to_string(last.source + 1) + "\t'x'").c_str()),
                   0);
         ASSERT_EQ(DictUpdateTransferDescription(handle, 0, last.transfer + 1, "d"), 0);
         ASSERT_EQ(DictAbortTransaction(handle, 0), 0);
       },
       true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Line last = RunLine();
    ASSERT_TRUE(last.drawable);
    c.damage(handle_, folder_ / "user.lxd", last);
    const Line next = RunLine();
    EXPECT_EQ(next.drawable, c.drawable);
    EXPECT_EQ(next.source, c.source == 0 ? -1 : last.source + c.source);
    EXPECT_EQ(next.transfer, c.transfer == 0 ? -1 : last.transfer + c.transfer);
    if (c.source == 1) {
      // Two numbers on stands a number in use: the line after refuses at it.
      const bool twoOn = std::string(c.name).find("two numbers on") != std::string::npos;
      const Line after = RunLine();
      EXPECT_EQ(after.source, twoOn ? -1 : last.source + 2);
    }
    // Mended for the next case: both counters past every number in use.
    SystemStruct record = Record();
    record.ints[kSystemNextSourcePart] += 10;
    record.ints[kSystemNextTransferPart] += 10;
    ASSERT_EQ(DictUpdateSystemStructEx(handle_, 0, record.ints), 0);
  }
}

}  // namespace
