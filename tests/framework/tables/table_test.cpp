// The table engine: opening from the archive set and from disk, positioning, key search,
// changing records and writing back.

#include "framework/tables/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/tables/field_memo.h"
#include "framework/tables/table_error.h"
#include "framework/tables/table_text.h"
#include "platform/rtl/exceptions.h"
#include "table_test_support.h"
#include "tests/framework/archives/expect_error.h"

using tabletest::D;
using tabletest::I;
using tabletest::S;

namespace {

tabletest::Table Keyed(std::vector<int> keys) {
  tabletest::Table t;
  t.fields = {{ftInteger, 4, "KEY"}, {ftString, 9, "NAME"}};
  t.keyFields = 1;
  for (int k : keys) t.rows.push_back({I(k), S("n" + std::to_string(k))});
  return t;
}

class DiskTable : public ::testing::Test {
 protected:
  void Open(const tabletest::Table& t, bool writable = false, const char* file = "T.ADB") {
    WriteTable(folder_, file, t);
    table_.SetDatabaseName(folder_.WideFolder());
    table_.SetTableName(Utf8ToWide(file));
    if (writable) {
      table_.SetReadOnly(false);
    } else {
      table_.SetExternalTable(true);
    }
    table_.Open();
    ASSERT_TRUE(table_.Active());
  }
  int32_t Key() { return table_.FieldByName("KEY")->GetAsInteger(); }
  std::vector<int> Keys() {
    std::vector<int> keys;
    for (table_.First(); !table_.Eof(); table_.Next()) keys.push_back(Key());
    return keys;
  }
  std::string Bytes(const char* name) { return tabletest::ReadFile(folder_.Native(name)); }

  TestFolder folder_;
  TATable table_;
};

}  // namespace

TEST(TableProperties, DefaultsAndRules) {
  TATable table;
  EXPECT_FALSE(table.Active());
  EXPECT_TRUE(table.ReadOnly());
  EXPECT_FALSE(table.ExternalTable());
  EXPECT_EQ(table.AllBufMaxSize(), 65520);
  EXPECT_EQ(table.State(), dsInactive);
  table.SetReadOnly(false);
  EXPECT_TRUE(table.ExternalTable());
  table.SetExternalTable(false);  // no effect while writable
  EXPECT_TRUE(table.ExternalTable());
  table.SetReadOnly(true);
  table.SetExternalTable(false);
  EXPECT_FALSE(table.ExternalTable());
  EXPECT_EQ(ErrorOf<ETableError>([&] { table.Open(); }), "TATable.Open: TableName empty!");
  table.SetName("Projects");
  EXPECT_EQ(ErrorOf<ETableError>([&] { table.First(); }), "TATable not active (Projects)!");
}

TEST(TableProperties, MissingTableIsNoError) {
  TestFolder folder;
  TATable onDisk;
  onDisk.SetDatabaseName(folder.WideFolder());
  onDisk.SetTableName(u"absent");
  onDisk.SetExternalTable(true);
  onDisk.Open();
  EXPECT_FALSE(onDisk.Active());

  folder.WriteArchive("set.bag", {{"OTHER.ADB", Keyed({1}).Main()}});
  Baggage().Open(folder.Wide("set.bag"));
  TATable inArchive;
  inArchive.SetTableName(u"absent.adb");
  inArchive.Open();
  EXPECT_FALSE(inArchive.Active());
  Baggage().Clear();
}

TEST(ArchiveTable, OpensReadOnlyFromTheArchiveSet) {
  TestFolder folder;
  folder.WriteArchive("set.bag", {{"KEYS.ALB", Keyed({1, 3, 3, 5}).Main()}});
  Baggage().Open(folder.Wide("set.bag"));
  {
    TATable table;
    table.SetTableName(u"keys.alb");
    EXPECT_EQ(table.GetTableName(), u"KEYS.ALB");
    table.Open();
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_TRUE(table.FindKey({TKeyValue::Integer(5)}));
    EXPECT_EQ(table.FieldByName("name")->GetAsString(), "n5");
    EXPECT_EQ(ErrorOf<ETableError>([&] { table.SetTableName(u"x"); }),
              "TATable still active (KEYS.ALB)!");
    EXPECT_EQ(ErrorOf<ETableError>([&] { table.SetReadOnly(false); }),
              "TATable: can't change read-only state if already open");
  }
  {
    // A writable table always lives on disk: asking for one makes the table external.
    TATable table;
    table.SetTableName(u"keys.alb");
    table.SetReadOnly(false);
    EXPECT_TRUE(table.ExternalTable());
    table.Open();  // not on disk
    EXPECT_FALSE(table.Active());
  }
  Baggage().Clear();
}

TEST(ArchiveTable, MissingMemoItemIsTheItemStreamsError) {
  tabletest::Table t;
  t.fields = {{ftInteger, 4, "KEY"}, {ftMemo, 8, "TEXT"}};
  t.keyFields = 1;
  t.rows = {{I(1), S("alpha")}};
  std::string main, memo;
  t.Build(main, memo);
  TestFolder folder;
  folder.WriteArchive("whole.bag", {{"NOTES.ADB", main}, {"NOTES.AMB", memo}});
  folder.WriteArchive("torn.bag", {{"NOTES.ADB", main}});

  Baggage().Open(folder.Wide("whole.bag"));
  {
    TATable table;
    table.SetTableName(u"notes");
    table.Open();
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(table.FieldByName("TEXT")->GetAsString(), "alpha");
  }
  Baggage().Clear();

  // The memo stream is opened through the archive set, which names the missing item.
  Baggage().Open(folder.Wide("torn.bag"));
  TATable table;
  table.SetTableName(u"notes");
  EXPECT_EQ(
      BaggageErrorOf([&] { table.Open(); }),
      "TBaggageStream.Create failed (NOTES.AMB)!\r\nNot found in the open baggage locations.");
  EXPECT_FALSE(table.Active());
  Baggage().Clear();

  // On disk the table names its memo file itself.
  folder.Write("NOTES.ADB", main);
  table.SetDatabaseName(folder.WideFolder());
  table.SetExternalTable(true);
  const std::string message = ErrorOf<ETableError>([&] { table.Open(); });
  EXPECT_EQ(message.rfind("TATable.Open: Memo file missing (", 0), 0u) << message;
  EXPECT_NE(message.find("NOTES.AMB)!"), std::string::npos) << message;
  EXPECT_FALSE(table.Active());
}

