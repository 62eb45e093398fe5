// An import beside a running export against the same import alone, each a process a user
// starts, on a dictionary of 100,000 entries made by `parlora import` (WF_BESIDE_BENCH_SIZE
// sets another size): the import of 4,000 new lines into a fresh copy of it, alone, and
// while `export --xml` runs (started first, and under way: its progress bar shows). The
// export reads one state for its whole walk, so no checkpoint gets through meanwhile and
// the import's log grows. Per run the import's wall time and CPU time, the log's size as the
// import ended and once both ended; where the wall time went besides the CPU time: waiting
// for a processor while ready to run, and the rest, blocked (the disk, a lock, a wait for
// the log); -1 where the system does not tell.
//
// The processors of this machine run the same work at speeds that differ by up to 1.6x from
// one to another (what else their host runs), so a run's time tells as much where it ran
// as what it did. So the import always runs on the first processor this program may use,
// and every export on the others (none pinned with only one), and the runs come in rounds
// that take each kind first in turn: alone, beside an export of another copy (sharing the
// machine, not the file), and beside the export of its own file. The last against the
// second is what sharing the file costs; against the first, sharing the machine as well.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bench/support/childruns.h"
#include "bench/support/spread.h"
#include "bench/support/syllablewords.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 6;
constexpr int kImported = 4000;

int Size() {
  const char* text = std::getenv("WF_BESIDE_BENCH_SIZE");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : 100000;
}

// Made-up nouns, capitalised, one to three translations each; `prefix` keeps two lists apart.
void WriteList(const fs::path& list, int headwords, unsigned seed, const std::string& prefix) {
  std::mt19937 rng(seed);
  std::set<std::string> sources;
  std::ofstream out(list, std::ios::binary);
  while (static_cast<int>(sources.size()) < headwords) {
    const std::string source =
        prefix + benchsupport::SyllableWord(rng, 3 + static_cast<int>(rng() % 3), prefix.empty());
    if (!sources.insert(source).second) continue;
    const int translations = 1 + static_cast<int>(rng() % 3);
    for (int t = 0; t < translations; ++t)
      out << source << "@@@" << benchsupport::SyllableWord(rng, 2, false) << t << "@@@n\n";
  }
}

long long FileSize(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<long long>(size);
}

// The export run in the background: its progress bar (standard error) read through a pipe
// until it ends.
class Export {
 public:
  Export(const std::vector<std::string>& args, char** env) {
    int err[2] = {-1, -1};
    if (::pipe(err) != 0) return;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), env) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    err_ = err[0];
  }
  ~Export() {
    if (reader_.joinable()) reader_.join();
    if (err_ >= 0) ::close(err_);
  }
  Export(const Export&) = delete;
  Export& operator=(const Export&) = delete;

  // Waits until the progress bar shows the walk under way (false: it ended first); the rest
  // is read meanwhile, so the export never waits for its pipe.
  bool AwaitUnderWay() {
    std::string text;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(err_, buffer, sizeof buffer);
      if (got <= 0) return false;
      text.append(buffer, static_cast<std::size_t>(got));
      if (text.find("entries/s") != std::string::npos) break;
    }
    reader_ = std::thread([this] {
      char rest[4096];
      for (ssize_t got; (got = ::read(err_, rest, sizeof rest)) > 0;) {
        last_.append(rest, static_cast<std::size_t>(got));
        if (last_.size() > 8192) last_.erase(0, last_.size() - 4096);
      }
    });
    return true;
  }
  // The end of what it wrote on standard error, once it ended.
  std::string Said() {
    if (reader_.joinable()) reader_.join();
    return last_;
  }
  // Whether it is still going (an end is noted).
  bool Going() {
    if (ended_ || pid_ <= 0) return false;
    ended_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
    return !ended_;
  }
  // Its exit code once it ended; -1 when it did not end by itself.
  int Wait() {
    if (!ended_ && (pid_ <= 0 || ::waitpid(pid_, &status_, 0) != pid_)) return -1;
    ended_ = true;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  int err_ = -1;
  std::thread reader_;
  std::string last_;
};

