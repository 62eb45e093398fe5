/*
 * Keeps a memo value in memory beside the record's reference to it. Readers go through LoadMemo,
 * which fetches the bytes into value_ unless the reference remembered in loadedOffset_ and
 * loadedLength_ still matches the record. Setters fill value_ directly, adopt the record's current
 * reference as the loaded one and set changed_, so a later read finds the new bytes and does not
 * go back to the file.
 */
#include "framework/tables/field_memo.h"

#include <algorithm>

#include "framework/tables/table.h"
#include "framework/tables/table_error.h"

uint32_t TAMBField::MemoOffset() const { return Load<uint32_t>(); }

uint32_t TAMBField::MemoLength() const {
  uint32_t length;
  // The length sits in the four bytes right behind the offset; memcpy reads it without needing the
  // record buffer to be aligned.
  std::memcpy(&length, Data() + 4, sizeof length);
  return length;
}

void TAMBField::SetMemoReference(uint32_t Offset, uint32_t Length) {
  Store<uint32_t>(Offset);
  std::memcpy(WritableData() + 4, &Length, sizeof Length);
}

void TAMBField::LoadMemo() {
  if (IsLoaded()) return;
  value_.Clear();
  const uint32_t length = MemoLength();
  if (length > 0) {
    TStream* memo = Table() != nullptr ? Table()->MemoStream() : nullptr;
    if (memo == nullptr) {
      throw ETableError("TAMBField: field " + GetFieldName() + " has a value but no memo file!");
    }
    // Widened to 64 bits so the sum below cannot wrap: offset 4294967290 plus length 10 gives
    // 4294967300 and is refused, where 32-bit arithmetic would give 4 and pass.
    const int64_t offset = MemoOffset();
    if (offset + length > memo->Size()) {
      throw ETableError("TAMBField: the value of field " + GetFieldName() +
                        " lies outside the memo file!");
    }
    memo->SetPosition(offset);
    value_.SetSize(length);
    memo->ReadBuffer(value_.Memory(), length);
  }
  value_.SetPosition(0);
  loadedOffset_ = MemoOffset();
  loadedLength_ = MemoLength();
}

void TAMBField::SetLoaded(bool Flag) {
  // Stored references are unsigned, so once widened they can never equal -1, and an unloaded field
  // matches no record.
  loadedOffset_ = Flag ? int64_t{MemoOffset()} : -1;
  loadedLength_ = Flag ? int64_t{MemoLength()} : -1;
}

// A value that was set but not yet posted can differ in size from the reference, so the copy in
// memory takes precedence when it belongs to this record.
int64_t TAMBField::GetMemoSize() { return IsLoaded() ? value_.Size() : MemoLength(); }

void TAMBField::ReplaceValue(const void* Bytes, int64_t Count) {
  // Adopting the current reference makes IsLoaded true; otherwise the next LoadMemo would replace
  // the new bytes with the old ones from the file.
  SetLoaded(true);
  value_.Clear();
  if (Count > 0) value_.WriteBuffer(Bytes, Count);
  value_.SetPosition(0);
  changed_ = true;
}

TStream* TAMBField::GetAsBlobStream() {
  LoadMemo();
  // The caller gets a copy, so writing to or moving the returned stream leaves value_ alone. The
  // next call refills the same stream.
  handedOut_.Clear();
  if (value_.Size() > 0) handedOut_.WriteBuffer(value_.Memory(), value_.Size());
  handedOut_.SetPosition(0);
  return &handedOut_;
}

void TAMBField::SetAsBlobStream(TStream* Value) { Assign(Value); }

void TAMBField::Assign(TStream* Source) {
  SetLoaded(true);
  value_.Clear();
  if (Source != nullptr) {
    // The whole source is copied, wherever its position stood; a null source leaves an empty value
    // that still counts as changed.
    Source->SetPosition(0);
    value_.CopyFrom(*Source, Source->Size());
  }
  value_.SetPosition(0);
  changed_ = true;
}

void TAMBField::AssignTo(TStream* Target) {
  LoadMemo();
  if (Target != nullptr && value_.Size() > 0) Target->WriteBuffer(value_.Memory(), value_.Size());
}

void TAMBField::Clear() {
  loadedOffset_ = -1;
  loadedLength_ = -1;
  value_.Clear();
  changed_ = false;
}

bool TAMBField::GetMemoData(void* Record, void* Buffer, int32_t& Length) {
  if (Record != nullptr) GetData(Record);
  // The unsigned length is capped to fit the signed result: 3000000000 is reported as 2147483647.
  // Without a buffer this is the answer, and the memo file is not touched.
  Length = static_cast<int32_t>(std::min<uint32_t>(MemoLength(), INT32_MAX));
  if (Buffer != nullptr && Length > 0) {
    LoadMemo();
    Length = value_.Read(Buffer, static_cast<int32_t>(std::min<int64_t>(Length, value_.Size())));
  }
  return true;
}

void TAMBField::SetMemoData(const void* Record, const void* Buffer, int32_t Count) {
  if (Record != nullptr) SetData(Record);
  const uint32_t offset = MemoOffset();
  // The reference must change before ReplaceValue, which remembers it as the loaded one; in the
  // other order the new length would not match and LoadMemo would read the file over the new
  // value. A negative Count is stored as length 0.
  SetMemoReference(offset, static_cast<uint32_t>(std::max<int32_t>(Count, 0)));
  ReplaceValue(Buffer, Buffer != nullptr ? Count : 0);
}

AnsiString TBlobField::GetAsString() {
  LoadMemo();
  TGranularMemoryStream& value = Value();
  if (value.Size() == 0) return AnsiString();
  return AnsiString(static_cast<const char*>(value.Memory()),
                    static_cast<std::size_t>(value.Size()));
}

void TBlobField::SetAsString(const AnsiString& Value) {
  ReplaceValue(Value.data(), static_cast<int64_t>(Value.size()));
}
