// The file format: names, the header and descriptors, and damaged files refused with a
// clear error before anything is read from outside the file.

#include "framework/tables/table_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/tables/smartutf8.h"
#include "framework/tables/table.h"
#include "framework/tables/table_error.h"
#include "table_test_support.h"

using tabletest::D;
using tabletest::Field;
using tabletest::I;
using tabletest::S;

namespace {

// Record layout: ID at byte 0, NAME at 4, WEIGHT at 15, 23 bytes in all. ID alone is the key, and
// the rows stand in its ascending order. The tests below rely on these sizes, so a changed field
// means changed numbers there.
tabletest::Table People() {
  tabletest::Table t;
  t.fields = {{ftInteger, 4, "ID"}, {ftString, 11, "NAME"}, {ftFloat, 8, "WEIGHT"}};
  t.keyFields = 1;
  t.rows = {{I(1), S("Anna"), D(61.5)}, {I(2), S("Bert"), D(80)}};
  return t;
}

}  // namespace

// No file is needed, as the name is normalised when it is set. The three known extensions survive
// in upper case; a foreign one is replaced and a missing one added, both as ".ADB".
TEST(TableNames, ExtensionIsForcedAndUpperCased) {
  const struct {
    const char16_t* given;
    const char16_t* stored;
  } cases[] = {
      {u"x.alb", u"X.ALB"}, {u"x.ARB", u"X.ARB"}, {u"x.adb", u"X.ADB"},
      {u"x.txt", u"X.ADB"}, {u"X.DBF", u"X.ADB"}, {u"x", u"X.ADB"},
  };
  for (const auto& c : cases) {
    TATable table;
    table.SetTableName(c.given);
    EXPECT_EQ(table.GetTableName(), c.stored);
  }
}

TEST(TableNames, CompanionFiles) {
  // The folder part stays; only the extension changes.
  EXPECT_EQ(MemoFileName(u"D:\\T\\X.ALB"), u"D:\\T\\X.AMB");
  // The dollar sign takes the place of the extension's first letter, so the three table variants
  // get different temporary names even with the same base name.
  EXPECT_EQ(TempMainFileName(u"X.ADB"), u"X.$DB");
  EXPECT_EQ(TempMainFileName(u"X.ALB"), u"X.$LB");
  EXPECT_EQ(TempMainFileName(u"X.ARB"), u"X.$RB");
  // With no extension letters to keep, the whole extension becomes dollar signs.
  EXPECT_EQ(TempMainFileName(u"X."), u"X.$$$");
  EXPECT_EQ(TempMemoFileName(u"X.ADB"), u"X.$MB");
  // The backup suffix is appended, not swapped in, so the original extension stays readable.
  EXPECT_EQ(BackupFileName(u"X.AMB"), u"X.AMB.BAK");
}

TEST(SmartUtf8, SingleByteWhenWindows1252HoldsTheText) {
  EXPECT_EQ(SmartUTF8Encode(u"M\u00FCller"), "M\xFCller");
  // The euro sign is U+20AC but the single byte 0x80 in Windows-1252, so a test for code points
  // below 0x100 would not be enough to choose the form.
  EXPECT_EQ(SmartUTF8Encode(u"\u20AC 5"), "\x80 5");
  // Alpha has no Windows-1252 byte, so the whole text becomes UTF-8 behind the mark EF BB BF, by
  // which decoding tells the two forms apart.
  EXPECT_EQ(SmartUTF8Encode(u"\u03B1-Test"), "\xEF\xBB\xBF\xCE\xB1-Test");
  EXPECT_EQ(SmartUTF8Encode(u""), "");
  EXPECT_EQ(SmartUTF8Decode(""), u"");
  EXPECT_EQ(SmartUTF8Decode("M\xFCller"), u"M\u00FCller");
  EXPECT_EQ(SmartUTF8Decode("\xEF\xBB\xBF\xCE\xB1"), u"\u03B1");
  EXPECT_EQ(SmartUTF8Decode("\xEF\xBB"), u"\u00EF\u00BB");  // too short for the mark
  // The round trip covers both forms, including a character outside the basic plane, which takes
  // two UTF-16 units.
  for (const std::u16string text : {u"plain", u"\u65E5\u672C", u"a\U0001F600b", u"\u00E9t\u00E9"}) {
    EXPECT_EQ(SmartUTF8Decode(SmartUTF8Encode(text)), text);
  }
}

