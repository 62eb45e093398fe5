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
// A processor here runs the same work at speeds that differ by up to half from one second
// to the next (other load on the machine and on its host), so an import alone and one
// beside an export, run one after the other, differ by as much whichever is slowed. So the
// import beside the export of its file is started together with the same import into
// another copy that no export reads: both meet the same machine, and differ only in the
// file they share with the export. Their ratio is what sharing the file costs; the ratio
// to the import run alone (in rounds that take each side first in turn) adds the share of
// the machine the other two processes take, and swings with the machine's load.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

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

// A fresh copy of the dictionary at folder/name.de.
void FreshCopy(const fs::path& folder, const std::string& name) {
  const fs::path copy = folder / (name + ".de");
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-locks"})
    fs::remove(fs::path(copy.string() + suffix), ec);
  fs::copy_file(folder / "base.de", copy);
}

// The import into folder/name.de, with a user dictionary of its own.
benchsupport::ChildTimes Import(const fs::path& folder, const std::string& name, char** env) {
  return benchsupport::RunChild(
      {PARLORA_PROGRAM, "--user-dict", (folder / (name + ".lxd")).string(), "import",
       (folder / "more.txt").string(), "--dict", (folder / name).string(), "--run"},
      env);
}

bool Took(const benchsupport::ChildTimes& t, const fs::path& dict, Run& out) {
  out.wall = t.wallSeconds;
  out.cpu = t.cpuSeconds;
  out.queued = t.queuedSeconds;
  out.logMb = out.leftMb = static_cast<double>(FileSize(dict.string() + "-wal")) / 1e6;
  if (!t.ok) std::fprintf(stderr, "importbeside_bench: the import ended with %d\n", t.exitCode);
  return t.ok;
}

bool MeasureAlone(const fs::path& folder, char** env, Run& out) {
  FreshCopy(folder, "alone");
  return Took(Import(folder, "alone", env), folder / "alone.de", out);
}

struct Beside {
  Run without;                   // the import at the same time into a copy no export reads
  Run beside;                    // the import beside the export of its file
  bool exportOverlapped = true;  // the export had not ended before the import did
  bool exportLeftOut = false;    // it ended naming entries it left out
};

// The export of one copy under way, then two imports started together: into that copy and
// into another.
bool MeasureBeside(const fs::path& folder, char** env, Beside& out) {
  FreshCopy(folder, "work");
  FreshCopy(folder, "copy");
  std::error_code ec;
  fs::remove(folder / "out.xml", ec);  // an export keeps an earlier file
  const fs::path work = folder / "work.de";
  Export exporter({PARLORA_PROGRAM, "--user-dict", work.string(), "export", "--xml",
                   (folder / "out.xml").string()},
                  env);
  if (!exporter.AwaitUnderWay()) {
    std::fprintf(stderr, "importbeside_bench: the export showed no progress\n");
    return false;
  }
  benchsupport::ChildTimes without;
  std::thread other([&] { without = Import(folder, "copy", env); });
  const benchsupport::ChildTimes beside = Import(folder, "work", env);
  // Still going: it was beside the import for the whole of it.
  out.exportOverlapped = exporter.Going();
  other.join();
  bool ok = Took(without, folder / "copy.de", out.without) && Took(beside, work, out.beside);
  // 1: it left entries out (named in what it said); it must end by itself all the same.
  const int code = exporter.Wait();
  out.exportLeftOut = code == 1;
  if (code != 0 && code != 1) {
    std::fprintf(stderr, "importbeside_bench: the export ended with %d: %s\n", code,
                 exporter.Said().c_str());
    ok = false;
  }
  out.beside.leftMb = static_cast<double>(FileSize(work.string() + "-wal")) / 1e6;
  return ok;
}

}  // namespace

