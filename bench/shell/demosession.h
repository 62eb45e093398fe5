#pragma once
// What the benchmarks of the rendering exports and of parlora share: parlora's host session
// on the demo dictionary (a fresh user dictionary in a temporary folder, removed at the
// end), and the demo dictionary's headwords in their order.

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "apps/parlora/hostsession.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace benchdemo {

class DemoSession {
 public:
  DemoSession() {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("demo-bench-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    session_ = std::make_unique<parlora::HostSession>(
        parlora::MakeSessionPaths(PARLORA_DEMO_DICTIONARY, (folder_ / "user.lxd").string()), 0);
  }
  ~DemoSession() {
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  DemoSession(const DemoSession&) = delete;
  DemoSession& operator=(const DemoSession&) = delete;

  const parlora::HostSession& Session() const { return *session_; }

  // Every headword of the system dictionary, in the engine's order.
  std::vector<std::string> Headwords() const {
    std::vector<std::string> out;
    char index[LEX_MAX_INDEX] = {};
    char headword[LEX_MAX_HEADWORD] = {};
    const long handle = session_->Handle();
    int result =
        DictGetLemmaIndexes(handle, LEX_DICT_SYSTEM, "", LEX_MODE_AT_OR_AFTER, index, headword);
    while (result == 0) {
      out.emplace_back(headword);
      result = DictGetNextLemmaIndexes(handle, LEX_DICT_SYSTEM, index, headword);
    }
    return out;
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<parlora::HostSession> session_;
};

}  // namespace benchdemo
