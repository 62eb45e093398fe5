#pragma once
// A parlora process whose standard input and output are pipes of the test: lines are typed
// as a person types them, and the test waits for what the program prints before the next.

#include <sys/types.h>

#include <string>
#include <vector>

#include "parlorarun.h"

namespace parloratest {

// What the program prints when it waits for the next line.
inline constexpr char kShellPrompt[] = "parlora> ";
inline constexpr char kEntryPrompt[] = "dialog 433> ";        // the entry dialog
inline constexpr char kTranslationPrompt[] = "dialog 432> ";  // a translation's dialog

class Interactive {
 public:
  // `parlora --user-dict FOLDER/user.lxd args...` in the runner's folder and options.
  Interactive(const ParloraRunner& runner, const std::vector<std::string>& args);
  // `parlora args...` in folder, with its options under config.
  // launcher: a program and its arguments that start parlora (as another account, say).
  Interactive(const std::vector<std::string>& args, const std::string& folder,
              const std::string& config, const std::vector<std::string>& launcher = {});
  ~Interactive();
  Interactive(const Interactive&) = delete;
  Interactive& operator=(const Interactive&) = delete;

  bool Started() const { return pid_ > 0 && in_ >= 0 && out_ >= 0; }
  // Whether the process has not ended yet (it may be stopped).
  bool Running() const;
  // Sends line and a line feed; false when the program no longer reads.
  bool Type(const std::string& line);
  void CloseInput();
  // Reads the output until it holds text (true) or ends, or a minute passed (false).
  bool AwaitOutput(const std::string& text);
  // Reads until text stands in the output after the text the last wait found (what came in
  // the same read as that text counts as new).
  bool AwaitNew(const std::string& text);
  // Reads until the output after the text the last wait found ends with a prompt of the
  // program waiting for a line ("parlora> ", "dialog 433> ", "answer> ", ...): that prompt,
  // "" when the output ended or a minute passed first.
  std::string AwaitPrompt();
  // Reads to the end of the output and waits for the process: its exit status, or -1.
  int Finish();
  // Reads to the end of the output and waits for the process, for at most a minute: its exit
  // status, or -1 (the process, still running then, is ended at once).
  int FinishWithinAMinute();
  // Sends the process a signal.
  void Signal(int signal);
  // Ends the process at once (SIGKILL) and reaps it.
  void Kill();
  // Stops the process where it stands (SIGSTOP) and lets it go on (SIGCONT): what it holds
  // meanwhile (a transaction, a lock) stays held.
  void Pause();
  void Resume();
  // Waits until the process has stopped by itself (a preloaded stop, say): true, or false
  // when it ended first.
  bool AwaitStopped();
  const std::string& Output() const { return output_; }

 private:
  void Start(std::vector<std::string> all, const std::string& folder, const std::string& config,
             const std::vector<std::string>& launcher = {});
  bool ReadSome(int timeoutMs);
  bool AwaitFrom(std::size_t from, const std::string& text);

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  std::string output_;
  std::size_t matched_ = 0;  // the output after the last text waited for
};

}  // namespace parloratest
