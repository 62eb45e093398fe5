#pragma once
// The framework's program-wide objects: the user identity texts, the launch control, the
// help-tip and comment lists, the application's message hook (framework globals); the
// cursors, fonts, the text clipboard format and the Unicode character message (visual
// globals); the cursor unit with its screen-resolution step. Each exists from its unit's
// start-up to its shut-down (startup.h runs them in order).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "framework/interfaces/vyr_classes.h"
#include "platform/rtl/object.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

// --- framework globals ---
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

// --- the screen's cursors and resolution setting ---
struct TScreen {
  std::map<int, AnsiString> Cursors;  // cursor number -> the resource it was loaded from
  int PixelsPerInch = 96;             // the screen's own value
  int PixelsPerInchField = 96;        // the value forms scale by
};
TScreen& Screen();
constexpr int kDesignPixelsPerInch = 96;
// Stops forms from being scaled to the screen: the field is set to the resolution the
// forms are designed for. When the field does not hold the screen's value the step has
// failed: a task-modal error box "HackScreenPixelsPerInch failed!" captioned "Exception";
// the field never stays 0.
void HackScreenPixelsPerInch();

// --- visual globals ---
TFontList* FontList();
unsigned TextClipboardFormat();  // "Halvern Text"
unsigned UnicodeCharMessage();   // "VyrUnicodeChar"
void VisualGlobalsStartup();
void VisualGlobalsShutdown();

// --- cursor unit ---
void CursorUnitStartup();
void CursorUnitShutdown();