TEST(TableFormat, ReadsHeaderAndDescriptors) {
  TestFolder folder;
  WriteTable(folder, "people.adb", People());
  TATable table;
  table.SetDatabaseName(folder.WideFolder());
  table.SetTableName(u"people.adb");
  // Makes Open look in the folder on disk instead of the archive set.
  table.SetExternalTable(true);
  table.Open();
  ASSERT_TRUE(table.Active());
  EXPECT_EQ(table.FieldCount(), 3);
  EXPECT_EQ(table.RecordCount(), 2);
  // 4 + 11 + 8 bytes; the key length below counts only ID.
  EXPECT_EQ(table.RecordSize(), 23);
  EXPECT_EQ(table.KeyLength(), 4);
  EXPECT_FALSE(table.HasMemo());
  EXPECT_EQ(table.Fields(1)->GetFieldName(), "NAME");
  // Open already stands on the first record, so no move is needed before reading.
  EXPECT_EQ(table.Fields(1)->GetAsString(), "Anna");
  EXPECT_EQ(table.CurrentRecord(), 0);
}

TEST(TableFormat, DescriptorAreaTailIsSkippedOnRead) {
  TestFolder folder;
  tabletest::Table t = People();
  // The 17 extra bytes are less than one 46-byte descriptor. Records therefore start at 19 + 3 *
  // 46 + 17 = 174, not at 157, which can only be learnt from the stored area size.
  t.areaTail = std::string(17, '\x5A');
  WriteTable(folder, "people.adb", t);
  TATable table;
  table.SetDatabaseName(folder.WideFolder());
  table.SetTableName(u"people.adb");
  table.SetExternalTable(true);
  table.Open();
  ASSERT_TRUE(table.Active());
  table.MoveTo(1);
  EXPECT_EQ(table.Fields(1)->GetAsString(), "Bert");
}

TEST(TableFormat, WrongSignatureIsRefusedWithThePath) {
  TestFolder folder;
  std::string bytes = People().Main();
  bytes[3] = 'X';
  folder.Write("BAD.ADB", bytes);
  TATable table;
  table.SetDatabaseName(folder.WideFolder());
  table.SetTableName(u"bad.adb");
  table.SetExternalTable(true);
  const std::string message = ErrorOf<ETableError>([&] { table.Open(); });
  // A result of 0 from rfind with start 0 means the message begins with this text; the folder in
  // between differs from run to run.
  EXPECT_EQ(message.rfind("TATable.Open: Wrong signature (", 0), 0u) << message;
  EXPECT_NE(message.find("BAD.ADB)!"), std::string::npos) << message;
  EXPECT_FALSE(table.Active());
  // A refused file leaves no fields behind on the table object.
  EXPECT_EQ(table.FieldCount(), 0);
}

