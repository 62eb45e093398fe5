// Field classes: every accessor of every kind, the conversions between them, and values in
// the memo file.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/archives/baggage.h"
#include "framework/tables/field_memo.h"
#include "framework/tables/fields_typed.h"
#include "framework/tables/table.h"
#include "framework/tables/table_error.h"
#include "framework/tables/table_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "table_test_support.h"

using tabletest::B;
using tabletest::D;
using tabletest::I;
using tabletest::S;

namespace {

// One field of every kind, in one record.
tabletest::Table EveryType() {
  // The first row gives the kinds values that are easy to recognise. The second is mostly zeros
  // and empty texts, apart from "yes" for the text-to-boolean case and 3.5 for the rounding case.
  // Tests address the rows by position, and the damaged memo test adds up these field widths, so a
  // change of order or size must be carried over there.
  tabletest::Table t;
  t.fields = {
      {ftString, 11, "NAME"},    {ftSmallInt, 2, "SMALL"}, {ftInteger, 4, "NUMBER"},
      {ftWord, 2, "WORD"},       {ftBoolean, 1, "FLAG"},   {ftFloat, 8, "REAL"},
      {ftCurrency, 8, "MONEY"},  {ftBCD, 8, "BCD"},        {ftDate, 4, "DAY"},
      {ftTime, 4, "CLOCK"},      {ftDateTime, 8, "STAMP"}, {ftBytes, 8, "BYTES"},
      {ftVarBytes, 8, "VAR"},    {ftBlob, 8, "BLOB"},      {ftMemo, 8, "NOTE"},
      {ftGraphic, 8, "PICTURE"}, {ftUnknown, 3, "RAW"},
  };
  // 0.5625 of a day is 13.5 hours, so STAMP means 13:30 on the day that DAY stores as 45352. CLOCK
  // holds the same time in milliseconds: 13.5 * 3600000 = 48600000.
  const double stamp = EncodeDate(2024, 3, 1) + 0.5625;
  t.rows = {
      {S("Anna"), I(-5), I(100000), I(65535), B(true), D(2.5), S("12345678"), S("abcdefgh"),
       I(45352), I(48600000), D(stamp), S("by"), S("var"), S("blob bytes"), S("memo text"),
       S("GIF89a"), S("xyz")},
      {S("yes"), I(0), I(0), I(0), B(false), D(3.5), S(""), S(""), I(0), I(0), D(0), S(""), S(""),
       S(""), S(""), S(""), S("")},
  };
  return t;
}

class FieldTest : public ::testing::Test {
 protected:
  // Writes the table anew and opens it by a lower-case name without extension. Tests that call
  // setters need the writable form. The return type must stay void, because ASSERT_TRUE does not
  // compile in a function that returns a value.
  void Open(bool writable = true) {
    WriteTable(folder_, "EVERY.ADB", EveryType());
    table_.SetDatabaseName(folder_.WideFolder());
    table_.SetTableName(u"every");
    if (writable) {
      table_.SetReadOnly(false);
    } else {
      table_.SetExternalTable(true);
    }
    table_.Open();
    ASSERT_TRUE(table_.Active());
  }
  // The lookup result is dereferenced at once, so the name must be one from EveryType.
  TAField& F(const char* name) { return *table_.FieldByName(name); }

  // Members are destroyed in reverse order, so the table goes before the folder that holds its
  // files. Keep the folder first.
  TestFolder folder_;
  TATable table_;
};

}  // namespace

TEST_F(FieldTest, ClassPerTypeCode) {
  Open(false);
  // dynamic_cast on a pointer gives null for an unrelated class but accepts a subclass, so these
  // checks prove that a field is at least of the named class.
  EXPECT_NE(dynamic_cast<TStringField*>(&F("NAME")), nullptr);
  EXPECT_NE(dynamic_cast<TSmallIntField*>(&F("SMALL")), nullptr);
  EXPECT_NE(dynamic_cast<TWordField*>(&F("WORD")), nullptr);
  EXPECT_NE(dynamic_cast<TCurrencyField*>(&F("MONEY")), nullptr);
  EXPECT_NE(dynamic_cast<TDateField*>(&F("DAY")), nullptr);
  EXPECT_NE(dynamic_cast<TTimeField*>(&F("CLOCK")), nullptr);
  EXPECT_NE(dynamic_cast<TDateField*>(&F("STAMP")), nullptr);  // type 11 shares type 9's class
  EXPECT_NE(dynamic_cast<TBytesField*>(&F("BYTES")), nullptr);
  EXPECT_NE(dynamic_cast<TMemoField*>(&F("NOTE")), nullptr);
  EXPECT_NE(dynamic_cast<TGraphicField*>(&F("PICTURE")), nullptr);
}

