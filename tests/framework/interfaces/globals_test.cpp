// The framework's start-up and shut-down order and the globals the units set up.

#include "framework/interfaces/startup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/base/fileutils.h"
#include "framework/interfaces/accent_folding.h"
#include "framework/interfaces/base_interface.h"
#include "framework/interfaces/framework_globals.h"
#include "framework/interfaces/node_proxy.h"
#include "framework/interfaces/project_interface.h"
#include "framework/interfaces/prop_domains.h"
#include "framework/interfaces/textpool.h"
#include "platform/rtl/textcase.h"
#include "platform/win/messagebox.h"
#include "platform/win/registeredatoms.h"

namespace {

// Runs the framework's start-up and shut-down and compares the whole sequence of events, then
// tries single globals on their own. The fixture collects two logs: a trace of unit names, which
// the launch hooks also write to, and the calls made to the notify procedure. This second log is a
// static shared with a free function, so it outlives a test and SetUp has to empty it. The plain
// tests further down never start the framework; where they change process-wide state, such as the
// screen or the message hook, they put it back themselves.
std::vector<std::string>& NotifyCalls() {
  static std::vector<std::string> calls;
  return calls;
}
// Code 28 is answered with 1234 so that the answer can be followed: the shut-down test expects it
// back as the last number of "0,0,29,1234". Other codes get 0.
int32_t RecordingNotify(int32_t a, int32_t b, int32_t code, int32_t value) {
  NotifyCalls().push_back(std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(code) +
                          "," + std::to_string(value));
  return code == 28 ? 1234 : 0;
}

class FrameworkRun : public ::testing::Test {
 protected:
  void SetUp() override {
    previousNotify_ = FrameworkNotifyProc;
    FrameworkNotifyProc = RecordingNotify;
    NotifyCalls().clear();
    // The trace lambda holds a pointer to this fixture, so it must be taken out again before the
    // fixture is destroyed. A start is written as "+unit" and a stop as "-unit".
    SetFrameworkUnitTrace([this](const char* unit, bool starting) {
      trace.push_back(std::string(starting ? "+" : "-") + unit);
    });
  }
  // The shut-down comes first, while trace, hooks and notify procedure are still in place for it
  // to call. It also runs after a test that has already shut down or whose start-up threw, so
  // FrameworkShutdown has to accept a framework that is not running.
  void TearDown() override {
    FrameworkShutdown();
    SetFrameworkUnitTrace(nullptr);
    LaunchControlHooks() = {};
    FrameworkNotifyProc = previousNotify_;
  }
  std::vector<std::string> trace;
  TFrameworkNotifyProc previousNotify_ = nullptr;
};

}  // namespace

TEST_F(FrameworkRun, StartsInOrderAndStopsInReverse) {
  // The hooks write into the same trace as the units, which fixes their place among the units and
  // not just that they were called.
  LaunchControlHooks().UnitStartup = [&] { trace.push_back("launch unit up"); };
  LaunchControlHooks().Create = [&] {
    trace.push_back("control created");
    return std::make_unique<TObject>();
  };
  LaunchControlHooks().CloseProgramWindows = [&](TObject&) {
    // The text pool and the project interface still exist while the control stops.
    EXPECT_NE(Textpool(), nullptr);
    EXPECT_NE(ProjectInterface(), nullptr);
    trace.push_back("program windows closed");
  };
  FrameworkStartup();
  // A unit's name is traced before its hook runs: "launch unit up" follows "+launch control unit",
  // and "control created" follows "+framework globals".
  const std::vector<std::string> started = {
      "+archive set",           "+property domains",  "+course-node model", "+table engine",
      "+accent folding",        "+interface list",    "+unit list reader",  "+project interface",
      "+text identifier names", "+visual globals",    "+text pool",         "+launch control unit",
      "launch unit up",         "+framework globals", "control created",    "+cursor unit"};
  EXPECT_EQ(trace, started);
  EXPECT_TRUE(FrameworkStarted());
  EXPECT_NE(InterfaceList(), nullptr);
  EXPECT_NE(CourseOptionList(), nullptr);
  EXPECT_NE(CreateRegisteredNode("TNodeProxy3"), nullptr);
  EXPECT_NE(LaunchControl(), nullptr);
  EXPECT_NE(FrameworkStringList(), nullptr);
  EXPECT_NE(CommentList(), nullptr);
  EXPECT_NE(FontList(), nullptr);
  EXPECT_EQ(UserAtComputer, UserDisplayName + u"@" + GetComputerNameString());
  EXPECT_EQ(NotifyCalls(), (std::vector<std::string>{"0,0,28,0"}));

  trace.clear();
  FrameworkShutdown();
  // The fourteen units go in exact reverse. The program windows close after the framework globals
  // have begun to stop and before the launch control unit does, which is why the text pool is
  // still there for the hook.
  const std::vector<std::string> stopped = {
      "-cursor unit",           "-framework globals", "program windows closed",
      "-launch control unit",   "-text pool",         "-visual globals",
      "-text identifier names", "-project interface", "-unit list reader",
      "-interface list",        "-accent folding",    "-table engine",
      "-course-node model",     "-property domains",  "-archive set"};
  EXPECT_EQ(trace, stopped);
  // The log was not cleared after the start, so its first entry is still the start-up call.
  // Shut-down adds code 18 and then code 29, which carries the 1234 given for code 28.
  EXPECT_EQ(NotifyCalls(), (std::vector<std::string>{"0,0,28,0", "0,0,18,0", "0,0,29,1234"}));
  EXPECT_FALSE(FrameworkStarted());
  EXPECT_EQ(InterfaceList(), nullptr);
  EXPECT_EQ(Textpool(), nullptr);
  EXPECT_EQ(LaunchControl(), nullptr);
  EXPECT_EQ(HelpTipList(), nullptr);
  EXPECT_TRUE(UserDisplayName.empty());
}

