// 1,000 appends of one entry's XML to one file, as parlora's "xml WORD --out FILE" makes
// them (MakeHTMLDictionaryEntryFile, through the platform's whole-file writer in append
// mode), beside the baseline of the same entry XML made (MakeXMLDictionaryEntry) and
// appended directly with write(2) to a file opened O_APPEND each time, as a plain fopen
// append does. Each iteration starts from an empty file, so a writer that copies the file
// on every append shows its growth. Wall-clock time: an append waits on the disk too.
//   Library/AppendEntries:  the library's appends.
//   Plain/AppendEntries:    the baseline.
//   Old/AppendEntries:      the road of the library's append before it went through the
//                           whole-file writer: the baseline with the library's check that
//                           the target is no dictionary, and a plain fopen append.
//   Layer/Append:           1,000 appends of a 2 KB text through the whole-file writer alone.
//   Plain/Append:           the same with write(2) on O_APPEND.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apps/parlora/hostsession.h"
#include "bench/shell/demosession.h"
#include "platform/classlib/clist.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/files/wholefile.h"
#include "shell/renderexports.h"

namespace {

constexpr int kAppends = 1000;

struct Fixture {
  benchdemo::DemoSession demo;
  std::string word = "Haus";
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("xmlappend-bench-" + std::to_string(::getpid()));
  std::string file = (folder / "entries.xml").string();
  Fixture() { std::filesystem::create_directories(folder); }
  ~Fixture() { std::filesystem::remove_all(folder); }
  void Empty() const { std::filesystem::remove(file); }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

bool AppendPlain(const std::string& file, const char* bytes, std::size_t size) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool done = ::write(fd, bytes, size) == static_cast<ssize_t>(size);
  return ::close(fd) == 0 && done;
}

void BM_Library_AppendEntries(benchmark::State& state) {
  Fixture& f = TheFixture();
  const parlora::HostSession& session = f.demo.Session();
  std::vector<char> word(f.word.begin(), f.word.end());
  word.push_back('\0');
  std::vector<char> path(f.file.begin(), f.file.end());
  path.push_back('\0');
  char mode[] = "XML";
  for (auto _ : state) {
    f.Empty();
    for (int n = 0; n < kAppends; ++n) {
      if (MakeHTMLDictionaryEntryFile(session.Handle(), session.Value(), word.data(), path.data(),
                                      mode) != 0) {
        state.SkipWithError("an append failed");
        return;
      }
    }
  }
}

void BM_Plain_AppendEntries(benchmark::State& state) {
  Fixture& f = TheFixture();
  const parlora::HostSession& session = f.demo.Session();
  for (auto _ : state) {
    f.Empty();
    for (int n = 0; n < kAppends; ++n) {
      CStringList list;
      list.AddTail(CString(f.word));
      CString xml;
      CStringList* missing = nullptr;
      MakeXMLDictionaryEntry(session.Handle(), session.Value(), &list, xml, &missing);
      if (!AppendPlain(f.file, xml.GetString(), static_cast<std::size_t>(xml.GetLength()))) {
        state.SkipWithError("an append failed");
        return;
      }
    }
  }
}

void BM_Old_AppendEntries(benchmark::State& state) {
  Fixture& f = TheFixture();
  const parlora::HostSession& session = f.demo.Session();
  for (auto _ : state) {
    f.Empty();
    for (int n = 0; n < kAppends; ++n) {
      CStringList list;
      list.AddTail(CString(f.word));
      CString xml;
      CStringList* missing = nullptr;
      MakeXMLDictionaryEntry(session.Handle(), session.Value(), &list, xml, &missing);
      if (LexIsDictionaryTarget(session.Handle(), f.file.c_str()) != 0) {
        state.SkipWithError("the target is taken for a dictionary");
        return;
      }
      std::FILE* file = std::fopen(f.file.c_str(), "a+");
      if (file == nullptr || std::fprintf(file, "%s\n", xml.GetString()) < 0 ||
          std::fclose(file) != 0) {
        state.SkipWithError("an append failed");
        return;
      }
    }
  }
}

const std::string kText(2048, 'x');

void BM_Layer_Append(benchmark::State& state) {
  Fixture& f = TheFixture();
  win::WholeFile::Options options;
  options.append = true;
  for (auto _ : state) {
    f.Empty();
    for (int n = 0; n < kAppends; ++n) {
      win::WholeFile file(f.file, options);
      if (!file.Write(kText) || !file.Commit()) {
        state.SkipWithError("an append failed");
        return;
      }
    }
  }
}

void BM_Plain_Append(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    f.Empty();
    for (int n = 0; n < kAppends; ++n) {
      if (!AppendPlain(f.file, kText.data(), kText.size())) {
        state.SkipWithError("an append failed");
        return;
      }
    }
  }
}

// Keeps each benchmark's wall-clock time per iteration (the median of its repetitions).
class WallTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
      m_seconds[r.run_name.function_name].push_back(r.real_accumulated_time /
                                                    static_cast<double>(r.iterations));
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Seconds(const std::string& name) const {
    const auto found = m_seconds.find(name);
    if (found == m_seconds.end() || found->second.empty()) return 0;
    std::vector<double> sorted = found->second;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
  void PrintRatio(const char* what, const std::string& ours, const std::string& baseline) const {
    const double a = Seconds(ours), b = Seconds(baseline);
    if (a <= 0 || b <= 0) return;
    std::printf("%s: %s %.1f ms, %s %.1f ms, ratio %.2f\n", what, ours.c_str(), a * 1e3,
                baseline.c_str(), b * 1e3, a / b);
  }

 private:
  std::map<std::string, std::vector<double>> m_seconds;
};

}  // namespace

int main(int argc, char** argv) {
  for (const auto& [name, function] :
       std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
           {"Plain/AppendEntries", BM_Plain_AppendEntries},
           {"Old/AppendEntries", BM_Old_AppendEntries},
           {"Library/AppendEntries", BM_Library_AppendEntries},
           {"Plain/Append", BM_Plain_Append},
           {"Layer/Append", BM_Layer_Append}})
    benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  WallTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nWall-clock time of 1,000 appends\n");
  reporter.PrintRatio("xml --out's appends", "Library/AppendEntries", "Plain/AppendEntries");
  reporter.PrintRatio("xml --out's appends", "Library/AppendEntries", "Old/AppendEntries");
  reporter.PrintRatio("the old road", "Old/AppendEntries", "Plain/AppendEntries");
  reporter.PrintRatio("the writer's append", "Layer/Append", "Plain/Append");
  benchmark::Shutdown();
  return 0;
}
