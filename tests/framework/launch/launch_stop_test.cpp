// A launch can be given up at any stage: destroying the control, or launching again, ends
// the execute thread's wait at once, whether the program is still starting, has started or
// has announced its window. The test course waits 20 s for a close request before it gives
// up, so a control that waits for the program would take that long.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "course_fixture.h"
#include "framework/launch/launch_messages.h"

using launchtest::LaunchFixture;

namespace {

enum class Stage { Starting, Started, Announced };

struct StageCase {
  Stage stage;
  const char* name;
};
constexpr StageCase kStages[] = {
    {Stage::Starting, "starting"}, {Stage::Started, "started"}, {Stage::Announced, "announced"}};

// Well below the course's own 20 s, well above what a loaded machine needs.
constexpr auto kPrompt = std::chrono::seconds(10);

class LaunchStop : public LaunchFixture {
 protected:
  // A launched control, brought to the stage.
  std::unique_ptr<TLaunchControl> LaunchTo(Stage stage) {
    auto control = std::make_unique<TLaunchControl>();
    Prepare(*control);
    executed_ = false;
    control->OnExecuted = [this](TObject*) { executed_ = true; };
    EXPECT_EQ(control->Perform(kLaunchMessage), 1) << control->Log().Text();
    if (stage == Stage::Started) {
      EXPECT_TRUE(PumpUntil([&] { return executed_; }));
    }
    if (stage == Stage::Announced) {
      EXPECT_TRUE(PumpUntil([&] { return control->ProgramWindow() != 0; }));
    }
    return control;
  }
  bool executed_ = false;
};

template <class Action>
std::chrono::steady_clock::duration TimeOf(Action&& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::steady_clock::now() - start;
}

}  // namespace

TEST_F(LaunchStop, DestroyingTheControlDoesNotWaitForTheProgram) {
  OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  for (const StageCase& c : kStages) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TLaunchControl> control = LaunchTo(c.stage);
    EXPECT_LT(TimeOf([&] { control.reset(); }), kPrompt);
  }
}

TEST_F(LaunchStop, LaunchingAgainDoesNotWaitForTheProgramBefore) {
  OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  for (const StageCase& c : kStages) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TLaunchControl> control = LaunchTo(c.stage);
    int result = 0;
    EXPECT_LT(TimeOf([&] { result = static_cast<int>(control->Perform(kLaunchMessage)); }),
              kPrompt);
    EXPECT_EQ(result, 1) << control->Log().Text();
    // The second program runs and is waited for as usual.
    EXPECT_TRUE(PumpUntil([&] { return control->ProgramWindow() != 0; }));
    EXPECT_LT(TimeOf([&] { control.reset(); }), kPrompt);
  }
}
