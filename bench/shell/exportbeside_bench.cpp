// An import beside an export of the same dictionary, against the same import alone, both as
// a person runs them: `parlora import LIST --dict D --run` into a dictionary of N entries
// (WF_EXPORTBESIDE_BENCH_ENTRIES, 20,000 unless told) of M new lines
// (WF_EXPORTBESIDE_BENCH_LINES, 5,000). Beside: `parlora --user-dict D export --wordlist OUT`
// is started first and stopped (SIGSTOP, as Ctrl-Z stops it) once its progress shows it
// under way, so that its one snapshot is held for the whole import; it goes on once the
// import ended. Three runs each (WF_EXPORTBESIDE_BENCH_RUNS); wall seconds (min, median,
// max) and the ratio of the medians (goal: at most 1.3). Also the log's size beside the
// file: the most it reached while the export held its snapshot, and after two one-line
// imports once the export ended (the first copies the log into the file, the second starts
// it over; goal: back within the log's limit of 64 MiB). A connection of the bench keeps the
// file open meanwhile, so that no process that ends is its last and removes the log.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bench/support/childruns.h"
#include "bench/support/spread.h"
#include "bench/support/syllablewords.h"

namespace {

int Setting(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int n = text != nullptr ? std::atoi(text) : fallback;
  return n > 0 ? n : fallback;
}

// Distinct headwords, one line each; seed apart for the dictionary and the import.
std::vector<std::string> Lines(int n, unsigned seed, std::set<std::string>& sources) {
  std::mt19937 rng(seed);
  std::vector<std::string> lines;
  while (static_cast<int>(lines.size()) < n) {
    const std::string source =
        benchsupport::SyllableWord(rng, 3 + static_cast<int>(rng() % 3), true);
    if (!sources.insert(source).second) continue;
    lines.push_back(source + "@@@" + benchsupport::SyllableWord(rng, 2, false) + "@@@n");
  }
  return lines;
}

void Write(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
}

std::uintmax_t LogSize(const std::string& dictionary) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(dictionary + "-wal", ec);
  return ec ? 0 : size;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The export, started with its standard error into a file, which shows its progress.
class Export {
 public:
  Export(const std::vector<std::string>& args, char** env, const std::filesystem::path& err)
      : err_(err) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), env) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Export() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::kill(pid_, SIGCONT);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // Waits until its progress shows some entries done, then stops it; false when it ended
  // first or showed none within a minute.
  bool StopUnderWay() {
    static const std::regex kProgress(R"(([1-9]\d*)/\d+ +\d+%)");
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
      if (std::regex_search(ReadAll(err_), kProgress)) {
        ::kill(pid_, SIGSTOP);
        int status = 0;
        return ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling its output
    }
    return false;
  }
  // Lets it go on to its end; whether it ended with 0.
  bool Finish() {
    ::kill(pid_, SIGCONT);
    int status = 0;
    const bool ended = ::waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  std::filesystem::path err_;
};

void Print(const char* name, const std::vector<double>& times, int n) {
  const double median = benchsupport::Median(times);
  std::printf("%-28s %8.2f %8.2f %8.2f s   %8.0f lines/s\n", name, benchsupport::Min(times), median,
              benchsupport::Max(times), n / median);
}

}  // namespace

int main() {
  const int entries = Setting("WF_EXPORTBESIDE_BENCH_ENTRIES", 20000);
  const int lines = Setting("WF_EXPORTBESIDE_BENCH_LINES", 5000);
  const int runs = Setting("WF_EXPORTBESIDE_BENCH_RUNS", 3);
  std::random_device random;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("exportbeside-bench-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  benchsupport::PrivateConfigEnvironment env(folder / "config");
  std::set<std::string> sources;
  Write(folder / "base.txt", Lines(entries, 20261217, sources));
  Write(folder / "more.txt", Lines(lines, 20261218, sources));
  Write(folder / "one.txt", Lines(1, 20261219, sources));
  Write(folder / "two.txt", Lines(1, 20261220, sources));
  const std::string user = (folder / "user.lxd").string();
  const std::string base = (folder / "base.lxd").string();
  const auto import = [&](const std::filesystem::path& list, const std::string& dictionary) {
    const benchsupport::ChildTimes t =
        benchsupport::RunChild({PARLORA_PROGRAM, "--user-dict", user, "import", list.string(),
                                "--dict", dictionary, "--run"},
                               env.get());
    return t.ok ? t.wallSeconds : -1.0;
  };
  bool failed = import(folder / "base.txt", base) < 0;
  std::vector<double> alone;
  std::vector<double> beside;
  std::uintmax_t grown = 0;
  std::uintmax_t after = 0;
  for (int run = 0; run < runs && !failed; ++run) {
    const std::string a = (folder / ("a" + std::to_string(run) + ".lxd")).string();
    const std::string b = (folder / ("b" + std::to_string(run) + ".lxd")).string();
    std::filesystem::copy_file(base, a);
    std::filesystem::copy_file(base, b);
    sqlite3* keeper = nullptr;
    sqlite3_open_v2(b.c_str(), &keeper, SQLITE_OPEN_READONLY, nullptr);
    // A first read opens the log's index: from then on the connection counts as the file's.
    sqlite3_exec(keeper, "SELECT count(*) FROM sysrec", nullptr, nullptr, nullptr);
    const double aloneSeconds = import(folder / "more.txt", a);
    Export exporter({PARLORA_PROGRAM, "--user-dict", b, "export", "--wordlist",
                     (folder / ("w" + std::to_string(run) + ".txt")).string()},
                    env.get(), folder / "export.err");
    if (!exporter.StopUnderWay()) {
      std::fprintf(stderr, "exportbeside_bench: the export showed no progress\n%s\n",
                   ReadAll(folder / "export.err").c_str());
      failed = true;
      break;
    }
    const double besideSeconds = import(folder / "more.txt", b);
    grown = std::max(grown, LogSize(b));
    failed = aloneSeconds < 0 || besideSeconds < 0 || !exporter.Finish();
    // The next writer after the export finds no reader in the log.
    failed = failed || import(folder / "one.txt", b) < 0 || import(folder / "two.txt", b) < 0;
    after = std::max(after, LogSize(b));
    sqlite3_close(keeper);
    alone.push_back(aloneSeconds);
    beside.push_back(besideSeconds);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (failed) {
    std::fprintf(stderr, "exportbeside_bench: a run failed\n");
    return 1;
  }
  std::printf("%d lines into %d entries, %d runs: min, median, max\n", lines, entries, runs);
  Print("import alone (baseline)", alone, lines);
  Print("import beside an export", beside, lines);
  std::printf("ratio beside / alone (medians): %.2f\n",
              benchsupport::Median(beside) / benchsupport::Median(alone));
  std::printf("log beside the file: %.1f MiB at most during the export, %.1f MiB after\n",
              static_cast<double>(grown) / (1 << 20), static_cast<double>(after) / (1 << 20));
  return 0;
}
