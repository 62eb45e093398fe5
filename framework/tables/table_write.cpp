// Changing records in memory and writing a table back.
//
// Writing back never leaves a half-written table under the table's name: the new main
// file (and the new memo file) are written whole under temporary names first, and each is
// then renamed over the old one, a step the file system does at once. The memo file goes
// first, with its old contents kept as X.AMB.BAK; when the main file's rename then fails,
// the old memo file is put back, so the old table is whole again.

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/base/granularmemorystream.h"
#include "framework/tables/field_memo.h"
#include "framework/tables/record_bytes.h"
#include "framework/tables/table.h"
#include "framework/tables/table_error.h"
#include "framework/tables/table_files.h"
#include "platform/rtl/streams.h"

namespace {

using tablebytes::LoadAt;

int32_t SaturatingAdd(int32_t a, int64_t b) {
  return static_cast<int32_t>(
      std::min<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// --- Changing records

void TATable::Edit() {
  CheckWritable();
  if (CurrentRecord() >= recordCount_) {
    throw ETableError(u"TATable.Edit: no current record (" + NameForMessages() + u")!");
  }
  state_ = dsEdit;
  record_.StopSteps();  // the next move cancels the change
}

void TATable::Append() {
  CheckWritable();
  Cancel();
  ClearRecordBuffer();
  state_ = dsInsert;
}

void TATable::StoreChangedMemos() {
  for (int index : memoFields_) {
    auto* field = static_cast<TAMBField*>(fields_[index].get());
    if (!field->Changed()) continue;
    if (memo_ == nullptr) {
      throw ETableError(u"TATable.Post: field " + AnsiToWide(field->GetFieldName()) +
                        u" has a value but the table has no memo file (" + NameForMessages() +
                        u")!");
    }
    const int64_t size = field->Value().Size();
    const int64_t offset = memo_->Seek(0, soEnd);
    if (offset + size > std::numeric_limits<uint32_t>::max()) {
      throw ETableError(u"TATable.Post: memo file full (" + NameForMessages() + u")!");
    }
    if (size > 0) memo_->WriteBuffer(field->Value().Memory(), size);
    memoGarbage_ = SaturatingAdd(memoGarbage_, field->MemoLength());
    field->SetMemoReference(static_cast<uint32_t>(offset), static_cast<uint32_t>(size));
    field->SetLoaded(true);
    field->SetChanged(false);
    memoChanged_ = true;
  }
}

// Where a record belongs among the records once the one at Exclude is taken out: after
// every record whose key is not greater (an edited record whose key still fits stays).
size_t TATable::KeyPosition(const uint8_t* Record, size_t Exclude) const {
  const size_t total = static_cast<size_t>(recordCount_);
  const size_t count = Exclude < total ? total - 1 : total;
  auto compare = [&](size_t position) {  // a position among the remaining records
    const size_t index = Exclude < total && position >= Exclude ? position + 1 : position;
    const uint8_t* other = data_.data() + index * recordSize_;
    for (size_t f = 0; f < keyFieldCount_; ++f) {
      const FieldDescriptor& d = descriptors_[f];
      const int c = CompareKeyValues(StoredKeyValue(other + d.Offset, d),
                                     StoredKeyValue(Record + d.Offset, d));
      if (c != 0) return c;
    }
    return 0;
  };
  if (Exclude < total) {
    const bool afterPrevious = Exclude == 0 || compare(Exclude - 1) <= 0;
    const bool beforeNext = Exclude >= count || compare(Exclude) >= 0;
    if (afterPrevious && beforeNext) return Exclude;
  }
  size_t low = 0, high = count;
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (compare(mid) > 0) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

void TATable::Post() {
  CheckWritable();
  if (state_ != dsEdit && state_ != dsInsert) {
    throw ETableError(u"TATable.Post: State = dsBrowse (" + NameForMessages() + u")!");
  }
  if (state_ == dsInsert && recordCount_ == std::numeric_limits<int32_t>::max()) {
    throw ETableError(u"TATable.Post: too many records (" + NameForMessages() + u")!");
  }
  StoreChangedMemos();
  const size_t size = static_cast<size_t>(recordSize_);
  const size_t exclude = state_ == dsEdit ? static_cast<size_t>(CurrentRecord()) : SIZE_MAX;
  HoldShownRecord();  // data_ changes below
  const uint8_t* record = record_.Buffer();
  size_t target = keyFieldCount_ > 0 ? KeyPosition(record, exclude)
                                     : (state_ == dsEdit ? exclude : recordCount_);
  if (state_ == dsEdit) {
    data_.erase(data_.begin() + exclude * size, data_.begin() + (exclude + 1) * size);
    --recordCount_;
  }
  data_.insert(data_.begin() + target * size, record, record + size);
  ++recordCount_;
  modified_ = true;
  state_ = dsBrowse;
  MoveTo(static_cast<int32_t>(target), true);
}

void TATable::Delete() {
  CheckWritable();
  Cancel();
  const int32_t current = CurrentRecord();
  if (current >= recordCount_) {
    throw ETableError(u"TATable.Delete: no current record (" + NameForMessages() + u")!");
  }
  const size_t size = static_cast<size_t>(recordSize_);
  const uint8_t* record = data_.data() + current * size;
  for (int index : memoFields_) {
    memoGarbage_ =
        SaturatingAdd(memoGarbage_, LoadAt<uint32_t>(record + descriptors_[index].Offset + 4));
  }
  HoldShownRecord();
  data_.erase(data_.begin() + current * size, data_.begin() + (current + 1) * size);
  --recordCount_;
  modified_ = true;
  MoveTo(current, true);
}

// --- Writing back

std::unique_ptr<TStream> TATable::CompactMemo(TRecordData& Data, const WideString& TempMemo) {
  std::unique_ptr<TStream> target;
  if (MemoOnDisk) {
    target = std::make_unique<TFileStream>(TempMemo, fmCreate);
  } else {
    target = std::make_unique<TGranularMemoryStream>();
  }
  const int64_t oldSize = memo_->Size();
  int64_t running = 0;
  const size_t size = static_cast<size_t>(recordSize_);
  for (size_t r = 0; r < static_cast<size_t>(recordCount_); ++r) {
    for (int index : memoFields_) {
      uint8_t* reference = Data.data() + r * size + descriptors_[index].Offset;
      const uint32_t offset = LoadAt<uint32_t>(reference);
      const uint32_t length = LoadAt<uint32_t>(reference + 4);
      if (length > 0) {
        if (int64_t{offset} + length > oldSize) {
          throw ETableError(u"TATable.Flush: a memo value of record " +
                            AnsiToWide(std::to_string(r)) + u" lies outside the memo file (" +
                            NameForMessages() + u")!");
        }
        memo_->SetPosition(offset);
        target->CopyFrom(*memo_, length);
      }
      if (running > std::numeric_limits<uint32_t>::max()) {
        throw ETableError(u"TATable.Flush: memo file full (" + NameForMessages() + u")!");
      }
      const auto newOffset = static_cast<uint32_t>(running);
      std::memcpy(reference, &newOffset, sizeof newOffset);
      running += length;
    }
  }
  return target;
}

void TATable::WriteMainFile(const WideString& FileName, const TRecordData& Data) const {
  std::string header = headerBytes_;
  EncodeRecordCount(header, recordCount_);
  TFileStream file(FileName, fmCreate);
  file.WriteBuffer(header.data(), static_cast<int64_t>(header.size()));
  file.WriteBuffer(descriptorArea_.data(), static_cast<int64_t>(descriptorArea_.size()));
  if (!Data.empty()) file.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
}

void TATable::Flush(bool WithMemo) {
  if (!modified_) return;
  CheckWritable();
  if (state_ != dsBrowse) throw ETableError("TATable.Flush: State <> dsBrowse");

  const WideString tempMain = TempMainFileName(diskPath_);
  const WideString tempMemo = TempMemoFileName(diskPath_);
  const WideString memoBackup = BackupFileName(memoPath_);
  auto removeTemporaries = [&] {
    tablefiles::RemoveIfPresent(tempMain);
    tablefiles::RemoveIfPresent(tempMemo);
  };
  auto diskError = [&](const WideString& path) {
    removeTemporaries();
    throw ETableError(u"Disk error on updating " + path);
  };

  // Everything is prepared aside; the table in memory changes only once the files did.
  TRecordData data;
  std::unique_ptr<TStream> compacted;
  bool memoRewritten = false;
  bool memoCompacted = false;
  try {
    if (memo_ != nullptr && WithMemo && memoGarbage_ > 0) {
      data = data_;
      compacted = CompactMemo(data, tempMemo);
      memoCompacted = memoRewritten = true;
    }
    // A memo held in memory is saved whole; one with new values is saved even without
    // WithMemo, since the records written next point at them.
    if (memo_ != nullptr && !MemoOnDisk && (WithMemo || memoChanged_)) {
      TStream& source = compacted != nullptr ? *compacted : *memo_;
      TFileStream file(tempMemo, fmCreate);
      if (source.Size() > 0) {
        file.WriteBuffer(static_cast<TCustomMemoryStream&>(source).Memory(), source.Size());
      }
      memoRewritten = true;
    }
    if (MemoOnDisk) compacted.reset();  // the new memo file is complete and closed
    WriteMainFile(tempMain, memoCompacted ? data : data_);
  } catch (...) {
    removeTemporaries();
    throw;
  }

  // The exchange: the memo file first (its old contents kept aside), then the main file.
  if (memo_ != nullptr) tablefiles::RemoveIfPresent(memoBackup);
  if (memoRewritten) {
    if (!tablefiles::KeepCopy(memoPath_, memoBackup)) diskError(MemoFileName(fullPath_));
    if (!tablefiles::RenameReplacing(tempMemo, memoPath_)) {
      tablefiles::RemoveIfPresent(memoBackup);
      diskError(MemoFileName(fullPath_));
    }
  }
  if (!tablefiles::RenameReplacing(tempMain, diskPath_)) {
    if (memoRewritten) tablefiles::RenameReplacing(memoBackup, memoPath_);
    diskError(fullPath_);
  }
  if (memoRewritten) tablefiles::RemoveIfPresent(memoBackup);

  if (memoCompacted) {
    HoldShownRecord();
    data_ = std::move(data);
    memoGarbage_ = 0;
    if (!MemoOnDisk) memo_ = std::move(compacted);
  }
  memoChanged_ = false;
  table_ = std::make_unique<TFileStream>(diskPath_, fmOpenReadWrite | fmShareExclusive);
  if (MemoOnDisk && memoRewritten) {
    memo_ = std::make_unique<TFileStream>(memoPath_, fmOpenReadWrite | fmShareExclusive);
  }
  Refresh();
  modified_ = false;
}