TEST_F(FieldTest, GettersOfEveryKind) {
  Open(false);
  EXPECT_EQ(F("NAME").GetAsString(), "Anna");
  EXPECT_EQ(F("SMALL").GetAsInteger(), -5);
  EXPECT_EQ(F("NUMBER").GetAsString(), "100000");
  EXPECT_EQ(F("NUMBER").GetAsFloat(), 100000.0);
  EXPECT_EQ(F("WORD").GetAsInteger(), 65535);
  EXPECT_TRUE(F("FLAG").GetAsBoolean());
  EXPECT_EQ(F("FLAG").GetAsString(), "TRUE");
  EXPECT_EQ(F("REAL").GetAsString(), "2.5");
  EXPECT_EQ(F("REAL").GetAsInteger(), 2);  // halves to even
  EXPECT_EQ(F("DAY").GetAsDateTime(), EncodeDate(2024, 3, 1));
  EXPECT_EQ(F("DAY").GetAsString(), "2024-03-01");  // no time part
  // 48600000 ms divided by the 86400000 ms of a day is 0.5625.
  EXPECT_DOUBLE_EQ(F("CLOCK").GetAsDateTime(), 0.5625);
  EXPECT_EQ(F("STAMP").GetAsString(), "2024-03-01 13:30:00");
  EXPECT_EQ(F("NOTE").GetAsString(), "memo text");
  EXPECT_EQ(F("PICTURE").GetAsString(), "GIF89a");
  TStream* blob = F("BLOB").GetAsBlobStream();
  ASSERT_NE(blob, nullptr);
  // The stream must arrive rewound, so that a caller reads from the start; "blob bytes" is 10
  // bytes long.
  EXPECT_EQ(blob->Position(), 0);
  EXPECT_EQ(blob->Size(), 10);
  char raw[8];
  // GetData copies the eight stored bytes without conversion, so it works for MONEY, whose
  // GetAsString throws.
  EXPECT_TRUE(F("MONEY").GetData(raw));
  EXPECT_EQ(std::string(raw, 8), "12345678");

  // Positions count from 0, so this is the second row. Its 3.5 must give 4, where the first row's
  // 2.5 gave 2: rounding halves up fails on the first, cutting off the fraction on the second.
  table_.MoveTo(1);
  EXPECT_TRUE(F("NAME").GetAsBoolean());   // "yes"
  EXPECT_EQ(F("REAL").GetAsInteger(), 4);  // 3.5
  EXPECT_FALSE(F("FLAG").GetAsBoolean());
  EXPECT_EQ(F("NOTE").GetAsString(), "");
}

TEST_F(FieldTest, TextFieldBooleans) {
  Open();
  const struct {
    const char* text;
    bool value;
  } cases[] = {{"yes", true}, {"Ja", true}, {"true", true}, {"no", false}, {"", false}};
  for (const auto& c : cases) {
    F("NAME").SetAsString(c.text);
    EXPECT_EQ(F("NAME").GetAsBoolean(), c.value) << c.text;
  }
  // The setter stores a single letter, "T" or "F", and the getter must take "T" for true just as
  // it takes the words above.
  F("NAME").SetAsBoolean(true);
  EXPECT_EQ(F("NAME").GetAsString(), "T");
  EXPECT_TRUE(F("NAME").GetAsBoolean());
  F("NAME").SetAsBoolean(false);
  EXPECT_EQ(F("NAME").GetAsString(), "F");
}

