#include "second_user.h"

#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/automation/safearray.h"

namespace gantrytest {

namespace fs = std::filesystem;

bool AsOtherUser(const std::function<bool()>& what) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0))
      _exit(2);
    _exit(what() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

OtherUserRacer::OtherUserRacer(const std::function<void()>& move,
                               const std::function<void()>& prepare)
    : pid_(fork()) {
  if (pid_ != 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (geteuid() == 0 &&
      (setgroups(0, nullptr) != 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0))
    _exit(2);
  if (prepare) prepare();
  for (;;) move();
}

OtherUserRacer::~OtherUserRacer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool OtherUsersLink(const fs::path& target, const fs::path& link) {
  return AsOtherUser([&] {
    std::error_code error;
    fs::create_symlink(target, link, error);
    return !error;
  });
}

void OtherUsersFolder(const fs::path& folder) {
  fs::create_directories(folder);
  if (geteuid() == 0 && chown(folder.c_str(), kOtherUser, kOtherUser) != 0)
    throw std::runtime_error("cannot give " + folder.string() + " to the other user");
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

OleVariant Bytes(const std::string& text) {
  SAFEARRAYBOUND bound{static_cast<uint32_t>(text.size()), 0};
  SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
  std::memcpy(array->pvData, text.data(), text.size());
  return OleVariant::Array(array);
}

}  // namespace gantrytest