TEST_F(FrameworkRun, AFailingUnitStopsTheOnesStartedBefore) {
  // The throw comes late, when the archive set, the text pool and the interface list are already
  // up, so there is something to undo.
  LaunchControlHooks().UnitStartup = [] { throw Exception("no launch"); };
  EXPECT_THROW(FrameworkStartup(), Exception);
  EXPECT_FALSE(FrameworkStarted());
  // The archive set starts first and so stops last; finding it at the end of the trace shows that
  // the undoing went all the way down.
  EXPECT_EQ(trace.back(), "-archive set");
  EXPECT_EQ(Textpool(), nullptr);
  EXPECT_EQ(InterfaceList(), nullptr);
}

TEST_F(FrameworkRun, GlobalsOfTheUnits) {
  FrameworkStartup();
  // Help tips: 63 copies, found in any letter case.
  ASSERT_EQ(HelpTipList()->Count(), 63);
  const THelpTipData& first = HelpTips()[0];
  const THelpTipData* found = HelpTipList()->FindTip(AnsiLowerCase(first.ClassName));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->TextID, first.TextID);
  // A different address with equal content: the list holds its own copies, not pointers into the
  // HelpTips table.
  EXPECT_NE(found, &first);
  // Registered names: the same numbers for every caller, one range for both kinds.
  EXPECT_EQ(TextClipboardFormat(), win::RegisterClipboardFormatW(u"HALVERN TEXT"));
  EXPECT_EQ(UnicodeCharMessage(), win::RegisterWindowMessageW(u"VyrUnicodeChar"));
  EXPECT_GE(TextClipboardFormat(), 0xC000u);
  EXPECT_NE(TextClipboardFormat(), UnicodeCharMessage());
  // Cursors of the three units.
  for (int number : {1, 14, 27, 22, 25, 28, 8000, 8004, 9002})
    EXPECT_EQ(Screen().Cursors.count(number), 1u) << number;
  EXPECT_EQ(Screen().Cursors.at(20), "CURSOR_REF");
}

TEST(FrameworkGlobals, MessageHookStopsAtTheFirstHandlerThatHandles) {
  TMessageHookDispatch dispatch;
  std::vector<int> called;
  dispatch.Add([&](TMsg&, bool&) { called.push_back(1); });
  dispatch.Add([&](TMsg& msg, bool& handled) {
    called.push_back(2);
    handled = msg.Message == 0x100;
  });
  dispatch.Add([&](TMsg&, bool&) { called.push_back(3); });
  // The hook refers to the local dispatch, so it has to be cleared before this test returns.
  SetApplicationMessageHook([&](TMsg& msg, bool& handled) { dispatch.Dispatch(msg, handled); });
  TMsg key{nullptr, 0x100, 0, 0};
  EXPECT_TRUE(CallApplicationMessageHook(key));
  // The second handler sets handled for 0x100 and the third is not reached. For 0x200 below it
  // leaves handled false, so all three run.
  EXPECT_EQ(called, (std::vector<int>{1, 2}));
  called.clear();
  TMsg other{nullptr, 0x200, 0, 0};
  EXPECT_FALSE(CallApplicationMessageHook(other));
  EXPECT_EQ(called, (std::vector<int>{1, 2, 3}));
  SetApplicationMessageHook(nullptr);
  EXPECT_FALSE(CallApplicationMessageHook(other));
}

