/*
 * Holds the fallback behaviour of the field classes, ties a field to its place in a record and
 * creates the object for a type code. The order matters: CreateField picks the class and marks
 * which inline number read it allows, and Bind then uses that mark to build the packed word the
 * number getters test. Until Bind has run, a field has no record to read.
 */
#include "framework/tables/field.h"

#include "framework/tables/field_memo.h"
#include "framework/tables/fields_typed.h"
#include "framework/tables/key_order.h"
#include "framework/tables/smartutf8.h"
#include "platform/rtl/exceptions.h"

void TAField::ConvertError(const char* Kind) const {
  throw EConvertError("TAField: Cannot convert " + name_ + " to " + Kind + "!");
}

// ConvertError does not return, so these bodies need no result. They are defined rather than pure
// because CreateField also makes plain TAField objects.
bool TAField::GetAsBoolean() { ConvertError("Boolean"); }
TDateTime TAField::GetAsDateTime() { ConvertError("DateTime"); }
double TAField::FloatValue() { ConvertError("Float"); }
int32_t TAField::IntegerValue() { ConvertError("Integer"); }
AnsiString TAField::GetAsString() { ConvertError("String"); }
TStream* TAField::GetAsBlobStream() { ConvertError("BlobStream"); }
void TAField::SetAsBoolean(bool) { ConvertError("Boolean"); }
void TAField::SetAsDateTime(TDateTime) { ConvertError("DateTime"); }
void TAField::SetAsFloat(double) { ConvertError("Float"); }
void TAField::SetAsInteger(int32_t) { ConvertError("Integer"); }
void TAField::SetAsString(const AnsiString&) { ConvertError("String"); }
void TAField::SetAsBlobStream(TStream*) { ConvertError("BlobStream"); }

// Both wide forms go through the virtual AnsiString accessors, so a class that overrides those
// gets these as well.
WideString TAField::GetAsWideString() { return SmartUTF8Decode(GetAsString()); }
void TAField::SetAsWideString(std::u16string_view Value) { SetAsString(SmartUTF8Encode(Value)); }
AnsiString TAField::GetDefaultText() { return AnsiString(); }

void TAField::Assign(TStream*) { throw EAbstractError("TAField.Assign"); }
void TAField::AssignTo(TStream*) { throw EAbstractError("TAField.AssignTo"); }

// A field of size zero leaves Buffer untouched and still returns true.
bool TAField::GetData(void* Buffer) {
  if (size_ > 0) std::memcpy(Buffer, Data(), size_);
  return true;
}

void TAField::SetData(const void* Buffer) {
  if (size_ > 0) std::memcpy(WritableData(), Buffer, size_);
}

void TAField::Bind(TATable* Table, uint8_t Type, uint16_t Size, TCurrentRecord* Record,
                   uint16_t Offset, const AnsiString& Name) {
  table_ = Table;
  type_ = Type;
  size_ = Size;
  record_ = Record;
  offset_ = Offset;
  static_assert(sizeof Offset * 8 == kPlainAddressShift);
  const uint64_t address = reinterpret_cast<uintptr_t>(Record);
  // Packing works only if the address leaves its top 16 bits free; otherwise, or without a record,
  // the word is 0 and the getters take the virtual path. Address 0x1000 with offset 12 gives
  // 0x1000000C, which PlainAt splits again.
  const uint64_t plain = Record != nullptr && address >> (64 - kPlainAddressShift) == 0
                             ? address << kPlainAddressShift | Offset
                             : 0;
  plainInteger_ = plainKind_ == kPlainInteger ? plain : 0;
  plainFloat_ = plainKind_ == kPlainFloat ? plain : 0;
  name_ = Name;
}

namespace {

std::unique_ptr<TAField> CreateFieldOfClass(uint8_t Type) {
  switch (Type) {
    case ftString:
      return std::make_unique<TStringField>();
    case ftSmallInt:
      return std::make_unique<TSmallIntField>();
    case ftInteger:
      return std::make_unique<TIntegerField>();
    case ftWord:
      return std::make_unique<TWordField>();
    case ftBoolean:
      return std::make_unique<TBooleanField>();
    case ftFloat:
      return std::make_unique<TFloatField>();
    case ftCurrency:
      return std::make_unique<TCurrencyField>();
    case ftBCD:
      return std::make_unique<TBCDField>();
    case ftDate:
    case ftDateTime:
      return std::make_unique<TDateField>();
    case ftTime:
      return std::make_unique<TTimeField>();
    case ftBytes:
      return std::make_unique<TBytesField>();
    case ftVarBytes:
      return std::make_unique<TVarBytesField>();
    case ftBlob:
      return std::make_unique<TBlobField>();
    case ftMemo:
      return std::make_unique<TMemoField>();
    case ftGraphic:
      return std::make_unique<TGraphicField>();
    // Another code still yields a field whose raw bytes GetData and SetData can copy, though its
    // typed conversions raise.
    default:
      return std::make_unique<TAField>();
  }
}

}  // namespace

std::unique_ptr<TAField> CreateField(uint8_t Type) {
  std::unique_ptr<TAField> field = CreateFieldOfClass(Type);
  // Must be set before Bind, which reads it once; set later, both packed words would stay 0 and
  // the inline reads unused.
  field->plainKind_ = Type == ftInteger ? TAField::kPlainInteger
                      : Type == ftFloat ? TAField::kPlainFloat
                                        : TAField::kPlainNone;
  return field;
}

int TAField::MaxLength() const { return TextFieldCapacity(size_); }
