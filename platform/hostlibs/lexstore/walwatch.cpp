#include "platform/hostlibs/lexstore/walwatch.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

namespace lexstore {
namespace {

// SQLite maps the index in regions of 32 KiB; the header lies in the first.
constexpr int kRegionSize = 32768;

static_assert(sizeof(WalWatch::Stamp) % 8 == 0);

// In 8-byte words: every walk step compares the header (the region is page aligned).
void CopyHeader(const volatile unsigned char* header, WalWatch::Stamp& out) {
  const auto* words = reinterpret_cast<const volatile std::uint64_t*>(header);
  for (std::size_t i = 0; i < out.size() / 8; ++i) {
    const std::uint64_t word = words[i];
    std::memcpy(out.data() + 8 * i, &word, 8);
  }
}

// The main database's answer to a pragma that names a mode ("" when none).
std::string PragmaText(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return {};
  std::string text;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (mode != nullptr) text = mode;
  }
  sqlite3_finalize(stmt);
  return text;
}

// Whether the connection shares its log index through the "-shm" file: only then is there
// an index to watch. Asking the file layer for it otherwise makes one: beside a file
// without a log, and beside a file in exclusive locking mode, whose connection keeps its
// index in its own memory and never unmaps (nor closes) a "-shm" file opened for it.
bool SharesLogIndex(sqlite3* db) {
  return PragmaText(db, "PRAGMA main.journal_mode") == "wal" &&
         PragmaText(db, "PRAGMA main.locking_mode") != "exclusive";
}

}  // namespace

void WalWatch::Open(sqlite3* db) {
  if (header_ != nullptr || db == nullptr || !SharesLogIndex(db)) return;
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      file == nullptr || file->pMethods == nullptr || file->pMethods->iVersion < 2 ||
      file->pMethods->xShmMap == nullptr)
    return;
  volatile void* region = nullptr;
  // Not extending: only an index the connection already uses is watched.
  if (file->pMethods->xShmMap(file, 0, kRegionSize, 0, &region) == SQLITE_OK && region != nullptr)
    header_ = static_cast<const volatile unsigned char*>(region);
}

bool WalWatch::Note(Stamp& stamp) const {
  if (header_ == nullptr) return false;
  CopyHeader(header_, stamp);
  // What this session reads next is read after the header (SQLite's writers publish the
  // header last, behind their own barrier).
  std::atomic_thread_fence(std::memory_order_acquire);
  return true;
}

bool WalWatch::Unchanged(const Stamp& stamp) const {
  if (header_ == nullptr) return false;
  Stamp now{};
  CopyHeader(header_, now);
  std::atomic_thread_fence(std::memory_order_acquire);
  return now == stamp;
}

}  // namespace lexstore
