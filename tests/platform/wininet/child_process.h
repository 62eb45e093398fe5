#pragma once
// Programs the tests start: a command run to its end, a server kept running until the
// object is destroyed, and a free loopback port for it.

#include <sys/types.h>

#include <string>
#include <vector>

// Runs a program (looked up in PATH and the sbin folders) with its output discarded;
// its exit code, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& args);

// A port on 127.0.0.1 that nothing listened on a moment ago.
int FreeLoopbackPort();

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Starts the program with its output going to logFile; false when it cannot start.
  bool Start(const std::vector<std::string>& args, const std::string& logFile);
  // Whether it still runs.
  bool Running();
  // Ends it (SIGTERM, then SIGKILL after a grace time) and waits for it.
  void Stop();

 private:
  pid_t pid_ = -1;
};

// Whether something accepts connections on 127.0.0.1:port.
bool Accepts(int port);
