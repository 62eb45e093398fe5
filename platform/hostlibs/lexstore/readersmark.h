#pragma once
// The mark of a reader whose read no lock in the owner's log index guards, and the owner's
// processes that honour it.
//
// Another user's dictionary is read without its log index where none stands beside it (no
// process of its owner at work when the read began), where the reader cannot open it, or
// where it cannot be followed. No lock in the index then keeps the owner's processes from
// copying their log into the file, or from starting the log over, under that read: pages
// would mix two states, and a sound entry would read as damaged. So such a reader marks its
// read in the dictionary's folder (which it can open wherever it may list it), and this
// engine's writers mark there for as long as they copy their log into the file or start it
// over (FrameWritesVfs); where a reader's mark stands they do neither, as where one of their
// own readers still needs the log, and a reader waits while a writer's stands. The marks are
// shared locks of open file descriptions (a folder opens to read only) on two bytes at twice
// the file's inode number, the readers' and the writers': each side takes its own and then
// looks at the other's, so that of two that come at once one always gives way. Closing a
// descriptor drops no other lock of the process.

#include <sys/types.h>

#include <string>

#include "platform/files/heldfolder.h"

namespace lexstore {

class ReadersMark {
 public:
  // The mark of the file at `name` (a full name, as SQLite names a file: its folder is all
  // up to the last "/"), whose inode is `inode`.
  ReadersMark(std::string name, ino_t inode);
  ReadersMark(const ReadersMark&) = delete;
  ReadersMark& operator=(const ReadersMark&) = delete;

  // A reader's: true when its mark stands now, or when the folder cannot be opened to read
  // (no mark can stand there, anyone's); false while a writer's stands.
  bool Share();
  // A writer's: true when its mark stands now, or when no mark can stand; false while a
  // reader's stands.
  bool Take();
  // Lets go of the mark; nothing when it is not held.
  void Release();

 private:
  bool Claim(off_t own, off_t other);

  std::string folderName_;
  off_t readers_ = 0;       // the readers' byte; the writers' follows it
  win::Descriptor folder_;  // opened to read on first use
  bool tried_ = false;
  off_t held_ = -1;  // the byte this side holds
};

}  // namespace lexstore
