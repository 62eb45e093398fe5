#pragma once
// A dictionary read as it stands (lexplace.h) is a file this process holds open, named to
// SQLite as "/proc/self/fd/N". SQLite's own file layer opens every file with O_NOFOLLOW,
// which the kernel refuses for such a name (it is the kernel's link to the file held). So
// that layer's "open" is replaced, once, by one that answers such a name, asked for
// reading, with a new descriptor of the very file held (F_DUPFD_CLOEXEC: no name is looked
// up again, and /proc is not needed), and passes every other name on unchanged. A log, log
// index or journal that open makes beside a database of a group this process is in takes
// that group, as the database's other members need (SQLite makes them in the maker's group).

#include <sys/types.h>

#include <string>

namespace lexstore {

// Installs the open above into SQLite's default ("unix") file layer; false when that layer
// or its system-call table is missing (the name then fails to open, as before).
bool InstallHeldFileOpen();

// While it lives, an open of `name` (exactly) by SQLite's file layer on this thread must
// reach the file judged (its device and inode): another file put at the name meanwhile is
// closed again at once and the open fails (ESTALE), and Met() says so. One at a time per
// thread.
class ExpectedFile {
 public:
  ExpectedFile(std::string name, dev_t device, ino_t inode);
  ~ExpectedFile();
  ExpectedFile(const ExpectedFile&) = delete;
  ExpectedFile& operator=(const ExpectedFile&) = delete;

  bool Met() const { return m_met; }  // another file was met at the name
  // For the open layer: whether fd, just opened by name, may stand (false: another file met).
  bool Admits(const char* name, int fd);

 private:
  std::string m_name;
  dev_t m_device;
  ino_t m_inode;
  bool m_met = false;
};

}  // namespace lexstore
