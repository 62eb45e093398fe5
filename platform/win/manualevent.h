#pragma once
// A manual-reset event inside one process: once set it stays set until reset, and every
// waiter wakes. It is a descriptor the process waits on together with others (a started
// program's end, a socket), so a thread waiting for a program can be released at once.

#include <cstdint>

namespace win {

class ManualEvent {
 public:
  explicit ManualEvent(bool initiallySet = false);  // SystemError when no descriptor is left
  ~ManualEvent();
  ManualEvent(const ManualEvent&) = delete;
  ManualEvent& operator=(const ManualEvent&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;
  // True when the event is set within timeoutMs (-1: no limit).
  bool Wait(int timeoutMs) const;
  // Readable while the event is set; for poll together with other descriptors.
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace win
