#pragma once
// TAField: one typed field of an open table. A field object points at its table's current
// record (current_record.h) and reads and writes the value at the field's offset through
// typed accessors. Every accessor is virtual; the base raises EConvertError
// "TAField: Cannot convert %s to %s!" (field name, accessor kind) and each class overrides
// the conversions its storage supports. The two number getters are the exception in form:
// a scan calls them for every record, so they read a 32-bit integer field (type 3) and a
// float field (type 6) inline and leave every other field to the virtual IntegerValue and
// FloatValue, which the classes override in their place. The table checked when it opened
// the file that the field's bytes lie inside the record and suffice for its type, so no
// accessor reads or writes outside the record.
//
// The classes per type code: fields_typed.h (texts, numbers, Booleans, dates and times,
// raw kinds) and field_memo.h (values in the memo file). CreateField picks the class.

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "framework/tables/current_record.h"
#include "framework/tables/table_format.h"
#include "framework/tables/table_text.h"
#include "platform/rtl/component.h"
#include "platform/rtl/types.h"

class TATable;
class TStream;

class TAField : public TComponent {
 public:
  TAField() : TComponent(nullptr) {}

  virtual bool GetAsBoolean();
  virtual TDateTime GetAsDateTime();
  // The inline reads are marked likely, so that a loop calling them keeps its values in
  // registers rather than around the call behind them. A scan calls them again for every
  // record (the call behind may have changed anything), so each reads one word that is the
  // kind, the current record and the offset at once, then the record's address and the
  // value.
  double GetAsFloat() {
    if (plainFloat_ != 0) [[likely]]
      return LoadAt<double>(PlainAt(plainFloat_));
    if (plainInteger_ != 0) [[likely]]
      return LoadAt<int32_t>(PlainAt(plainInteger_));
    return FloatValue();
  }
  int32_t GetAsInteger() {
    if (plainInteger_ != 0) [[likely]]
      return LoadAt<int32_t>(PlainAt(plainInteger_));
    return IntegerValue();
  }
  virtual AnsiString GetAsString();
  // The stream stays owned by the field and valid until the next call.
  virtual TStream* GetAsBlobStream();
  virtual WideString GetAsWideString();  // SmartUTF8Decode of GetAsString
  virtual void SetAsBoolean(bool Value);
  virtual void SetAsDateTime(TDateTime Value);
  virtual void SetAsFloat(double Value);
  virtual void SetAsInteger(int32_t Value);
  virtual void SetAsString(const AnsiString& Value);
  virtual void SetAsBlobStream(TStream* Value);
  virtual void SetAsWideString(std::u16string_view Value);  // SetAsString of SmartUTF8Encode
  virtual AnsiString GetDefaultText();
  // The stream forms; the persistent-object forms of the base stay as they are.
  using TComponent::Assign;
  using TComponent::AssignTo;
  virtual void Assign(TStream* Source);    // base: EAbstractError "TAField.Assign"
  virtual void AssignTo(TStream* Target);  // base: EAbstractError "TAField.AssignTo"
  // Copies Size bytes between the record and Buffer.
  virtual bool GetData(void* Buffer);
  virtual void SetData(const void* Buffer);
  virtual void Clear() {}

  AnsiString GetFieldName() const { return name_; }
  // The most characters a text field holds: Size - 1, and no more than its one length byte
  // counts (255), so a wider field refuses a longer text instead of cutting it.
  int MaxLength() const;
  uint8_t FieldType() const { return type_; }
  uint16_t Size() const { return size_; }
  TATable* Table() const { return table_; }
  // The field's value lies at Offset of Record's bytes.
  void Bind(TATable* Table, uint8_t Type, uint16_t Size, TCurrentRecord* Record, uint16_t Offset,
            const AnsiString& Name);

 protected:
  // GetAsFloat and GetAsInteger of the fields they do not read inline.
  virtual double FloatValue();
  virtual int32_t IntegerValue();

  [[noreturn]] void ConvertError(const char* Kind) const;
  // The value's bytes in the current record, to read; WritableData to change them.
  const uint8_t* Data() const { return record_->Bytes() + offset_; }
  uint8_t* WritableData() { return record_->Buffer() + offset_; }

  // Little-endian values inside the record.
  template <class T>
  T Load() const;
  template <class T>
  void Store(T Value);

 private:
  // The fields whose number the getters read inline, by type code; set by CreateField,
  // which alone knows that the class it makes reads the type's plain number.
  static constexpr uint8_t kPlainNone = 0, kPlainInteger = 1, kPlainFloat = 2;
  friend std::unique_ptr<TAField> CreateField(uint8_t Type);

  template <class T>
  static T LoadAt(const uint8_t* At) {
    T value;
    std::memcpy(&value, At, sizeof value);
    return value;
  }

  TATable* table_ = nullptr;
  AnsiString name_;
  uint8_t type_ = ftUnknown;
  uint16_t size_ = 0;
  uint16_t offset_ = 0;
  uint8_t plainKind_ = kPlainNone;  // the number the getters read inline
  TCurrentRecord* record_ = nullptr;
  // The getters' inline read: record_'s address shifted up by 16 bits above offset_, in the
  // one of the two that plainKind_ names, 0 in the other and in both for any other field (and
  // for a record whose address needs more than 48 bits, which the virtual getters read).
  // Set by Bind.
  static constexpr int kPlainAddressShift = 16;
  uint64_t plainInteger_ = 0;
  uint64_t plainFloat_ = 0;
  static const uint8_t* PlainAt(uint64_t Plain) {
    const auto* record = reinterpret_cast<const TCurrentRecord*>(Plain >> kPlainAddressShift);
    return record->Bytes() + (Plain & ((uint64_t{1} << kPlainAddressShift) - 1));
  }
};

// The record's numbers are little-endian, as is every host this builds for.
static_assert(std::endian::native == std::endian::little);

template <class T>
T TAField::Load() const {
  return LoadAt<T>(Data());
}

template <class T>
void TAField::Store(T Value) {
  std::memcpy(WritableData(), &Value, sizeof Value);
}

// The field object for a type code (type 11 shares the class of type 9).
std::unique_ptr<TAField> CreateField(uint8_t Type);
