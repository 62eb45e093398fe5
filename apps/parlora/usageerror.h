#pragma once
// The two ways a command fails at the terminal: the person asked for something parlora
// cannot take (a wrong command line: exit status 2), or the work itself failed (a missing
// file, an engine error: exit status 1). Both carry a message for standard error.

#include <stdexcept>
#include <string>

namespace parlora {

class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

}  // namespace parlora
