#pragma once
// A file begun anew for someone and written as a run goes (a log), through a held folder
// (heldfolder.h). The path's last name is never followed, and what stands there is judged
// before anything is made:
// - a link (ELOOP), a folder (EISDIR), a pipe, a socket, a block device or another user's
//   device (ENXIO, never opened, so nothing waits on a pipe without a reader), a file with
//   a second name (EMLINK: the other name may be anyone's) are refused;
// - a character device of root's or the caller's (/dev/null) is written straight;
// - otherwise the file is replaced as Replacement replaces it (a stranger's file in a
//   sticky folder refused, EPERM; a file of root's or the caller's keeps its owner).
// The new file takes the name at once, empty, by a rename within the held folder: a process
// that holds the old file open keeps it as it was. It keeps the permissions of the file it
// replaces, of root's or the caller's; a new one (or one replacing a stranger's) gets 0644 as
// the umask leaves it; either way no more than `mode` gives (no set-id bits), from the open
// that makes it on (mademodes.h). In a folder a group shares (foldercontrol.h) it goes to
// that group, its members' to read and write as the dictionary there (0660, 0664 where others
// may read the folder), whatever the maker's umask. The descriptor returned writes the new
// file.
//
//   win::Descriptor log;
//   if (const int error = win::BeginFile("run.log", 0600, log)) ... strerror(error)

#include <memory>
#include <string>
#include <string_view>

#include "platform/files/heldfolder.h"

namespace win {

// 0 with file open for writing, or errno (file closed). mode: the most the file may give.
int BeginFile(std::string_view path, mode_t mode, Descriptor& file);

// What BeginFile would answer now, nothing left behind: 0 when the file could be begun
// (a scratch is made beside the name and removed again).
int BeginFileRefusal(std::string_view path);

// The same file begun beside its name, judged as BeginFile judges it, that never costs the
// file standing at the name:
// - where a file stands, the new one takes the name only at Finish, once it is whole and on
//   the disk: a write that fails (a full disk), a stop or a kill leave the old file whole.
//   Without Finish the new file is removed; one a kill left is a scratch that
//   RemoveStaleScratchFiles sweeps;
// - where the name is free, the new file takes it at once, empty, so that what was written
//   before a kill stays readable there (a log naming the work done); a write that fails is
//   cut back off, leaving the writes that went whole.
// A device (/dev/null) is written straight. Two runs that begin one name at once each keep
// their file (logclaim.h): one that finds another run's file at the name, written now or since
// its own start, takes a numbered name of its own beside it (TakenName).
//
//   win::FinishedFile log("run.log", 0600);
//   if (log.Error() != 0) ... strerror(log.Error())
//   log.Write(line); ... if (const int error = log.Finish()) ... strerror(error)
class FinishedFile {
 public:
  FinishedFile(std::string_view path, mode_t mode);
  ~FinishedFile();  // an unfinished file is removed
  FinishedFile(const FinishedFile&) = delete;
  FinishedFile& operator=(const FinishedFile&) = delete;

  // 0 while the file is open and every write went whole; else the first failure's errno.
  int Error() const { return m_error; }
  // All of bytes at the file's end (a write cut short is taken up again), or none of them;
  // 0 or errno. After a failure nothing more is written, and Finish refuses with it.
  int Write(std::string_view bytes);
  // Syncs the new file and, where a file stood, renames it over the name (the rename judges
  // the name again, as Replacement::Commit does); 0 or errno, the old file kept on failure.
  // Once only.
  int Finish();
  // The numbered name (in the path's folder) this file took because another run's file
  // holds the path's own name; empty while it is (or will be) the path's own.
  const std::string& TakenName() const { return m_taken; }
  // The name was free and the new file took it at once: what was written whole stays there,
  // whatever fails after.
  bool TookFreeName() const { return m_tookFreeName; }

 private:
  std::unique_ptr<HeldFolder> m_folder;
  std::unique_ptr<Replacement> m_begun;  // where a file stood, until Finish
  Descriptor m_written;                  // where the name was free (or a device)
  off_t m_whole = 0;                     // the size the writes that went whole made
  int m_error = 0;
  bool m_finished = false;
  bool m_othersLog = false;  // another run wrote the file standing at the start
  std::string m_taken;       // a name of its own (TakenName)
  bool m_tookFreeName = false;
};

}  // namespace win
