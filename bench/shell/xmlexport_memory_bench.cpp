// Peak resident memory of `parlora export --xml` over a whole dictionary, at two sizes
// (N/4 and N entries, N = WF_XMLEXPORT_BENCH_ENTRIES, 100,000 unless told), beside the
// baseline `parlora export --dic` of the same dictionary: the same program walking the
// same headwords and loading the same entries, its file written line by line as it goes,
// which is how an expert writes a file of any size. Each dictionary is made first by
// `parlora import` (not measured). Printed per size: the peak of each in MB, the ratio
// export / baseline, and whether the export stayed under 100 MB; the export's peak should
// not grow with the dictionary. Each run must succeed and the XML must hold every entry.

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

int Entries() {
  const char* text = std::getenv("WF_XMLEXPORT_BENCH_ENTRIES");
  const int n = text != nullptr ? std::atoi(text) : 100000;
  return n > 0 ? n : 100000;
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

int main() {
  const int n = Entries();
  std::random_device random;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("xmlexport-bench-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  benchsupport::PrivateConfigEnvironment env(folder / "config");
  const std::string user = (folder / "user.lxd").string();
  bool failed = false;
  std::printf("%10s %14s %14s %8s  %s\n", "entries", "export --xml", "export --dic", "ratio",
              "under 100 MB");
  for (const int size : {n / 4, n}) {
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
    if (!made.ok || !exported.ok || !baseline.ok || CountOf(xml, "<entry ") != size) {
      failed = true;
      break;
    }
    const double peak = Mb(exported.peakResidentKb);
    std::printf("%10d %11.1f MB %11.1f MB %8.2f  %s\n", size, peak, Mb(baseline.peakResidentKb),
                static_cast<double>(exported.peakResidentKb) / baseline.peakResidentKb,
                peak < kLimitMb ? "yes" : "NO");
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (failed) {
    std::fprintf(stderr, "xmlexport_memory_bench: a run failed or the XML lost entries\n");
    return 1;
  }
  return 0;
}
