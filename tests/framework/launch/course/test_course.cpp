// A course program for the launcher's tests: it reaches the launcher's window, announces its
// own, sends every argument it received back as a text ("arg:<argument>"), then "ready",
// and waits (at most 20 s) to be asked to close, which it answers by announcing that it
// closes. "/ExitNow" makes it end right after "ready".

#include <exception>
#include <string>
#include <vector>

#include "framework/launch/course_link.h"

int Run(const std::vector<std::string>& args) {
  const uint64_t launcher = TCourseLink::LauncherWindowOf(args);
  if (launcher == 0) return 2;
  TCourseLink link(launcher);
  if (!link.AnnounceWindow()) return 3;
  bool exitNow = false;
  for (const std::string& arg : args) {
    link.SendText("arg:" + arg);
    exitNow = exitNow || arg == "/ExitNow";
  }
  link.SendText("ready");
  if (exitNow) return 0;
  if (!link.WaitForCloseRequest(20000)) return 4;
  link.AnnounceClosing();
  return 0;
}

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception&) {
    return 5;  // the launcher went away
  }
}
