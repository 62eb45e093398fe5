#include "framework/tables/table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <typeinfo>

#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/base/granularmemorystream.h"
#include "framework/tables/field_memo.h"
#include "framework/tables/table_error.h"
#include "framework/tables/table_files.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widefiles.h"

TATable::TATable(TComponent* AOwner) : TComponent(AOwner) {}

TATable::~TATable() {
  // A destructor must not throw: a failed write-back still frees everything.
  try {
    Close();
  } catch (...) {
    FreeAll();
  }
}

// --- Names and state

WideString TATable::NameForMessages() const {
  return tableName_.empty() ? AnsiToWide(Name()) : tableName_;
}

void TATable::RaiseTableError(const WideString& Message) const {
  if (tableName_.empty()) throw ETableError(u"TATable: " + Message);
  throw ETableError(WideExtractFileName(tableName_) + u": " + Message);
}

void TATable::RaiseNotActive() const {
  throw ETableError(u"TATable not active (" + NameForMessages() + u")!");
}

void TATable::CheckActive() const {
  if (!active_) RaiseNotActive();
}

void TATable::CheckInactive() const {
  if (active_) throw ETableError(u"TATable still active (" + NameForMessages() + u")!");
}

void TATable::CheckWritable() const {
  CheckActive();
  if (readOnly_) throw ETableError(u"TATable: table is read-only (" + NameForMessages() + u")!");
}

void TATable::SetTableName(const WideString& Value) {
  CheckInactive();
  givenName_ = ForceTableExtension(Value);
  tableName_ = WideUpperCase(givenName_);
}

void TATable::SetDatabaseName(const WideString& Value) {
  CheckInactive();
  databaseName_ = Value;
}

void TATable::SetActive(bool Value) {
  if (Value == active_) return;
  if (Value) {
    Open();
  } else {
    Close();
  }
}

void TATable::SetReadOnly(bool Value) {
  if (active_ && Value != readOnly_) {
    throw ETableError("TATable: can't change read-only state if already open");
  }
  readOnly_ = Value;
  if (!Value) externalTable_ = true;
}

void TATable::SetExternalTable(bool Value) {
  if (readOnly_) externalTable_ = Value;
}

TAField* TATable::Fields(int Index) const {
  if (Index < 0 || Index >= FieldCount()) {
    throw ETableError("TATable: Field index out of range (" + std::to_string(Index) + ")!");
  }
  return fields_[Index].get();
}

TAField* TATable::FindField(std::string_view Name) const {
  for (const auto& field : fields_) {
    if (AnsiSameText(field->GetFieldName(), Name)) return field.get();
  }
  return nullptr;
}

TAField* TATable::FieldByName(std::string_view Name) const {
  CheckActive();
  if (Name.empty()) RaiseTableError(u"Field name not specified!");
  const AnsiString upper = AnsiUpperCase(Name);
  for (const auto& field : fields_) {
    if (field->GetFieldName() == upper) return field.get();
  }
  RaiseTableError(u"Field " + AnsiToWide(upper) + u" does not exist!");
}

// --- Open and close

void TATable::Open() {
  if (active_) return;
  if (tableName_.empty()) throw ETableError("TATable.Open: TableName empty!");

  WideString path = givenName_;
  const bool rooted = (givenName_.size() > 1 && givenName_[1] == u':') || givenName_[0] == u'\\' ||
                      givenName_[0] == u'/';
  if (!databaseName_.empty() && !rooted) {
    path = WideIncludeTrailingBackslash(databaseName_) + givenName_;
  }
  fullPath_ = WideUpperCase(path);

  if (externalTable_) {
    table_ = tablefiles::OpenExisting(
        path, (readOnly_ ? fmOpenRead : fmOpenReadWrite) | fmShareDenyWrite, diskPath_);
    if (table_ == nullptr) return;  // a table that is not there is no error
  } else {
    if (!Baggage().ItemExists(path)) return;
    if (!readOnly_) throw ETableError("TATable.Open: cannot combine write ability and baggage");
    table_ = Baggage().CreateStream(path, BaggageFlags);
  }

  try {
    ReadStructure();
  } catch (const std::bad_alloc&) {
    FreeAll();
    RaiseTableError(u"Out of memory!");
  } catch (...) {
    FreeAll();
    throw;
  }
}