TEST_F(FieldTest, TextLongerThanTheFieldIsRefusedAndTheRecordKept) {
  Open();
  F("NAME").SetAsString("0123456789");  // Size 11: ten characters fit
  EXPECT_EQ(F("NAME").GetAsString(), "0123456789");
  EXPECT_EQ(ErrorOf<EConvertError>([&] { F("NAME").SetAsString("0123456789A"); }),
            "TStringField.SetAsString: string truncated for field \"NAME\"!");
  // The refused text must leave the old one whole, so the length has to be checked before the
  // record is touched.
  EXPECT_EQ(F("NAME").GetAsString(), "0123456789");
  // One third as text runs past ten characters, and a date with its time, such as "2024-03-01
  // 12:00:00", takes 19. Both are refused under the name of the setter that was called.
  EXPECT_EQ(ErrorOf<EConvertError>([&] { F("NAME").SetAsFloat(1.0 / 3); }),
            "TStringField.SetAsFloat: string truncated for field \"NAME\"!");
  EXPECT_EQ(ErrorOf<EConvertError>([&] { F("NAME").SetAsDateTime(45352.5); }),
            "TStringField.SetAsDateTime: string truncated for field \"NAME\"!");
  EXPECT_EQ(F("NAME").GetAsString(), "0123456789");
}

// One length byte counts at most 255 characters: a wider field holds no more than that,
// and a longer text is refused instead of coming back cut to its length modulo 256.
TEST(WideTextField, HoldsWhatOneLengthByteCountsAndRefusesMore) {
  TestFolder folder;
  tabletest::Table t;
  t.fields = {{ftString, 300, "WIDE"}};
  t.rows = {{S("")}};
  WriteTable(folder, "WIDE.ADB", t);
  {
    // The inner scope ends this writable table before a second one opens the same file, so the
    // final check reads what Post stored and not a buffer held here.
    TATable table;
    table.SetDatabaseName(folder.WideFolder());
    table.SetTableName(u"wide");
    table.SetReadOnly(false);
    table.Open();
    TAField& wide = *table.FieldByName("WIDE");
    // Size 300 would leave room for 299 characters after the length byte, but that byte stops at
    // 255.
    EXPECT_EQ(wide.MaxLength(), 255);
    table.Edit();
    // With an unchecked length byte, 280 characters would come back as 24 and 256 as an empty
    // text. The 255 below are the most that must be accepted.
    EXPECT_EQ(ErrorOf<EConvertError>([&] { wide.SetAsString(std::string(280, 'x')); }),
              "TStringField.SetAsString: string truncated for field \"WIDE\"!");
    EXPECT_THROW(wide.SetAsString(std::string(256, 'x')), EConvertError);
    wide.SetAsString(std::string(255, 'y'));
    table.Post();
    table.Close();
  }
  TATable table;
  table.SetDatabaseName(folder.WideFolder());
  table.SetTableName(u"wide");
  table.SetExternalTable(true);
  table.Open();
  EXPECT_EQ(table.FieldByName("WIDE")->GetAsString(), std::string(255, 'y'));
}

// Number fields at the far end of the widest record, where their offsets use every bit of
// the 16 that count them, read the values stored there, read-only and writable.
TEST(FarNumberFields, ReadTheirValuesAtTheEndOfTheWidestRecord) {
  TestFolder folder;
  tabletest::Table t;
  // 65523 + 4 + 8 = 65535. COUNT starts at offset 65523 and SHARE at 65527, both above 32767, so
  // an offset held in a signed 16-bit number would turn negative.
  t.fields = {{ftBytes, 65535 - 12, "PAD"}, {ftInteger, 4, "COUNT"}, {ftFloat, 8, "SHARE"}};
  // -70000 needs more than 16 bits, and the quarters are exact in a double, so plain equality will
  // do. Values differ from row to row, which exposes a read from the wrong record.
  for (int i = 0; i < 3; ++i) t.rows.push_back({S("p"), I(-70000 + i), D(i + 0.25)});
  ASSERT_EQ(t.RecordSize(), 65535);
  WriteTable(folder, "FAR.ADB", t);
  for (const bool writable : {false, true}) {
    SCOPED_TRACE(writable);
    TATable table;
    table.SetDatabaseName(folder.WideFolder());
    table.SetTableName(u"far");
    if (writable) {
      table.SetReadOnly(false);
    } else {
      table.SetExternalTable(true);
    }
    table.Open();
    ASSERT_TRUE(table.Active());
    TAField* count = table.FieldByName("COUNT");
    TAField* share = table.FieldByName("SHARE");
    int i = 0;
    for (table.First(); !table.Eof(); table.Next(), ++i) {
      EXPECT_EQ(count->GetAsInteger(), -70000 + i);
      EXPECT_EQ(count->GetAsFloat(), -70000 + i);
      EXPECT_EQ(share->GetAsFloat(), i + 0.25);
    }
    // Without this count, a loop that never ran would pass.
    EXPECT_EQ(i, 3);
  }
}

