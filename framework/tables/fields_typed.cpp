/*
 * Converts between a record's stored bytes and the types callers ask for. Text fields parse and
 * format through the text helpers and write through StoreText; numeric and date fields funnel
 * their setters into one virtual store, so a derived class only supplies its own width. Input that
 * cannot be represented mostly raises EConvertError before the record is written.
 */
#include "framework/tables/fields_typed.h"

#include <cmath>
#include <limits>

#include "framework/tables/key_order.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textcase.h"

namespace {

// Halves to even, as the default rounding mode does; values outside 32 bits are refused.
int32_t RoundToInt32(double value) {
  // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
  const double rounded = std::nearbyint(value);
  // The range test is written in the positive and negated so that NaN, for which both comparisons
  // are false, is refused too; casting it to an integer would be undefined.
  if (!(rounded >= std::numeric_limits<int32_t>::min() &&
        rounded <= std::numeric_limits<int32_t>::max())) {
    throw EConvertError("'" + FloatToText(value) + "' is not a valid integer value");
  }
  return static_cast<int32_t>(rounded);
}

}  // namespace

// --- TStringField

std::string_view TStringField::StoredText() const { return ::StoredText(Data(), Size()); }

bool TStringField::GetAsBoolean() {
  const std::string_view text = StoredText();
  if (text.empty()) return false;
  // Only the first character counts, so "Yes", "true" and "J" all read as true, while "1", like an
  // empty text, reads as false.
  switch (text[0]) {
    case 'J':
    case 'T':
    case 'Y':
    case 'j':
    case 't':
    case 'y':
      return true;
    default:
      return false;
  }
}

TDateTime TStringField::GetAsDateTime() { return TextToDateTime(StoredText()); }
double TStringField::FloatValue() { return TextToFloat(StoredText()); }
int32_t TStringField::IntegerValue() { return StrToInt(StoredText()); }
AnsiString TStringField::GetAsString() { return AnsiString(StoredText()); }
// The letters written here are ones GetAsBoolean reads back as the same value.
void TStringField::SetAsBoolean(bool Value) { StoreText(Value ? "T" : "F", "SetAsString"); }
void TStringField::SetAsDateTime(TDateTime Value) {
  StoreText(DateTimeToText(Value), "SetAsDateTime");
}
void TStringField::SetAsFloat(double Value) { StoreText(FloatToText(Value), "SetAsFloat"); }
void TStringField::SetAsString(const AnsiString& Value) { StoreText(Value, "SetAsString"); }

void TStringField::StoreText(const AnsiString& Value, const char* Operation) {
  // Checked before the first byte is written, so a refused text leaves the record unchanged. It
  // also keeps the size within what the single length byte can hold.
  if (static_cast<int64_t>(Value.size()) > MaxLength()) {
    throw EConvertError(std::string("TStringField.") + Operation +
                        ": string truncated for field \"" + GetFieldName() + "\"!");
  }
  uint8_t* data = WritableData();
  // "AB" is stored as the byte 2 followed by the two characters. Bytes behind them keep their
  // earlier contents, which readers ignore because they go by the length byte.
  data[0] = static_cast<uint8_t>(Value.size());
  if (!Value.empty()) std::memcpy(data + 1, Value.data(), Value.size());
}

// --- TIntegerField

AnsiString TIntegerField::GetAsString() { return IntToStr(GetAsInteger()); }
// SetAsInteger is virtual, so the narrower integer fields inherit this and still store in their
// own width. The range check here is the 32-bit one: 70000.0 set on a TWordField passes it and is
// stored as 70000 - 65536 = 4464.
void TIntegerField::SetAsFloat(double Value) { SetAsInteger(RoundToInt32(Value)); }
void TIntegerField::SetAsString(const AnsiString& Value) { SetAsInteger(StrToInt(Value)); }

// --- TFloatField

int32_t TFloatField::IntegerValue() { return RoundToInt32(GetAsFloat()); }

// --- TBooleanField

void TBooleanField::SetAsString(const AnsiString& Value) {
  // Upper-casing first makes the comparison ignore case. Only the two full words are accepted; "T"
  // or an empty text raises the error and the record keeps its value.
  const AnsiString upper = AnsiUpperCase(Value);
  if (upper == "FALSE") {
    SetAsBoolean(false);
  } else if (upper == "TRUE") {
    SetAsBoolean(true);
  } else {
    throw EConvertError("\"" + Value + "\" is not a valid boolean value for field \"" +
                        GetFieldName() + "\"");
  }
}

// --- TDateTimeField: what is stored follows the field's type code.

TDateTime TDateTimeField::GetAsDateTime() {
  switch (FieldType()) {
    case ftDate:
      return Load<int32_t>();
    case ftTime:
      // Turns milliseconds of the day into a fraction of a day: 21600000 becomes 0.25.
      return Load<int32_t>() / kMSecsPerDay;
    case ftDateTime:
      return Load<double>();
    default:
      ConvertError("DateTime");
  }
}

void TDateTimeField::SetAsDateTime(TDateTime Value) {
  // Must mirror the cases in GetAsDateTime, since both sides have to agree on the stored width and
  // unit. A date field keeps only the whole day and a time field only the time of day, so the
  // other part of Value is lost. With another type code nothing is stored, whereas reading raises
  // a conversion error.
  switch (FieldType()) {
    case ftDate:
      Store<int32_t>(DateTimeToDayNumber(Value));
      break;
    case ftTime:
      Store<int32_t>(DateTimeToTimeMSecs(Value));
      break;
    case ftDateTime:
      Store<double>(Value);
      break;
    default:
      break;
  }
}