TEST_F(DiskTable, FieldLookups) {
  Open(Keyed({1, 2}));
  EXPECT_EQ(table_.FindField("name"), table_.Fields(1));
  EXPECT_EQ(table_.FindField("none"), nullptr);
  EXPECT_EQ(table_.FieldByName("name"), table_.Fields(1));
  EXPECT_EQ(ErrorOf<ETableError>([&] { table_.FieldByName(""); }),
            "T.ADB: Field name not specified!");
  EXPECT_EQ(ErrorOf<ETableError>([&] { table_.FieldByName("nope"); }),
            "T.ADB: Field NOPE does not exist!");
}

// Field descriptors that reach past the first 4 KB of the file, and records right behind
// them, read the same from disk and from an archive.
TEST(ReadOnlyTable, ManyFieldsReachPastTheFirstRead) {
  tabletest::Table t;
  for (int f = 0; f < 100; ++f) t.fields.push_back({ftInteger, 4, "F" + std::to_string(f)});
  t.areaTail = std::string(200, 'x');
  for (int r = 0; r < 3; ++r) {
    std::vector<tabletest::Value> row;
    for (int f = 0; f < 100; ++f) row.push_back(I(r * 1000 + f));
    t.rows.push_back(row);
  }
  TestFolder folder;
  WriteTable(folder, "WIDE.ADB", t);
  folder.WriteArchive("wide.bag", {{"WIDE.ADB", t.Main()}});
  Baggage().Open(folder.Wide("wide.bag"));
  for (const bool fromDisk : {true, false}) {
    TATable table;
    table.SetTableName(u"wide");
    if (fromDisk) {
      table.SetDatabaseName(folder.WideFolder());
      table.SetExternalTable(true);
    }
    table.Open();
    ASSERT_TRUE(table.Active()) << fromDisk;
    ASSERT_EQ(table.FieldCount(), 100);
    table.MoveTo(2);
    EXPECT_EQ(table.FieldByName("F0")->GetAsInteger(), 2000) << fromDisk;
    EXPECT_EQ(table.FieldByName("F99")->GetAsInteger(), 2099) << fromDisk;
  }
  Baggage().Clear();
}

TEST_F(DiskTable, FileNamesAreFoundIgnoringCase) {
  WriteTable(folder_, "mixed.alb", Keyed({4}));
  table_.SetDatabaseName(folder_.WideFolder());
  table_.SetTableName(u"MIXED.ALB");
  table_.SetExternalTable(true);
  table_.Open();
  ASSERT_TRUE(table_.Active());
  EXPECT_EQ(Key(), 4);
}

TEST_F(DiskTable, MoveToClampsAndClearsAfterTheLast) {
  Open(Keyed({1, 2, 3}));
  EXPECT_EQ(table_.CurrentRecord(), 0);
  table_.MoveTo(99);
  EXPECT_EQ(table_.CurrentRecord(), 3);
  EXPECT_TRUE(table_.Eof());
  EXPECT_EQ(Key(), 0);
  EXPECT_EQ(table_.FieldByName("NAME")->GetAsString(), "");
  table_.MoveTo(-4);
  EXPECT_EQ(Key(), 1);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3}));
}

TEST_F(DiskTable, EmptyTableOpensAfterTheLast) {
  Open(Keyed({}));
  EXPECT_EQ(table_.CurrentRecord(), 0);
  EXPECT_TRUE(table_.Eof());
  EXPECT_FALSE(table_.GotoKey({TKeyValue::Integer(1)}));
  EXPECT_EQ(table_.CurrentRecord(), 0);
}

TEST_F(DiskTable, GotoKeyFindsTheFirstEqualOrTheNextGreater) {
  Open(Keyed({1, 3, 3, 5}));
  const struct {
    int value;
    bool found;
    int index;
  } cases[] = {{3, true, 1}, {4, false, 3}, {9, false, 4}, {0, false, 0},
               {1, true, 0}, {5, true, 3},  {2, false, 1}};
  for (const auto& c : cases) {
    table_.MoveTo(2);
    EXPECT_EQ(table_.GotoKey({TKeyValue::Integer(c.value)}), c.found) << c.value;
    EXPECT_EQ(table_.CurrentRecord(), c.index) << c.value;
  }
  table_.MoveTo(2);
  EXPECT_FALSE(table_.FindKey({TKeyValue::Integer(4)}));
  EXPECT_EQ(table_.CurrentRecord(), 2);
  // Extra values beyond the key's fields are ignored.
  EXPECT_TRUE(table_.GotoKey({TKeyValue::Integer(5), TKeyValue::Text("ignored")}));
}

