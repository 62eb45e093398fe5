// `parlora look WORD` as a new process on a dictionary of 100,000 entries (made by the
// benchmark through `parlora import`), as a user starts it from the terminal: the CPU time
// of the child (user and system, from wait4), median of 20 runs, for a word the dictionary
// holds. Run as root, the same again with the dictionary and its folder
// handed to another user (nobody), so that root reads it as it stands. Beside them
// /bin/true (any process start). WF_LOOK_BENCH_ENTRIES sets the size of the dictionary.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/childruns.h"
#include "bench/support/spread.h"
#include "bench/support/syllablewords.h"

namespace {

constexpr int kRuns = 20;

int Entries() {
  const char* text = std::getenv("WF_LOOK_BENCH_ENTRIES");
  const int n = text != nullptr ? std::atoi(text) : 100000;
  return n > 0 ? n : 100000;
}

// The word list: made-up headwords, one to three translations each; the first headword.
std::string WriteList(const std::filesystem::path& list, int headwords) {
  std::mt19937 rng(20261217);
  std::set<std::string> sources;
  std::ofstream out(list, std::ios::binary);
  std::string first;
  while (static_cast<int>(sources.size()) < headwords) {
    const std::string source =
        benchsupport::SyllableWord(rng, 3 + static_cast<int>(rng() % 3), true);
    if (!sources.insert(source).second) continue;
    if (first.empty()) first = source;
    const int translations = 1 + static_cast<int>(rng() % 3);
    for (int t = 0; t < translations; ++t)
      out << source << "@@@" << benchsupport::SyllableWord(rng, 2, false) << t << "@@@n\n";
  }
  return first;
}

// Median CPU milliseconds of kRuns runs; negative when a run failed.
double MedianMs(const std::vector<std::string>& args, char** env) {
  return benchsupport::MedianCpuMs(args, env, kRuns);
}

}  // namespace

int main() {
  std::random_device random;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("parlora-lookbig-bench-" + std::to_string(random()));
  const std::filesystem::path own = folder / "own";
  std::filesystem::create_directories(own);
  benchsupport::PrivateConfigEnvironment env(folder / "config");
  const std::string word = WriteList(folder / "list.txt", Entries());
  const std::string dictionary = (own / "big.lxd").string();
  const bool made = benchsupport::RunChild(
                        {PARLORA_PROGRAM, "--user-dict", (folder / "user.lxd").string(), "import",
                         (folder / "list.txt").string(), "--dict", dictionary, "--run"},
                        env.get())
                        .ok;
  const std::vector<std::string> look = {PARLORA_PROGRAM, "--user-dict", dictionary, "look"};
  auto lookFor = [&](const std::string& what) {
    std::vector<std::string> args = look;
    args.push_back(what);
    return MedianMs(args, env.get());
  };
  const double floor = MedianMs({"/bin/true"}, env.get());
  // The first run writes the options file beside the dictionary; the timed ones read it.
  if (made)
    benchsupport::RunChild({PARLORA_PROGRAM, "--user-dict", dictionary, "look", word}, env.get());
  const double held = made ? lookFor(word) : -1;
  double others = 0;  // negative: refused
  if (made && ::geteuid() == 0) {
    ::chmod(folder.c_str(), 0755);
    for (const std::filesystem::path& path : {own, std::filesystem::path(dictionary)})
      (void)!::chown(path.c_str(), 65534, 65534);
    ::chmod(dictionary.c_str(), 0644);
    others = lookFor(word);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (floor < 0 || held < 0) {
    std::fprintf(stderr, "lookbig_bench: a run failed\n");
    return 1;
  }
  std::printf("CPU time of the child, median of %d runs, %d entries\n", kRuns, Entries());
  std::printf("/bin/true:                      %7.2f ms\n", floor);
  std::printf("parlora look (a headword):      %7.2f ms\n", held);
  if (others < 0) std::printf("another user's:                 refused\n");
  if (others > 0)
    std::printf("another user's, as it stands:   %7.2f ms, ratio %.2f to your own\n", others,
                others / held);
  return 0;
}
