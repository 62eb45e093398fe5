#include "framework/tables/current_record.h"

#include <algorithm>
#include <cstring>

void TCurrentRecord::Reset(const std::vector<FieldDescriptor>& Fields, int32_t RecordSize) {
  size_ = std::max(RecordSize, 0);
  buffer_.assign(static_cast<size_t>(size_), 0);
  bytes_ = buffer_.data();
  keptLast_ = bytes_;
  copy_.Plan(Fields, RecordSize);
}

void TCurrentRecord::Free() {
  buffer_.clear();
  buffer_.shrink_to_fit();
  bytes_ = nullptr;
  size_ = 0;
  keptLast_ = bytes_;
}

void TCurrentRecord::Clear() {
  std::fill(buffer_.begin(), buffer_.end(), 0);
  bytes_ = buffer_.data();
  keptLast_ = bytes_;
}

void TCurrentRecord::Detach() {
  if (bytes_ != nullptr && !buffer_.empty()) std::memcpy(buffer_.data(), bytes_, buffer_.size());
  bytes_ = buffer_.data();
  keptLast_ = bytes_;
}
