#pragma once
// The modes of what these programs make: a folder 0755 (0700 a person's settings folder), a
// file 0644 (0600 one only its maker reads back), a program 0755. Each is given in the call
// that makes it (MakeNewFile, MakeNewFolder), so what is made is never wider than its mode,
// not even for a moment: the umask may narrow it, and a default ACL of the folder, which a
// new entry takes in place of the umask, is capped by it (the mode's group bits cap the
// ACL's mask, so no named entry gets more). What was made is then judged as what stood
// (foldercontrol.h).

#include <sys/types.h>

struct stat;

namespace win {

inline constexpr mode_t kMadeFolderMode = 0755;
inline constexpr mode_t kMadePrivateFolderMode = 0700;
inline constexpr mode_t kMadeFileMode = 0644;
inline constexpr mode_t kMadePrivateFileMode = 0600;
inline constexpr mode_t kMadeProgramMode = 0755;
// A file made in a folder a group shares: its members write it too; the others read it only
// where they may read the folder.
inline constexpr mode_t kMadeSharedFileMode = 0664;

// Makes `name` new in the folder held by `at` (an O_PATH descriptor too, or AT_FDCWD) with
// `mode` in the open itself; flags: the access and any other open flags, to which O_CREAT,
// O_EXCL, O_NOFOLLOW and O_CLOEXEC are added (no name that stands is taken, no link
// followed). A descriptor, or -1 with errno.
int MakeNewFile(int at, const char* name, int flags, mode_t mode);

// Makes the folder `name` in the folder held by `at` with `mode` in the mkdir itself, then
// looks at what was made: more than `mode` (a file system that gives modes of its own) is
// narrowed at once. 0 or errno (EEXIST when the name stands).
int MakeNewFolder(int at, const char* name, mode_t mode);

// Gives what fd holds (a file or folder this process just made; an O_PATH descriptor too)
// no more than `mode`: the bits it was made with (what the umask or a default ACL left of
// the mode asked at its making) that `mode` has too. 0 or errno.
int SetMadeMode(int fd, mode_t mode);

// Gives what fd holds (a file this process just made in a folder `group` shares, its status
// given) to that group, and kMadeSharedFileMode, without the others' read where they may not
// read the folder. Set outright: the umask would keep the group's members out. 0 or errno.
int SetSharedMadeMode(int fd, gid_t group, const struct stat& folder);

}  // namespace win
