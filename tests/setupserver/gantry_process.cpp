/*
 * Runs a server program as a forked child for one test and cleans up after it. The constructor
 * builds a suffix and a scratch folder from the process id and the test's name, clears leftovers,
 * sets any trap the test asked for, then forks and executes the program with its stdout on a pipe.
 * The suffix ties the sides together: the child gets it through its environment, a client through
 * Configure. WaitExit collects the exit code and the piped output; the destructor kills a child
 * not yet collected.
 */
#include "gantry_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/automation/errorinfo.h"
#include "platform/win/kernelobject.h"
#include "platform/win/volumes.h"
#include "tests/support/channel_objects.h"

namespace gantrytest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

GantryProcess::GantryProcess(Started how) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  suffix_ = "-g" + std::to_string(getpid()) + "-" + info->name();
  const char* base = std::getenv("WF_TEST_TMP");
  scratch_ = fs::path(base ? base : fs::temp_directory_path().string()) /
             ("gantry_" + std::to_string(getpid()) + "_" + info->name());
  fs::remove_all(scratch_);
  fs::create_directories(scratch_ / "files");
  registryRoot_ = scratch_ / "registry";
  fs::create_directories(registryRoot_);
  if (how.asNobody) fs::permissions(scratch_, fs::perms::all);
  // Has to come before the squatting mapping and beforeStart, since it would remove what they put
  // under this suffix.
  RemoveNames();
  if (how.squatMapping) {
    const std::string file =
        testsupport::ChannelObjectFile("hvSetMemory" + suffix_, win::ChannelUserId());
    const int fd = open(file.c_str(), O_CREAT | O_RDWR | O_NOFOLLOW, 0666);
    // The umask may cut the mode given to open, so fchmod sets 0666 again.
    if (fd < 0 || fchmod(fd, 0666) != 0 || ftruncate(fd, 0x100000) != 0)
      throw std::runtime_error("cannot make the squatting mapping");
    close(fd);
  }
  if (how.beforeStart) how.beforeStart(suffix_);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come; a changed parent id
    // reveals that.
    if (getppid() != parent) _exit(120);
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    setenv("GANTRY_TEST_CHANNEL_SUFFIX", suffix_.c_str(), 1);
    setenv("WF_REGISTRY_ROOT", registryRoot_.c_str(), 1);
    // The switch older builds read from the environment: the shipped program ignores it.
    setenv("GANTRY_TEST_NO_ADMIN_CHECK", "1", 1);
    if (how.bySudo)
      setenv("SUDO_UID", how.sudoUid ? how.sudoUid : std::to_string(win::ChannelUserId()).c_str(),
             1);
    // The group goes first: after setuid the process would lack the right to change it.
    if (how.asNobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(121);
    // A pending alarm survives execl, so a hung server is ended after 60 seconds.
    alarm(60);
    const char* program = how.noAdminCheck ? GANTRY_TEST_SERVER : GANTRY_PROGRAM;
    execl(program, program, "--serve", static_cast<char*>(nullptr));
    _exit(122);
  }
  // While the parent held this write end, the read loop in WaitExit would never see end of file.
  close(pipeFds[1]);
  outFd_ = pipeFds[0];
}

GantryProcess::~GantryProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (outFd_ >= 0) close(outFd_);
  RemoveNames();
  std::error_code ignored;
  fs::remove_all(scratch_, ignored);
}

std::vector<std::string> GantryProcess::ObjectFiles() const {
  std::vector<std::string> files;
  for (const std::string& file : testsupport::ChannelObjectFiles(suffix_, win::ChannelUserId()))
    if (fs::exists(file)) files.push_back(fs::path(file).filename().string());
  return files;
}

void GantryProcess::RemoveNames() const {
  testsupport::RemoveChannelObjects(suffix_, win::ChannelUserId());
}

void GantryProcess::Configure(TSharedMemoryConnection& connection) const {
  connection.SetNameSuffix(suffix_);
  connection.SetPollInterval(20ms);
}

bool GantryProcess::Running() {
  int status = 0;
  return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
}

int GantryProcess::WaitExit() {
  int status = 0;
  bool ended = false;
  // 2000 tries of 10 ms make the 20 seconds.
  for (int i = 0; i < 2000 && !ended; ++i) {
    ended = waitpid(pid_, &status, WNOHANG) == pid_;
    if (!ended) std::this_thread::sleep_for(10ms);
  }
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  // The child is reaped and its id may be reused; zero keeps the destructor from signalling it.
  pid_ = 0;
  char buffer[4096];
  ssize_t n;
  while ((n = read(outFd_, buffer, sizeof buffer)) > 0) output_.append(buffer, size_t(n));
  // A child ended by SIGKILL (9) yields 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::u16string GantryProcess::Wide(const fs::path& path) const {
  return win::WindowsFileName(path.string());
}

std::u16string LastErrorText() {
  const auto info = GetErrorInfo();
  return info ? info->description : u"<no error information>";
}

}  // namespace gantrytest
