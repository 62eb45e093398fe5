#pragma once
// Copies a record into the record buffer so that its numeric fields can be read at once: the
// whole record goes as one plain copy, then each field of 2, 4 or 8 bytes is stored again
// with one store of its own width. A getter reading such a field right after the copy finds
// it in that one store; after the wide overlapping stores of the plain copy alone the
// processor would first wait for them to land, which costs a scan more than the copy itself.

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/tables/table_format.h"

class TRecordCopy {
 public:
  // Plans the copy for records of RecordSize bytes holding the fields given.
  void Plan(const std::vector<FieldDescriptor>& Fields, int32_t RecordSize);

  void Copy(uint8_t* To, const uint8_t* From) const {
    std::memcpy(To, From, recordSize_);
    for (const uint32_t at : words2_) CopyWord<uint16_t>(To + at, From + at);
    for (const uint32_t at : words4_) CopyWord<uint32_t>(To + at, From + at);
    for (const uint32_t at : words8_) CopyWord<uint64_t>(To + at, From + at);
  }

 private:
  template <class T>
  static void CopyWord(uint8_t* to, const uint8_t* from) {
    T word;
    std::memcpy(&word, from, sizeof word);
    std::memcpy(to, &word, sizeof word);
  }

  size_t recordSize_ = 0;
  std::vector<uint32_t> words2_, words4_, words8_;  // offsets of the fields of each width
};
