// `parlora look WORD` as a new process, as a user starts it from the terminal: the CPU time
// of the child (user and system, from wait4), median of 20 runs after one that makes the
// user folder. Beside it the same for `parlora --help` (start-up alone) and for /bin/true
// (any process start), so the ratio shows what the program's own start and look-up add.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 20;

// CPU seconds of one run of argv, its output thrown away; negative when it failed.
double ChildCpu(const std::vector<std::string>& args, char** env) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Median CPU milliseconds of kRuns runs; negative when a run failed.
double MedianMs(const std::vector<std::string>& args, char** env) {
  if (ChildCpu(args, env) < 0) return -1;  // the first run makes the user folder
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const double t = ChildCpu(args, env);
    if (t < 0) return -1;
    times.push_back(t * 1e3);
  }
  std::sort(times.begin(), times.end());
  return (times[kRuns / 2 - 1] + times[kRuns / 2]) / 2;
}

}  // namespace

int main() {
  // The runs keep their user folder and options in a folder of their own.
  std::random_device random;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("parlora-start-bench-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    if (v.rfind("XDG_CONFIG_HOME=", 0) != 0) variables.push_back(v);
  }
  variables.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
  std::vector<char*> env;
  for (std::string& v : variables) env.push_back(v.data());
  env.push_back(nullptr);

  const double floor = MedianMs({"/bin/true"}, env.data());
  const double help = MedianMs({PARLORA_PROGRAM, "--help"}, env.data());
  const double look = MedianMs({PARLORA_PROGRAM, "look", "Haus"}, env.data());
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