void TATable::ReadStructure() {
  TStream& stream = *table_;
  const int64_t fileSize = stream.Size();
  // The header and, in the same read, the field descriptors as far as the first 4 KB hold
  // them: a table of up to 88 fields opens with one read.
  constexpr int32_t kFirstRead = 4096;
  std::string first(static_cast<std::size_t>(std::clamp<int64_t>(fileSize, 0, kFirstRead)), '\0');
  first.resize(static_cast<std::size_t>(
      std::max(0, ReadStructureAt(0, first.data(), static_cast<int32_t>(first.size())))));
  headerBytes_ = first.substr(0, kTableHeaderSize);
  if (headerBytes_.size() != kTableHeaderSize || !HasTableSignature(headerBytes_)) {
    throw ETableError(u"TATable.Open: Wrong signature (" + fullPath_ + u")!");
  }
  const TableHeader header = DecodeTableHeader(headerBytes_);
  if (header.DataOffset() > fileSize) CheckTableLayout(header, {}, fileSize, fullPath_);

  descriptorArea_ = first.substr(kTableHeaderSize, header.DescriptorAreaSize);
  const auto held = static_cast<int32_t>(descriptorArea_.size());
  const int32_t rest = header.DescriptorAreaSize - held;
  descriptorArea_.resize(header.DescriptorAreaSize, '\0');
  if (rest > 0 &&
      ReadStructureAt(kTableHeaderSize + held, descriptorArea_.data() + held, rest) != rest) {
    throw EReadError("Stream read error");
  }
  if (int64_t{header.FieldCount} * kFieldDescriptorSize > header.DescriptorAreaSize) {
    CheckTableLayout(header, {}, fileSize, fullPath_);
  }
  descriptors_.clear();
  for (int i = 0; i < header.FieldCount; ++i) {
    descriptors_.push_back(DecodeFieldDescriptor(
        std::string_view(descriptorArea_).substr(i * kFieldDescriptorSize, kFieldDescriptorSize)));
  }
  CheckTableLayout(header, descriptors_, fileSize, fullPath_);

  if (header.HasMemo != 0) {
    if (externalTable_) {
      memo_ = tablefiles::OpenExisting(
          MemoFileName(diskPath_), (readOnly_ ? fmOpenRead : fmOpenReadWrite) | fmShareDenyWrite,
          memoPath_);
      if (memo_ == nullptr) {
        throw ETableError(u"TATable.Open: Memo file missing (" + MemoFileName(fullPath_) + u")!");
      }
    } else {
      // The archive set names what is wrong itself: a memo item missing from the set
      // raises the item stream's "TBaggageStream.Create failed (...)!".
      memo_ = Baggage().CreateStream(MemoFileName(fullPath_), BaggageFlags);
    }
  }

  dataOffset_ = header.DataOffset();
  recordCount_ = header.RecordCount;
  recordSize_ = header.RecordSize;
  keyFieldCount_ = header.KeyFieldCount;
  record_.Reset(descriptors_, recordSize_);
  memoFields_.clear();
  fields_.clear();
  for (std::size_t i = 0; i < descriptors_.size(); ++i) {
    const FieldDescriptor& d = descriptors_[i];
    // Type 12 is a memo reference like 13-16, so compaction must move its values too.
    if (IsMemoType(d.FieldType)) memoFields_.push_back(static_cast<int>(i));
    std::unique_ptr<TAField> field = CreateField(d.FieldType);
    field->Bind(this, d.FieldType, d.Size, &record_, d.Offset, d.Name);
    fields_.push_back(std::move(field));
  }
  keyLength_ = ::KeyLength(header, descriptors_);
  if (readOnly_) blocks_.Reset(table_.get(), dataOffset_, recordCount_, recordSize_);

  active_ = true;
  PlaceAt(-1);
  // A derived class may act on every move; only this class's RecordChanged is known empty.
  quietMoves_ = typeid(*this) == typeid(TATable);

  if (!readOnly_) {
    data_.clear();
    data_.resize(static_cast<std::size_t>(recordCount_) * recordSize_);  // read over at once
    stream.SetPosition(dataOffset_);
    if (!data_.empty()) stream.ReadBuffer(data_.data(), static_cast<int64_t>(data_.size()));
    if (memo_ != nullptr && !MemoOnDisk) {
      auto copy = std::make_unique<TGranularMemoryStream>();
      memo_->SetPosition(0);
      copy->CopyFrom(*memo_, memo_->Size());
      memo_ = std::move(copy);
    }
    allBufMaxSize_ = 65520;
  }
  state_ = dsBrowse;
  First();
}

