#pragma once
// A console reporter that also keeps each benchmark's CPU time per iteration, so that a
// program can print the ratio of a pair of runs (ours against the plain baseline) once
// they are done.
//
//   benchsupport::CpuTimeReporter reporter;
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//   benchsupport::PrintRatio("HtmlExport", reporter, "Library/HtmlExport", "Plain/Html", 1e3,
//   "ms");

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class CpuTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
      Kept& kept = m_runs[r.run_name.function_name];
      kept.seconds.push_back(r.cpu_accumulated_time / static_cast<double>(r.iterations));
      for (const auto& [key, counter] : r.counters) kept.counters[key] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // CPU seconds per iteration of the benchmark of that name, the median of its repetitions
  // (one slow repetition on a busy machine must not make the ratio); 0 when it did not run.
  double Seconds(const std::string& name) const {
    const auto found = m_runs.find(name);
    if (found == m_runs.end() || found->second.seconds.empty()) return 0;
    std::vector<double> sorted = found->second.seconds;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  }
  // The value of a counter the benchmark set; 0 when it did not run or set none.
  double Counter(const std::string& name, const std::string& key) const {
    const auto found = m_runs.find(name);
    if (found == m_runs.end()) return 0;
    const auto counter = found->second.counters.find(key);
    return counter != found->second.counters.end() ? counter->second : 0;
  }

 private:
  struct Kept {
    std::vector<double> seconds;  // one a repetition
    std::map<std::string, double> counters;
  };
  std::map<std::string, Kept> m_runs;
};

// "what: <ours> 1.2 ms, <baseline> 0.3 ms, ratio 4.0" for the runs `ours` and `baseline`,
// their seconds multiplied by `scale` to print in `unit`; nothing when either did not run.
// With perCounter, each run's time is divided by that counter of its own (per item read).
inline void PrintRatio(const char* what, const CpuTimeReporter& reporter, const std::string& ours,
                       const std::string& baseline, double scale, const char* unit,
                       const char* perCounter = nullptr) {
  double a = reporter.Seconds(ours);
  double b = reporter.Seconds(baseline);
  if (perCounter != nullptr) {
    const double itemsA = reporter.Counter(ours, perCounter);
    const double itemsB = reporter.Counter(baseline, perCounter);
    a = itemsA > 0 ? a / itemsA : 0;
    b = itemsB > 0 ? b / itemsB : 0;
  }
  if (a <= 0 || b <= 0) return;
  std::printf("%s: %s %.3f %s, %s %.3f %s, ratio %.2f\n", what, ours.c_str(), a * scale, unit,
              baseline.c_str(), b * scale, unit, a / b);
}

}  // namespace benchsupport
