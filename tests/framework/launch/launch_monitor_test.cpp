// The launch control's monitor and bandwidth test working together: the monitor's buttons
// run the test against a real web server through the control, its log lines reach the
// monitor's memo, closing the monitor hides it, and the first showing starts the log file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "archive_server.h"
#include "bag_writer.h"
#include "framework/launch/bandwidth/debug_window.h"
#include "framework/launch/launch_control.h"
#include "framework/launch/launch_log.h"
#include "framework/launch/launch_messages.h"
#include "platform/classlib/uidriver.h"
#include "platform/win/shellfolders.h"
#include "platform/win/volumes.h"
#include "platform/wininet/urlcache.h"
#include "test_folder.h"
#include "tests/platform/wininet/local_server.h"

namespace {

// The maker's logging script: counts the reports it gets.
class LoggingScript {
 public:
  LoggingScript() {
    local_.server().Post("/log.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      bodies_.push_back(req.body);
      res.set_content("logged", "text/plain");
    });
    EXPECT_TRUE(local_.Start());
  }
  std::string Url(const std::string& path) const { return local_.Url(path); }
  std::vector<std::string> Bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }

 private:
  LocalServer local_;
  std::mutex mutex_;
  std::vector<std::string> bodies_;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class LaunchMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log file is this test's own: others running at the same time have theirs.
    std::filesystem::create_directories(folder_.Native("temp"));
    win::SetTempFolder(folder_.Windows("temp"));
    wininet::SetUrlCacheFolder(folder_.Native("urlcache"));
    server_.Put("/product.bag",
                bagtest::BuildArchive({{"_EX.ADB", std::string(150000, 'x'), false}},
                                      bagtest::BagLayout{}));
    control_.RemoteBaggage = server_.Url("/product.bag");
    control_.EMail = "anna@example.org";
    control_.PostURL = script_.Url("/log.php");
    // Every look at the clock is 5 ms later: the spans are never 0 ms.
    control_.BandwidthClock = [now = 0u]() mutable { return now += 5; };
  }
  void TearDown() override {
    SetLaunchFileLogging(false);
    win::SetTempFolder(std::nullopt);
    wininet::SetUrlCacheFolder(std::nullopt);
  }
  std::string Memo() { return DialogPlayer(control_.Monitor().GetSafeHwnd()).Text(kDebugMemo); }
  RECT MonitorFrame() {
    RECT frame{};
    control_.Monitor().GetWindowRect(&frame);
    return frame;
  }

  TestFolder folder_;
  ArchiveServer server_;
  LoggingScript script_;
  TLaunchControl control_;
};

TEST_F(LaunchMonitor, BandwidthButtonsRunTheTestAndTheMemoShowsItsLog) {
  // A test run while the monitor is hidden is in the log the monitor shows when it opens.
  control_.Perform(kTestBandwidthMessage, 0);
  EXPECT_EQ(control_.StatusText(), "Test completed successfully.");
  control_.ShowMonitor();
  EXPECT_TRUE(Contains(Memo(), "Version: "));
  EXPECT_TRUE(Contains(Memo(), "Read 150000 bytes from stream in 5 ms.\r\n"));
  EXPECT_FALSE(Contains(Memo(), "Using baggage server"));

  // The "Bandwidth 2" button: through the archive server, and the open memo follows.
  server_.ClearRequests();
  DialogPlayer(control_.Monitor().ToolBar().GetSafeHwnd()).Click(kDebugButtonBandwidth2);
  const std::string memo = Memo();
  EXPECT_TRUE(Contains(memo, "Using baggage server\r\n")) << memo;
  EXPECT_TRUE(memo.ends_with("Test completed successfully.\r\n")) << memo;
  bool served = false;
  for (const SeenRequest& seen : server_.Requests()) served |= seen.path == "/hvwebbag";
  EXPECT_TRUE(served);
  EXPECT_EQ(control_.ProgressMax(), 150000);

  const std::vector<std::string> bodies = script_.Bodies();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[1], "email=anna%40example.org&latency=5&bandwidth=29296");
}

TEST_F(LaunchMonitor, FailedTestIsAnErrorInTheStatusAndTheMemo) {
  control_.RemoteBaggage = server_.Url("/missing.bag");
  control_.ShowMonitor();
  DialogPlayer(control_.Monitor().ToolBar().GetSafeHwnd()).Click(kDebugButtonBandwidth1);
  EXPECT_EQ(control_.StatusText(), "Error!");
  EXPECT_TRUE(Contains(Memo(), "Cannot initialize baggage (")) << Memo();
  EXPECT_TRUE(script_.Bodies().empty());
}

TEST_F(LaunchMonitor, ShownBelowTheControlOnceAndItStartsTheLogFile) {
  SetLaunchFileLogging(false);
  control_.SetBounds(100, 50, 200, 20);
  EXPECT_FALSE(control_.Monitor().Visible());
  control_.MonitorButtonClick();
  EXPECT_TRUE(control_.MonitorButtonDown());
  EXPECT_TRUE(control_.Monitor().Visible());
  EXPECT_EQ(MonitorFrame().left, 100);
  EXPECT_EQ(MonitorFrame().top, 50 + 20 + 4);
  EXPECT_TRUE(LaunchFileLogging());

  // Shown already: a second click leaves it where the person put it.
  control_.Monitor().MoveWindow(300, 300, TDebugWindow::kWidth, TDebugWindow::kHeight);
  control_.MonitorButtonClick();
  EXPECT_EQ(MonitorFrame().left, 300);

  control_.Log().Add("after showing");
  const std::string file = win::NativeFileName(LaunchLogFileName());
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(Contains(ReadFile(file), "after showing\r\n"));
  EXPECT_TRUE(Contains(Memo(), "after showing"));
}

TEST_F(LaunchMonitor, ClosingTheMonitorReleasesTheButtonAndHidesIt) {
  control_.ShowMonitor();
  DialogPlayer(control_.Monitor().GetSafeHwnd()).Close();  // sends $0402 to the control
  EXPECT_FALSE(control_.Monitor().Visible());
  EXPECT_FALSE(control_.MonitorButtonDown());
  ASSERT_NE(control_.Monitor().GetSafeHwnd(), nullptr);  // kept for the next showing

  control_.ShowMonitor();
  EXPECT_TRUE(control_.Monitor().Visible());
  control_.Perform(kMonitorClosedMessage);
  EXPECT_FALSE(control_.Monitor().Visible());

  // A control that becomes invisible takes its monitor with it.
  control_.ShowMonitor();
  control_.SetVisible(false);
  EXPECT_FALSE(control_.Monitor().Visible());
}

}  // namespace