int32_t TATable::ReadStructureAt(int64_t Position, char* Target, int32_t Count) {
  // A file is read at the position in one call, without a seek first.
  if (auto* file = dynamic_cast<THandleStream*>(table_.get())) {
    return file->ReadAt(Position, Target, Count);
  }
  table_->SetPosition(Position);
  return table_->Read(Target, Count);
}

void TATable::Close() {
  if (active_ && !readOnly_) {
    Cancel();
    Flush(true);
  }
  FreeAll();
}

void TATable::FreeAll() {
  // The fields and the record they show go before the bytes they may point into.
  fields_.clear();
  record_.Free();
  data_.clear();
  data_.shrink_to_fit();
  table_.reset();
  memo_.reset();
  descriptors_.clear();
  memoFields_.clear();
  headerBytes_.clear();
  descriptorArea_.clear();
  blocks_.Clear();
  keyIndex_.clear();
  keyIndex_.shrink_to_fit();
  keyProbes_ = 0;
  recordCount_ = 0;
  recordSize_ = 0;
  keyLength_ = 0;
  keyFieldCount_ = 0;
  memoGarbage_ = 0;
  modified_ = false;
  PlaceAt(-1);  // record_ is freed, with its steps
  active_ = false;
  state_ = dsInactive;
}

// --- Positioning

void TATable::First() {
  CheckActive();
  MoveTo(0);
}

void TATable::Refresh() { MoveTo(CurrentRecord(), true); }

void TATable::ClearRecordBuffer() {
  CheckActive();
  record_.Clear();
  ClearMemoFields();
}

void TATable::ClearMemoFields() {
  // Only the memo fields keep anything of a record beside its bytes.
  for (const int index : memoFields_) fields_[index]->Clear();
}

void TATable::MoveTo(int32_t Index, bool Force, bool KeepState) {
  CheckActive();
  Index = std::clamp(Index, 0, recordCount_);
  if (Index == CurrentRecord() && !Force) return;
  PlaceAt(Index);
  if (!readOnly_ && !KeepState && state_ != dsBrowse) Cancel();
  const bool onRecord = current_ < recordCount_ && recordSize_ > 0;
  if (!onRecord) {
    if (!ClearDisabled) ClearRecordBuffer();
  } else {
    // The record's bytes replace the whole record, so only the memo fields need clearing;
    // a failed read still leaves the record cleared.
    if (!ClearDisabled) ClearMemoFields();
    try {
      ShowRecord();
    } catch (...) {
      if (!ClearDisabled) record_.Clear();
      throw;
    }
  }
  RecordChanged();
}

void TATable::ShowRecord() {
  const uint8_t* bytes = nullptr;
  int32_t following = 0;
  if (!readOnly_) {
    // Shown where data_ holds it; whatever changes data_ first takes the record shown into
    // the buffer (HoldShownRecord).
    bytes = data_.data() + static_cast<std::size_t>(current_) * recordSize_;
    following = recordCount_ - 1 - current_;
  } else {
    bool kept = false;
    bytes = blocks_.Record(current_, kept);
    if (!kept) {
      record_.ShowCopy(bytes);  // the spare is read over by the next miss
      return;
    }
    following = blocks_.FollowingKept(current_);
  }
  // Next steps on through the records behind, unless a move must clear memo fields or cancel
  // a change.
  const bool steps = quietMoves_ && memoFields_.empty() && state_ == dsBrowse;
  record_.ShowKept(bytes, steps ? following : 0);
}

void TATable::HoldShownRecord() {
  record_.Buffer();
  // The packed keys are a copy of the records' keys, which may change now.
  keyIndex_.clear();
  keyProbes_ = 0;
}

void TATable::Cancel() {
  if (state_ == dsBrowse || state_ == dsInactive) return;
  state_ = dsBrowse;
  ClearRecordBuffer();
  Refresh();
}
