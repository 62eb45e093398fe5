#pragma once
// What a folder holds, to compare before and after a run that must not change it: each
// entry under it (links not followed) by path, with its owner, mode, links and, for a file, a
// hash of its bytes.

#include <map>
#include <string>

namespace parloratest {

std::map<std::string, std::string> FolderSnapshot(const std::string& folder);

// The same for a runner's folder (parlorarun.h), without the files each run writes there
// (its standard input, output, error and status).
std::map<std::string, std::string> RunnerSnapshot(const std::string& folder);

}  // namespace parloratest
