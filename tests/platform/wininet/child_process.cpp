/*
 * Starts programs by fork and exec, waits for or ends them, and finds and probes loopback ports.
 * Both ways of starting a program go through Exec, which reports a failed start as exit code 127.
 * ChildProcess keeps the process id while the child has not been collected, and -1 otherwise.
 */
#include "child_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Never returns: replaces the child with the program.
[[noreturn]] void Exec(const std::vector<std::string>& args, const char* output) {
  // Appending keeps earlier output when a program is started again with the same log file.
  const int fd = ::open(output, O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd >= 0) {
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::close(fd);
  }
  // The pointers refer to the strings in args, which live until execvp replaces the process;
  // execvp needs the closing null.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The sbin folders come last, so a program found in the caller's PATH is preferred.
  const std::string path =
      std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin") +
      ":/usr/sbin:/sbin:/usr/local/sbin";
  ::setenv("PATH", path.c_str(), 1);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) Exec(args, "/dev/null");
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  // 127 is the code Exec leaves when the program cannot be run, so a program's own 127 also reads
  // as -1.
  return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  // The port was left at 0, so the system picks a free one and getsockname tells which.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

bool ChildProcess::Start(const std::vector<std::string>& args, const std::string& logFile) {
  pid_ = ::fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) Exec(args, logFile.c_str());
  return true;
}

bool ChildProcess::Running() {
  // With -1, waitpid would wait for any child, and kill in Stop would signal every process it may
  // reach.
  if (pid_ < 0) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

void ChildProcess::Stop() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGTERM);
  // 300 rounds of 10 ms give the program about 3 seconds to end by itself.
  for (int i = 0; i < 300; ++i) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}
