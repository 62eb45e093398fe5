/*
 * Starts a program as a child process with pipes for its standard input and output, and drives it
 * line by line. Start leaves the child's pid_ and the two pipe ends in_ and out_; typed lines go
 * into in_, and ReadSome alone reads out_, appending to output_. The waits search output_ and move
 * matched_ forward, which marks where the next wait begins. Once Finish or Kill has reaped the
 * child, reaped_ stops the other methods from signalling or querying its pid.
 */
#include "interactive.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <regex>

namespace parloratest {

Interactive::Interactive(const ParloraRunner& runner, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"--user-dict", runner.Path("user.lxd")};
  all.insert(all.end(), args.begin(), args.end());
  Start(std::move(all), runner.Path(), runner.Path("config"));
}

Interactive::Interactive(const std::vector<std::string>& args, const std::string& folder,
                         const std::string& config, const std::vector<std::string>& launcher) {
  Start(args, folder, config, launcher);
}

void Interactive::Start(std::vector<std::string> all, const std::string& folder,
                        const std::string& config, const std::vector<std::string>& launcher) {
  all.insert(all.begin(), PARLORA_PROGRAM);
  // The launcher goes in last, so it ends up first: launcher {"a", "b"} gives a, b,
  // PARLORA_PROGRAM, then the arguments. execv searches no PATH, so the first element must be a
  // path.
  all.insert(all.begin(), launcher.begin(), launcher.end());
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  // On failure pid_ stays -1, which Started reports as false.
  if (::pipe(in) != 0 || ::pipe(out) != 0) return;
  pid_ = ::fork();
  // The child closes all four original ends: a copy of in[1] kept here would stop its own input
  // from ever reaching end of file.
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[0]);
    ::close(in[1]);
    ::close(out[0]);
    ::close(out[1]);
    // _exit skips the exit handlers and stream buffers copied from the test. Status 126 means the
    // folder failed, 127 the exec.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::vector<char*> argv;
    // The pointers refer into all, which must stay unchanged until execv.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  in_ = in[1];
  out_ = out[0];
}

Interactive::~Interactive() {
  CloseInput();
  if (out_ >= 0) ::close(out_);
  if (pid_ > 0 && !reaped_) Kill();
}

bool Interactive::Type(const std::string& line) {
  const std::string text = line + "\n";
  // A program that ended or stopped reading must not end the test by SIGPIPE.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ::sigaction(SIGPIPE, &ignore, &before);
  const bool written =
      in_ >= 0 && ::write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::sigaction(SIGPIPE, &before, nullptr);
  return written;
}

void Interactive::CloseInput() {
  if (in_ >= 0) ::close(in_);
  // With -1 a second call closes nothing, and Type returns false from here on.
  in_ = -1;
}

bool Interactive::AwaitOutput(const std::string& text) { return AwaitFrom(0, text); }

// After a wait matched "parlora> " at offset 0, matched_ is 9, so the same text counts only from
// offset 9 on; AwaitOutput would find the old one again.
bool Interactive::AwaitNew(const std::string& text) { return AwaitFrom(matched_, text); }

bool Interactive::AwaitFrom(std::size_t from, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  std::size_t found = std::string::npos;
  // Searching before reading finds text that has already arrived, and searching again from the
  // same offset finds text split between two reads.
  while ((found = output_.find(text, from)) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
  }
  // Output that came with this text in one read is still new to the next wait.
  matched_ = std::max(matched_, found + text.size());
  return true;
}

std::string Interactive::AwaitPrompt() {
  // The prompts of the shell, of a dialog, a message box, a file dialog and a popup menu.
  static const std::regex kPrompt(R"((parlora|dialog \d+|answer|path|command)> $)");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    // A prompt is the last thing printed before the program reads: nothing follows it.
    std::smatch match;
    // Looks at the last 40 bytes at most, and never before matched_: with 100 bytes of output,
    // matched_ 70 starts at 70, matched_ 20 at 60.
    const std::size_t from = std::max(matched_, output_.size() > 40 ? output_.size() - 40 : 0);
    const std::string tail = output_.substr(std::min(from, output_.size()));
    if (std::regex_search(tail, match, kPrompt)) {
      matched_ = output_.size();
      return match.str(0);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return "";
  }
}

int Interactive::Finish() {
  // Draining comes before waitpid because a child blocked on a full pipe could not exit.
  while (ReadSome(60000)) {
  }
  int status = 0;
  if (::waitpid(pid_, &status, 0) != pid_) return -1;
  reaped_ = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Interactive::FinishWithinAMinute() {
  // One deadline covers all reads, so steady output cannot extend it; in Finish each read gets a
  // fresh 60 seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      Kill();
      return -1;
    }
    // The output ends as the process does.
    if (!ReadSome(static_cast<int>(left.count())) && std::chrono::steady_clock::now() < deadline)
      break;
  }
  return Finish();
}

void Interactive::Signal(int signal) {
  // A reaped pid may be reused by the system, so it is not signalled.
  if (pid_ > 0 && !reaped_) ::kill(pid_, signal);
}

void Interactive::Kill() {
  if (pid_ <= 0 || reaped_) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  reaped_ = true;
}

bool Interactive::Running() const {
  if (pid_ <= 0 || reaped_) return false;
  siginfo_t info{};
  // Asked without reaping: Finish still gets the status.
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return false;
  // With WNOHANG waitid also succeeds when nothing has ended, and si_pid then stays 0.
  return info.si_pid == 0;
}

void Interactive::Pause() {
  if (pid_ <= 0 || reaped_) return;
  ::kill(pid_, SIGSTOP);
  // Stopped once the kernel says so, not when the signal was sent; a process that ended
  // first stays to be reaped by Finish.
  siginfo_t info{};
  ::waitid(P_PID, static_cast<id_t>(pid_), &info, WSTOPPED | WEXITED | WNOWAIT);
}

bool Interactive::AwaitStopped() {
  if (pid_ <= 0 || reaped_) return false;
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WSTOPPED | WEXITED | WNOWAIT) != 0)
    return false;
  // WEXITED lets the wait return for a process that ended instead; si_code tells the two apart.
  return info.si_code == CLD_STOPPED;
}

void Interactive::Resume() {
  if (pid_ > 0 && !reaped_) ::kill(pid_, SIGCONT);
}

bool Interactive::ReadSome(int timeoutMs) {
  pollfd p{out_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(out_, buffer, sizeof buffer);
  // Zero bytes means the output has ended; the caller gets the same false as for a timeout.
  if (n <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace parloratest
