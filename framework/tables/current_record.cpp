/*
 * Manages the buffer behind the record shown, from sizing to release, and takes a kept record into
 * that buffer before it is changed.
 */
#include "framework/tables/current_record.h"

#include <algorithm>
#include <cstring>

void TCurrentRecord::Reset(const std::vector<FieldDescriptor>& Fields, int32_t RecordSize) {
  size_ = std::max(RecordSize, 0);
  buffer_.assign(static_cast<size_t>(size_), 0);
  bytes_ = buffer_.data();
  ResetSteps();
  copy_.Plan(Fields, RecordSize);
}

void TCurrentRecord::Free() {
  buffer_.clear();
  buffer_.shrink_to_fit();
  bytes_ = nullptr;
  size_ = 0;
  ResetSteps();
}

void TCurrentRecord::Clear() {
  std::fill(buffer_.begin(), buffer_.end(), 0);
  Show(buffer_.data());
}

void TCurrentRecord::Detach() {
  // The copy must precede Show, which moves bytes_ onto the buffer.
  if (bytes_ != nullptr && !buffer_.empty()) std::memcpy(buffer_.data(), bytes_, buffer_.size());
  Show(buffer_.data());
}