TEST(FrameworkGlobals, HandlerAddedDuringDispatchWaitsForTheNextMessage) {
  TMessageHookDispatch dispatch;
  std::vector<int> called;
  dispatch.Add([&](TMsg&, bool&) {
    called.push_back(1);
    // Enough new entries to move the list's storage while it is being walked.
    for (int i = 0; i < 64; ++i) dispatch.Add([&](TMsg&, bool&) { called.push_back(9); });
  });
  dispatch.Add([&](TMsg&, bool&) { called.push_back(2); });
  TMsg msg{nullptr, 0x200, 0, 0};
  bool handled = false;
  dispatch.Dispatch(msg, handled);
  EXPECT_EQ(called, (std::vector<int>{1, 2}));
  // Two handlers plus the 64 added during the walk. None of the 64 put a 9 into the list above,
  // and the second handler still had its turn.
  EXPECT_EQ(dispatch.Count(), 66);
}

TEST(FrameworkGlobals, AccentFolding) {
  AccentFoldingStartup();
  EXPECT_EQ(FoldAccents("M\xDCLLER & S\xD6HNE"), "MULLER & SOHNE");
  EXPECT_EQ(FoldAccents("\xE9\xE0\xFC"), "\xE9\xE0\xFC");  // lower case stays
  // Folding goes byte for byte, fourteen in and fourteen out, so \xDF becomes a single S.
  EXPECT_EQ(FoldAccents("\xC5\xC7\xCB\xCF\xD1\xDA\xDD\xDF\xBF\xA1\xB4`\x91\x92"), "ACEINUYS?!''''");
  int changed = 0;
  for (int i = 0; i < 256; ++i) changed += AccentFolding()[i] != i;
  EXPECT_EQ(changed, 33);
  AccentFoldingShutdown();
  // After shut-down the call still works but returns the text unchanged.
  EXPECT_EQ(FoldAccents("\xDC"), "\xDC");
}

TEST(FrameworkGlobals, ScreenResolutionStepNeverLeavesAZeroScale) {
  // The screen object is shared by the whole process, so a full copy is kept and written back at
  // the end.
  TScreen saved = Screen();
  Screen().PixelsPerInch = 120;
  Screen().PixelsPerInchField = 120;
  HackScreenPixelsPerInch();
  EXPECT_EQ(Screen().PixelsPerInchField, kDesignPixelsPerInch);

  // The field does not hold the screen's value: the failure box, and still a scale.
  std::vector<win::MessageBoxRequest> boxes;
  // The handler stands in for a real box, which would wait for a user. It fills a local vector, so
  // the previous handler must return before the test ends.
  auto previous = win::SetMessageBoxHandler([&](const win::MessageBoxRequest& box) {
    boxes.push_back(box);
    return win::IDOK;
  });
  Screen().PixelsPerInchField = 0;
  HackScreenPixelsPerInch();
  win::SetMessageBoxHandler(previous);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"HackScreenPixelsPerInch failed!");
  EXPECT_EQ(boxes[0].caption, u"Exception");
  EXPECT_EQ(boxes[0].type, win::MB_TASKMODAL | win::MB_ICONERROR);
  EXPECT_EQ(Screen().PixelsPerInchField, kDesignPixelsPerInch);
  Screen() = saved;
}

TEST(FrameworkGlobals, ListsOfTheGlobals) {
  TCommentList comments;
  comments.Add("b");
  comments.Add("a");
  // "A" collides with "a": the list ignores letter case when it looks for duplicates, and it
  // sorts, so "a" comes before the earlier "b".
  EXPECT_THROW(comments.Add("A"), Exception);
  EXPECT_EQ(comments.Strings(0), "a");

  TPlainTextCacheList cache;
  cache.Add(new TPlainTextCacheEntry{2, 1, u"x"});
  cache.Add(new TPlainTextCacheEntry{1, 5, u"y"});
  cache.Add(new TPlainTextCacheEntry{1, 2, u"z"});
  // A refused entry stays the caller's.
  auto duplicate = std::make_unique<TPlainTextCacheEntry>(TPlainTextCacheEntry{1, 2, u"dup"});
  EXPECT_THROW(cache.Add(duplicate.get()), EListError);
  if (cache.Count() > 3) static_cast<void>(duplicate.release());  // taken after all: the list's
  ASSERT_EQ(cache.Count(), 3);
  // Entries sort by the first number, then the second: {1,2} "z", {1,5} "y", {2,1} "x", whatever
  // order they were added in.
  EXPECT_EQ(static_cast<TPlainTextCacheEntry*>(cache.Get(0))->Text, u"z");
  EXPECT_EQ(static_cast<TPlainTextCacheEntry*>(cache.Get(2))->Text, u"x");
}
