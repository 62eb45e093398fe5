#pragma once
// A dictionary read as it stands (lexplace.h) is a file this process holds open, named to
// SQLite as "/proc/self/fd/N". SQLite's own file layer opens every file with O_NOFOLLOW,
// which the kernel refuses for such a name (it is the kernel's link to the file held). So
// that layer's "open" is replaced, once, by one that answers such a name, asked for
// reading, with a new descriptor of the very file held (F_DUPFD_CLOEXEC: no name is looked
// up again, and /proc is not needed), and passes every other name on unchanged. A log, log
// index or journal that open makes beside a database of a group this process is in takes
// that group, as the database's other members need (SQLite makes them in the maker's group).

namespace lexstore {

// Installs the open above into SQLite's default ("unix") file layer; false when that layer
// or its system-call table is missing (the name then fails to open, as before).
bool InstallHeldFileOpen();

}  // namespace lexstore
