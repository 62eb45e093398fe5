#pragma once
// The modes of what these programs make: a folder 0755, a file 0644, a program 0755. The
// umask may narrow them, never widen them; nor may a default ACL of the folder, which a new
// entry takes in place of the umask: the mode is set on what was made, once it is made, and
// what was made is then judged as what stood (foldercontrol.h).

#include <sys/types.h>

struct stat;

namespace win {

inline constexpr mode_t kMadeFolderMode = 0755;
inline constexpr mode_t kMadeFileMode = 0644;
inline constexpr mode_t kMadeProgramMode = 0755;
// A file made in a folder a group shares: its members write it too; the others read it only
// where they may read the folder.
inline constexpr mode_t kMadeSharedFileMode = 0664;

// Gives what fd holds (a file or folder this process just made; an O_PATH descriptor too)
// no more than `mode`: the bits it was made with (what the umask or a default ACL left of
// the mode asked at its making) that `mode` has too. 0 or errno.
int SetMadeMode(int fd, mode_t mode);

// Gives what fd holds (a file this process just made in a folder `group` shares, its status
// given) to that group, and kMadeSharedFileMode, without the others' read where they may not
// read the folder. Set outright: the umask would keep the group's members out. 0 or errno.
int SetSharedMadeMode(int fd, gid_t group, const struct stat& folder);

}  // namespace win
