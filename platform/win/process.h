#pragma once
// Starting native programs and waiting for them. A program is started from an argument
// vector, never through a shell, so no text of an argument can become a further argument.
//
// StartProgramImage runs a program from bytes the caller holds (and has checked): the bytes
// go into a file that nothing can change afterwards (a sealed in-memory file, or where the
// kernel forbids running those, an unnamed one: programimage.h), and that file is what the
// system runs. A caller that checks a file and then starts it by its name would leave a
// window in which the file could be replaced; this form has none.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace win {

class ManualEvent;

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  // Closing does not end the program; a program still running is reaped when it ends.
  ~ChildProcess();

  bool Valid() const { return pid_ > 0; }
  int Pid() const { return pid_; }

  enum class WaitResult { Ended, Stopped, TimedOut };
  // Waits until the program ends, stop (may be nullptr) is set, or timeoutMs passes
  // (-1: no limit). Meanwhile the orphans of its tree that this process adopted (see
  // StartProgramImage) are reaped as they end.
  WaitResult Wait(const ManualEvent* stop, int timeoutMs);
  bool Ended() const { return ended_; }
  // The exit status once ended: the exit code, or 128 + the signal that ended it.
  int ExitCode() const { return exitCode_; }
  // Asks the program to end (SIGTERM), with its process group when it has one of its own;
  // false when it has ended already.
  bool Terminate();
  enum class EndResult { NotRunning, Terminated, Killed };
  // Ends the program and waits until it has ended: SIGTERM, then SIGKILL when it (or, for a
  // program in a group of its own, any member of the group) is still there after graceMs.
  // Says which signal ended it (NotRunning: it had ended already). A program started by
  // StartProgramImage is ended with everything it started, even what left its group or
  // session (setsid) or outlived its parent: those are found below it and among the
  // orphans this process adopted since it started; a program that had ended on its own has
  // what it left ended all the same.
  EndResult End(int graceMs);
  // Forgets the program without waiting (it is reaped in the background when it ends).
  void Close();

 private:
  friend ChildProcess StartProgramImage(std::span<const uint8_t>, const std::vector<std::string>&);
  friend ChildProcess StartProgram(const std::string&, const std::vector<std::string>&);
  explicit ChildProcess(int pid, bool group = false);
  bool Reap(bool block);
  bool Signal(int signal);   // to the group when the program leads one; none once reaped
  bool GroupLeft() const;    // members of its group are still there (while not reaped)
  void ReapAdopted() const;  // the orphans of its tree that have ended

  int pid_ = 0;
  int pidfd_ = -1;
  bool ended_ = false;
  int exitCode_ = 0;
  bool group_ = false;            // leads a process group of its own
  std::uint64_t startTicks_ = 0;  // when it started (ProcessEntry::startTicks)
};

// Runs the native program held in image with argv (argv[0] is what the program sees as its
// name), in a process group of its own, so that ending it ends what it started too. The
// calling process becomes the subreaper of what the program starts (PR_SET_CHILD_SUBREAPER):
// orphans of the program's tree become its children, reaped while it is waited for and
// ended with it. Its
// standard output goes nowhere: a program that outlives its starter must not hold the
// starter's output open. SystemError when the program cannot be started.
ChildProcess StartProgramImage(std::span<const uint8_t> image,
                               const std::vector<std::string>& argv);
// Runs the native program file path (no search of PATH).
ChildProcess StartProgram(const std::string& path, const std::vector<std::string>& argv);

// The process id of the running program.
int CurrentProcessId();
// Whether a process with this id exists now (any user's).
bool ProcessExists(int pid);

}  // namespace win
