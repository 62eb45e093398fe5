// A launch log file that can no longer take a line (a full disk): the failing line is
// raised, but what the line tells still happens: the owner hears the program's texts and
// the end of the launch, and the control lets the thread go.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "course_fixture.h"
#include "framework/launch/launch_log.h"
#include "framework/launch/launch_messages.h"

using launchtest::LaunchFixture;

namespace {

// While it lives, every write of this process past Bytes into a file fails (EFBIG, with
// SIGXFSZ ignored), as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t Bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous_;
    small.rlim_cur = Bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Set() const { return set_; }

 private:
  rlimit previous_{};
  void (*handler_)(int) = SIG_DFL;
  bool set_ = false;
};

}  // namespace

TEST_F(LaunchFixture, TextsReachTheOwnerWhenTheLogFileIsFull) {
  TLaunchControl control;
  std::vector<AnsiString> texts;
  control.OnCopyData = [&](const AnsiString& Text) { texts.push_back(Text); };
  SetLaunchFileLogging(true);
  {
    const FileSizeLimit full(0);
    ASSERT_TRUE(full.Set());
    EXPECT_ANY_THROW(control.CopyDataWndProc(7, kCopyDataText, "ready"));
  }
  SetLaunchFileLogging(false);
  EXPECT_EQ(texts, std::vector<AnsiString>{"ready"});
  EXPECT_TRUE(Logged(control, "Received: ready"));
}

TEST_F(LaunchFixture, TheLaunchEndsWhenTheLogFileIsFull) {
  OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  TLaunchControl control;
  Prepare(control);
  bool executed = false;
  bool terminated = false;
  control.OnExecuted = [&](TObject*) { executed = true; };
  control.OnTerminated = [&](TObject*) { terminated = true; };
  SetLaunchFileLogging(true);
  ASSERT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
  ASSERT_TRUE(PumpUntil([&] { return executed && control.ProgramWindow() != 0; }))
      << control.Log().Text();
  {
    // The log holds what came so far; no further line fits.
    const FileSizeLimit full(0);
    ASSERT_TRUE(full.Set());
    control.EndLaunch();
    EXPECT_TRUE(PumpUntil([&] { return terminated; }, 15000)) << control.Log().Text();
  }
  SetLaunchFileLogging(false);
  EXPECT_EQ(control.StatusText(), "Terminated.");
  EXPECT_FALSE(control.Running());
  EXPECT_FALSE(control.ProgramWasEnded());  // it closed when asked
}
