/*
 * Routes open, read, seek and close on a multimedia handle to an I/O procedure chosen by FOURCC. A
 * mutex-guarded registry holds the installed procedures; mmioOpenA takes the caller's procedure or
 * looks one up, and stores it in the handle's own MMIOINFO. Later calls use that stored pointer,
 * so removing a procedure from the registry leaves open handles working with it. mmioOpenA
 * allocates the handle and mmioClose frees it.
 */
#include "platform/win/mmio.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace win {

struct MmioFile {
  MMIOINFO info;
};

namespace {

// Installed procedures, newest last: a later installation for the same FOURCC hides the
// earlier one until it is removed, as the system does.
struct ProcRegistry {
  std::mutex lock;
  std::vector<std::pair<FOURCC, LPMMIOPROC>> procs;

  LPMMIOPROC Find(FOURCC fcc) {
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = procs.rbegin(); it != procs.rend(); ++it) {
      if (it->first == fcc) return it->second;
    }
    return nullptr;
  }
};

ProcRegistry& Registry() {
  static ProcRegistry registry;
  return registry;
}

// The FOURCC of the extension of the part before the first '+', upper-cased; 0 when the
// name has no extension there.
FOURCC ProcFourccOf(const std::string& name) {
  const std::string head = name.substr(0, name.find('+'));
  const std::size_t dot = head.find_last_of('.');
  const std::size_t slash = head.find_last_of("\\/:");
  // A dot before the last separator belongs to a directory: in "C:\dir.x\file" the dot is at 6 and
  // the slash at 8, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return 0;
  const std::string ext = head.substr(dot + 1, 4);
  if (ext.empty()) return 0;
  return mmioStringToFOURCCA(ext.c_str(), MMIO_TOUPPER);
}

// The procedure gets the handle's own record, not a copy, so what it writes there is still present
// at the next message.
LRESULT Call(MmioFile* file, unsigned message, LPARAM p1, LPARAM p2) {
  return file->info.pIOProc(reinterpret_cast<char*>(&file->info), message, p1, p2);
}

}  // namespace

FOURCC mmioStringToFOURCCA(const char* text, unsigned flags) {
  unsigned char chars[4] = {' ', ' ', ' ', ' '};
  for (int i = 0; i < 4 && text != nullptr && text[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((flags & MMIO_TOUPPER) != 0 && c < 0x80) c = static_cast<unsigned char>(std::toupper(c));
    chars[i] = c;
  }
  // The first character lands in the lowest byte: "AVI" becomes 0x20495641, with the padding blank
  // on top.
  return static_cast<FOURCC>(chars[0]) | (static_cast<FOURCC>(chars[1]) << 8) |
         (static_cast<FOURCC>(chars[2]) << 16) | (static_cast<FOURCC>(chars[3]) << 24);
}

LPMMIOPROC mmioInstallIOProcA(FOURCC fcc, LPMMIOPROC proc, std::uint32_t flags) {
  ProcRegistry& registry = Registry();
  if ((flags & MMIO_INSTALLPROC) != 0) {
    if (proc == nullptr) return nullptr;
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.procs.emplace_back(fcc, proc);
    return proc;
  }
  if ((flags & MMIO_REMOVEPROC) != 0) {
    std::lock_guard<std::mutex> guard(registry.lock);
    for (auto it = registry.procs.rbegin(); it != registry.procs.rend(); ++it) {
      if (it->first == fcc && (proc == nullptr || it->second == proc)) {
        const LPMMIOPROC removed = it->second;
        // A reverse iterator's base() lies one element past the one it refers to, so it is
        // advanced first; at the newest of three entries this yields index 2, not end().
        registry.procs.erase(std::next(it).base());
        return removed;
      }
    }
    return nullptr;
  }
  if ((flags & MMIO_FINDPROC) != 0) return registry.Find(fcc);
  return nullptr;
}

HMMIO mmioOpenA(char* fileName, MMIOINFO* info, std::uint32_t flags) {
  auto fail = [info](unsigned code) -> HMMIO {
    if (info != nullptr) info->wErrorRet = code;
    return nullptr;
  };
  if (fileName == nullptr) return fail(MMIOERR_CANNOTOPEN);
  auto file = std::make_unique<MmioFile>();
  if (info != nullptr) file->info = *info;
  file->info.dwFlags = flags;
  // A procedure supplied in info wins over any lookup, and a nonzero fccIOProc wins over the
  // extension.
  if (file->info.pIOProc == nullptr) {
    const FOURCC fcc = file->info.fccIOProc != 0 ? file->info.fccIOProc : ProcFourccOf(fileName);
    file->info.fccIOProc = fcc;
    file->info.pIOProc = fcc != 0 ? Registry().Find(fcc) : nullptr;
  }
  if (file->info.pIOProc == nullptr) return fail(MMIOERR_CANNOTOPEN);
  file->info.hmmio = file.get();
  // The procedure receives the whole compound name, '+' part included. If it refuses, the handle
  // is freed without an MMIOM_CLOSE.
  const LRESULT result = Call(file.get(), MMIOM_OPEN, reinterpret_cast<LPARAM>(fileName), 0);
  if (result != 0) return fail(MMIOERR_CANNOTOPEN);
  if (info != nullptr) info->wErrorRet = 0;
  return file.release();
}

std::int32_t mmioRead(HMMIO file, char* buffer, std::int32_t count) {
  if (file == nullptr || buffer == nullptr || count < 0) return -1;
  return static_cast<std::int32_t>(
      Call(file, MMIOM_READ, reinterpret_cast<LPARAM>(buffer), static_cast<LPARAM>(count)));
}

std::int32_t mmioSeek(HMMIO file, std::int32_t offset, int origin) {
  if (file == nullptr) return -1;
  if (Call(file, MMIOM_SEEK, static_cast<LPARAM>(offset), static_cast<LPARAM>(origin)) < 0) {
    return -1;
  }
  // The position comes from the record, so the procedure must keep lDiskOffset current; its return
  // value only signals failure when negative.
  return file->info.lDiskOffset;
}

unsigned mmioClose(HMMIO file, unsigned /*flags*/) {
  if (file == nullptr) return MMIOERR_CANNOTOPEN;
  // Ownership is taken before the call, so the handle is freed whatever the procedure returns and
  // must not be used again.
  const std::unique_ptr<MmioFile> owned(file);
  return static_cast<unsigned>(Call(file, MMIOM_CLOSE, 0, 0));
}

const MMIOINFO* mmioInfo(HMMIO file) { return file != nullptr ? &file->info : nullptr; }

}  // namespace win
