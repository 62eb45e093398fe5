#pragma once
// Multimedia file I/O: the part of the system's mmio API that custom I/O procedures rely on.
// A compound name "file.EXT+item" is routed to the procedure installed for the FOURCC of
// EXT; every read, seek and close of the opened handle goes through that procedure. There
// is no buffering: each call reaches the procedure.

#include <cstdint>

namespace win {

using FOURCC = std::uint32_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct MMIOINFO;
using LPMMIOPROC = LRESULT (*)(char* info, unsigned message, LPARAM param1, LPARAM param2);

// Opaque handle of an open multimedia file.
struct MmioFile;
using HMMIO = MmioFile*;

// The information record a procedure receives as its first argument. The extra words are
// pointer-wide here, so a procedure may keep an object pointer in one.
struct MMIOINFO {
  std::uint32_t dwFlags = 0;
  FOURCC fccIOProc = 0;
  LPMMIOPROC pIOProc = nullptr;
  unsigned wErrorRet = 0;
  void* htask = nullptr;
  std::int32_t cchBuffer = 0;
  char* pchBuffer = nullptr;
  char* pchNext = nullptr;
  char* pchEndRead = nullptr;
  char* pchEndWrite = nullptr;
  std::int32_t lBufOffset = 0;
  std::int32_t lDiskOffset = 0;
  std::uintptr_t adwInfo[3] = {0, 0, 0};
  std::uint32_t dwReserved1 = 0;
  std::uint32_t dwReserved2 = 0;
  HMMIO hmmio = nullptr;
};

constexpr unsigned MMIOM_READ = 0;
constexpr unsigned MMIOM_WRITE = 1;
constexpr unsigned MMIOM_SEEK = 2;
constexpr unsigned MMIOM_OPEN = 3;
constexpr unsigned MMIOM_CLOSE = 4;

constexpr std::uint32_t MMIO_READ = 0x0000;
constexpr std::uint32_t MMIO_PARSE = 0x0100;
constexpr std::uint32_t MMIO_TOUPPER = 0x0010;
constexpr std::uint32_t MMIO_INSTALLPROC = 0x00010000;
constexpr std::uint32_t MMIO_GLOBALPROC = 0x10000000;
constexpr std::uint32_t MMIO_REMOVEPROC = 0x00020000;
constexpr std::uint32_t MMIO_FINDPROC = 0x00040000;

constexpr unsigned MMIOERR_CANNOTOPEN = 257;

// Up to four characters, padded with blanks; MMIO_TOUPPER upper-cases them.
FOURCC mmioStringToFOURCCA(const char* text, unsigned flags);

// MMIO_INSTALLPROC installs proc for fcc (returns proc), MMIO_REMOVEPROC removes the
// procedure last installed for fcc (returns it, or nullptr when there was none),
// MMIO_FINDPROC returns the installed procedure or nullptr.
LPMMIOPROC mmioInstallIOProcA(FOURCC fcc, LPMMIOPROC proc, std::uint32_t flags);

// Opens a compound name through the procedure of its extension (the part before '+').
// Without a procedure for it, or when the procedure refuses, returns nullptr and sets
// info->wErrorRet when info is given. info->dwFlags is overwritten by flags.
HMMIO mmioOpenA(char* fileName, MMIOINFO* info, std::uint32_t flags);
std::int32_t mmioRead(HMMIO file, char* buffer, std::int32_t count);
// Returns the new position, or -1 when the procedure failed.
std::int32_t mmioSeek(HMMIO file, std::int32_t offset, int origin);
unsigned mmioClose(HMMIO file, unsigned flags);
// The information record of an open file (for procedures' tests and diagnostics).
const MMIOINFO* mmioInfo(HMMIO file);

}  // namespace win
