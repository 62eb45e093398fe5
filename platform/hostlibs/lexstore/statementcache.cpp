/*
 * An open-addressing hash table with linear probing that owns the statements added to it. Adding
 * grows the table first when needed, so that an empty slot remains to end each probe. The mask and
 * shift follow the table's size and change together with it.
 */
#include "platform/hostlibs/lexstore/statementcache.h"

#include <sqlite3.h>

#include <utility>

namespace lexstore {
namespace {

constexpr std::size_t kFirstSize = 64;
constexpr unsigned kBits = 64;

unsigned Log2(std::size_t size) {
  unsigned bits = 0;
  while ((std::size_t{1} << bits) < size) ++bits;
  return bits;
}

}  // namespace

StatementCache::StatementCache()
    : slots_(kFirstSize), mask_(kFirstSize - 1), shift_(kBits - Log2(kFirstSize)) {}

StatementCache::~StatementCache() { FinalizeAll(); }

void StatementCache::FinalizeAll() {
  for (Slot& slot : slots_) {
    if (slot.stmt != nullptr) sqlite3_finalize(slot.stmt);
    slot = Slot{};
  }
  used_ = 0;
}

void StatementCache::Add(const char* sql, sqlite3_stmt* stmt) {
  // With 64 slots the 33rd statement (2 * 33 > 64) doubles the table.
  if (2 * (used_ + 1) > slots_.size()) Grow();
  std::size_t i = SlotOf(sql);
  while (slots_[i].sql != nullptr) i = (i + 1) & mask_;
  slots_[i] = {sql, stmt};
  ++used_;
}

void StatementCache::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  shift_ = kBits - Log2(slots_.size());
  // The shift has changed, so each entry is placed afresh; the statements move over without being
  // finalized.
  for (const Slot& slot : old) {
    if (slot.sql == nullptr) continue;
    std::size_t i = SlotOf(slot.sql);
    while (slots_[i].sql != nullptr) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
}

}  // namespace lexstore