// Many blocks of records, runs of equal keys across their edges: a read-only table from
// disk and from an archive finds the first of equal keys and the next greater one as the
// writable table does, and searching and walking in turns never mixes up records.
TEST(ReadOnlyTable, SearchesAndWalksAcrossManyBlocks) {
  std::vector<int> keys;
  for (int k = 0; keys.size() < 3000; k += 2) {
    for (int n = 0; n < 1 + k % 7 * 20; ++n) keys.push_back(k);  // runs of up to 121
  }
  const tabletest::Table t = Keyed(keys);
  TestFolder folder;
  WriteTable(folder, "MANY.ADB", t);
  folder.WriteArchive("many.bag", {{"MANY.ADB", t.Main()}});
  Baggage().Open(folder.Wide("many.bag"));
  TATable disk, archive, writable;
  for (TATable* table : {&disk, &archive, &writable}) {
    table->SetTableName(u"many");
    if (table != &archive) table->SetDatabaseName(folder.WideFolder());
    if (table == &disk) table->SetExternalTable(true);
    if (table == &writable) table->SetReadOnly(false);
    table->Open();
    ASSERT_TRUE(table->Active());
  }
  for (int probe = -1; probe <= keys.back() + 1; ++probe) {
    writable.MoveTo(probe * 7 % 3000);
    const bool found = writable.GotoKey({TKeyValue::Integer(probe)});
    const int32_t at = writable.CurrentRecord();
    const auto expected = std::lower_bound(keys.begin(), keys.end(), probe) - keys.begin();
    ASSERT_EQ(at, expected) << probe;
    for (TATable* table : {&disk, &archive}) {
      table->MoveTo(probe * 7 % 3000);
      ASSERT_EQ(table->GotoKey({TKeyValue::Integer(probe)}), found) << probe;
      ASSERT_EQ(table->CurrentRecord(), at) << probe;
      if (at < table->RecordCount()) {
        EXPECT_EQ(table->FieldByName("NAME")->GetAsString(), "n" + std::to_string(keys[at]));
        table->Next();
        if (!table->Eof()) {
          EXPECT_EQ(table->FieldByName("KEY")->GetAsInteger(), keys[at + 1]);
        }
      }
    }
  }
  for (TATable* table : {&disk, &archive}) {
    int index = 0;
    for (table->First(); !table->Eof(); table->Next(), ++index) {
      ASSERT_EQ(table->FieldByName("KEY")->GetAsInteger(), keys[index]) << index;
    }
    EXPECT_EQ(index, static_cast<int>(keys.size()));
  }
  archive.Close();
  Baggage().Clear();
}

// A scan ends right after the last record whatever the table's length: a table shorter than
// a block, lengths around a block's records and around the first runs a walk reads, read
// only, from an archive and writable. A number field reads every record it steps to, and a
// step past the end stays there.
TEST(ReadOnlyTable, AScanEndsRightAfterTheLastRecordWhateverItsLength) {
  TestFolder folder;
  // 256 records of 13 bytes fill a block; the first runs of a walk are 16 and 64 blocks.
  for (const int count : {0, 1, 2, 255, 256, 257, 4095, 4096, 4097, 20480, 20481}) {
    SCOPED_TRACE(count);
    std::vector<int> keys;
    for (int k = 0; k < count; ++k) keys.push_back(k * 3);
    const tabletest::Table t = Keyed(keys);
    WriteTable(folder, "RUN.ADB", t);
    folder.WriteArchive("run.bag", {{"RUN.ADB", t.Main()}});
    Baggage().Open(folder.Wide("run.bag"));
    for (const int source : {0, 1, 2}) {  // disk, archive, writable
      SCOPED_TRACE(source);
      TATable table;
      table.SetTableName(u"run");
      if (source != 1) table.SetDatabaseName(folder.WideFolder());
      if (source == 0) table.SetExternalTable(true);
      if (source == 2) table.SetReadOnly(false);
      table.Open();
      ASSERT_TRUE(table.Active());
      ASSERT_EQ(table.RecordSize(), 13);
      TAField* key = table.FieldByName("KEY");
      int seen = 0;
      for (table.First(); !table.Eof(); table.Next(), ++seen) {
        ASSERT_LT(seen, count);
        ASSERT_EQ(key->GetAsInteger(), keys[seen]);
        ASSERT_EQ(key->GetAsFloat(), keys[seen]);
      }
      EXPECT_EQ(seen, count);
      EXPECT_EQ(table.CurrentRecord(), count);
      table.Next();
      EXPECT_TRUE(table.Eof());
      EXPECT_EQ(table.CurrentRecord(), count);
      table.First();
      EXPECT_EQ(table.Eof(), count == 0);
      if (count > 0) {
        EXPECT_EQ(key->GetAsInteger(), 0);
      }
      table.Close();
    }
    Baggage().Clear();
  }
}

// A class that derives from the table hears of every move, a scan's steps included, whether
// the records lie in kept blocks or all in memory, and reads the record moved to when it
// hears of it. (First on the record shown already is no move.)
TEST(ReadOnlyTable, EveryMoveCallsRecordChangedOfADerivedClass) {
  class Watched : public TATable {
   public:
    void RecordChanged() override {
      ++calls;
      if (!Eof()) keys.push_back(FieldByName("KEY")->GetAsInteger());
    }
    int calls = 0;
    std::vector<int> keys;
  };
  std::vector<int> keys;
  for (int k = 0; k < 5000; ++k) keys.push_back(k * 2);
  const tabletest::Table t = Keyed(keys);
  TestFolder folder;
  WriteTable(folder, "MANY.ADB", t);
  for (const bool writable : {false, true}) {
    Watched table;
    table.SetTableName(u"many");
    table.SetDatabaseName(folder.WideFolder());
    if (writable) {
      table.SetReadOnly(false);
    } else {
      table.SetExternalTable(true);
    }
    table.Open();
    ASSERT_TRUE(table.Active());
    table.calls = 0;
    table.keys.clear();
    for (table.First(); !table.Eof(); table.Next()) {
    }
    EXPECT_EQ(table.calls, static_cast<int>(keys.size())) << writable;
    EXPECT_EQ(table.keys, std::vector<int>(keys.begin() + 1, keys.end())) << writable;
    table.Close();
  }
}

