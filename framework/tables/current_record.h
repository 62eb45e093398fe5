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
//
// A scan's steps move only the pointer: the table's record number stays where the steps
// began and Steps() tells how far they went, so that a step stores one value and waits for
// no other (a counter kept beside the pointer would make every step wait for the last
// one's store of it as well).

#include <algorithm>
#include <cstddef>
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
    Show(Record);
    keptLast_ = Record + std::ptrdiff_t{std::max(Following, 0)} * size_;
  }
  // Shows the record right behind the one shown when ShowKept said it is kept there. A scan
  // calls this for every record: one comparison, no count kept beside the pointer.
  bool StepKept() {
    if (bytes_ == keptLast_) return false;
    bytes_ += size_;
    return true;
  }
  // The records stepped over since the table last placed itself (ResetSteps).
  int32_t Steps() const {
    if (bytes_ == stepFrom_) return stepsBefore_;
    return stepsBefore_ + static_cast<int32_t>((bytes_ - stepFrom_) / size_);
  }
  // No more steps from the record shown; Steps() still counts those taken.
  void StopSteps() { keptLast_ = bytes_; }
  // The table placed itself on a record of its own: no steps from here, none counted.
  void ResetSteps() {
    keptLast_ = bytes_;
    stepFrom_ = bytes_;
    stepsBefore_ = 0;
  }
  // Copies Record into the buffer and shows the buffer.
  void ShowCopy(const uint8_t* Record) {
    copy_.Copy(buffer_.data(), Record);
    Show(buffer_.data());
  }
  // Zeroes the buffer and shows it.
  void Clear();

 private:
  void Detach();
  // Shows Record with no steps from it, keeping the count of those taken before.
  void Show(const uint8_t* Record) {
    stepsBefore_ = Steps();
    bytes_ = Record;
    stepFrom_ = Record;
    keptLast_ = Record;
  }

  std::vector<uint8_t> buffer_;
  const uint8_t* bytes_ = nullptr;
  std::ptrdiff_t size_ = 0;            // pointer-wide: a step adds it as it is
  const uint8_t* keptLast_ = nullptr;  // the last record steps reach; bytes_ when none
  const uint8_t* stepFrom_ = nullptr;  // where the steps counted from bytes_ began
  int32_t stepsBefore_ = 0;            // steps taken before stepFrom_ was shown
  TRecordCopy copy_;
};