// Each case damages a good file; every one must be refused with ETableError.
TEST(TableFormat, DamagedFilesAreRefused) {
  using tabletest::PutLE16;
  using tabletest::PutLE32;
  // The good file has 19 header bytes, three descriptors of 46 and two records of 23: 203 bytes. A
  // record count of 3 would need 226, four descriptors need 184 where the area has 138, and WEIGHT
  // moved to offset 20 would end at 28, past the record.
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut inside the header", [](std::string& b) { b.resize(12); }},
      {"empty file", [](std::string& b) { b.clear(); }},
      {"more descriptors than the area holds",
       [](std::string& b) { PutLE16(b, tabletest::kFieldCountAt, 4); }},
      {"area beyond the file", [](std::string& b) { PutLE16(b, tabletest::kAreaSizeAt, 60000); }},
      {"records beyond the file", [](std::string& b) { PutLE32(b, tabletest::kRecordCountAt, 3); }},
      {"huge record count",
       [](std::string& b) { PutLE32(b, tabletest::kRecordCountAt, 0x7FFFFFFF); }},
      {"negative record count",
       [](std::string& b) { PutLE32(b, tabletest::kRecordCountAt, 0xFFFFFFFF); }},
      {"record size too large", [](std::string& b) { PutLE16(b, tabletest::kRecordSizeAt, 4000); }},
      {"records of no bytes",
       [](std::string& b) {
         // Records of zero bytes fit into a file of any length, so comparing the data size with
         // the file size cannot catch this huge count.
         PutLE16(b, tabletest::kFieldCountAt, 0);
         PutLE16(b, tabletest::kRecordSizeAt, 0);
         PutLE32(b, tabletest::kRecordCountAt, 0x7FFFFFFF);
       }},
      {"field outside the record",
       [](std::string& b) { PutLE16(b, tabletest::DescriptorAt(2) + 3, 20); }},
      {"float field too small",
       [](std::string& b) { PutLE16(b, tabletest::DescriptorAt(2) + 1, 4); }},
      {"type code above 16", [](std::string& b) { b[tabletest::DescriptorAt(1)] = 17; }},
      {"name longer than 40", [](std::string& b) { b[tabletest::DescriptorAt(1) + 5] = 41; }},
      {"more key fields than fields",
       [](std::string& b) { PutLE16(b, tabletest::kKeyFieldCountAt, 4); }},
      {"key fields not from the record's start",
       [](std::string& b) {
         // NAME moves from byte 4 to 5 and shrinks to 10 bytes, so it still ends at 15 where
         // WEIGHT begins. The only damage is the gap at byte 4 inside the key.
         PutLE16(b, tabletest::kKeyFieldCountAt, 2), PutLE16(b, tabletest::DescriptorAt(1) + 3, 5),
             PutLE16(b, tabletest::DescriptorAt(1) + 1, 10);
       }},
      {"memo flag without memo file", [](std::string& b) { b[tabletest::kHasMemoAt] = 1; }},
  };
  TestFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that damages do not add up and hide which check refused the
    // file.
    std::string bytes = People().Main();
    c.damage(bytes);
    folder.Write("DAMAGED.ADB", bytes);
    TATable table;
    table.SetDatabaseName(folder.WideFolder());
    table.SetTableName(u"damaged.adb");
    table.SetExternalTable(true);
    const std::string message = ErrorOf<ETableError>([&] { table.Open(); });
    EXPECT_NE(message.find("TATable.Open:"), std::string::npos) << message;
    EXPECT_FALSE(table.Active());
  }
}

TEST(TableFormat, RecordsLongerThanTheLastFieldAreAllowed) {
  TestFolder folder;
  tabletest::Table t;
  // The second field has no known type, yet it must not make the file refused.
  t.fields = {{ftInteger, 4, "A"}, {ftUnknown, 6, "PAD"}};
  t.rows = {{I(7), S("raw")}};
  WriteTable(folder, "PAD.ADB", t);
  TATable table;
  table.SetDatabaseName(folder.WideFolder());
  table.SetTableName(u"pad");
  table.SetExternalTable(true);
  table.Open();
  ASSERT_TRUE(table.Active());
  EXPECT_EQ(table.Fields(0)->GetAsInteger(), 7);
  char raw[6] = {};
  // The buffer matches the field's 6 bytes; only the three that the row supplied are compared.
  EXPECT_TRUE(table.Fields(1)->GetData(raw));
  EXPECT_EQ(std::string(raw, 3), "raw");
}
