#pragma once
// The files that stand for a setup channel's named objects, where the platform keeps them
// for a user (platform/win/objectfolder.h): tests ask for them, never build their paths.
//
//   for (const std::string& file : testsupport::ChannelObjectFiles("-t1", 0)) ...

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// The channel's objects by the names the connection gives them (without the suffix).
inline const std::vector<std::string>& ChannelObjectNames() {
  static const std::vector<std::string> names = {"hvSetMemory",         "hvSetServerPresence",
                                                 "hvSetClientPresence", "hvSetMutex",
                                                 "hvSetRequestEvent",   "hvSetResponseEvent"};
  return names;
}

// The file of one object (a name of ChannelObjectNames and the suffix) of `user`.
std::string ChannelObjectFile(const std::string& object, uid_t user);
// The files of every object of the channel with this suffix.
std::vector<std::string> ChannelObjectFiles(const std::string& suffix, uid_t user);
// Removes them, as a creator killed before it could would have.
void RemoveChannelObjects(const std::string& suffix, uid_t user);

}  // namespace testsupport
