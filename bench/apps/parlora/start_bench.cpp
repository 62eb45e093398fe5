// `parlora look WORD` as a new process, as a user starts it from the terminal: the CPU time
// of the child (user and system, from wait4), median of 20 runs after one that makes the
// user folder. Beside it the same for `parlora --help` (start-up alone) and for /bin/true
// (any process start), so the ratio shows what the program's own start and look-up add.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/childruns.h"
#include "bench/support/spread.h"

namespace {

constexpr int kRuns = 20;

// Median CPU milliseconds of kRuns runs; negative when a run failed.
double MedianMs(const std::vector<std::string>& args, char** env) {
  if (!benchsupport::RunChild(args, env).ok) return -1;  // the first run makes the user folder
  return benchsupport::MedianCpuMs(args, env, kRuns);
}

}  // namespace

int main() {
  // The runs keep their user folder and options in a folder of their own.
  std::random_device random;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("parlora-start-bench-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  benchsupport::PrivateConfigEnvironment env(folder / "config");

  const double floor = MedianMs({"/bin/true"}, env.get());
  const double help = MedianMs({PARLORA_PROGRAM, "--help"}, env.get());
  const double look = MedianMs({PARLORA_PROGRAM, "look", "Haus"}, env.get());
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (floor < 0 || help < 0 || look < 0) {
    std::fprintf(stderr, "start_bench: a run failed\n");
    return 1;
  }
  std::printf("CPU time of the child, median of %d runs\n", kRuns);
  std::printf("/bin/true:          %6.2f ms\n", floor);
  std::printf("parlora --help:     %6.2f ms, ratio %.2f\n", help, help / floor);
  std::printf("parlora look Haus:  %6.2f ms, ratio %.2f\n", look, look / floor);
  return 0;
}
