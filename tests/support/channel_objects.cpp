/*
 * Turns the names of a channel's objects into the files that hold them for one user, and removes
 * those files; each function builds on the one before it, so the path rule stands in one place.
 */
#include "tests/support/channel_objects.h"

#include <unistd.h>

#include "platform/win/objectfolder.h"

namespace testsupport {

std::string ChannelObjectFile(const std::string& object, uid_t user) {
  // Counting objects (the mutex and the events) are kept beside the others under "sem.".
  const bool counts = object.rfind("hvSetMutex", 0) == 0 || object.rfind("hvSetRequest", 0) == 0 ||
                      object.rfind("hvSetResponse", 0) == 0;
  return win::ObjectFilePath(counts ? "sem." + object : object, user);
}

std::vector<std::string> ChannelObjectFiles(const std::string& suffix, uid_t user) {
  std::vector<std::string> files;
  for (const std::string& name : ChannelObjectNames())
    files.push_back(ChannelObjectFile(name + suffix, user));
  return files;
}

void RemoveChannelObjects(const std::string& suffix, uid_t user) {
  // The result of unlink is ignored, so files that do not exist are no error.
  for (const std::string& file : ChannelObjectFiles(suffix, user)) ::unlink(file.c_str());
}

}  // namespace testsupport
