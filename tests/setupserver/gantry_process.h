#pragma once
// The gantry program (or the test-only server without the administrator test) as a child
// process serving a channel of its own (a name suffix per test), a registry root and a
// scratch folder per test, and the client side of that channel through the channel's
// proxies.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/setupchannel/connection.h"
#include "framework/setupchannel/gantry_tlb.h"

namespace gantrytest {

struct Started {
  bool asNobody = false;          // drop to user 65534 before starting (needs root)
  bool noAdminCheck = true;       // the test-only server; false starts the shipped gantry
  bool squatMapping = false;      // a mapping open to everyone is there before the server
  bool bySudo = false;            // started as sudo leaves it (SUDO_UID), environment kept
  const char* sudoUid = nullptr;  // SUDO_UID exactly so (with bySudo)
  // Runs with the channel's name suffix before the server starts.
  std::function<void(const std::string& suffix)> beforeStart = {};
};

class GantryProcess {
 public:
  // Starts gantry --serve with its own channel suffix, registry root and scratch folder.
  explicit GantryProcess(Started how = {});
  ~GantryProcess();

  // A client connection to this server's channel.
  void Configure(TSharedMemoryConnection& connection) const;
  // The exit code (waits up to 20 s, then kills: 137) and what it wrote on stdout.
  int WaitExit();
  const std::string& Output() const { return output_; }
  bool Running();
  pid_t Pid() const { return pid_; }
  // The names of the files that stand for this channel's objects and exist now.
  std::vector<std::string> ObjectFiles() const;

  const std::filesystem::path& Scratch() const { return scratch_; }
  const std::filesystem::path& RegistryRoot() const { return registryRoot_; }
  const std::string& Suffix() const { return suffix_; }
  // A scratch path in the Windows form a client sends ("Z:\\...").
  std::u16string Wide(const std::filesystem::path& path) const;

 private:
  void RemoveNames() const;

  std::string suffix_;
  std::filesystem::path scratch_;
  std::filesystem::path registryRoot_;
  pid_t pid_ = 0;
  int outFd_ = -1;
  std::string output_;
};

// The message of the last failed call's error information.
std::u16string LastErrorText();

}  // namespace gantrytest
