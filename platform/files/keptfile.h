#pragma once
// Whether the programs may trust the bytes of a file they read back (a kept file: a
// dictionary and its companions, the options file, the launcher's program, data and
// settings files, a note or record a killed run left, the root helper's files), held by a
// descriptor, for the person acted for. The one answer every such reader asks, on the very
// descriptor its read uses: the file is trusted only when no stranger may write its bytes
// (foldercontrol.h): its owner is the person or root, and neither its mode (the others'
// bits, the group's with another member in the group) nor an entry of its ACL (under the
// mask) lets anyone else write it.
//
//   const win::KeptFileTrust trust = win::TrustKeptFile(fd, status, ::geteuid());
//   if (!trust.Trusted()) Ignore("the file " + path + " " + trust.Words());

#include <sys/types.h>

#include <string>

#include "platform/win/kernelobject.h"

struct stat;

namespace win {

struct KeptFileTrust {
  enum class Cause {
    None,            // trusted
    StrangersFile,   // another user owns it (owner)
    OthersMayWrite,  // its mode, its group or an ACL entry lets another user write it
    Unreadable,      // its status could not be read (error)
  };
  Cause cause = Cause::None;
  UserId owner = 0;
  int error = 0;

  bool Trusted() const { return cause == Cause::None; }
  // "belongs to another user (uid 1001)", "may be written by another user (...)": what
  // follows the file's name in a message; empty when trusted.
  std::string Words() const;
};

// The file held by fd (any descriptor, O_PATH too), status its fstat; person: the one the
// bytes are read for (the caller, or a privileged server's client).
KeptFileTrust TrustKeptFile(int fd, const struct stat& status, UserId person);
// The same, its status read from fd.
KeptFileTrust TrustKeptFile(int fd, UserId person);

}  // namespace win
