#pragma once
// A second process for tests that must see what a killed process leaves behind: this test
// program again, running one disabled test alone, with extra environment variables that tell
// it its folder. The parent polls for the moment it waits for, kills the child and reaps it
// once; a child still running when the object goes is killed and reaped then, so a failed
// assertion leaves no process behind.
//
//   testsupport::ChildTestRun child("Suite.DISABLED_Child", {"MY_FOLDER=" + folder});
//   ASSERT_TRUE(child.Started());
//   child.WaitUntil([&] { return Progress() >= 100; });
//   child.Kill();

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class ChildTestRun {
 public:
  // test is the full name, DISABLED_ prefix included; environment holds "NAME=value" texts
  // that stand before the parent's own variables. The child's standard output is dropped.
  ChildTestRun(std::string_view test, const std::vector<std::string>& environment);
  ~ChildTestRun();
  ChildTestRun(const ChildTestRun&) = delete;
  ChildTestRun& operator=(const ChildTestRun&) = delete;

  bool Started() const { return pid_ > 0; }
  // True once the child has ended; it is reaped then and never signalled again, since its
  // number may be another process's by now.
  bool Ended();
  // Polls every millisecond until done() holds or the child ends; answers done() at the end.
  bool WaitUntil(const std::function<bool()>& done);
  // Kills a child still running (SIGKILL) and waits for its end.
  void Kill();

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

}  // namespace testsupport
