#include "framework/tables/record_copy.h"

void TRecordCopy::Plan(const std::vector<FieldDescriptor>& Fields, int32_t RecordSize) {
  recordSize_ = RecordSize > 0 ? static_cast<size_t>(RecordSize) : 0;
  words2_.clear();
  words4_.clear();
  words8_.clear();
  for (const FieldDescriptor& f : Fields) {
    // The table checked that every field lies inside the record; a field that does not is
    // left to the plain copy all the same.
    if (int64_t{f.Offset} + f.Size > RecordSize) continue;
    if (f.Size == 2) words2_.push_back(f.Offset);
    if (f.Size == 4) words4_.push_back(f.Offset);
    if (f.Size == 8) words8_.push_back(f.Offset);
  }
}
