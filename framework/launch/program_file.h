#pragma once
// Course program files. A program file carries a 64-byte header in the layout of a DOS
// program header, the native program, and a baggage archive appended behind it:
//
//   offset  0  "HV"
//   offset 28  int32   where the appended archive starts (its items count from offset 0)
//   offset 36  uint32  checksum: CRC-32 from 0, without inversion, of every byte from
//                      offset 40 to the end of the file
//   offset 60  uint32  where the native program starts (64)
//
// The native program lies from its start up to the archive. A program file is read whole
// by one open, checked, and the native program handed to the system from those same bytes
// (platform/win/process.h), so the file that runs is the file that was checked.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

constexpr uint32_t kProgramLocationOffset = 28;
constexpr uint32_t kProgramChecksumOffset = 36;
constexpr uint32_t kProgramChecksumStart = 40;
constexpr uint32_t kProgramImageOffsetField = 60;
constexpr uint32_t kProgramHeaderSize = 64;

class TProgramFile {
 public:
  // Reads the whole file; EFOpenError or EReadError when it cannot be read.
  static TProgramFile Load(const WideString& Path);
  // Reads the whole file open at Handle (from its start); EReadError when it cannot be read.
  static TProgramFile Load(int Handle);
  explicit TProgramFile(std::vector<uint8_t> Bytes) : bytes_(std::move(Bytes)) {}

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  uint32_t StoredChecksum() const;    // 0 for a file shorter than 40 bytes
  uint32_t ComputedChecksum() const;  // over bytes 40..end
  // The raw baggage location word is neither 0 nor -1 (as HasAppendedBaggage).
  bool HasAppendedBaggage() const;
  // Empty when the header's offsets do not describe a program inside the file.
  std::span<const uint8_t> NativeImage() const;

 private:
  std::vector<uint8_t> bytes_;
};

// Appended baggage, and the computed checksum equals the stored one or one of Accepted.
bool ProgramFilePasses(const TProgramFile& File, std::span<const uint32_t> Accepted);

// The launch control's one check of a program file: it passes (ProgramFilePasses), holds
// a native program, and has the SHA-256 (hexadecimal, any case) the settings give, when
// they give one.
enum class TProgramVerdict { Passes, InvalidSignature, OtherSha256 };
TProgramVerdict CheckProgramFile(const TProgramFile& File, std::span<const uint32_t> Accepted,
                                 std::string_view Sha256);

// Where the archive of a program file with a native program of NativeSize bytes starts;
// the archive's items are laid out from there.
uint32_t ProgramArchiveStart(size_t NativeSize);
// A program file of Native and Archive (built for ProgramArchiveStart), checksum filled in.
std::vector<uint8_t> BuildProgramFile(std::span<const uint8_t> Native,
                                      std::span<const uint8_t> Archive);