// A scan's steps leave the record number where they began and count the steps beside it:
// after any number of steps the record number, a move relative to it, a field set on the
// record (which takes it into the buffer), Refresh, Edit, Post and Delete all act on the
// record the scan reached, read-only and writable alike.
TEST_F(DiskTable, EverythingActsOnTheRecordAScanReached) {
  std::vector<int> keys;
  for (int k = 0; k < 700; ++k) keys.push_back(k * 2);
  for (const bool writable : {false, true}) {
    SCOPED_TRACE(writable);
    table_.Close();
    Open(Keyed(keys), writable);
    TAField* key = table_.FieldByName("KEY");
    for (const int steps : {1, 5, 63, 64, 65, 300, 698}) {
      SCOPED_TRACE(steps);
      table_.First();
      for (int i = 0; i < steps; ++i) table_.Next();
      ASSERT_EQ(table_.CurrentRecord(), steps);
      EXPECT_EQ(key->GetAsInteger(), keys[steps]);
      table_.MoveTo(table_.CurrentRecord());  // no move
      EXPECT_EQ(table_.CurrentRecord(), steps);
      key->SetAsInteger(-1);  // the record shown goes into the buffer
      EXPECT_EQ(table_.CurrentRecord(), steps);
      table_.Refresh();
      EXPECT_EQ(key->GetAsInteger(), keys[steps]);
      table_.Next();
      EXPECT_EQ(table_.CurrentRecord(), steps + 1);
      EXPECT_EQ(key->GetAsInteger(), keys[steps + 1]);
    }
    table_.First();
    for (int i = 0; i < 100; ++i) table_.Next();
    table_.MoveTo(table_.CurrentRecord() - 1);
    EXPECT_EQ(key->GetAsInteger(), keys[99]);
    if (!writable) continue;
    // The change and the removal reach the record the steps reached, nothing else.
    table_.First();
    for (int i = 0; i < 10; ++i) table_.Next();
    table_.Edit();
    table_.FieldByName("NAME")->SetAsString("ten");
    table_.Post();
    EXPECT_EQ(table_.CurrentRecord(), 10);
    EXPECT_EQ(table_.FieldByName("NAME")->GetAsString(), "ten");
    table_.First();
    for (int i = 0; i < 20; ++i) table_.Next();
    table_.Delete();
    EXPECT_EQ(table_.CurrentRecord(), 20);
    EXPECT_EQ(key->GetAsInteger(), keys[21]);
    std::vector<int> left = keys;
    left.erase(left.begin() + 20);
    EXPECT_EQ(Keys(), left);
    table_.First();
    for (int i = 0; i < 10; ++i) table_.Next();
    EXPECT_EQ(table_.FieldByName("NAME")->GetAsString(), "ten");
  }
}

// A read-only table shows its records where it keeps them: a field set there changes the
// current record as the fields and the record buffer read it, never the record kept, so
// searching, moving away and back, and walking read the stored values again.
TEST_F(DiskTable, FieldsSetOnAReadOnlyTableChangeOnlyTheCurrentRecord) {
  Open(Keyed({1, 2, 3}));
  TAField* key = table_.FieldByName("KEY");
  TAField* name = table_.FieldByName("NAME");
  table_.MoveTo(1);
  key->SetAsInteger(99);
  name->SetAsString("changed");
  EXPECT_EQ(key->GetAsInteger(), 99);
  EXPECT_EQ(name->GetAsString(), "changed");
  int32_t inBuffer = 0;
  std::memcpy(&inBuffer, table_.RecordBuffer(), 4);
  EXPECT_EQ(inBuffer, 99);
  EXPECT_FALSE(table_.FindKey({TKeyValue::Integer(99)}));  // probes read the kept records
  EXPECT_EQ(key->GetAsInteger(), 99);                      // and leave the change shown
  EXPECT_TRUE(table_.GotoKey({TKeyValue::Integer(2)}));
  EXPECT_EQ(table_.CurrentRecord(), 1);
  table_.MoveTo(2);
  table_.MoveTo(1);
  EXPECT_EQ(key->GetAsInteger(), 2);
  EXPECT_EQ(name->GetAsString(), "n2");
  name->SetAsString("again");
  table_.Refresh();
  EXPECT_EQ(name->GetAsString(), "n2");
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3}));
}

// With clearing disabled the position after the last record keeps showing the last record;
// a change made there stays out of the records kept.
TEST_F(DiskTable, ClearDisabledKeepsTheLastRecordShownAfterIt) {
  table_.ClearDisabled = true;
  Open(Keyed({1, 2}));
  table_.MoveTo(1);
  table_.MoveTo(2);
  EXPECT_EQ(Key(), 2);
  table_.FieldByName("KEY")->SetAsInteger(7);
  EXPECT_EQ(Key(), 7);
  table_.MoveTo(1);
  EXPECT_EQ(Key(), 2);
  table_.ClearDisabled = false;
  table_.MoveTo(2);
  EXPECT_EQ(Key(), 0);
}

// Another process cuts the file short while the table is open: moving onto a record that
// is gone raises the stream's read error and leaves the record cleared; records read before
// stay right.
TEST_F(DiskTable, AFileCutShortAfterOpeningRaisesOnTheMissingRecords) {
  std::vector<int> keys(3000);
  for (int i = 0; i < 3000; ++i) keys[i] = i;
  Open(Keyed(keys));
  table_.MoveTo(10);
  EXPECT_EQ(Key(), 10);
  std::filesystem::resize_file(folder_.Native("T.ADB"), 19 + 46 * 2 + 2000 * 13);
  EXPECT_THROW(table_.MoveTo(2500), EReadError);
  EXPECT_EQ(table_.CurrentRecord(), 2500);
  EXPECT_EQ(Key(), 0);
  EXPECT_EQ(table_.FieldByName("NAME")->GetAsString(), "");
  table_.MoveTo(11);
  EXPECT_EQ(Key(), 11);
  EXPECT_THROW(table_.MoveTo(2999), EReadError);
}

