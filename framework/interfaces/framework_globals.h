#pragma once
// The framework globals: the user identity texts, the launch control, the help-tip and
// comment lists, the application's message hook. They exist from FrameworkGlobalsStartup
// to FrameworkGlobalsShutdown (startup.h runs them in order). The two units beside them:
// visual_globals.h (fonts, clipboard format, Unicode message) and cursor_unit.h (the
// screen's cursors and resolution step).

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/interfaces/cursor_unit.h"
#include "framework/interfaces/visual_globals.h"
#include "framework/interfaces/vyr_classes.h"
#include "platform/rtl/object.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

extern WideString UserDisplayName;
extern WideString UserAtComputer;  // "<display name>@<computer>"

// The launch control is built by the launch unit, which builds on this folder; it hands
// its unit start-up and shut-down and its control's creation here.
struct TLaunchControlHooks {
  std::function<void()> UnitStartup;
  std::function<void()> UnitShutdown;
  std::function<std::unique_ptr<TObject>()> Create;
  std::function<void(TObject& Control)> CloseProgramWindows;
};
TLaunchControlHooks& LaunchControlHooks();

TObject* LaunchControl();  // nullptr when no launch unit is linked in or outside start-up
THelpTipList* HelpTipList();
TCommentList* CommentList();
TMessageHookDispatch* MessageHookDispatch();
TStringList* FrameworkStringList();

void FrameworkGlobalsStartup();
void FrameworkGlobalsShutdown();
