#pragma once
// The bytes of a table's current record, as its fields read and write them. A table shows a
// record where it holds it (a read-only table in a block of records it keeps until it
// closes, a writable table among all its records, which it first takes into the buffer
// whenever they change), so moving on copies nothing; anything else (a record read into the
// blocks' spare, an empty or cleared record) is shown from the record buffer.
//
// Fields read through Bytes(); a field about to write asks for Buffer(), which first copies
// the record shown into the buffer, so that no write ever reaches a kept block and the
// change lives until the next move, as in the buffer itself.

#include <cstdint>
#include <vector>

#include "framework/tables/record_copy.h"
#include "framework/tables/table_format.h"

class TCurrentRecord {
 public:
  // A zeroed buffer of RecordSize bytes, shown; copies planned for the fields given.
  void Reset(const std::vector<FieldDescriptor>& Fields, int32_t RecordSize);
  void Free();

  const uint8_t* Bytes() const { return bytes_; }
  // The record buffer, holding the record shown.
  uint8_t* Buffer() {
    if (bytes_ != buffer_.data()) Detach();
    return buffer_.data();
  }
  // Shows a record that stays where it is until the table closes or takes it into the
  // buffer; Following records lie right behind it in the same kept bytes, for StepKept.
  void ShowKept(const uint8_t* Record, int32_t Following = 0) {
    bytes_ = Record;
    keptAfter_ = Following;
  }
  // Shows the record right behind the one shown when ShowKept said it is kept there.
  bool StepKept() {
    if (keptAfter_ <= 0) return false;
    --keptAfter_;
    bytes_ += size_;
    return true;
  }
  // The record shown is no longer the table's current one: no steps from it.
  void StopSteps() { keptAfter_ = 0; }
  // Copies Record into the buffer and shows the buffer.
  void ShowCopy(const uint8_t* Record) {
    copy_.Copy(buffer_.data(), Record);
    bytes_ = buffer_.data();
    keptAfter_ = 0;
  }
  // Zeroes the buffer and shows it.
  void Clear();

 private:
  void Detach();

  std::vector<uint8_t> buffer_;
  const uint8_t* bytes_ = nullptr;
  int32_t size_ = 0;
  int32_t keptAfter_ = 0;  // records behind bytes_ in the same kept bytes
  TRecordCopy copy_;
};