// A table read from disk and the same table read from an archive, each file changed under
// it by another handle while it is open.
class ChangedUnderTheTable : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr int kRecords = 20000;
  static constexpr int kRecordSize = 13;
  static constexpr int64_t kDataOffset = 19 + 46 * 2;
  void SetUp() override {
    std::vector<int> keys;
    for (int k = 0; k < kRecords; ++k) keys.push_back(k);
    const tabletest::Table t = Keyed(keys);
    if (InArchive()) {
      folder_.WriteArchive("set.bag",
                           {{"BEFORE.BIN", std::string(5000, 'b')}, {"T.ADB", t.Main()}});
      Baggage().Open(folder_.Wide("set.bag"));
      file_ = folder_.Native("set.bag");
      tableStart_ = Baggage().CreateStream(u"T.ADB", 0)->ItemOffset();
    } else {
      WriteTable(folder_, "T.ADB", t);
      table_.SetDatabaseName(folder_.WideFolder());
      table_.SetExternalTable(true);
      file_ = folder_.Native("T.ADB");
    }
    table_.SetTableName(u"T.ADB");
    table_.Open();
    ASSERT_TRUE(table_.Active());
  }
  void TearDown() override {
    table_.Close();
    if (InArchive()) Baggage().Clear();
  }
  bool InArchive() const { return GetParam(); }
  // Where record Index starts in the file.
  int64_t RecordAt(int Index) const {
    return tableStart_ + kDataOffset + int64_t{Index} * kRecordSize;
  }

  TestFolder folder_;
  TATable table_;
  std::string file_;
  int64_t tableStart_ = 0;
};

// The file cut short in the middle of a scan: the scan reads right up to where the blocks
// it read end and then raises the stream's read error, as a scan always did; nothing
// crashes, and records read before stay readable.
TEST_P(ChangedUnderTheTable, AScanOfAFileCutShortRaisesTheReadError) {
  TAField* key = table_.FieldByName("KEY");
  int next = 0;
  table_.First();
  for (; next < 100; ++next, table_.Next()) ASSERT_EQ(key->GetAsInteger(), next);
  std::filesystem::resize_file(file_, static_cast<uintmax_t>(RecordAt(kRecords / 2) + 5));
  EXPECT_THROW(
      {
        for (; !table_.Eof(); ++next, table_.Next()) ASSERT_EQ(key->GetAsInteger(), next);
      },
      EReadError);
  EXPECT_GE(next, 100);
  EXPECT_LE(next, kRecords / 2);
  table_.MoveTo(50);
  EXPECT_EQ(key->GetAsInteger(), 50);
  EXPECT_THROW(table_.MoveTo(kRecords - 1), EReadError);
}

// A record rewritten through another handle before the table read it is read as rewritten.
TEST_P(ChangedUnderTheTable, ARecordRewrittenElsewhereIsReadAsItIsNow) {
  TAField* key = table_.FieldByName("KEY");
  EXPECT_EQ(key->GetAsInteger(), 0);
  {
    std::fstream other(file_, std::ios::in | std::ios::out | std::ios::binary);
    other.seekp(RecordAt(15000));
    const char rewritten[4] = {0x39, 0x30, 0, 0};  // 12345
    other.write(rewritten, 4);
  }
  table_.MoveTo(15000);
  EXPECT_EQ(key->GetAsInteger(), 12345);
  EXPECT_EQ(table_.FieldByName("NAME")->GetAsString(), "n15000");
}