TEST_F(FieldTest, TextThatIsNoFiniteNumberIsNoFloat) {
  Open();
  // The C library's strtod accepts these spellings, so the conversion has to refuse them itself.
  // Each fits in ten characters, so the setter succeeds and the error comes from the read.
  for (const char* text : {"nan", "NaN", "inf", "-inf", "infinity", "+Infinity", "nan(1)"}) {
    F("NAME").SetAsString(text);
    EXPECT_THROW(F("NAME").GetAsFloat(), EConvertError) << text;
  }
  // Blanks on either side and an exponent are allowed.
  F("NAME").SetAsString(" -1.5E3 ");
  EXPECT_EQ(F("NAME").GetAsFloat(), -1500.0);
}

TEST_F(FieldTest, ConversionsBetweenKinds) {
  Open();
  F("NAME").SetAsFloat(2.25);
  EXPECT_EQ(F("NAME").GetAsString(), "2.25");
  EXPECT_DOUBLE_EQ(F("NAME").GetAsFloat(), 2.25);
  F("NAME").SetAsString("-42");
  EXPECT_EQ(F("NAME").GetAsInteger(), -42);
  // Exactly ten characters, the most that NAME holds.
  F("NAME").SetAsString("2024-03-01");
  EXPECT_EQ(F("NAME").GetAsDateTime(), EncodeDate(2024, 3, 1));

  F("NUMBER").SetAsString("123");
  EXPECT_EQ(F("NUMBER").GetAsInteger(), 123);
  // The setter rounds halves to even as well, so 2.5 becomes 2 and not 3.
  F("NUMBER").SetAsFloat(2.5);
  EXPECT_EQ(F("NUMBER").GetAsInteger(), 2);
  F("NUMBER").SetAsBoolean(true);
  EXPECT_EQ(F("NUMBER").GetAsInteger(), 1);
  // Too large a number wraps instead of raising an error: 70000 - 65536 = 4464.
  F("WORD").SetAsInteger(70000);  // low 16 bits
  EXPECT_EQ(F("WORD").GetAsInteger(), 70000 & 0xFFFF);
  // The signed field wraps to a negative number: 40000 - 65536 = -25536.
  F("SMALL").SetAsInteger(40000);
  EXPECT_EQ(F("SMALL").GetAsInteger(), static_cast<int16_t>(40000));

  F("REAL").SetAsInteger(7);
  EXPECT_EQ(F("REAL").GetAsFloat(), 7.0);
  // The number is stored, not its spelling, so the text comes back with a capital E.
  F("REAL").SetAsString("1e20");
  EXPECT_EQ(F("REAL").GetAsString(), "1E20");

  F("FLAG").SetAsString("false");
  EXPECT_FALSE(F("FLAG").GetAsBoolean());
  F("FLAG").SetAsString("True");
  EXPECT_TRUE(F("FLAG").GetAsBoolean());
  // A boolean field refuses an unknown word, and the message quotes both the word and the field.
  EXPECT_EQ(ErrorOf<EConvertError>([&] { F("FLAG").SetAsString("maybe"); }),
            "\"maybe\" is not a valid boolean value for field \"FLAG\"");

  F("CLOCK").SetAsString("13:30");
  EXPECT_DOUBLE_EQ(F("CLOCK").GetAsDateTime(), 0.5625);
  F("CLOCK").SetAsDateTime(EncodeDate(2024, 1, 1) + 0.25);  // only the time is kept
  EXPECT_DOUBLE_EQ(F("CLOCK").GetAsFloat(), 0.25);
  F("DAY").SetAsDateTime(EncodeDate(2024, 1, 1) + 0.75);  // only the day is kept
  EXPECT_EQ(F("DAY").GetAsDateTime(), EncodeDate(2024, 1, 1));
  // STAMP keeps the double as it is, so exact equality holds, while CLOCK goes through whole
  // milliseconds.
  F("STAMP").SetAsFloat(45352.123456789);
  EXPECT_EQ(F("STAMP").GetAsFloat(), 45352.123456789);
}

