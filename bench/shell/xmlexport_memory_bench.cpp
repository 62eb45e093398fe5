// Peak resident memory of `parlora export --xml` over a whole dictionary, beside the
// baseline `parlora export --dic` of the same dictionary: the same program walking the
// same headwords and loading the same entries, its file written line by line as it goes,
// which is how an expert writes a file of any size. And `parlora export --wordlist` of the
// same dictionary (two translations an entry), its peak and its time beside the time of
// `parlora import` of the list the dictionary was made from: the word list is that list
// again, checked by importing it back. The sizes in entries: the arguments, else
// WF_XMLEXPORT_BENCH_ENTRIES (one size), else 10,000 and 100,000 (1,000,000 takes most of
// an hour: give it when there is one). Each dictionary is made first by `parlora import`,
// whose time is the word list's baseline. Printed per size: the peaks in MB, the ratio
// export / baseline, whether the XML export stayed under 100 MB and the word list under
// 150 MB, and the word list's time as a ratio to the import's (goal: within 2). The
// exports' peaks should not grow with the dictionary but for the word list's own lines.
// Each run must succeed; the XML must hold every entry, the word list at least one line an
// entry (the lines it refuses are counted out).

#include <algorithm>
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
#include "bench/support/syllablewords.h"

namespace {

constexpr double kLimitMb = 100;

constexpr double kWordListLimitMb = 150;
constexpr double kWordListTimeGoal = 2;

std::vector<int> Sizes(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i)
    if (const int n = std::atoi(argv[i]); n > 0) sizes.push_back(n);
  if (!sizes.empty()) return sizes;
  if (const char* text = std::getenv("WF_XMLEXPORT_BENCH_ENTRIES"))
    if (const int n = std::atoi(text); n > 0) return {n};
  return {10000, 100000};
}

// n distinct headwords of two translations each, the second with a description.
void WriteList(const std::filesystem::path& path, int n) {
  static const char* const kPos[] = {"n", "v", "adj"};
  std::mt19937 rng(20261216);
  std::set<std::string> sources;
  std::ofstream out(path, std::ios::binary);
  while (static_cast<int>(sources.size()) < n) {
    const int pos = static_cast<int>(rng() % 3);
    const std::string source =
        benchsupport::SyllableWord(rng, 3 + static_cast<int>(rng() % 3), pos == 0);
    if (!sources.insert(source).second) continue;
    const std::string target = benchsupport::SyllableWord(rng, 2, false);
    out << source << "@@@" << target << "@@@" << kPos[pos] << "\n"
        << source << "@@@" << target << "s@@@" << kPos[pos] << "@@@@@@@@@"
        << benchsupport::SyllableWord(rng, 4, false) << "\n";
  }
}

long CountOf(const std::filesystem::path& path, const std::string& what) {
  std::ifstream in(path, std::ios::binary);
  long count = 0;
  for (std::string line; std::getline(in, line);)
    for (std::size_t at = line.find(what); at != std::string::npos; at = line.find(what, at + 1))
      ++count;
  return count;
}

double Mb(long kb) { return kb / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  std::random_device random;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("xmlexport-bench-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  benchsupport::PrivateConfigEnvironment env(folder / "config");
  const std::string user = (folder / "user.lxd").string();
  bool failed = false;
  std::printf("%10s %14s %14s %8s %6s %16s %6s %9s %9s %8s %9s\n", "entries", "export --xml",
              "export --dic", "ratio", "<100MB", "export --wordlist", "<150MB", "import s",
              "wordlist s", "ratio", "lines");
  for (const int size : Sizes(argc, argv)) {
    const std::filesystem::path list = folder / ("list" + std::to_string(size) + ".txt");
    const std::string dictionary = (folder / ("d" + std::to_string(size) + ".lxd")).string();
    WriteList(list, size);
    const benchsupport::ChildTimes made =
        benchsupport::RunChild({PARLORA_PROGRAM, "--user-dict", user, "import", list.string(),
                                "--dict", dictionary, "--run"},
                               env.get());
    const std::filesystem::path xml = folder / "out.xml";
    const std::filesystem::path dic = folder / "out.dic";
    const benchsupport::ChildTimes exported = benchsupport::RunChild(
        {PARLORA_PROGRAM, "--user-dict", dictionary, "export", "--xml", xml.string()}, env.get());
    const benchsupport::ChildTimes baseline = benchsupport::RunChild(
        {PARLORA_PROGRAM, "--user-dict", dictionary, "export", "--dic", dic.string()}, env.get());
    const std::filesystem::path words = folder / "out.txt";
    const benchsupport::ChildTimes wordList = benchsupport::RunChild(
        {PARLORA_PROGRAM, "--user-dict", dictionary, "export", "--wordlist", words.string()},
        env.get());
    // Lines the import derives otherwise in the word list's order than in the list's (a
    // compound's gender from its last part when that came first) are refused, exit 1.
    const long lines = CountOf(words, "<SourceTerm>");
    if (!made.ok || !exported.ok || !baseline.ok || CountOf(xml, "<entry ") != size ||
        (wordList.exitCode != 0 && wordList.exitCode != 1) || lines < size) {
      failed = true;
      break;
    }
    const double peak = Mb(exported.peakResidentKb);
    const double listPeak = Mb(wordList.peakResidentKb);
    const double timeRatio = wordList.wallSeconds / made.wallSeconds;
    std::printf("%10d %11.1f MB %11.1f MB %8.2f %6s %13.1f MB %6s %9.1f %9.1f %8.2f %9ld%s\n", size,
                peak, Mb(baseline.peakResidentKb),
                static_cast<double>(exported.peakResidentKb) / baseline.peakResidentKb,
                peak < kLimitMb ? "yes" : "NO", listPeak,
                listPeak < kWordListLimitMb ? "yes" : "NO", made.wallSeconds, wordList.wallSeconds,
                timeRatio, lines, timeRatio <= kWordListTimeGoal ? "" : "  (over 2)");
    std::fflush(stdout);
    std::error_code gone;
    for (const std::filesystem::path& file : {list, xml, dic, words})
      std::filesystem::remove(file, gone);
    for (const char* suffix : {"", "-locks", "-wal", "-shm"})
      std::filesystem::remove(dictionary + suffix, gone);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (failed) {
    std::fprintf(stderr,
                 "xmlexport_memory_bench: a run failed, or the XML or the word list lost "
                 "entries\n");
    return 1;
  }
  return 0;
}