INSTANTIATE_TEST_SUITE_P(DiskAndArchive, ChangedUnderTheTable, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Archive" : "Disk"; });

TEST_F(DiskTable, GotoKeyRefusesValuesOfTheWrongKind) {
  Open(Keyed({1, 2}));
  EXPECT_EQ(ErrorOf<ETableError>([&] { table_.GotoKey({TKeyValue::DateTime(1.0)}); }),
            "TATable.GotoKey: Field type mismatch KEY <> TDate/TTime (T.ADB)");
  EXPECT_EQ(ErrorOf<ETableError>([&] { table_.GotoKey({TKeyValue::Text("1")}); }),
            "TATable.GotoKey: Field type mismatch KEY <> String (T.ADB)");
  EXPECT_EQ(ErrorOf<ETableError>([&] { table_.GotoKey({TKeyValue::Boolean(true)}); }),
            "TATable: Indexes only with integer/string/date/time!");
}

TEST_F(DiskTable, GotoKeyWithoutValuesIsAnError) {
  Open(Keyed({1, 3}));
  table_.MoveTo(1);
  EXPECT_EQ(ErrorOf<ETableError>([&] { table_.GotoKey({}); }),
            "TATable.GotoKey: No key values (T.ADB)!");
  EXPECT_THROW(table_.FindKey({}), ETableError);
  EXPECT_EQ(table_.CurrentRecord(), 1);
}

// Post sorts text keys by their stored bytes; a search for a wide text must meet the same
// order. In Windows-1252 the euro sign is byte 0x80 but U+20AC, "\xFF" is U+00FF: the two
// orders disagree on them.
TEST_F(DiskTable, WideKeySearchFollowsTheOrderPostKeeps) {
  tabletest::Table t;
  t.fields = {{ftString, 9, "NAME"}, {ftInteger, 4, "KEY"}};
  t.keyFields = 1;
  Open(t, true);
  const std::u16string names[] = {u"\u00FF", u"\u20AC", u"A", u"\u03B1"};
  for (int i = 0; i < 4; ++i) {
    table_.Append();
    table_.FieldByName("NAME")->SetAsWideString(names[i]);
    table_.FieldByName("KEY")->SetAsInteger(i);
    table_.Post();
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(table_.GotoKey({TKeyValue::Wide(names[i])}));
    EXPECT_EQ(Key(), i);
    // The narrow search on the stored bytes finds the same record.
    const AnsiString stored = table_.FieldByName("NAME")->GetAsString();
    EXPECT_TRUE(table_.GotoKey({TKeyValue::Text(stored)}));
    EXPECT_EQ(Key(), i);
  }
}

TEST_F(DiskTable, GotoKeyWithoutKeyFields) {
  tabletest::Table t = Keyed({1});
  t.keyFields = 0;
  Open(t);
  EXPECT_EQ(table_.KeyLength(), 0);
  EXPECT_EQ(ErrorOf<ETableError>([&] { table_.GotoKey({TKeyValue::Integer(1)}); }),
            "GotoKey: No index fields!");
}

TEST_F(DiskTable, CompositeKeysOfTextAndDate) {
  tabletest::Table t;
  t.fields = {{ftString, 6, "CODE"}, {ftDate, 4, "DAY"}, {ftTime, 4, "AT"}, {ftInteger, 4, "N"}};
  t.keyFields = 3;
  const int day = static_cast<int>(EncodeDate(2024, 5, 1));
  t.rows = {{S("Apple"), I(day), I(0), I(0)},
            {S("Pear"), I(day), I(21600000), I(1)},
            {S("Pear"), I(day + 1), I(0), I(2)},
            {S("pear"), I(day), I(0), I(3)},
            {S("\xEF\xBB\xBF\xCE\xB1"), I(day), I(0), I(4)}};
  Open(t);
  auto n = [&] { return table_.FieldByName("N")->GetAsInteger(); };
  EXPECT_TRUE(table_.GotoKey({TKeyValue::Text("Pear")}));
  EXPECT_EQ(n(), 1);
  EXPECT_TRUE(table_.GotoKey({TKeyValue::Text("Pear"), TKeyValue::DateTime(day + 1.7)}));
  EXPECT_EQ(n(), 2);
  EXPECT_TRUE(table_.GotoKey(
      {TKeyValue::Text("Pear"), TKeyValue::DateTime(day), TKeyValue::DateTime(day + 0.25)}));
  EXPECT_EQ(n(), 1);
  EXPECT_TRUE(table_.GotoKey({TKeyValue::Text("pear")}));  // case-sensitive
  EXPECT_EQ(n(), 3);
  EXPECT_FALSE(table_.GotoKey({TKeyValue::Text("Peach")}));
  EXPECT_EQ(n(), 1);
  EXPECT_FALSE(table_.GotoKey({TKeyValue::Char('P')}));  // "P" sorts before "Pear"
  EXPECT_EQ(n(), 1);
  EXPECT_TRUE(table_.GotoKey({TKeyValue::Wide(u"\u03B1")}));
  EXPECT_EQ(n(), 4);
  EXPECT_EQ(ErrorOf<ETableError>([&] { table_.GotoKey({TKeyValue::Integer(1)}); }),
            "TATable.GotoKey: Field type mismatch CODE <> Integer (T.ADB)");
}

TEST_F(DiskTable, WritableTableChangesAndWritesBack) {
  Open(Keyed({1, 3, 5}), true);
  table_.MoveTo(1);
  table_.Edit();
  table_.FieldByName("NAME")->SetAsString("three");
  table_.Post();
  table_.Append();
  table_.FieldByName("KEY")->SetAsInteger(4);
  table_.FieldByName("NAME")->SetAsString("four");
  table_.Post();
  EXPECT_EQ(table_.CurrentRecord(), 2);  // placed by its key
  table_.Append();
  table_.FieldByName("KEY")->SetAsInteger(0);
  table_.Post();
  table_.GotoKey({TKeyValue::Integer(5)});
  table_.Delete();
  EXPECT_TRUE(table_.Modified());
  EXPECT_EQ(Keys(), (std::vector<int>{0, 1, 3, 4}));
  table_.Close();
  EXPECT_FALSE(table_.Active());

  TATable reread;
  reread.SetDatabaseName(folder_.WideFolder());
  reread.SetTableName(u"t");
  reread.SetExternalTable(true);
  reread.Open();
  ASSERT_TRUE(reread.Active());
  EXPECT_EQ(reread.RecordCount(), 4);
  EXPECT_TRUE(reread.FindKey({TKeyValue::Integer(3)}));
  EXPECT_EQ(reread.FieldByName("NAME")->GetAsString(), "three");
  EXPECT_TRUE(reread.FindKey({TKeyValue::Integer(4)}));
  EXPECT_EQ(reread.FieldByName("NAME")->GetAsString(), "four");
  EXPECT_FALSE(std::filesystem::exists(folder_.Native("T.$DB")));
}

TEST_F(DiskTable, EditingAKeyMovesTheRecordToItsPlace) {
  Open(Keyed({1, 2, 3, 4}), true);
  table_.MoveTo(0);
  table_.Edit();
  table_.FieldByName("KEY")->SetAsInteger(9);
  table_.Post();
  EXPECT_EQ(table_.CurrentRecord(), 3);
  table_.Edit();
  table_.FieldByName("KEY")->SetAsInteger(3);  // equal keys: after the existing 3
  table_.Post();
  EXPECT_EQ(Keys(), (std::vector<int>{2, 3, 3, 4}));
  table_.MoveTo(1);
  table_.Edit();
  table_.FieldByName("NAME")->SetAsString("same");
  table_.Post();
  EXPECT_EQ(table_.CurrentRecord(), 1);  // key unchanged: stays
}

TEST_F(DiskTable, CancelDropsTheChange) {
  Open(Keyed({1, 2}), true);
  table_.Edit();
  table_.FieldByName("NAME")->SetAsString("lost");
  table_.Cancel();
  EXPECT_EQ(table_.State(), dsBrowse);
  EXPECT_EQ(table_.FieldByName("NAME")->GetAsString(), "n1");
  table_.Edit();
  table_.FieldByName("NAME")->SetAsString("lost");
  table_.MoveTo(1);  // moving cancels
  table_.MoveTo(0);
  EXPECT_EQ(table_.FieldByName("NAME")->GetAsString(), "n1");
  EXPECT_FALSE(table_.Modified());
}

// A writable table shows its records where it holds them: moving on with Next cancels an
// edit as any move does, a field set while browsing stays out of the records held, and
// posting, deleting and writing back never leave a field reading bytes that moved.
TEST_F(DiskTable, WritableRecordsChangeOnlyThroughPost) {
  Open(Keyed({1, 2, 3}), true);
  TAField* name = table_.FieldByName("NAME");
  table_.Edit();
  name->SetAsString("lost");
  table_.Next();
  EXPECT_EQ(table_.State(), dsBrowse);
  EXPECT_EQ(name->GetAsString(), "n2");
  table_.Edit();
  table_.Next();  // no change made: still a cancel
  EXPECT_EQ(table_.State(), dsBrowse);
  table_.Edit();
  table_.MoveTo(0, false, true);  // the change goes along
  EXPECT_EQ(table_.State(), dsEdit);
  table_.Next();
  EXPECT_EQ(table_.State(), dsBrowse);
  EXPECT_EQ(name->GetAsString(), "n2");
  name->SetAsString("browse");  // not posted
  EXPECT_EQ(name->GetAsString(), "browse");
  table_.First();
  table_.Next();
  table_.Next();
  EXPECT_EQ(name->GetAsString(), "n3");
  EXPECT_FALSE(table_.Modified());

  table_.MoveTo(1);
  table_.Edit();
  name->SetAsString("kept");
  table_.Post();
  EXPECT_EQ(name->GetAsString(), "kept");
  table_.MoveTo(0);
  table_.Delete();
  EXPECT_EQ(Key(), 2);
  EXPECT_EQ(name->GetAsString(), "kept");
  table_.Next();
  EXPECT_EQ(name->GetAsString(), "n3");
  table_.Flush(true);
  EXPECT_EQ(name->GetAsString(), "n3");
  EXPECT_EQ(Keys(), (std::vector<int>{2, 3}));
}

TEST_F(DiskTable, ReadOnlyTablesRefuseChanges) {
  Open(Keyed({1}));
  EXPECT_THROW(table_.Edit(), ETableError);
  EXPECT_THROW(table_.Append(), ETableError);
  EXPECT_THROW(table_.Delete(), ETableError);
}

TEST_F(DiskTable, RewriteKeepsHeaderAndDescriptorAreaByteForByte) {
  tabletest::Table t = Keyed({1, 2});
  t.fields.push_back({ftDateTime, 8, "STAMP"});
  t.rows[0].push_back(D(45352.123456789));
  t.rows[1].push_back(D(-1.25));
  t.areaTail = "kept as it is";
  const std::string before = t.Main();
  Open(t, true);
  table_.Edit();
  table_.Post();  // modified, with the same bytes
  table_.Flush(true);
  EXPECT_EQ(Bytes("T.ADB"), before);
  table_.Flush(true);  // nothing changed since: nothing written
  EXPECT_EQ(Bytes("T.ADB"), before);
}

TEST_F(DiskTable, FailedWriteLeavesTheOldTableWhole) {
  Open(Keyed({1, 2}), true);
  const std::string before = Bytes("T.ADB");
  std::filesystem::create_directory(folder_.Native("T.$DB"));  // the new file cannot be made
  table_.Append();
  table_.FieldByName("KEY")->SetAsInteger(7);
  table_.Post();
  EXPECT_ANY_THROW(table_.Flush(true));
  EXPECT_EQ(Bytes("T.ADB"), before);
  EXPECT_TRUE(table_.Modified());
  std::filesystem::remove(folder_.Native("T.$DB"));
  table_.Flush(true);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 7}));
  EXPECT_NE(Bytes("T.ADB"), before);
}

