/*
 * Brings a searched value into the form in which stored key fields are compared. Dates and times
 * become integers in the field's own unit, and texts become byte views.
 */
#include "framework/tables/key_order.h"

#include "framework/tables/date_text.h"
#include "framework/tables/smartutf8.h"

namespace {

TKeyOrderValue Number(int64_t n) {
  TKeyOrderValue v;
  v.number = n;
  return v;
}

TKeyOrderValue Bytes(std::string_view b) {
  TKeyOrderValue v;
  v.kind = TKeyOrderValue::kBytes;
  v.bytes = b;
  return v;
}

}  // namespace

TKeyOrderValue GivenKeyValue(const TKeyValue& Value, const FieldDescriptor& Field,
                             std::string& Storage) {
  switch (Value.kind) {
    case TKeyValue::kInteger:
      return Number(Value.integer);
    case TKeyValue::kDateTime:
      return Number(Field.FieldType == ftDate ? DateTimeToDayNumber(Value.real)
                                              : DateTimeToTimeMSecs(Value.real));
    case TKeyValue::kWideText:
      // The result only points at its bytes, so the encoded text goes into the caller's Storage; a
      // local string would be gone on return. Plain text likewise points into Value, which must
      // outlive the result.
      Storage = SmartUTF8Encode(Value.wide);
      return Bytes(Storage);
    default:
      return Bytes(Value.text);
  }
}
