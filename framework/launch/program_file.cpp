/*
 * Loads, checks and builds program files as one block of bytes in memory. Both Load forms end in
 * ReadProgramFrom; CheckProgramFile then judges the archive, checksum, native image and optional
 * digest on those same bytes. BuildProgramFile writes the header fields that the checks read back,
 * so a change of layout must be made on both sides.
 */
#include "framework/launch/program_file.h"

#include <algorithm>
#include <cstring>

#include "framework/archives/bag_format.h"
#include "framework/base/crc32.h"
#include "framework/launch/sha256.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/textcase.h"

namespace {

// Lowest byte first. A field that would run past the end reads as 0, which lets callers pass short
// files.
uint32_t ReadLE32(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
         (uint32_t(b[at + 3]) << 24);
}

// Needs four bytes at the offset already present, as it does not grow the vector. The value 64 is
// stored as 40 00 00 00 in hexadecimal.
void PutLE32(std::vector<uint8_t>& b, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

namespace {

TProgramFile ReadProgramFrom(THandleStream& File) {
  const int64_t size = File.Size();
  if (size < 0 || size > (int64_t(1) << 31)) throw EReadError("Program file too large!");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  File.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return TProgramFile(std::move(bytes));
}

}  // namespace

TProgramFile TProgramFile::Load(const WideString& Path) {
  TFileStream file(Path, fmOpenRead | fmShareDenyNone);
  return ReadProgramFrom(file);
}

TProgramFile TProgramFile::Load(int Handle) {
  THandleStream file(Handle);
  file.SetPosition(0);
  return ReadProgramFrom(file);
}

uint32_t TProgramFile::StoredChecksum() const { return ReadLE32(bytes_, kProgramChecksumOffset); }

uint32_t TProgramFile::ComputedChecksum() const {
  // Keeps the unsigned subtraction below from wrapping: for a 30-byte file, 30 - 40 would become a
  // huge length.
  if (bytes_.size() <= kProgramChecksumStart) return 0;
  return CalcCRC32(bytes_.data() + kProgramChecksumStart,
                   static_cast<uint32_t>(bytes_.size() - kProgramChecksumStart), 0);
}

bool TProgramFile::HasAppendedBaggage() const {
  TMemoryStream probe;
  // At most the first 64 bytes are copied, so the probe does not duplicate the whole program.
  probe.WriteBuffer(bytes_.data(), static_cast<int32_t>(std::min<size_t>(bytes_.size(), 64)));
  probe.SetPosition(0);
  const int32_t location = GetBaggageLocation(nullptr, probe, true);
  return location != 0 && location != -1;
}

std::span<const uint8_t> TProgramFile::NativeImage() const {
  if (bytes_.size() < kProgramHeaderSize || bytes_[0] != 'H' || bytes_[1] != 'V') return {};
  const uint32_t start = ReadLE32(bytes_, kProgramImageOffsetField);
  const int32_t archive = static_cast<int32_t>(ReadLE32(bytes_, kProgramLocationOffset));
  // A start of 64 and an archive at 1064 give an image of 1000 bytes. The sign is tested before
  // the casts, so a negative offset cannot pass as a large one, and an archive right at the start
  // is refused because the image would be empty.
  if (start < kProgramHeaderSize || archive <= 0 || static_cast<uint32_t>(archive) <= start ||
      static_cast<size_t>(archive) > bytes_.size()) {
    return {};
  }
  return std::span<const uint8_t>(bytes_.data() + start, static_cast<size_t>(archive) - start);
}

bool ProgramFilePasses(const TProgramFile& File, std::span<const uint32_t> Accepted) {
  if (!File.HasAppendedBaggage()) return false;
  const uint32_t crc = File.ComputedChecksum();
  return crc == File.StoredChecksum() ||
         std::find(Accepted.begin(), Accepted.end(), crc) != Accepted.end();
}

uint32_t ProgramArchiveStart(size_t NativeSize) {
  return static_cast<uint32_t>(kProgramHeaderSize + NativeSize);
}

std::vector<uint8_t> BuildProgramFile(std::span<const uint8_t> Native,
                                      std::span<const uint8_t> Archive) {
  std::vector<uint8_t> bytes(kProgramHeaderSize, 0);
  bytes[0] = 'H';
  bytes[1] = 'V';
  PutLE32(bytes, kProgramLocationOffset, ProgramArchiveStart(Native.size()));
  PutLE32(bytes, kProgramImageOffsetField, kProgramHeaderSize);
  bytes.insert(bytes.end(), Native.begin(), Native.end());
  bytes.insert(bytes.end(), Archive.begin(), Archive.end());
  // Comes last because the sum covers the image offset at 60 and everything appended. The
  // checksum's own field ends before offset 40, so storing it does not change the sum.
  PutLE32(bytes, kProgramChecksumOffset,
          CalcCRC32(bytes.data() + kProgramChecksumStart,
                    static_cast<uint32_t>(bytes.size() - kProgramChecksumStart), 0));
  return bytes;
}

TProgramVerdict CheckProgramFile(const TProgramFile& File, std::span<const uint32_t> Accepted,
                                 std::string_view Sha256) {
  // One verdict stands for a lacking archive, an unaccepted checksum and an unusable image alike.
  if (!ProgramFilePasses(File, Accepted) || File.NativeImage().empty())
    return TProgramVerdict::InvalidSignature;
  if (Sha256.empty()) return TProgramVerdict::Passes;
  // Only the given text needs lowering, as Sha256Hex already answers in lower case. Unlike the
  // checksum, the digest covers the whole file, header included.
  return LowerCase(Sha256) == Sha256Hex(File.Bytes()) ? TProgramVerdict::Passes
                                                      : TProgramVerdict::OtherSha256;
}