TEST_F(FieldTest, StoredFormsOfTimeAndBoolean) {
  Open();
  // 13.5 / 24 is 0.5625 of a day. The four stored bytes count milliseconds since midnight:
  // 46800000 + 1800000 = 48600000.
  F("CLOCK").SetAsDateTime(13.5 / 24);
  int32_t ms = 0;
  F("CLOCK").GetData(&ms);
  EXPECT_EQ(ms, 13 * 3600000 + 30 * 60000);
  // SetData puts 0x7F into the record as it stands, whereas the boolean setter writes 1 for true.
  // Code that compares the stored byte with 1 would therefore miss some true values.
  uint8_t flag = 0x7F;
  F("FLAG").SetData(&flag);
  EXPECT_TRUE(F("FLAG").GetAsBoolean());  // any non-zero byte
  F("FLAG").SetAsBoolean(true);
  F("FLAG").GetData(&flag);
  EXPECT_EQ(flag, 1);
}

TEST_F(FieldTest, UnsupportedConversionsNameFieldAndKind) {
  Open();
  // Each case pairs a field with a conversion its kind does not offer. The messages are compared
  // whole, so a change of wording breaks them.
  const struct {
    const char* field;
    std::function<void(TAField&)> call;
    const char* message;
  } cases[] = {
      {"NAME", [](TAField& f) { f.SetAsInteger(1); }, "TAField: Cannot convert NAME to Integer!"},
      {"NUMBER", [](TAField& f) { f.GetAsBoolean(); },
       "TAField: Cannot convert NUMBER to Boolean!"},
      {"FLAG", [](TAField& f) { f.GetAsFloat(); }, "TAField: Cannot convert FLAG to Float!"},
      {"NUMBER", [](TAField& f) { f.GetAsDateTime(); },
       "TAField: Cannot convert NUMBER to DateTime!"},
      {"MONEY", [](TAField& f) { f.GetAsString(); }, "TAField: Cannot convert MONEY to String!"},
      {"BYTES", [](TAField& f) { f.GetAsString(); }, "TAField: Cannot convert BYTES to String!"},
      {"REAL", [](TAField& f) { f.GetAsBlobStream(); },
       "TAField: Cannot convert REAL to BlobStream!"},
      {"RAW", [](TAField& f) { f.SetAsBoolean(true); }, "TAField: Cannot convert RAW to Boolean!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf<EConvertError>([&] { c.call(F(c.field)); }), c.message);
  }
  // A number field must answer stream assignment with EAbstractError, not with the EConvertError
  // of the cases above.
  EXPECT_EQ(ErrorOf<EAbstractError>([&] { F("NUMBER").Assign(static_cast<TStream*>(nullptr)); }),
            "TAField.Assign");
  EXPECT_EQ(ErrorOf<EAbstractError>([&] { F("NUMBER").AssignTo(static_cast<TStream*>(nullptr)); }),
            "TAField.AssignTo");
  // The comma runs both calls in one lambda: a text field stores "x1" willingly, and the integer
  // read then fails. With REAL the setter itself fails, as a decimal comma is not accepted. Both
  // messages quote the text and leave out the field name.
  EXPECT_EQ(ErrorOf<EConvertError>([&] { F("NAME").SetAsString("x1"), F("NAME").GetAsInteger(); }),
            "'x1' is not a valid integer value");
  EXPECT_EQ(ErrorOf<EConvertError>([&] { F("REAL").SetAsString("2,5"); }),
            "'2,5' is not a valid floating point value");
}

TEST_F(FieldTest, DefaultTexts) {
  Open();
  EXPECT_EQ(F("NAME").GetDefaultText(), "");
  EXPECT_EQ(F("NUMBER").GetDefaultText(), "0");
  EXPECT_EQ(F("REAL").GetDefaultText(), "0");
  EXPECT_EQ(F("FLAG").GetDefaultText(), "FALSE");
  // The default for a date is today, not day zero.
  EXPECT_EQ(F("DAY").GetDefaultText(), DateToText(CurrentDate()));
  // Size 11 less the length byte.
  EXPECT_EQ(F("NAME").MaxLength(), 10);
}

TEST_F(FieldTest, WideTextsGoThroughSmartUtf8) {
  Open();
  // This letter is kept as the single byte FC, with no mark in front. The Greek letters below are
  // stored as UTF-8 behind the mark EF BB BF, and the wide getter must turn them back.
  F("NAME").SetAsWideString(u"M\u00FCller");
  EXPECT_EQ(F("NAME").GetAsString(), "M\xFCller");
  // Two Greek letters take 3 + 4 = 7 bytes and fit into ten. Four take 3 + 8 = 11 and are refused,
  // so the limit counts stored bytes, not characters.
  F("NAME").SetAsWideString(u"\u03B1\u03B2");
  EXPECT_EQ(F("NAME").GetAsString(), "\xEF\xBB\xBF\xCE\xB1\xCE\xB2");
  EXPECT_EQ(F("NAME").GetAsWideString(), u"\u03B1\u03B2");
  // Seven characters of UTF-8 plus the mark do not fit in ten bytes.
  EXPECT_THROW(F("NAME").SetAsWideString(u"\u03B1\u03B2\u03B3\u03B4"), EConvertError);
  // The ten-byte limit is NAME's own; a memo value takes the same kind of text.
  F("NOTE").SetAsWideString(u"\u65E5\u672C");
  EXPECT_EQ(F("NOTE").GetAsWideString(), u"\u65E5\u672C");
}

TEST_F(FieldTest, MemoValuesInMemory) {
  Open();
  auto& note = static_cast<TAMBField&>(F("NOTE"));
  // 9 is the length of "memo text" in the file. After the setter the size is 7, so it follows the
  // new value although nothing has been posted.
  EXPECT_EQ(note.GetMemoSize(), 9);
  note.SetAsString("changed");
  EXPECT_TRUE(note.IsLoaded());
  EXPECT_EQ(note.GetAsString(), "changed");
  EXPECT_EQ(note.GetMemoSize(), 7);
  // Both streams live on the stack, so the field must not take ownership of them.
  TStringStream source("from a stream");
  note.SetAsBlobStream(&source);
  EXPECT_EQ(note.GetAsString(), "from a stream");
  TStringStream target;
  note.AssignTo(&target);
  EXPECT_EQ(target.DataString(), "from a stream");
  // A null stream is valid input and empties the value.
  note.SetAsBlobStream(nullptr);
  EXPECT_EQ(note.GetAsString(), "");

  auto& bytes = static_cast<TAMBField&>(F("BYTES"));
  char record[8];
  char buffer[16] = {};
  int32_t length = 0;
  // The length comes back as 2, that of the stored "by", not as the field's size of 8.
  EXPECT_TRUE(bytes.GetMemoData(record, buffer, length));
  EXPECT_EQ(length, 2);
  EXPECT_EQ(std::string(buffer, 2), "by");
  // The new length must show at once in MemoLength and in the stream.
  bytes.SetMemoData(record, "four", 4);
  EXPECT_EQ(bytes.MemoLength(), 4u);
  EXPECT_EQ(bytes.GetAsBlobStream()->Size(), 4);

  table_.Refresh();  // a move forgets values that were not posted
  // NOTE was last set to an empty value, so this text must have been fetched again.
  EXPECT_EQ(note.GetAsString(), "memo text");
}

// An empty memo value has the offset of the value stored after it; a loaded value is the
// record's only when offset and length both match.
TEST(MemoWithoutClearing, EmptyValueSharingAnOffsetReadsEmpty) {
  TestFolder folder;
  tabletest::Table t;
  t.fields = {{ftInteger, 4, "KEY"}, {ftMemo, 8, "NOTE"}};
  t.rows = {{I(1), S("")}, {I(2), S("abc")}};
  WriteTable(folder, "NOTES.ADB", t);
  TATable table;
  table.SetDatabaseName(folder.WideFolder());
  table.SetTableName(u"notes");
  table.SetExternalTable(true);
  table.ClearDisabled = true;
  table.Open();
  auto& note = static_cast<TAMBField&>(*table.FieldByName("NOTE"));
  // The second record is read first, so that the field already holds "abc" when the first record,
  // with the same offset but length 0, is asked for its value. Comparing offsets alone would
  // return "abc" there.
  table.MoveTo(1);
  EXPECT_EQ(note.GetAsString(), "abc");
  table.MoveTo(0);
  EXPECT_EQ(note.MemoLength(), 0u);
  EXPECT_EQ(note.GetAsString(), "");
  // Going back checks the other direction: the empty value must not be taken for this record's.
  table.MoveTo(1);
  EXPECT_EQ(note.GetAsString(), "abc");
}

TEST_F(FieldTest, MemoReferenceOutsideTheMemoFileIsAnError) {
  tabletest::Table t = EveryType();
  std::string main, memo;
  t.Build(main, memo);
  // The records follow a 19-byte header and 46 bytes for each of the 17 fields: 19 + 782 = 801.
  // The widths before NOTE add up to 84, so NOTE starts at 885 and its length at 889. A change to
  // the fields of EveryType must be repeated in that sum.
  const std::size_t record0 = 19 + 46 * t.fields.size();
  // NOTE is field 14: its reference's length at offset 4 of the field.
  const std::size_t noteAt = record0 + 11 + 2 + 4 + 2 + 1 + 8 + 8 + 8 + 4 + 4 + 8 + 8 + 8 + 8;
  // The memo file holds a few short values, so a length of 1000 runs past its end.
  tabletest::PutLE32(main, noteAt + 4, 1000);
  // The files are written by hand here because Open would write an undamaged table over them.
  folder_.Write("EVERY.ADB", main);
  folder_.Write("EVERY.AMB", memo);
  table_.SetDatabaseName(folder_.WideFolder());
  table_.SetTableName(u"every");
  table_.SetExternalTable(true);
  table_.Open();
  // The damage must not stop the table from opening; the error belongs to the read of the value.
  ASSERT_TRUE(table_.Active());
  EXPECT_EQ(ErrorOf<ETableError>([&] { F("NOTE").GetAsString(); }),
            "TAMBField: the value of field NOTE lies outside the memo file!");
  // Another memo value in the same record stays readable after the error.
  EXPECT_EQ(F("BLOB").GetAsString(), "blob bytes");
}

TEST(MemoFromArchive, TwoReadsOfOneValueReadTheMemoOnce) {
  TestFolder folder;
  tabletest::Table t;
  t.fields = {{ftInteger, 4, "ID"}, {ftMemo, 8, "TEXT"}};
  t.rows = {{I(1), S("first value")}, {I(2), S("second")}};
  std::string main, memo;
  t.Build(main, memo);
  folder.WriteArchive("data.bag", {{"MEMOS.ADB", main}, {"MEMOS.AMB", memo}});
  Baggage().Open(folder.Wide("data.bag"));
  {
    TATable table;
    // No database name is set, so the table comes from the opened archive. It is stored there as
    // MEMOS.ADB, and the lookup must ignore letter case, as it must for the field name below.
    table.SetTableName(u"memos.adb");
    table.Open();
    ASSERT_TRUE(table.Active());
    TAField* text = table.FieldByName("text");
    EXPECT_EQ(text->GetAsString(), "first value");
    // Taken after the first read, so that opening the table and loading the value are not counted.
    // The second read must leave the counter unchanged.
    const int64_t before = Baggage().BytesRead.load();
    EXPECT_EQ(text->GetAsString(), "first value");
    EXPECT_EQ(Baggage().BytesRead.load(), before);
    // The kept value belongs to the first record and must not be returned for this one.
    table.MoveTo(1);
    EXPECT_EQ(text->GetAsString(), "second");
  }
  // The archive store is shared across the process, so it is emptied for later tests, once the
  // inner scope has destroyed the table that used it.
  Baggage().Clear();
}
