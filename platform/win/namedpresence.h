#pragma once
// A named presence mark: one process holds it while it serves, others ask whether it is
// held, was never held (or given up normally), or was abandoned by a process that died.
// The mark is a lock the kernel keeps on the object's descriptor (filemapping.h), dropped
// at once when the holder dies. The object's memory belongs to the channel user, who may
// rewrite it at will: it holds only two counters that the holder writes and the watchers
// read, never anything a process follows or hands to the system.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/kernelobject.h"

namespace win {

class NamedFileMapping;

enum class PresenceState { Absent, Present, Abandoned };

class NamedPresence {
 public:
  NamedPresence(const std::string& name, UserId user);
  ~NamedPresence();
  NamedPresence(const NamedPresence&) = delete;
  NamedPresence& operator=(const NamedPresence&) = delete;

  // Marks this process present; throws SystemError EBUSY when another live process holds
  // the mark. A mark abandoned by a dead holder is taken over.
  void Hold();
  void Release();
  bool Held() const { return held_; }
  void KeepName();  // as NamedFileMapping::KeepName

  // An object cut short by its owner raises SystemError EIO (Hold and Query).
  PresenceState Query();
  // How often the mark has been taken since the object was created: a watcher that saw
  // Absent twice can tell whether a holder came and went in between.
  std::uint32_t HoldCount() const;

 private:
  struct Shared;
  Shared* shared() const;

  std::unique_ptr<NamedFileMapping> mapping_;
  bool held_ = false;
};

}  // namespace win
