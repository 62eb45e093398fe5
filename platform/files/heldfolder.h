#pragma once
// Acting on a file for someone. A path is walked once, name by name, each step an openat on
// the folder held before it (the kernel resolving one name, never a link), into a held
// descriptor of the folder of its last name. Every act then is an *at call on that
// descriptor, and what is judged (owner, mode, type) is fstat of the descriptor then used:
// another process renaming names meanwhile cannot change what is acted on.
//
// Who controls a folder: its owner, and, when it has no sticky bit, whoever may write it
// (foldercontrol.h: the other bits; the group bits unless the group holds no one but the
// caller and root; an extended ACL's entries). root and the caller are no strangers; in a
// sticky folder each entry is its owner's. The walk refuses (EPERM)
// - to follow a link whose name sits in a folder a stranger controls, or a stranger's link
//   in a sticky folder (the guard the kernel keeps for links in sticky folders, here
//   whether or not it is switched on);
// - for root, to enter a folder whose name sits in a folder without the sticky bit that
//   others may write: they could exchange it meanwhile for a folder only root may enter;
// A link of /proc (a process's own descriptors) is followed by the kernel, to a folder
// only (ELOOP otherwise): its text is no path to walk. As the last name, one that reaches
// no folder is held as Name(), a link (a writer asks the kernel what it reaches, as for
// /dev/stdout). At most 40 links are followed.
//
// A file replaced (Replacement) is written to a new scratch beside it, named by the sweep's
// rule (scratchname.h) and made with O_EXCL|O_NOFOLLOW and its mode (mademodes.h), synced,
// and renamed over the name within the held folder, which is synced too; the rename judges
// the name again (Commit). The new file keeps the old one's owner, group and mode only when
// that owner is root or the caller; a stranger's file in a sticky folder is refused (EPERM),
// as the kernel refuses to take such a name over; elsewhere a stranger's file gives way to a
// fresh one of the caller's (0644 unless the umask narrows it): a file is never handed to a
// stranger. A writer may let another member's file in a folder a group shares give way so
// too (MembersFiles::GiveWay, foldercontrol.h: GroupMembersFile), judged again at the rename.
//
// A file is removed only when this process made it and still holds it, and only while the
// name still names that file (RemoveMade).
//
//   win::HeldFolder folder("out/list.txt", true);
//   if (folder.IsOpen()) win::ReplaceWhole(folder, folder.Name(), text);

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/files/mademodes.h"
#include "platform/files/refusal.h"

namespace win {

// An open descriptor, closed with the object.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept : m_fd(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return m_fd; }
  explicit operator bool() const { return m_fd >= 0; }
  int Release();

 private:
  int m_fd = -1;
};

class HeldFolder {
 public:
  // The folder of path's last name, walked as said above. followLast: a link at the last
  // name is followed too (by the same rules), and Name() is the name of the file it reaches.
  // A path ending in "/", "." or ".." names that folder itself as ".".
  explicit HeldFolder(std::string_view path, bool followLast = false);
  // The folder `name` in this one, entered by that name: never through a link (ELOOP), a
  // file there is ENOTDIR, and root enters it only as the walk would (EPERM otherwise).
  HeldFolder Below(std::string_view name) const;

  bool IsOpen() const { return static_cast<bool>(m_fd); }
  int Error() const { return m_error; }  // errno of the walk; 0 while open
  // What the walk refused to follow or enter, when Error() is its own EPERM.
  const Refusal& Refused() const { return m_refusal; }
  int Fd() const { return m_fd.Get(); }  // an O_PATH descriptor of the folder
  const std::string& Name() const { return m_name; }
  // A path reaching the held folder itself while this object lives (through /proc), for
  // writers that open a file by its name.
  const std::string& Path() const { return m_path; }
  const struct stat& Status() const { return m_status; }

  // What a name holds now, never followed: an O_PATH descriptor and its status; none
  // (errno set) when there is nothing.
  Descriptor Look(std::string_view name, struct stat& status) const;
  // The same status alone, in one look; false (errno set) when there is nothing.
  bool Stat(std::string_view name, struct stat& status) const;
  // Opens a name, never following a link at it (a file it makes gets `mode` in the open).
  Descriptor Open(std::string_view name, int flags, mode_t mode = kMadeFileMode) const;
  // The new file `name`, made with `mode` in the open (mademodes.h: MakeNewFile): a name
  // that stands, a link too, is EEXIST.
  Descriptor MakeFile(std::string_view name, mode_t mode, int access = O_RDWR) const;
  // A new file of this process beside name, named by the sweep's rule, made with `mode`
  // (mademodes.h: MakeNewFile); made holds its name.
  Descriptor CreateScratch(std::string_view name, std::string_view suffix, std::string& made,
                           int access = O_WRONLY, mode_t mode = kMadeFileMode) const;
  // 0 or errno.
  int Rename(std::string_view from, std::string_view to, unsigned flags = 0) const;
  // Makes the folder `name` with `mode` in the mkdir itself (mademodes.h: MakeNewFolder).
  int MakeFolder(std::string_view name, mode_t mode) const;
  // Removes name while it names the file held open by fd; 0, or errno (ESTALE when the
  // name has come to name another file, which is left alone).
  int RemoveMade(std::string_view name, int fd) const;
  // Removes a scratch this process made (held by fd) by its name; one a writer of this
  // process put under that name meanwhile goes too when it is a regular file of this user:
  // nobody else gives a file a scratch name of this process.
  int RemoveScratch(std::string_view name, int fd) const;
  // Removes name while it holds a regular file of this user, judged by what was looked at:
  // for files a writer of this process named after a scratch of this process (a database's
  // "-wal" beside it). EPERM, and nothing removed, for anything else.
  int RemoveOwnFile(std::string_view name) const;
  void Sync() const;  // best effort: some file systems cannot sync a folder

