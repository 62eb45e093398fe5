#pragma once
// Fields whose values live in the table's memo file. The record holds an 8-byte reference
// (offset, length) into the memo file; the value itself is loaded on demand into memory
// and kept there while the record's reference stays the loaded one, so two reads of the same
// value read the memo file once. A reference reaching beyond the memo file, or a non-empty
// value in a table without a memo file, raises ETableError instead of reading outside it.
//
// Setting a value changes only the copy in memory and marks it changed; the table's Post
// writes changed values into the memo file and sets the record's reference.

#include <cstdint>

#include "framework/base/granularmemorystream.h"
#include "framework/tables/field.h"

class TAMBField : public TAField {
 public:
  TStream* GetAsBlobStream() override;
  void SetAsBlobStream(TStream* Value) override;
  using TAField::Assign;
  using TAField::AssignTo;
  void Assign(TStream* Source) override;
  void AssignTo(TStream* Target) override;
  void Clear() override;

  // GetData, then the length from the reference; with a buffer and a length above 0,
  // reads that many bytes (at most the size of the value in memory) from the value in
  // memory at its position.
  virtual bool GetMemoData(void* Record, void* Buffer, int32_t& Length);
  // SetData, the reference's length := Count, and the value in memory emptied and filled
  // from Buffer (when given and Count is above 0).
  virtual void SetMemoData(const void* Record, const void* Buffer, int32_t Count);

  void LoadMemo();
  void SetLoaded(bool Flag);
  // The loaded value is the record's when offset and length both match: an empty value
  // shares its offset with the value stored after it.
  bool IsLoaded() const {
    return int64_t{MemoOffset()} == loadedOffset_ && int64_t{MemoLength()} == loadedLength_;
  }
  int64_t GetMemoSize();

  // The reference in the record.
  uint32_t MemoOffset() const;
  uint32_t MemoLength() const;
  void SetMemoReference(uint32_t Offset, uint32_t Length);

  // Set by the setters, cleared by Clear and by the table once it stored the value.
  bool Changed() const { return changed_; }
  void SetChanged(bool Value) { changed_ = Value; }
  TGranularMemoryStream& Value() { return value_; }

 protected:
  void ReplaceValue(const void* Bytes, int64_t Count);

 private:
  int64_t loadedOffset_ = -1;
  int64_t loadedLength_ = -1;
  bool changed_ = false;
  TGranularMemoryStream value_;
  TGranularMemoryStream handedOut_;
};

class TBytesField : public TAMBField {};
class TVarBytesField : public TAMBField {};

class TBlobField : public TAMBField {
 public:
  AnsiString GetAsString() override;  // the value's bytes
  void SetAsString(const AnsiString& Value) override;
};

class TMemoField : public TBlobField {};
class TGraphicField : public TBlobField {};