TEST_F(DiskTable, MemoValuesAreCompactedOnWriteBack) {
  tabletest::Table t;
  t.fields = {{ftInteger, 4, "KEY"}, {ftMemo, 8, "TEXT"}, {ftBytes, 8, "RAW"}, {ftBlob, 8, "DATA"}};
  t.keyFields = 1;
  t.rows = {{I(1), S("alpha"), S("r1"), S("")},
            {I(2), S("beta"), S("r2"), S("bb")},
            {I(3), S("gamma"), S(""), S("ccc")}};
  Open(t, true);
  ASSERT_TRUE(table_.HasMemo());
  table_.GotoKey({TKeyValue::Integer(2)});
  table_.Edit();
  table_.FieldByName("TEXT")->SetAsString("BETA!");
  table_.Post();
  EXPECT_EQ(table_.MemoGarbage(), 4);
  table_.GotoKey({TKeyValue::Integer(3)});
  table_.Delete();
  EXPECT_EQ(table_.MemoGarbage(), 4 + 5 + 3);
  table_.Flush(true);
  EXPECT_EQ(table_.MemoGarbage(), 0);
  // Values lie without gaps, by record, then by field.
  EXPECT_EQ(Bytes("T.AMB"), "alphar1BETA!r2bb");
  EXPECT_FALSE(std::filesystem::exists(folder_.Native("T.AMB.BAK")));
  EXPECT_FALSE(std::filesystem::exists(folder_.Native("T.$MB")));
  table_.First();
  EXPECT_EQ(table_.FieldByName("RAW")->GetAsBlobStream()->Size(), 2);
  table_.Next();
  EXPECT_EQ(table_.FieldByName("TEXT")->GetAsString(), "BETA!");
  EXPECT_EQ(table_.FieldByName("DATA")->GetAsString(), "bb");
  table_.Close();

  TATable reread;
  reread.SetDatabaseName(folder_.WideFolder());
  reread.SetTableName(u"t");
  reread.SetExternalTable(true);
  reread.Open();
  reread.MoveTo(1);
  EXPECT_EQ(reread.FieldByName("TEXT")->GetAsString(), "BETA!");
}

