/*
 * Turns the raw header and descriptor bytes of a table into structures, checks them against each
 * other and the file size, and derives the key length and the names of companion files. Decoding
 * rejects only short descriptors and overlong names; all other judgement lies in CheckTableLayout,
 * which must pass before offsets and counts are used to reach records.
 */
#include "framework/tables/table_format.h"

#include <string>

#include "framework/tables/table_error.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widefiles.h"

namespace {

uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

uint32_t Le32(std::string_view bytes, std::size_t at) {
  uint32_t value = 0;
  // Runs from the highest byte down, so the lowest comes first in the file: 10 27 00 00 gives
  // 0x2710, which is 10000.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

[[noreturn]] void Damaged(const WideString& path, const std::string& what) {
  throw ETableError(u"TATable.Open: Damaged table (" + path + u"): " + AnsiToWide(what) + u"!");
}

std::string Num(int64_t value) { return std::to_string(value); }

}  // namespace

int MinimumFieldSize(uint8_t type) {
  switch (type) {
    case ftString:
    case ftBoolean:
      return 1;
    case ftSmallInt:
    case ftWord:
      return 2;
    case ftInteger:
    case ftDate:
    case ftTime:
      return 4;
    case ftFloat:
    case ftDateTime:
      return 8;
    default:
      // 0 sets no minimum, so an unknown type passes the size test; CheckTableLayout rejects types
      // above kLastFieldType before it asks.
      return IsMemoType(type) ? kMemoReferenceSize : 0;
  }
}

bool HasTableSignature(std::string_view headerBytes) {
  return headerBytes.size() >= kTableSignature.size() &&
         headerBytes.substr(0, kTableSignature.size()) == kTableSignature;
}

TableHeader DecodeTableHeader(std::string_view b) {
  TableHeader h;
  // Short input gives a default header and no error, so the caller must test the length itself, as
  // ReadStructure does.
  if (b.size() < static_cast<std::size_t>(kTableHeaderSize)) return h;
  h.FieldCount = Le16(b, 6);
  // A stored count with its top bit set turns negative here, which CheckTableLayout reports.
  h.RecordCount = static_cast<int32_t>(Le32(b, 8));
  h.RecordSize = Le16(b, 12);
  h.HasMemo = static_cast<uint8_t>(b[14]);
  h.KeyFieldCount = Le16(b, 15);
  h.DescriptorAreaSize = Le16(b, 17);
  return h;
}

FieldDescriptor DecodeFieldDescriptor(std::string_view b) {
  FieldDescriptor d;
  if (b.size() < static_cast<std::size_t>(kFieldDescriptorSize)) {
    throw ETableError("TATable.Open: Field descriptor cut short!");
  }
  d.FieldType = static_cast<uint8_t>(b[0]);
  d.Size = Le16(b, 1);
  d.Offset = Le16(b, 3);
  const auto length = static_cast<unsigned char>(b[5]);
  if (length > kMaxFieldNameLength) {
    throw ETableError("TATable.Open: Field name longer than 40 characters!");
  }
  d.Name.assign(b.substr(6, length));
  return d;
}

void EncodeRecordCount(std::string& headerBytes, int32_t recordCount) {
  const auto value = static_cast<uint32_t>(recordCount);
  // Changes bytes 8 to 11 only, lowest first: 1000 becomes E8 03 00 00. A header too short for
  // them makes at() throw.
  for (int i = 0; i < 4; ++i) headerBytes.at(8 + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Raises at the first rule broken. With an empty field list only the header rules are tested,
// which lets ReadStructure report a bad header before it decodes any descriptor.
void CheckTableLayout(const TableHeader& h, const std::vector<FieldDescriptor>& fields,
                      int64_t fileSize, const WideString& path) {
  if (int64_t{h.FieldCount} * kFieldDescriptorSize > h.DescriptorAreaSize) {
    Damaged(path, Num(h.FieldCount) + " field descriptors do not fit in a descriptor area of " +
                      Num(h.DescriptorAreaSize) + " bytes");
  }
  if (h.RecordCount < 0) Damaged(path, "negative record count " + Num(h.RecordCount));
  if (h.RecordCount > 0 && h.RecordSize == 0) {
    Damaged(path, Num(h.RecordCount) + " records of 0 bytes");
  }
  // Multiplied in 64 bits: 2,000,000 records of 3,000 bytes make 6,000,000,000, which would
  // overflow 32 bits and could slip past the size test. Bytes after the last record are accepted.
  const int64_t dataEnd = h.DataOffset() + int64_t{h.RecordCount} * h.RecordSize;
  if (h.DataOffset() > fileSize || dataEnd > fileSize) {
    Damaged(path, Num(h.RecordCount) + " records of " + Num(h.RecordSize) +
                      " bytes do not fit in a file of " + Num(fileSize) + " bytes");
  }
  if (h.KeyFieldCount > h.FieldCount) {
    Damaged(path, Num(h.KeyFieldCount) + " key fields of " + Num(h.FieldCount) + " fields");
  }
  int keyEnd = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldDescriptor& f = fields[i];
    const std::string name = "field " + Num(static_cast<int64_t>(i)) + " (" + f.Name + ")";
    if (f.FieldType > kLastFieldType) Damaged(path, name + " has type " + Num(f.FieldType));
    if (int{f.Offset} + f.Size > h.RecordSize) {
      Damaged(path, name + " lies outside the record of " + Num(h.RecordSize) + " bytes");
    }
    if (f.Size < MinimumFieldSize(f.FieldType)) {
      Damaged(path, name + " is too small for its type (" + Num(f.Size) + " bytes)");
    }
    if (i < h.KeyFieldCount) {
      // Key fields must fill the start of the record without gaps: sizes 4 and 10 need offsets 0
      // and 4, leaving keyEnd at 14. KeyLength relies on this when it takes the end of the last
      // key field as the length of the whole key.
      if (f.Offset != keyEnd) Damaged(path, name + " does not follow the key field before it");
      keyEnd += f.Size;
    }
  }
}

int KeyLength(const TableHeader& header, const std::vector<FieldDescriptor>& fields) {
  if (header.KeyFieldCount == 0 || header.KeyFieldCount > fields.size()) return 0;
  const FieldDescriptor& last = fields[header.KeyFieldCount - 1];
  return last.Offset + last.Size;
}

WideString ForceTableExtension(std::u16string_view name) {
  const WideString ext = WideUpperCase(WideExtractFileExt(name));
  if (ext == u".ADB" || ext == u".ALB" || ext == u".ARB") {
    // Only the extension is upper-cased and the rest keeps its case: "x.alb" gives "x.ALB", while
    // "x.txt" falls through to "x.ADB".
    return WideString(name.substr(0, name.size() - ext.size())) + ext;
  }
  return WideChangeFileExt(name, u".ADB");
}

WideString MemoFileName(std::u16string_view mainName) {
  return WideChangeFileExt(mainName, u".AMB");
}

WideString TempMainFileName(std::u16string_view mainName) {
  const WideString ext = WideExtractFileExt(mainName);
  if (ext.size() < 2) return WideChangeFileExt(mainName, u".$$$");
  WideString temp = ext;
  // Replaces the first letter after the dot, so ".ADB" gives ".$DB" and ".ALB" gives ".$LB", both
  // distinct from the temporary memo's ".$MB". An extension without a letter to replace was
  // handled above.
  temp[1] = u'$';
  return WideChangeFileExt(mainName, temp);
}

WideString TempMemoFileName(std::u16string_view mainName) {
  return WideChangeFileExt(mainName, u".$MB");
}

// Appended rather than exchanged, so the main and memo files of one table get separate backups,
// such as X.ADB.BAK and X.AMB.BAK.
WideString BackupFileName(std::u16string_view fileName) { return WideString(fileName) + u".BAK"; }
