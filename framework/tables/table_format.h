#pragma once
// Table files: one table of fixed-length records with a companion memo file for values of
// variable length. All numbers are little-endian.
//
// The main file (".ADB"; ".ALB" and ".ARB" are the same format under other names) starts
// with a 19-byte header: the signature (a length byte 5 and "HVADB"), the field count
// (u16), the record count (32-bit), the record size (u16), a memo flag (non-zero: an ".AMB"
// file of the same base name holds the memo values), the key field count (u16) and the
// size of the descriptor area (u16) that follows the header. The area holds one 46-byte
// descriptor per field — type code, size (u16), offset inside the record (u16), a
// length-prefixed name of at most 40 characters — and may be longer; what follows the
// last descriptor is kept unread and rewritten unchanged. Records follow the area, one
// after another; nothing follows the last one.
//
// Memo fields (types 12-16) hold an 8-byte reference in the record: the value's offset in
// the memo file and its length (0: empty). The memo file has no header.
//
// The first key-field-count fields are the key: they lie one after another from the start
// of the record, and the records are stored in ascending key order.
//
// A table file comes from outside. ParseTableLayout checks every count, size and offset
// against the file's real size and against the record before anything is allocated or
// read, so that a damaged file gives ETableError and no field can reach outside its record.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

enum TAFieldType : uint8_t {
  ftUnknown = 0,
  ftString = 1,
  ftSmallInt = 2,
  ftInteger = 3,
  ftWord = 4,
  ftBoolean = 5,
  ftFloat = 6,
  ftCurrency = 7,
  ftBCD = 8,
  ftDate = 9,
  ftTime = 10,
  ftDateTime = 11,
  ftBytes = 12,
  ftVarBytes = 13,
  ftBlob = 14,
  ftMemo = 15,
  ftGraphic = 16,
};
constexpr uint8_t kLastFieldType = ftGraphic;

constexpr int kTableHeaderSize = 19;
constexpr int kFieldDescriptorSize = 46;
constexpr int kMaxFieldNameLength = 40;
constexpr int kMemoReferenceSize = 8;
constexpr std::string_view kTableSignature = "\x05HVADB";

struct TableHeader {
  uint16_t FieldCount = 0;
  int32_t RecordCount = 0;
  uint16_t RecordSize = 0;
  uint8_t HasMemo = 0;
  uint16_t KeyFieldCount = 0;
  uint16_t DescriptorAreaSize = 0;

  int64_t DataOffset() const { return kTableHeaderSize + DescriptorAreaSize; }
};

struct FieldDescriptor {
  uint8_t FieldType = ftUnknown;
  uint16_t Size = 0;
  uint16_t Offset = 0;
  AnsiString Name;  // Windows-1252, at most 40 bytes
};

// Types whose record value is a memo reference.
constexpr bool IsMemoType(uint8_t type) { return type >= ftBytes && type <= ftGraphic; }
// The fewest record bytes a field of the type needs for its typed accessors (0: any).
int MinimumFieldSize(uint8_t type);

// Whether the bytes start with the signature.
bool HasTableSignature(std::string_view headerBytes);
// Decodes the 19 header bytes (the signature is checked by the caller).
TableHeader DecodeTableHeader(std::string_view headerBytes);
// Decodes one 46-byte descriptor; a name length above 40 raises ETableError.
FieldDescriptor DecodeFieldDescriptor(std::string_view bytes);
// Sets the record count inside 19 header bytes.
void EncodeRecordCount(std::string& headerBytes, int32_t recordCount);

// Checks a header and its descriptors against the file (FileSize bytes, memo file present
// or not): the descriptor area holds every descriptor, the records lie inside the file,
// every field lies inside the record and is large enough for its type, the key fields lie
// one after another from the record's start. Raises ETableError naming Path and the fault.
void CheckTableLayout(const TableHeader& header, const std::vector<FieldDescriptor>& fields,
                      int64_t fileSize, const WideString& path);

// The key's length: offset + size of the last key field, 0 without key fields.
int KeyLength(const TableHeader& header, const std::vector<FieldDescriptor>& fields);

// File names. Names are upper-cased; any main-file extension other than ".ADB", ".ALB"
// and ".ARB" becomes ".ADB" (CaseSensitiveName keeps the caller's case for the native file
// system, upper-casing only the extension it forces).
WideString ForceTableExtension(std::u16string_view name);
WideString MemoFileName(std::u16string_view mainName);      // X.AMB
WideString TempMainFileName(std::u16string_view mainName);  // X.$DB, X.$LB, X.$RB, X.$$$
WideString TempMemoFileName(std::u16string_view mainName);  // X.$MB
WideString BackupFileName(std::u16string_view fileName);    // name + ".BAK"
