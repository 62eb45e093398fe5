// The peak memory of parlora's long runs on a list of 200,000 lines (or of each count given
// as an argument, "10000 100000 1000000"): `import --run` of the list in Windows-1252 and
// in UTF-8 and of a list holding one line of 100 MB (its peak also as a share of the list's
// size), `export --xml` into a pipe (read by this program as it comes) and `export
// --wordlist` of the dictionary made. Each run is a process of its own; its peak resident
// memory comes from wait4. Beside them `parlora --help`, the program's own start, so the
// ratio shows what the work adds. The target for each is below 150 MB; the word list's
// time is also given as a ratio to the import's of the same list (goal: within 2).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bench/support/childruns.h"

namespace {

namespace fs = std::filesystem;

constexpr long kTargetKb = 150 * 1024;

// Lines of the word list; every tenth holds a letter beyond ASCII, in the encoding asked.
void WriteList(const fs::path& path, long lines, bool utf8) {
  std::ofstream out(path, std::ios::binary);
  const std::string umlaut = utf8 ? "\xC3\xBC" : "\xFC";
  for (long i = 0; i < lines; ++i) {
    out << "Wort" << i << (i % 10 == 0 ? umlaut : "") << "@@@word" << i
        << " of the list@@@n@@@subject area " << i % 40 << "\n";
  }
}

// Drains a pipe while the export writes into it, so the writer never waits.
class PipeReader {
 public:
  explicit PipeReader(const fs::path& pipe)
      : m_path(pipe), m_thread([pipe, this] {
          const int fd = ::open(pipe.c_str(), O_RDONLY);
          if (fd < 0) return;
          std::vector<char> buffer(1 << 16);
          ssize_t got = 0;
          while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) m_bytes += got;
          ::close(fd);
        }) {}
  // A run that never opened the pipe would leave the reader waiting: a writer that comes
  // and goes ends its wait.
  ~PipeReader() {
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    m_thread.join();
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

 private:
  fs::path m_path;
  long long m_bytes = 0;
  std::thread m_thread;
};

void Report(const char* what, const benchsupport::ChildTimes& t, long baseKb) {
  std::printf("%-34s %s peak %7.1f MB, ratio %5.1f to --help, %6.1f s%s\n", what,
              t.ok ? "  " : "!!", t.peakResidentKb / 1024.0,
              baseKb > 0 ? static_cast<double>(t.peakResidentKb) / baseKb : 0.0, t.wallSeconds,
              t.peakResidentKb < kTargetKb ? "" : "  (over the 150 MB target)");
}

// A list of a few lines around one line of `bytes` bytes (UTF-8: its letters beyond ASCII
// in two bytes each), as a list without line ends in the right places can be.
void WriteLongLineList(const fs::path& path, long long bytes) {
  std::ofstream out(path, std::ios::binary);
  out << "Haus@@@house\n";
  const std::string piece = "\xC3\xBC" + std::string(1022, 'x');
  for (long long written = 0; written < bytes; written += static_cast<long long>(piece.size()))
    out << piece;
  out << "@@@long\nBaum@@@tree\n";
}

// One count of lines: every run on a list of its own.
void RunAll(const fs::path& folder, char** envp, long lines) {
  const std::string program = PARLORA_PROGRAM;
  const std::string user = (folder / "user.lxd").string();
  WriteList(folder / "list1252.txt", lines, false);
  WriteList(folder / "listutf8.txt", lines, true);

  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {program, "--user-dict", user});
    return benchsupport::RunChild(args, envp);
  };
  const benchsupport::ChildTimes help = run({"--help"});
  const long base = help.peakResidentKb;
  std::printf("%ld lines, peak resident memory of each run (target below 150 MB)\n", lines);
  Report("parlora --help", help, base);
  const benchsupport::ChildTimes imported = run({"import", (folder / "list1252.txt").string(),
                                                 "--dict", (folder / "d1252").string(), "--run"});
  Report("import --run (Windows-1252)", imported, base);
  Report("import --run (UTF-8)",
         run({"import", (folder / "listutf8.txt").string(), "--dict", (folder / "dutf8").string(),
              "--run"}),
         base);
  // One line of 100 MB: the import holds a piece of it, never the line or the list.
  constexpr long long kLongLine = 100LL * 1024 * 1024;
  WriteLongLineList(folder / "longline.txt", kLongLine);
  const benchsupport::ChildTimes longLine = run({"import", (folder / "longline.txt").string(),
                                                 "--dict", (folder / "dlong").string(), "--run"});
  Report("import --run (one 100 MB line)", longLine, base);
  std::printf("%-34s    peak %5.2f of the list's size (%.0f MB)\n", "",
              longLine.peakResidentKb / 1024.0 / (kLongLine / 1048576.0), kLongLine / 1048576.0);
  fs::remove(folder / "longline.txt");
  const std::string dictionary = (folder / "d1252.de").string();
  const fs::path pipe = folder / "pipe";
  ::mkfifo(pipe.c_str(), 0600);
  {
    const PipeReader reader(pipe);
    Report("export --xml into a pipe",
           benchsupport::RunChild(
               {program, "--user-dict", dictionary, "export", "--xml", pipe.string()}, envp),
           base);
  }
  const benchsupport::ChildTimes wordList = benchsupport::RunChild(
      {program, "--user-dict", dictionary, "export", "--wordlist", (folder / "out.txt").string()},
      envp);
  Report("export --wordlist", wordList, base);
  if (imported.ok && wordList.ok && imported.wallSeconds > 0)
    std::printf("%-34s    %.2f (goal: within 2)\n", "export --wordlist time / import time",
                wordList.wallSeconds / imported.wallSeconds);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> counts;
  for (int i = 1; i < argc; ++i)
    if (const long n = std::atol(argv[i]); n > 0) counts.push_back(n);
  if (counts.empty()) counts.push_back(200000);
  std::random_device random;
  const fs::path folder =
      fs::temp_directory_path() / ("parlora-memory-bench-" + std::to_string(random()));
  fs::create_directories(folder);
  benchsupport::PrivateConfigEnvironment env(folder / "config");
  for (const long lines : counts) {
    const fs::path runs = folder / std::to_string(lines);
    fs::create_directories(runs);
    RunAll(runs, env.get(), lines);
    std::error_code ignored;
    fs::remove_all(runs, ignored);
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}
