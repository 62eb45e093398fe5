#pragma once
// The sweeps of the scratch files killed runs left (platform/files/scratchname.h), each
// folder once in a run: a record of files changed together that the sweep does not obey is
// named on standard error once, however many of the run's files lie in its folder (your
// dictionary's, an output's, a log's).

#include <set>
#include <string>
#include <string_view>

namespace parlora {

class ScratchSweeps {
 public:
  // Sweeps folder unless this run swept it before (its path made full and tidied).
  void Sweep(std::string_view folder);

 private:
  std::set<std::string> m_swept;
};

}  // namespace parlora
