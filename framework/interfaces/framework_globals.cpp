/*
 * Creates and tears down the objects the framework shares, held in one function-local struct that
 * the accessors read. Startup sets the user texts, builds the lists, the launch control and the
 * message hook, then loads the cursors. Shutdown starts with the launch control, while the lists
 * and the hook still exist, and later passes the value saved at startup back through
 * FrameworkNotifyProc.
 */
#include "framework/interfaces/framework_globals.h"

#include "framework/base/fileutils.h"
#include "framework/interfaces/cursor_unit.h"

WideString UserDisplayName;
WideString UserAtComputer;

namespace {

struct FrameworkObjects {
  std::unique_ptr<TStringList> strings;
  std::unique_ptr<TObject> launchControl;
  std::unique_ptr<THelpTipList> helpTips;
  std::unique_ptr<TCommentList> comments;
  std::unique_ptr<TMessageHookDispatch> hook;
  int32_t savedNotifyValue = 0;
};

FrameworkObjects& Objects() {
  static FrameworkObjects objects;
  return objects;
}

// The numbers are keys in Screen().Cursors, so a row in another table with the same number
// replaces the one loaded earlier.
constexpr TCursorRow kGlobalsCursors[] = {
    {"CURSOR_1", 1},     {"HANDCURSOR", 2},       {"CURSOR_2", 3},
    {"KEYACCENT1", 4},   {"KEYACCENT2", 5},       {"KEYCARET", 6},
    {"KEYTILDE", 7},     {"KEYDOTS", 8},          {"KEYOE", 9},
    {"KEYSS", 10},       {"KEYPUNCTUATION", 11},  {"STOP", 12},
    {"MAUSSTOP1", 13},   {"MAUSSTOP2", 14},       {"CURSOR_REF", 20},
    {"LUMO_CURSOR", 21}, {"TOGGLESOLUTIONS", 26}, {"STATICBEFORE", 27}};

}  // namespace

TLaunchControlHooks& LaunchControlHooks() {
  static TLaunchControlHooks hooks;
  return hooks;
}

TObject* LaunchControl() { return Objects().launchControl.get(); }
THelpTipList* HelpTipList() { return Objects().helpTips.get(); }
TCommentList* CommentList() { return Objects().comments.get(); }
TMessageHookDispatch* MessageHookDispatch() { return Objects().hook.get(); }
TStringList* FrameworkStringList() { return Objects().strings.get(); }

void FrameworkGlobalsStartup() {
  FrameworkObjects& o = Objects();
  UserDisplayName = GetUserDisplayName();
  UserAtComputer = UserDisplayName + u"@" + GetComputerNameString();
  o.strings = std::make_unique<TStringList>();
  // The hooks must be filled in before startup runs; without Create, LaunchControl() stays nullptr
  // and shutdown skips the launch steps.
  if (LaunchControlHooks().Create) o.launchControl = LaunchControlHooks().Create();
  o.helpTips = std::make_unique<THelpTipList>();
  for (const THelpTipData& tip : HelpTips()) o.helpTips->AddCopy(tip);
  o.comments = std::make_unique<TCommentList>();
  o.hook = std::make_unique<TMessageHookDispatch>();
  // The hook below captures this raw pointer, so it must be uninstalled before the dispatcher is
  // freed.
  TMessageHookDispatch* dispatch = o.hook.get();
  SetApplicationMessageHook(
      [dispatch](TMsg& Msg, bool& Handled) { dispatch->Dispatch(Msg, Handled); });
  // The procedure takes 32-bit values only: the value it answers is the one kept for the
  // shut-down call.
  o.savedNotifyValue = FrameworkNotifyProc(0, 0, 28, 0);
  LoadCursors(kGlobalsCursors);
}

void FrameworkGlobalsShutdown() {
  FrameworkObjects& o = Objects();
  if (o.launchControl) {
    // Runs before the reset because the hook receives the control by reference.
    if (LaunchControlHooks().CloseProgramWindows)
      LaunchControlHooks().CloseProgramWindows(*o.launchControl);
    o.launchControl.reset();
  }
  o.helpTips.reset();
  o.strings.reset();
  o.comments.reset();
  // Uninstalled first: the lambda points at the dispatcher freed next.
  SetApplicationMessageHook(nullptr);
  o.hook.reset();
  FrameworkNotifyProc(0, 0, 18, 0);
  FrameworkNotifyProc(0, 0, 29, o.savedNotifyValue);
  UserDisplayName.clear();
  UserAtComputer.clear();
}
