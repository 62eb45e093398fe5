#pragma once
// TATable: the framework's single-table database. It opens one table file (table_format.h)
// from the archive set or from disk, makes one field object per descriptor, positions on
// records, finds records by key by bisection and writes a changed table back.
//
// Contract:
// - A table that is not there is no error: Open returns with Active false.
// - A damaged file raises ETableError; Open then leaves the table closed with everything
//   freed. Every count, size and offset of the file is checked before it is used.
// - Read-only tables (the default) read the records or keys they need from their stream in
//   blocks of records that they keep (record_blocks.h), so repeated searches and scans stay
//   in memory; writable tables live on disk, read all records into memory and hold the memo
//   file in memory unless MemoOnDisk.
// - Changes (Edit/Append, field setters, Post, Delete) happen in memory; Flush (and Close)
//   write the table back. The new files are written whole beside the old ones and renamed
//   over them (memo file first, main file last), so the old table stays whole until the
//   renames; a failure raises "Disk error on updating <path>" (or the stream's error) and
//   leaves the old files and the table in memory as they were, ready for another Flush.
//   A Close whose write-back fails raises and leaves the table open.
// - Names are upper-cased ("x.alb" -> "X.ALB", "x.txt" -> "X.ADB"); files on disk are found
//   ignoring case, as on the system the tables come from.
//
// Errors: ETableError with the texts "TATable.Open: TableName empty!", "TATable.Open: Wrong
// signature (%s)!", "TATable.Open: cannot combine write ability and baggage", "TATable not
// active (%s)!", "TATable still active (%s)!", "GotoKey: No index fields!",
// "TATable.GotoKey: Field type mismatch %s <> %s (%s)", "TATable.GotoKey: No key values
// (%s)!", "TATable: Indexes only with
// integer/string/date/time!", "Field name not specified!", "Field %s does not exist!",
// "TATable.Flush: State <> dsBrowse".

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/archives/stream_flags.h"
#include "framework/tables/current_record.h"
#include "framework/tables/field.h"
#include "framework/tables/key_order.h"
#include "framework/tables/record_blocks.h"
#include "framework/tables/record_data.h"
#include "framework/tables/table_format.h"
#include "framework/tables/table_key.h"
#include "platform/rtl/component.h"
#include "platform/rtl/types.h"

class TStream;

enum TTableState : uint8_t { dsInactive = 0, dsBrowse = 1, dsEdit = 2, dsInsert = 3 };

class TATable : public TComponent {
 public:
  explicit TATable(TComponent* AOwner = nullptr);
  ~TATable() override;

  // Called after every positioning; empty here. A class that derives from this one has
  // every move call it; this class's own steps skip the empty call.
  virtual void RecordChanged() {}
  virtual WideString GetTableName() const { return tableName_; }
  virtual void SetReadOnly(bool Value);
  virtual void SetTableName(const WideString& Value);
  virtual void Open();
  virtual void Close();

  const WideString& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(const WideString& Value);
  bool Active() const { return active_; }
  void SetActive(bool Value);
  bool ReadOnly() const { return readOnly_; }
  bool ExternalTable() const { return externalTable_; }
  void SetExternalTable(bool Value);  // only while ReadOnly
  int32_t AllBufMaxSize() const { return allBufMaxSize_; }
  void SetAllBufMaxSize(int32_t Value) { allBufMaxSize_ = Value; }

  TBaggageStreamFlags BaggageFlags = 0;
  bool ClearDisabled = false;
  bool MemoOnDisk = false;  // set before Open

  void Flush(bool WithMemo);
  TAField* FindField(std::string_view Name) const;  // ignoring case; nullptr
  TAField* FieldByName(std::string_view Name) const;
  void First();
  void Refresh();
  void MoveTo(int32_t Index, bool Force = false, bool KeepState = false);
  void Cancel();
  bool GotoKey(const std::vector<TKeyValue>& Values, bool NoMoveIfMissing = false);
  bool FindKey(const std::vector<TKeyValue>& Values) { return GotoKey(Values, true); }
  bool HasMemo() const { return memo_ != nullptr; }

  // Changing records (writable tables). Edit and Append start a change of the current
  // record or of a new one; the field setters fill the record buffer; Post stores it (a
  // keyed table keeps its key order: the record moves to its place), Cancel drops it.
  // Delete removes the current record. Changed memo values are appended to the memo file
  // on Post; the bytes they replace count as memo garbage, which Flush compacts away.
  void Edit();
  void Append();
  void Post();
  void Delete();

