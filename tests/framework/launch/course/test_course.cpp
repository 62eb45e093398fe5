// A course program for the launcher's tests: it reaches the launcher's window, announces its
// own, sends every argument it received back as a text ("arg:<argument>"), then "ready",
// and waits (at most 20 s, and no longer than the launcher is there) to be asked to close,
// which it answers by announcing that it closes. "/ExitNow" makes it end right after
// "ready". "/SecondWindow" makes it announce a second window (number 2 of its process) too;
// asked to close, it then waits until both windows were closed and sends "closed:<n>" with
// the number of windows closed. "/Silent" makes it say nothing at all and never end on its
// own within 60 s (it writes a line to its standard output instead); "/IgnoreTerm" added
// makes it ignore SIGTERM as well. "/Spawn" (with "/Silent" or without) makes it start a
// process of its own first, which holds its standard error and lives 600 s; "/PidFile=<path>" then
// writes
// "<its id> <the started one's id>" to that file. "/Detach" added makes the started process
// leave into a session of its own (setsid) first; "/Daemon" instead makes it a daemon:
// a child that starts it in a session of its own and ends, so that it has no parent left
// below the course (the id written is the daemon's). "/Orphans=<n>" makes it leave n
// processes first that end as soon as they are orphans. "/HoldUntil=<path>" makes it wait
// (at most 60 s) until that file exists before it reaches the launcher. "/SlowClose=<ms>"
// makes it take that long to end after it announced that it closes (a program with work
// left on its way out); "/SlowTalk=<ms>" makes it wait that long before each text it sends
// (a program busy while it starts).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/launch/course_link.h"

enum class Leave { No, Detach, Daemon };

// Starts a process that outlives a course ended alone; its ids go to pidFile when given.
void Spawn(const std::string& pidFile, Leave leave) {
  int ids[2] = {-1, -1};
  if (leave == Leave::Daemon && pipe(ids) != 0) _exit(7);
  pid_t child = fork();
  if (child == 0) {
    if (leave != Leave::No) setsid();
    if (leave == Leave::Daemon) {
      const pid_t daemon = fork();
      if (daemon != 0) {
        (void)!write(ids[1], &daemon, sizeof daemon);
        _exit(0);
      }
    }
    std::this_thread::sleep_for(std::chrono::seconds(600));
    _exit(0);
  }
  if (leave == Leave::Daemon) {
    close(ids[1]);
    pid_t daemon = 0;
    if (read(ids[0], &daemon, sizeof daemon) != sizeof daemon) _exit(7);
    waitpid(child, nullptr, 0);
    child = daemon;
  }
  if (pidFile.empty()) return;
  const std::string part = pidFile + ".part";
  std::ofstream(part) << getpid() << " " << child << "\n";
  std::rename(part.c_str(), pidFile.c_str());
}

// Leaves count processes that end once their parent has gone: orphans for the launcher,
// as "(true &)" in a shell leaves them.
void LeaveOrphans(int count) {
  for (int i = 0; i < count; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      const pid_t parent = getpid();
      if (fork() == 0) {
        while (getppid() == parent) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _exit(0);
      }
      _exit(0);
    }
    if (child > 0) waitpid(child, nullptr, 0);
  }
}

void WaitForFile(const std::string& path) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// A program that never tells the launcher anything and does not end.
int Silent(bool ignoreTerm) {
  if (ignoreTerm) signal(SIGTERM, SIG_IGN);
  std::puts("a silent course writes here");
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(60));
  return 6;
}

int Run(const std::vector<std::string>& args) {
  bool silent = false, ignoreTerm = false, spawn = false;
  Leave leave = Leave::No;
  std::string pidFile, holdUntil;
  int orphans = 0;
  for (const std::string& arg : args) {
    silent = silent || arg == "/Silent";
    ignoreTerm = ignoreTerm || arg == "/IgnoreTerm";
    spawn = spawn || arg == "/Spawn";
    if (arg == "/Detach") leave = Leave::Detach;
    if (arg == "/Daemon") leave = Leave::Daemon;
    if (arg.rfind("/PidFile=", 0) == 0) pidFile = arg.substr(9);
    if (arg.rfind("/HoldUntil=", 0) == 0) holdUntil = arg.substr(11);
    if (arg.rfind("/Orphans=", 0) == 0) orphans = std::atoi(arg.c_str() + 9);
  }
  LeaveOrphans(orphans);
  if (spawn) Spawn(pidFile, leave);
  if (!holdUntil.empty()) WaitForFile(holdUntil);
  if (silent) return Silent(ignoreTerm);
  const uint64_t launcher = TCourseLink::LauncherWindowOf(args);
  if (launcher == 0) return 2;
  TCourseLink link(launcher);
  if (!link.AnnounceWindow()) return 3;
  bool exitNow = false;
  bool secondWindow = false;
  int slowCloseMs = 0, slowTalkMs = 0;
  for (const std::string& arg : args)
    if (arg.rfind("/SlowTalk=", 0) == 0) slowTalkMs = std::atoi(arg.c_str() + 10);
  for (const std::string& arg : args) {
    std::this_thread::sleep_for(std::chrono::milliseconds(slowTalkMs));
    link.SendText("arg:" + arg);
    exitNow = exitNow || arg == "/ExitNow";
    secondWindow = secondWindow || arg == "/SecondWindow";
    if (arg.rfind("/SlowClose=", 0) == 0) slowCloseMs = std::atoi(arg.c_str() + 11);
  }
  if (secondWindow && !link.AnnounceWindow(2)) return 3;
  link.SendText("ready");
  if (exitNow) return 0;
  if (!link.WaitForCloseRequest(20000)) return 4;
  if (secondWindow) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (link.ClosedWindows().size() < 2 && !link.LauncherGone() &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    link.SendText("closed:" + std::to_string(link.ClosedWindows().size()));
  }
  link.AnnounceClosing();
  std::this_thread::sleep_for(std::chrono::milliseconds(slowCloseMs));
  return 0;
}

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception&) {
    return 5;  // the launcher went away
  }
}