TEST_F(DiskTable, MemoOnDiskAppendsAndCompacts) {
  tabletest::Table t;
  t.fields = {{ftInteger, 4, "KEY"}, {ftMemo, 8, "TEXT"}};
  t.keyFields = 1;
  t.rows = {{I(1), S("one")}, {I(2), S("two")}};
  WriteTable(folder_, "T.ADB", t);
  table_.SetDatabaseName(folder_.WideFolder());
  table_.SetTableName(u"t");
  table_.SetReadOnly(false);
  table_.MemoOnDisk = true;
  table_.Open();
  table_.Append();
  table_.FieldByName("KEY")->SetAsInteger(3);
  table_.FieldByName("TEXT")->SetAsString("three");
  table_.Post();
  EXPECT_EQ(Bytes("T.AMB"), "onetwothree");  // appended in place
  table_.Flush(true);                        // no garbage: the memo file stays
  EXPECT_EQ(Bytes("T.AMB"), "onetwothree");
  table_.First();
  table_.Delete();
  table_.Flush(true);
  EXPECT_EQ(Bytes("T.AMB"), "twothree");
  EXPECT_EQ(table_.FieldByName("TEXT")->GetAsString(), "two");
}

TEST_F(DiskTable, MemoInMemoryIsSavedWholeOnEveryWriteBack) {
  tabletest::Table t;
  t.fields = {{ftInteger, 4, "KEY"}, {ftMemo, 8, "TEXT"}};
  t.rows = {{I(1), S("one")}};
  Open(t, true);
  tabletest::WriteFile(folder_.Native("T.AMB"), "one-and-more");  // what is on disk now
  table_.Edit();
  table_.FieldByName("KEY")->SetAsInteger(5);
  table_.Post();
  table_.Flush(true);
  EXPECT_EQ(Bytes("T.AMB"), "one");
}

TEST_F(DiskTable, VariantsShareTheMemoFileName) {
  tabletest::Table t;
  t.fields = {{ftInteger, 4, "KEY"}, {ftMemo, 8, "TEXT"}};
  t.rows = {{I(1), S("lexicon")}};
  WriteTable(folder_, "LEX.ALB", t);  // and LEX.AMB
  table_.SetDatabaseName(folder_.WideFolder());
  table_.SetTableName(u"lex.alb");
  table_.SetExternalTable(true);
  table_.Open();
  ASSERT_TRUE(table_.Active());
  EXPECT_EQ(table_.FieldByName("TEXT")->GetAsString(), "lexicon");
  table_.Close();

  WriteTable(folder_, "OLD.ADB", Keyed({8}));
  table_.SetTableName(u"old.dbf");  // any other extension opens the ".ADB" file
  table_.Open();
  ASSERT_TRUE(table_.Active());
  EXPECT_EQ(Key(), 8);
}

TEST_F(DiskTable, WritableAlbTableUsesItsOwnTemporaryName) {
  std::filesystem::create_directory(folder_.Native("T.$LB"));  // blocks only an ".ALB" rewrite
  Open(Keyed({1}), true, "T.ALB");
  table_.Delete();
  EXPECT_ANY_THROW(table_.Flush(true));
  std::filesystem::remove(folder_.Native("T.$LB"));
  table_.Flush(true);
  EXPECT_EQ(table_.RecordCount(), 0);
  EXPECT_TRUE(std::filesystem::exists(folder_.Native("T.ALB")));
  EXPECT_FALSE(std::filesystem::exists(folder_.Native("T.ADB")));
}

TEST_F(DiskTable, CompactionRefusesReferencesOutsideTheMemoFile) {
  tabletest::Table t;
  t.fields = {{ftInteger, 4, "KEY"}, {ftMemo, 8, "TEXT"}};
  t.rows = {{I(1), S("one")}, {I(2), S("two")}};
  std::string main, memo;
  t.Build(main, memo);
  tabletest::PutLE32(main, 19 + 46 * 2 + 12 + 4 + 4, 500);  // record 1's length
  folder_.Write("T.ADB", main);
  folder_.Write("T.AMB", memo);
  table_.SetDatabaseName(folder_.WideFolder());
  table_.SetTableName(u"t");
  table_.SetReadOnly(false);
  table_.Open();
  ASSERT_TRUE(table_.Active());
  table_.Delete();  // record 0: three bytes of garbage
  EXPECT_NE(ErrorOf<ETableError>([&] { table_.Flush(true); }).find("lies outside the memo file"),
            std::string::npos);
  EXPECT_EQ(Bytes("T.ADB"), main);
  EXPECT_EQ(Bytes("T.AMB"), memo);
  EXPECT_FALSE(std::filesystem::exists(folder_.Native("T.$DB")));
  EXPECT_FALSE(std::filesystem::exists(folder_.Native("T.$MB")));
  EXPECT_THROW(table_.Close(), ETableError);  // the change cannot be written
}

// Enough searches make a table bisect a packed copy of its keys: a writable table's changes
// (a key edited, a record deleted, one added) reach the searches after them all the same.
TEST_F(DiskTable, SearchesOfAWritableTableFindItsChangedKeys) {
  std::vector<int> keys;
  for (int k = 0; k < 2000; ++k) keys.push_back(2 * k);
  Open(Keyed(keys), true);
  const auto searchAll = [this] {
    for (int k = 0; k < 4000; k += 3) table_.GotoKey({TKeyValue::Integer(k)});
  };
  const auto finds = [this](int key) {
    return table_.GotoKey({TKeyValue::Integer(key)}) && Key() == key;
  };
  searchAll();
  ASSERT_TRUE(finds(100));
  table_.Edit();
  table_.FieldByName("KEY")->SetAsInteger(3001);
  table_.Post();
  EXPECT_FALSE(finds(100));
  EXPECT_TRUE(finds(3001));
  searchAll();
  ASSERT_TRUE(finds(2000));
  table_.Delete();
  EXPECT_FALSE(finds(2000));
  EXPECT_TRUE(finds(2002));
  searchAll();
  table_.Append();
  table_.FieldByName("KEY")->SetAsInteger(1);
  table_.Post();
  EXPECT_TRUE(finds(1));
  EXPECT_EQ(table_.CurrentRecord(), 1);
  EXPECT_TRUE(finds(3998));
  EXPECT_EQ(table_.CurrentRecord(), 1999);
}
