#pragma once
// A file written whole or not at all, through a held folder (heldfolder.h): the path is
// walked once, and the bytes go into a scratch file of this process beside the target,
// named as scratchname.h says and created new (no other file, no link is taken over),
// which takes the target's place in one rename within that folder once it is complete and
// on the disk. Until Commit the target is as it was; a scratch that is not committed is
// removed (one a kill left goes with RemoveStaleScratchFiles).
//
// It refuses what a plain write would refuse: an existing file this user may not write
// (EACCES, EROFS), a link others control (EPERM, as the walk refuses it). The new file
// keeps the old one's owner, group and permissions (a private file stays private) when
// that owner is root or this user; another user's file is refused (EPERM) in a sticky
// folder and where this user could not keep its owner, and otherwise (root writing)
// gives way to a fresh file of this user's: a file is never handed to another owner. This
// user's own file of a group the user is not in, which no new file could keep, takes the
// bytes where it stands at Commit (copied from a scratch, as for a device below): a plain
// write's way, so a failure in that copy may leave it cut short.
//
// What the name reaches decides where the bytes go:
// - a symbolic link: its target (followed by the walk's rules), so the link stays a link
//   and the file it points at is replaced; nothing is ever renamed over a link;
// - a regular file or no file: the scratch beside it, committed by rename; a new one is
//   made 0644 (mademodes.h), which the umask may narrow;
// - anything else (a device, a pipe, a socket): written straight, as nothing can take its
//   place; one of another user's is refused (EPERM), unless it is reached through one of
//   this process's own descriptors (/dev/fd/N, /dev/stderr), which nobody else can change.
//   A writer that needs a file name even then gives a folder for the scratch
//   (Options::scratchWhenDirect), and Commit copies the scratch into the target.
// Standard output is told by what the walk reached (the same file as descriptor 1), after
// the walk's own refusals, and written through descriptor 1. A regular file reached only
// through a descriptor (/dev/fd/N of a file) has no name to be replaced under: ELOOP.
// Commit flushes and syncs the scratch, renames it and syncs the folder, so that a power
// cut leaves either the old file or the whole new one under the target's name.
//
//   win::WholeFile file("out.xml");
//   if (!file.IsOpen() || !file.Write(text) || !file.Commit()) ... file.Error() says why

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/filelock.h"
#include "platform/files/heldfolder.h"
#include "platform/files/scratchname.h"

namespace win {

class WriteWay;
class AppendInPlaceWay;

class WholeFile {
 public:
  struct Options {
    std::string suffix = ".part";  // of the scratch's name
    // Non-empty: when the target is written straight, the bytes still go to a scratch
    // named after this path first (for writers that open a file by its name).
    std::string scratchWhenDirect;
    // The bytes written follow the target's own (an append). A regular file under one name
    // that this user may write and nobody else could exchange meanwhile (this user's own, or
    // one in a folder no stranger controls or only its owner does), or a file made new where
    // none was, takes them at Commit where it stands, as a plain append would: all in one
    // write on the descriptor judged, opened O_APPEND, under a write lock of the whole file
    // (filelock.h), with where it began noted beside it (appendnote.h): appends of several
    // processes all land, none in another's, and one a kill cut short is cut off by the next.
    // A stop signal before the write, or the lock held by another for lockWait, fails it
    // with nothing written (EINTR, EAGAIN). Where this layer must not write through (a
    // second name) this user's file's bytes are copied into the scratch first and the file
    // replaced whole, as above; another user's is refused (EPERM, OwnerNotKept).
    bool append = false;
    // How long an append waits for another process's lock on the file (filelock.h).
    std::chrono::milliseconds lockWait = kLockWaitLimit;
  };

  // target: UTF-8, as the file system takes it.
  explicit WholeFile(std::string target);
  WholeFile(std::string target, Options options);
  ~WholeFile();  // an uncommitted scratch is removed
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  bool IsOpen() const;
  // The system's reason (errno) of the first failure; 0 while none.
  int Error() const { return m_error; }
  // What this layer's judgement refused, when Error() is its own EPERM (refusal.h): the
  // same code stands for a link others control and for an owner that cannot be kept.
  const Refusal& Refused() const { return m_refusal; }
  // True when the target is written straight (or copied into): no regular file, or one
  // written where it stands.
  bool IsDirect() const { return m_direct; }
  // True when the target is this process's standard output.
  bool IsStandardOutput() const { return m_standardOutput; }
  // The scratch's name (a path through the held folder, valid while this object lives);
  // empty when the bytes go straight to the target.
  const std::string& ScratchPath() const;
  // An append in place to a file that stood: whether another process holds a lock on it
  // now (what a Commit would wait for).
  bool LockedByAnother() const;
  // For writers that take a FILE*; their failures are found by Commit.
  std::FILE* Stream() const;

  // False once a write failed; later writes are not tried.
  bool Write(std::string_view bytes);
  // Puts the bytes in the target's place (a writer may also have written the scratch by
  // its name meanwhile); false when anything failed, the target then as it was and the
  // scratch removed. Error() then says why: the system's reason of the very call that
  // failed, a write into Stream() too.
  bool Commit();

 private:
  friend bool CommitTogether(std::initializer_list<WholeFile*> files);

  // The kind of writing decided once from what the walk reached, and that way opened.
  void Open(const Options& options);
  void OpenAppend(const struct stat* judged, const Options& options);
  void OpenReplace(const Options& options);
  void OpenInPlace(const Options& options);
  void OpenStraight(Descriptor judged, const struct stat& status, bool throughDescriptor,
                    const Options& options);
  bool Fail(int error);
  void Discard();
  // Commit's steps: the bytes complete and on the disk; the file put in place (what it
  // replaced kept aside); that let go, or the target put back as it was.
  bool Prepare();
  bool Place();
  void Settle();
  bool PutBack();

  std::string m_target;                  // as given
  std::unique_ptr<HeldFolder> m_folder;  // of the target, as the walk held it
  std::unique_ptr<WriteWay> m_way;       // writeways.h
  AppendInPlaceWay* m_append = nullptr;  // m_way, when it is an append in place
  int m_error = 0;
  Refusal m_refusal;
  bool m_direct = false;
  bool m_standardOutput = false;
  bool m_prepared = false;
  bool m_placed = false;
};

// The files committed as one change: each complete first, then each put in place; when one
// fails, those put in place before it go back to what they were, and false (that file's
// Error() says why). Targets written straight cannot be taken back: give them last.
bool CommitTogether(std::initializer_list<WholeFile*> files);

// A new empty file beside path named as WholeFile names its scratch (ScratchNameBeside),
// for a writer that needs a file of its own by name; empty when none could be made (errno
// says why).
std::string CreateScratchBeside(std::string_view path, std::string_view suffix);

// A new file beside path, named so at first, open for reading and writing and its name
// removed at once: nothing is left of it once it is closed, whatever ends the process.
// nullptr when none could be made (errno says why).
std::FILE* OpenUnnamedScratchBeside(std::string_view path, std::string_view suffix);

}  // namespace win