struct Run {
  double wall = 0;
  double cpu = 0;
  double queued = -1;  // ready to run, waiting for a processor (-1: unknown)
  double logMb = 0;    // as the import ended
  double leftMb = 0;   // once the export ended too
};

// Keeps the calling thread, and what it starts meanwhile, to a set of processors; nothing
// with an empty set.
class PlacedOn {
 public:
  explicit PlacedOn(const std::vector<int>& cpus) {
    if (cpus.empty() || sched_getaffinity(0, sizeof before_, &before_) != 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int cpu : cpus) CPU_SET(cpu, &set);
    placed_ = sched_setaffinity(0, sizeof set, &set) == 0;
  }
  ~PlacedOn() {
    if (placed_) sched_setaffinity(0, sizeof before_, &before_);
  }
  PlacedOn(const PlacedOn&) = delete;
  PlacedOn& operator=(const PlacedOn&) = delete;

 private:
  cpu_set_t before_{};
  bool placed_ = false;
};

// Where the import runs and where the exports do: the first processor allowed and the
// rest; both empty (anywhere) with only one.
struct Places {
  std::vector<int> import;
  std::vector<int> exports;
};

Places PlacesAllowed() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  if (cpus.size() < 2) return {};
  return {{cpus.front()}, {cpus.begin() + 1, cpus.end()}};
}

enum Kind { kAlone, kBesideCopy, kBeside, kKinds };

bool MeasureOne(const fs::path& folder, const Places& places, Kind kind, char** env, Run& out,
                bool& exportOverlapped, bool& exportLeftOut) {
  const fs::path work = folder / "work.de";
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-locks"})
    fs::remove(fs::path(work.string() + suffix), ec);
  fs::copy_file(folder / "base.de", work);
  fs::remove(folder / "out.xml", ec);  // an export keeps an earlier file
  std::unique_ptr<Export> exporter;
  if (kind != kAlone) {
    const PlacedOn placed(places.exports);
    const fs::path exported = kind == kBeside ? work : folder / "copy.de";
    exporter = std::make_unique<Export>(
        std::vector<std::string>{PARLORA_PROGRAM, "--user-dict", exported.string(), "export",
                                 "--xml", (folder / "out.xml").string()},
        env);
    if (!exporter->AwaitUnderWay()) {
      std::fprintf(stderr, "importbeside_bench: the export showed no progress\n");
      return false;
    }
  }
  benchsupport::ChildTimes t;
  {
    const PlacedOn placed(places.import);
    t = benchsupport::RunChild(
        {PARLORA_PROGRAM, "--user-dict", (folder / "user.lxd").string(), "import",
         (folder / "more.txt").string(), "--dict", (folder / "work").string(), "--run"},
        env);
  }
  out.logMb = static_cast<double>(FileSize(work.string() + "-wal")) / 1e6;
  if (exporter) {
    // Still going: it was beside the import for the whole of it.
    exportOverlapped = exporter->Going();
    // 1: it left entries out (named in what it said); it must end by itself all the same.
    const int code = exporter->Wait();
    exportLeftOut = code == 1;
    if (code != 0 && code != 1) {
      std::fprintf(stderr, "importbeside_bench: the export ended with %d: %s\n", code,
                   exporter->Said().c_str());
      return false;
    }
  }
  out.leftMb = static_cast<double>(FileSize(work.string() + "-wal")) / 1e6;
  out.wall = t.wallSeconds;
  out.cpu = t.cpuSeconds;
  out.queued = t.queuedSeconds;
  if (!t.ok) std::fprintf(stderr, "importbeside_bench: the import ended with %d\n", t.exitCode);
  return t.ok;
}

}  // namespace