int main() {
  std::random_device random;
  const fs::path folder =
      fs::temp_directory_path() / ("parlora-importbeside-bench-" + std::to_string(random()));
  fs::create_directories(folder);
  benchsupport::PrivateConfigEnvironment env(folder / "config");
  const int entries = Size();
  WriteList(folder / "list.txt", entries, 20261218, "");
  WriteList(folder / "more.txt", kImported, 20261219, "Zq");
  const benchsupport::ChildTimes made = benchsupport::RunChild(
      {PARLORA_PROGRAM, "--user-dict", (folder / "base.lxd").string(), "import",
       (folder / "list.txt").string(), "--dict", (folder / "base").string(), "--run"},
      env.get());
  std::error_code copied;
  for (const char* name : {"alone.lxd", "work.lxd", "copy.lxd"})
    if (!copied) fs::copy_file(folder / "base.lxd", folder / name, copied);
  // The export alone, once: whether it leaves entries out without an import beside it.
  const benchsupport::ChildTimes alone =
      benchsupport::RunChild({PARLORA_PROGRAM, "--user-dict", (folder / "base.de").string(),
                              "export", "--xml", (folder / "alone.xml").string()},
                             env.get());
  int result = made.ok && !copied && alone.exitCode >= 0 ? 0 : 1;
  enum { kAlone, kWithout, kBeside, kKinds };
  std::vector<double> wall[kKinds], cpu[kKinds], queued[kKinds], blocked[kKinds], log[kKinds],
      left[kKinds];
  std::vector<double> pairs;  // beside against without, run by run
  const auto note = [&](int kind, const Run& run) {
    wall[kind].push_back(run.wall);
    cpu[kind].push_back(run.cpu);
    queued[kind].push_back(run.queued);
    blocked[kind].push_back(run.queued >= 0 ? run.wall - run.cpu - run.queued : -1);
    log[kind].push_back(run.logMb);
    left[kind].push_back(run.leftMb);
  };
  int overlapped = 0;
  int leftOut = 0;
  for (int round = 0; round < kRounds && result == 0; ++round) {
    for (int step = 0; step < 2 && result == 0; ++step) {
      if ((round + step) % 2 == 0) {
        Run run;
        if (!MeasureAlone(folder, env.get(), run)) result = 1;
        note(kAlone, run);
        continue;
      }
      Beside both;
      if (!MeasureBeside(folder, env.get(), both)) result = 1;
      note(kWithout, both.without);
      note(kBeside, both.beside);
      pairs.push_back(both.beside.wall / both.without.wall);
      if (both.exportOverlapped) ++overlapped;
      if (both.exportLeftOut) ++leftOut;
    }
  }
  if (result != 0) std::fprintf(stderr, "importbeside_bench: a run failed\n");
  if (result == 0) {
    using benchsupport::Max;
    using benchsupport::Median;
    using benchsupport::Min;
    std::printf("import of %d lines into %d entries, medians of %d runs each\n", kImported, entries,
                kRounds);
    std::printf("%-34s %7s %7s %7s %9s %9s %8s %8s\n", "", "wall s", "best s", "CPU s", "queued s",
                "blocked s", "log MB", "left MB");
    const char* names[kKinds] = {"alone", "at once, no export of its file",
                                 "at once, beside the export of it"};
    for (int k = 0; k < kKinds; ++k)
      std::printf("%-34s %7.2f %7.2f %7.2f %9.2f %9.2f %8.1f %8.1f\n", names[k], Median(wall[k]),
                  Min(wall[k]), Median(cpu[k]), Median(queued[k]), Median(blocked[k]),
                  Median(log[k]), Median(left[k]));
    std::printf("%-34s %7.2f %7.2f %7.2f   (run by run: %.2f to %.2f)\n",
                "beside the export / at once", Median(wall[kBeside]) / Median(wall[kWithout]),
                Min(wall[kBeside]) / Min(wall[kWithout]),
                Median(cpu[kBeside]) / Median(cpu[kWithout]), Min(pairs), Max(pairs));
    std::printf("%-34s %7.2f %7.2f %7.2f   (swings with the machine's load)\n",
                "beside the export / alone", Median(wall[kBeside]) / Median(wall[kAlone]),
                Min(wall[kBeside]) / Min(wall[kAlone]), Median(cpu[kBeside]) / Median(cpu[kAlone]));
    std::printf("the export outlasted the import in %d of %d runs\n", overlapped, kRounds);
    std::printf("the export alone %s; beside the import it left entries out in %d of %d runs\n",
                alone.exitCode == 0 ? "left nothing out" : "left entries out", leftOut, kRounds);
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return result;
}
