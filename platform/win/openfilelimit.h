#pragma once
// How many files this process may hold open at once. A program that walks a deep tree holds
// one descriptor per folder of it; the usual soft limit (1,024) is lower than the hard one
// the system allows, and a program may raise its soft limit up to the hard one itself.

#include <cstdint>
#include <string>

namespace win {

struct OpenFileLimit {
  uint64_t soft = 0;
  uint64_t hard = 0;  // UINT64_MAX: no limit
};

// The limits in force now.
OpenFileLimit CurrentOpenFileLimit();
// Raises the soft limit to the hard one (as far as the kernel's own ceiling allows); the
// limits in force afterwards. Programs this one starts inherit the raised limit.
OpenFileLimit RaiseOpenFileLimit();
// "this process may hold at most 1024 open files, its hard limit (ulimit -Hn)": a clause
// for a message about a failure for want of descriptors.
std::string OpenFileLimitText();

}  // namespace win
