// Every test program starts with a home of its own: HOME and the XDG folders point into a
// fresh folder, so no test reads or writes the invoking user's files, and a test finds the
// same (empty) home on a used machine as on a fresh one. The stand-ins derive the drive
// root, the registry and the caches from these variables. Linked into every test program;
// ctest runs each test in a process of its own, so each test gets its own home.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class OwnHome {
 public:
  OwnHome() : owner_(::getpid()) {
    // A test program started again by a test keeps the home that test gave it.
    if (std::getenv("WF_TEST_HOME") != nullptr) return;
    const char* base = std::getenv("WF_TEST_TMP");
    std::filesystem::path folder =
        base != nullptr && *base != '\0' ? base : std::filesystem::temp_directory_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string name = (folder / "home.XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();  // no test may fall back on the user's
    home_ = name;
    ::setenv("WF_TEST_HOME", name.c_str(), 1);
    ::setenv("HOME", name.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home_ / ".cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home_ / ".local/state").c_str(), 1);
  }
  ~OwnHome() {
    // A forked child (a death test, a helper process) leaves the folder to its parent.
    if (::getpid() != owner_ || home_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  OwnHome(const OwnHome&) = delete;
  OwnHome& operator=(const OwnHome&) = delete;

 private:
  const pid_t owner_;
  std::filesystem::path home_;
};

// Before every other static object of the program, which may already ask for a folder.
__attribute__((init_priority(101))) const OwnHome ownHome;

}  // namespace