  int32_t RecordCount() const { return recordCount_; }
  int32_t RecordSize() const { return recordSize_; }
  int32_t CurrentRecord() const { return current_ + record_.Steps(); }
  bool Eof() const { return eof_; }
  void Next() {
    // Behind a browsed record shown where the table holds it (a kept block, a writable
    // table's records) there is nothing to cancel, clear or read: the next record is shown
    // where it lies, and record_ counts the step. The steps end before the last record:
    // whatever changes the records takes the record shown into the buffer first, which ends
    // them. Only a table whose RecordChanged is this class's empty one steps (quietMoves_);
    // any other moves through MoveTo, which calls it.
    if (record_.StepKept()) [[likely]] {
      // A step stays on a record, so eof_ is still the false that PlaceAt set: saying so
      // lets a scan's loop skip its Eof test after every step.
      if (eof_) __builtin_unreachable();
      return;
    }
    MoveTo(CurrentRecord() + 1);
  }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TAField* Fields(int Index) const;
  uint16_t KeyFieldCount() const { return keyFieldCount_; }
  int KeyLength() const { return keyLength_; }
  bool Modified() const { return modified_; }
  TTableState State() const { return state_; }
  int32_t MemoGarbage() const { return memoGarbage_; }
  const WideString& FullPath() const { return fullPath_; }
  // The current record's bytes (the record buffer, or the record in a block kept).
  const uint8_t* RecordBuffer() const { return record_.Bytes(); }
  // The memo file (or its copy in memory); nullptr when the table has none.
  TStream* MemoStream() const { return memo_.get(); }

 private:
  [[noreturn]] void RaiseTableError(const WideString& Message) const;
  [[noreturn]] void RaiseNotActive() const;
  void CheckActive() const;
  void CheckInactive() const;
  void CheckWritable() const;
  WideString NameForMessages() const;
  void OpenStreams();
  void ReadStructure();
  // Count bytes of the table stream at Position, as many as it holds there.
  int32_t ReadStructureAt(int64_t Position, char* Target, int32_t Count);
  void ClearRecordBuffer();
  void FreeAll();
  void ClearMemoFields();
  // The bytes of record Index (0 <= Index < RecordCount), valid until the next read.
  const uint8_t* RecordBytes(int32_t Index) {
    if (!readOnly_) return data_.data() + static_cast<std::size_t>(Index) * recordSize_;
    return blocks_.Record(Index);
  }
  // Makes Index the current record, with no steps from it; called again whenever the record
  // count changes.
  void PlaceAt(int32_t Index) {
    current_ = Index;
    eof_ = Index >= recordCount_;
    record_.ResetSteps();
  }
  // Shows record current_ (below RecordCount) in record_.
  void ShowRecord();
  // Copies the record shown into the record buffer and shows that, and drops the packed
  // keys: called before data_ changes, so that no field reads bytes that moved and no search
  // bisects keys that moved.
  void HoldShownRecord();
  int CompareRecordKey(int32_t Index, const TKeyOrderValue* Given, size_t Count);
  // Counts a search's probes; once they reach a share of the record count, the table copies
  // every record's key into keyIndex_, so that later searches bisect keys packed together
  // instead of whole records (a read-only table only when it can keep all its records).
  void CountKeyProbes(int Probes);
  void CheckKeyValues(const std::vector<TKeyValue>& Values, size_t Count) const;
  void StoreChangedMemos();
  size_t KeyPosition(const uint8_t* Record, size_t Exclude) const;
  // Flush's parts: the compacted memo (references updated in Data), the new main file.
  std::unique_ptr<TStream> CompactMemo(TRecordData& Data, const WideString& TempMemo);
  void WriteMainFile(const WideString& FileName, const TRecordData& Data) const;

  bool active_ = false;
  WideString databaseName_;
  WideString tableName_;  // upper case, extension forced
  WideString givenName_;  // the caller's case, extension forced: for the native file system
  WideString fullPath_;   // upper case, for messages
  WideString diskPath_;   // the main file as found on disk
  WideString memoPath_;   // the memo file as found on disk
  int64_t dataOffset_ = 0;
  uint16_t keyFieldCount_ = 0;
  int keyLength_ = 0;
  int32_t recordCount_ = 0;
  int32_t recordSize_ = 0;
  std::unique_ptr<TStream> table_;
  std::unique_ptr<TStream> memo_;
  // The current record is current_ + record_.Steps(): a scan's steps leave current_ where
  // they began (CurrentRecord). PlaceAt sets it.
  int32_t current_ = -1;
  // Whether current_ lies at or after the last record, kept by PlaceAt (whatever changes the
  // record count places the table again): a scan asks at every step, and the steps end
  // before the last record, so they leave it false.
  bool eof_ = false;
  TCurrentRecord record_;    // the fields point at it
  bool quietMoves_ = false;  // RecordChanged is the empty one: Next may step without it
  bool readOnly_ = true;
  TRecordData data_;  // every record, writable tables only
  int32_t allBufMaxSize_ = 65520;
  bool externalTable_ = false;
  std::vector<std::unique_ptr<TAField>> fields_;
  bool modified_ = false;
  TTableState state_ = dsInactive;
  int32_t memoGarbage_ = 0;
  bool memoChanged_ = false;  // values were appended to a memo held in memory
  std::vector<int> memoFields_;
  std::vector<FieldDescriptor> descriptors_;
  TRecordBlocks blocks_;           // the records read so far (read-only tables)
  std::vector<uint8_t> keyIndex_;  // every record's key, KeyLength bytes each; or empty
  int64_t keyProbes_ = 0;          // probes until keyIndex_ is built; -1: it will not be
  std::string headerBytes_;        // the 19 header bytes as read
  std::string descriptorArea_;     // the whole descriptor area as read
};
