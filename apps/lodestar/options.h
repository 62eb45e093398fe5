#pragma once
// lodestar's command line: --help, or a course to launch with the launch control's
// settings as --name=value options (see kLodestarHelp). No options: the demo.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

extern const char* const kLodestarHelp;

struct TLodestarOptions {
  bool help = false;
  bool demo = true;  // no course given
  std::string executable;
  std::vector<std::string> bags;  // archives opened in the archive set first
  std::string target;
  std::string local;
  std::array<std::string, 6> params;
  std::string lmsUrl, lmsUserName, lmsFirstName, lmsLastName, lmsCourseId, lmsGroupId;
  std::string sha256;
  std::vector<uint32_t> acceptedChecksums;
  bool dontWait = false;
  bool logFile = false;
  int timeoutSeconds = 0;  // 0: wait until the program ends
};

// std::invalid_argument with a message for the user on an unknown or malformed option.
TLodestarOptions ParseLodestarOptions(const std::vector<std::string>& args);
