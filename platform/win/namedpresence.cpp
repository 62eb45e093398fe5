#include "platform/win/namedpresence.h"

#include <atomic>
#include <cerrno>

#include "platform/win/error.h"
#include "platform/win/filemapping.h"

namespace win {

// What the holder writes for watchers. A holder that dies leaves `holding` set while the
// kernel drops its lock: that tells an abandoned mark from one given up.
struct NamedPresence::Shared {
  std::atomic<std::uint32_t> holding;  // 1 from Hold to Release
  std::atomic<std::uint32_t> holds;    // how often the mark was taken
};

namespace {

// The object belongs to the channel's user, who can cut it short: the mark read from the
// zeros that then stand in for it means nothing. (So it does when the shared memory space
// had no room for its page.)
void CheckWhole(const NamedFileMapping& mapping) {
  if (mapping.Damaged()) mapping.ThrowDamaged("Presence object " + mapping.PosixName());
}

}  // namespace

NamedPresence::NamedPresence(const std::string& name, UserId user)
    : mapping_(std::make_unique<NamedFileMapping>(name, 4096, user)) {}

NamedPresence::~NamedPresence() { Release(); }

void NamedPresence::KeepName() { mapping_->KeepName(); }

NamedPresence::Shared* NamedPresence::shared() const {
  return reinterpret_cast<Shared*>(mapping_->View().data());
}

void NamedPresence::Hold() {
  if (held_) return;
  CheckWhole(*mapping_);
  if (!mapping_->TryLock())
    throw SystemError(EBUSY, "Another process already serves " + mapping_->PosixName());
  held_ = true;
  shared()->holding.store(1, std::memory_order_release);
  shared()->holds.fetch_add(1, std::memory_order_acq_rel);
  CheckWhole(*mapping_);
}

void NamedPresence::Release() {
  if (!held_) return;
  held_ = false;
  // Given up, not abandoned: cleared before the lock goes.
  shared()->holding.store(0, std::memory_order_release);
  try {
    mapping_->Unlock();
  } catch (const SystemError&) {
    // The lock goes with the descriptor when the object is closed.
  }
}

std::uint32_t NamedPresence::HoldCount() const {
  return shared()->holds.load(std::memory_order_acquire);
}

PresenceState NamedPresence::Query() {
  if (held_) return PresenceState::Present;
  Shared* s = shared();
  // A holder clears `holding` before it unlocks: set before and after a look that found no
  // lock, with no new hold in between, it was left by a holder that died.
  for (int attempt = 0;; ++attempt) {
    CheckWhole(*mapping_);
    const std::uint32_t holds = s->holds.load(std::memory_order_acquire);
    const bool before = s->holding.load(std::memory_order_acquire) != 0;
    const bool locked = mapping_->LockedElsewhere();
    const bool after = s->holding.load(std::memory_order_acquire) != 0;
    const bool sameHold = s->holds.load(std::memory_order_acquire) == holds;
    CheckWhole(*mapping_);
    if (locked) return PresenceState::Present;
    if (!before || !after) return PresenceState::Absent;
    if (!sameHold && attempt < 16) continue;  // another holder came and went: look again
    s->holding.store(0, std::memory_order_release);
    CheckWhole(*mapping_);
    return PresenceState::Abandoned;
  }
}

}  // namespace win
