#pragma once
// parlora started in the background, as a person starts a long export and stops it with
// Ctrl-Z: its progress bar read through a pipe (standard error), its standard output into
// FOLDER/export.out. A test stops it (SIGSTOP) once the bar shows it under way, runs others
// beside it, and lets it go on (SIGCONT) or kills it: no time is waited for.

#include <sys/types.h>

#include <string>
#include <vector>

#include "parlorarun.h"

namespace parloratest {

class BackgroundRun {
 public:
  // Runs `parlora args...` in the runner's folder and configuration.
  BackgroundRun(const ParloraRunner& runner, const std::vector<std::string>& args);
  // A run still going is killed.
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  // Reads standard error until a progress line shows at least `from` entries done; false
  // when the run ended first.
  bool AwaitProgress(long from);
  // Stops the process and reads what it wrote before it stood.
  void Stop();
  // Lets it go on; its exit status once it ended (-1 when it did not end by itself).
  int Finish();
  // Kills it (stopped or not) and waits for its end.
  void Kill();
  // The most entries a progress line showed done.
  long Done() const;
  const std::string& Errors() const { return text_; }

 private:
  void ReadToEnd();

  pid_t pid_ = -1;
  int err_ = -1;
  bool reaped_ = false;
  std::string text_;
};

}  // namespace parloratest