int main() {
  std::random_device random;
  const fs::path folder =
      fs::temp_directory_path() / ("parlora-importbeside-bench-" + std::to_string(random()));
  fs::create_directories(folder);
  benchsupport::PrivateConfigEnvironment env(folder / "config");
  const int entries = Size();
  const Places places = PlacesAllowed();
  WriteList(folder / "list.txt", entries, 20261218, "");
  WriteList(folder / "more.txt", kImported, 20261219, "Zq");
  const benchsupport::ChildTimes made = benchsupport::RunChild(
      {PARLORA_PROGRAM, "--user-dict", (folder / "user.lxd").string(), "import",
       (folder / "list.txt").string(), "--dict", (folder / "base").string(), "--run"},
      env.get());
  std::error_code copied;
  fs::copy_file(folder / "base.de", folder / "copy.de", copied);
  // The export alone, once: whether it leaves entries out without an import beside it.
  const benchsupport::ChildTimes alone =
      benchsupport::RunChild({PARLORA_PROGRAM, "--user-dict", (folder / "base.de").string(),
                              "export", "--xml", (folder / "alone.xml").string()},
                             env.get());
  int result = made.ok && !copied && alone.exitCode >= 0 ? 0 : 1;
  std::vector<double> wall[kKinds], cpu[kKinds], queued[kKinds], blocked[kKinds], log[kKinds],
      left[kKinds];
  int overlapped = 0;
  int leftOut = 0;
  for (int round = 0; round < kRounds && result == 0; ++round) {
    for (int k = 0; k < kKinds && result == 0; ++k) {
      const Kind kind = static_cast<Kind>((round + k) % kKinds);
      Run run;
      bool exportOverlapped = false;
      bool exportLeftOut = false;
      if (!MeasureOne(folder, places, kind, env.get(), run, exportOverlapped, exportLeftOut)) {
        std::fprintf(stderr, "importbeside_bench: a run failed\n");
        result = 1;
      }
      wall[kind].push_back(run.wall);
      cpu[kind].push_back(run.cpu);
      queued[kind].push_back(run.queued);
      blocked[kind].push_back(run.queued >= 0 ? run.wall - run.cpu - run.queued : -1);
      log[kind].push_back(run.logMb);
      left[kind].push_back(run.leftMb);
      if (kind == kBeside && exportOverlapped) ++overlapped;
      if (kind == kBeside && exportLeftOut) ++leftOut;
    }
  }
  if (result == 0) {
    using benchsupport::Max;
    using benchsupport::Median;
    using benchsupport::Min;
    std::printf("import of %d lines into %d entries, medians of %d runs each; ", kImported, entries,
                kRounds);
    if (places.import.empty())
      std::printf("one processor\n");
    else
      std::printf("the import on processor %d, the exports on %d more\n", places.import.front(),
                  static_cast<int>(places.exports.size()));
    std::printf("%-32s %7s %7s %7s %9s %9s %8s %8s\n", "", "wall s", "best s", "CPU s", "queued s",
                "blocked s", "log MB", "left MB");
    const char* names[kKinds] = {"alone", "beside an export of a copy", "beside the export of it"};
    for (int k = 0; k < kKinds; ++k)
      std::printf("%-32s %7.2f %7.2f %7.2f %9.2f %9.2f %8.1f %8.1f\n", names[k], Median(wall[k]),
                  Min(wall[k]), Median(cpu[k]), Median(queued[k]), Median(blocked[k]),
                  Median(log[k]), Median(left[k]));
    const auto ratios = [&](const char* name, int over, int under) {
      std::printf("%-32s %7.2f %7.2f %7.2f   (worst run against best: %.2f)\n", name,
                  Median(wall[over]) / Median(wall[under]), Min(wall[over]) / Min(wall[under]),
                  Median(cpu[over]) / Median(cpu[under]), Max(wall[over]) / Min(wall[under]));
    };
    ratios("ratio beside it / alone", kBeside, kAlone);
    ratios("ratio beside a copy / alone", kBesideCopy, kAlone);
    ratios("ratio beside it / beside a copy", kBeside, kBesideCopy);
    std::printf("the export of it outlasted the import in %d of %d runs\n", overlapped, kRounds);
    std::printf("the export alone %s; beside the import it left entries out in %d of %d runs\n",
                alone.exitCode == 0 ? "left nothing out" : "left entries out", leftOut, kRounds);
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return result;
}