 private:
  HeldFolder() = default;
  int Walk(std::string_view path, bool followLast);  // errno, or 0 once held

  Descriptor m_fd;
  std::string m_name;
  std::string m_path;
  struct stat m_status {};
  int m_error = 0;
  Refusal m_refusal;
};

// Whether another member's file in a folder a group shares may give way to a fresh one.
enum class MembersFiles { Refused, GiveWay };

// A file written whole in a held folder, as said above. Until Commit the old file stands;
// without Commit the scratch goes with the object.
class Replacement {
 public:
  // freshMode: a fresh file's permissions, given in the open that makes the scratch (the
  // umask or a default ACL may narrow them). keptMost: the most a file that keeps the
  // replaced one's permissions may give; the scratch is made with no more than that either.
  Replacement(const HeldFolder& folder, std::string name, std::string_view suffix,
              mode_t freshMode = kMadeFileMode, MembersFiles members = MembersFiles::Refused,
              mode_t keptMost = 07777);
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  bool IsOpen() const { return static_cast<bool>(m_file); }
  int Error() const { return m_error; }
  // What was refused, when Error() is this class's own EPERM (refusal.h).
  const Refusal& Refused() const { return m_refusal; }
  int Fd() const { return m_file.Get(); }
  const std::string& ScratchName() const { return m_scratch; }
  // Whether a file stood at the name when the replacement began, and its status.
  bool Replaces() const { return m_replaces; }
  const struct stat& Replaced() const { return m_replaced; }

  // Syncs the scratch (the file now at its name: a writer may have put its own there,
  // which must be this user's regular file), renames it over the name and syncs the
  // folder. 0 or errno; on failure the old file stands and the scratch is gone. The rename
  // judges again what it replaces: only the file judged at the start, or nothing where
  // nothing stood then (or this user's own single-named file a writer put there meanwhile);
  // anything else someone put at the name meanwhile stays, refused with EPERM
  // (TargetChangedMeanwhile).
  int Commit();
  void Discard();

  // Commit in two steps, for files that change together: Place puts the new file at the
  // name as Commit does but keeps what it replaced aside (at the scratch's name); Settle
  // then lets that go, and PutBack instead puts it back (a name that was free is freed
  // again), 0 or errno. Without either, Discard and the destructor put it back.
  int Place();
  void Settle();
  int PutBack();

 private:
  int TakeName(int attempts = 4);
  bool StillMembersFile(const Descriptor& out, const struct stat& status) const;
  int Refuse(Refusal::Cause cause);

  const HeldFolder& m_folder;
  std::string m_name;
  std::string m_scratch;
  Descriptor m_file;
  struct stat m_replaced {};
  bool m_replaces = false;
  bool m_membersFile = false;  // the file replaced is another member's (MembersFiles::GiveWay)
  bool m_placed = false;       // Place done, Settle or PutBack not yet
  bool m_undoable = false;     // placed where the name was free: PutBack frees it again
  Descriptor m_old;            // placed: what the new file replaced, at the scratch's name
  int m_error = 0;
  Refusal m_refusal;
};

// bytes as the whole of folder's name (Replacement); 0 or errno. refused, when given, gets
// what the replacement's own EPERM refused.
int ReplaceWhole(const HeldFolder& folder, const std::string& name, std::string_view bytes,
                 mode_t freshMode = kMadeFileMode, Refusal* refused = nullptr);
// The same for a path, a link at its name followed to its file (the walk's refusals too).
int ReplaceWhole(std::string_view path, std::string_view bytes, mode_t freshMode = kMadeFileMode,
                 Refusal* refused = nullptr);

// Makes the folder path and its missing parents, each in the folder held before it (walked
// as said above): the parents kMadeFolderMode, path itself `mode`, each given in the mkdir
// (the umask may narrow it, never widen it); 0 once path is a folder, or errno.
int MakeFolders(std::string_view path, mode_t mode = kMadeFolderMode);

}  // namespace win
