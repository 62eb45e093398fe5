// Watching for the modal dialogs of a thread from a helper thread: the dialog is held up
// for the helper, the helper's calls run on the dialog's thread, and a cancelled or foreign
// watch holds nothing.

#include "platform/classlib/modalwatch.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winstyles.h"

namespace {

constexpr UINT kWatched = 300;
const DlgItemTemplate kWatchItems[] = {
    {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 10, 40, 14}};
const DlgTemplate kWatchDialogs[] = {{kWatched, "Watched", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0,
                                      0, 100, 60, kWatchItems, std::size(kWatchItems)}};
const ResourceModule kWatchModule = {"watch", nullptr, 0, kWatchDialogs, std::size(kWatchDialogs),
                                     nullptr, 0};

class ModalWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { UiDriver::Current().Reset(); }
  void TearDown() override { UiDriver::Current().VerifyDone(); }
  // The person presses OK, noting that they acted.
  void PersonPressesOk() {
    UiDriver::Current().ExpectDialog(kWatched, [this](DialogPlayer& p) {
      order.push_back("person sees " + p.Text(0));
      p.Click(IDOK);
    });
  }
  const ResourceScope scope_{RegisterResourceModule(kWatchModule)};
  std::vector<std::string> order;
};

TEST_F(ModalWatchTest, HelperSeesTheDialogAndRunsCallsOnItsThreadBeforeThePersonActs) {
  ModalWindowWatch watch(std::this_thread::get_id());
  std::optional<ShownWindow> seen;
  std::thread::id ranOn;
  std::thread helper([&] {
    seen = watch.WaitForWindow();
    if (!seen) return;
    EXPECT_TRUE(watch.RunOnOwner([&] {
      ranOn = std::this_thread::get_id();
      CWnd::FromHandle(seen->hwnd)->SetWindowText("Changed");
      order.push_back("helper");
    }));
    // A call that throws hands its exception to the helper.
    EXPECT_THROW(watch.RunOnOwner([] { throw std::runtime_error("no"); }), std::runtime_error);
    watch.Release();
  });
  PersonPressesOk();
  CDialog dialog(kWatched);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  helper.join();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->className, "#32770");
  EXPECT_TRUE(seen->visible);
  EXPECT_TRUE(seen->enabled);
  EXPECT_NE(seen->style & DS_MODALFRAME, 0u);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(order, (std::vector<std::string>{"helper", "person sees Changed"}));
  EXPECT_FALSE(watch.RunOnOwner([] {}));  // nothing held any more
  watch.Cancel();
  EXPECT_FALSE(watch.WaitForWindow().has_value());
}

TEST_F(ModalWatchTest, CancelledAndForeignWatchesHoldNothing) {
  std::thread other([] {});
  const std::thread::id otherId = other.get_id();
  other.join();
  ModalWindowWatch foreign(otherId);
  ModalWindowWatch cancelled(std::this_thread::get_id());
  cancelled.Cancel();
  PersonPressesOk();
  CDialog dialog(kWatched);
  EXPECT_EQ(dialog.DoModal(), IDOK);

  // A watch cancelled from another thread while it holds the dialog lets it go.
  ModalWindowWatch held(std::this_thread::get_id());
  std::thread canceller([&] {
    if (held.WaitForWindow()) held.Cancel();
  });
  PersonPressesOk();
  CDialog second(kWatched);
  EXPECT_EQ(second.DoModal(), IDOK);
  canceller.join();
  EXPECT_EQ(order.size(), 2u);
}

}  // namespace
