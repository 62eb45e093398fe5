#pragma once
// What the tests of the root helper share: a second local user (nobody) who places files,
// folders and links where the client will name them, and the bytes that travel.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/automation/variant.h"

namespace gantrytest {

inline constexpr uid_t kOtherUser = 65534;

// Runs `what` in a process of its own, as the other user when this test runs as the
// administrator; true when it succeeded.
bool AsOtherUser(const std::function<bool()>& what);
// A symbolic link made by the other user; true when it was made.
bool OtherUsersLink(const std::filesystem::path& target, const std::filesystem::path& link);
// Makes the folder (and its parents) and gives it to the other user.
void OtherUsersFolder(const std::filesystem::path& folder);

// The other user doing `move` again and again, as fast as it can, in a process of its own
// while the object lives; `prepare` runs once in that process first (what it opens stays
// open). The move may only make system calls: the process is forked from one with threads.
class OtherUserRacer {
 public:
  explicit OtherUserRacer(const std::function<void()>& move,
                          const std::function<void()>& prepare = {});
  ~OtherUserRacer();
  OtherUserRacer(const OtherUserRacer&) = delete;
  OtherUserRacer& operator=(const OtherUserRacer&) = delete;
  bool Running() const { return pid_ > 0; }

 private:
  pid_t pid_;
};

std::string ReadAll(const std::filesystem::path& file);
// The bytes as the one-dimensional byte array a stream writes.
OleVariant Bytes(const std::string& text);

}  // namespace gantrytest
