/*
 * Forks a child that runs parlora and follows it through the read end of its standard-error pipe.
 * Whatever is read is appended to text_, and Done() searches that whole text again for progress
 * lines, so awaiting, stopping and finishing share one growing record. Finish and Kill reap the
 * child and set reaped_, from which the destructor knows whether a process is left to kill.
 */
#include "backgroundrun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace parloratest {

BackgroundRun::BackgroundRun(const ParloraRunner& runner, const std::vector<std::string>& args) {
  int err[2] = {-1, -1};
  if (::pipe(err) != 0) return;
  const std::string folder = runner.Path();
  const std::string config = runner.Path("config");
  pid_ = ::fork();
  if (pid_ == 0) {
    const int out = ::open((folder + "/export.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err[1], 2);
    ::close(err[0]);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::vector<std::string> all = {PARLORA_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  // With the parent's write end closed above, a read meets end of file once no process holds the
  // other end.
  err_ = err[0];
}

BackgroundRun::~BackgroundRun() {
  if (err_ >= 0) ::close(err_);
  if (pid_ > 0 && !reaped_) Kill();
}

bool BackgroundRun::AwaitProgress(long from) {
  for (;;) {
    if (Done() >= from) return true;
    char buffer[4096];
    const ssize_t got = ::read(err_, buffer, sizeof buffer);
    if (got <= 0) return false;
    text_.append(buffer, static_cast<std::size_t>(got));
  }
}

void BackgroundRun::Stop() {
  ::kill(pid_, SIGSTOP);
  int status = 0;
  ::waitpid(pid_, &status, WUNTRACED);
  // The stopped child still holds its write end, so a blocking read of the emptied pipe would wait
  // forever.
  const int flags = ::fcntl(err_, F_GETFL);
  ::fcntl(err_, F_SETFL, flags | O_NONBLOCK);
  char buffer[4096];
  for (ssize_t got; (got = ::read(err_, buffer, sizeof buffer)) > 0;)
    text_.append(buffer, static_cast<std::size_t>(got));
  ::fcntl(err_, F_SETFL, flags);
}

void BackgroundRun::ReadToEnd() {
  char buffer[4096];
  for (ssize_t got; (got = ::read(err_, buffer, sizeof buffer)) > 0;)
    text_.append(buffer, static_cast<std::size_t>(got));
}

int BackgroundRun::Finish() {
  ::kill(pid_, SIGCONT);
  // Drained before the wait, since a child blocked on a full pipe would never exit.
  ReadToEnd();
  int status = 0;
  ::waitpid(pid_, &status, 0);
  reaped_ = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BackgroundRun::Kill() {
  ::kill(pid_, SIGKILL);
  ::kill(pid_, SIGCONT);
  ::waitpid(pid_, nullptr, 0);
  reaped_ = true;
}

long BackgroundRun::Done() const {
  // From "12/340 3%" the first group gives 12; without a match the result stays -1.
  static const std::regex kLine(R"((\d+)/(\d+) +\d+%)");
  long done = -1;
  for (auto it = std::sregex_iterator(text_.begin(), text_.end(), kLine);
       it != std::sregex_iterator(); ++it)
    done = std::max(done, std::atol((*it)[1].str().c_str()));
  return done;
}

}  // namespace parloratest
