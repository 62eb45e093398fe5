#include "framework/interfaces/framework_globals.h"

#include "framework/base/fileutils.h"
#include "platform/win/messagebox.h"
#include "platform/win/registeredatoms.h"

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
  std::unique_ptr<TFontList> fonts;
  unsigned clipboardFormat = 0;
  unsigned unicodeMessage = 0;
};

FrameworkObjects& Objects() {
  static FrameworkObjects objects;
  return objects;
}

struct CursorRow {
  const char* Resource;
  int Number;
};
constexpr CursorRow kGlobalsCursors[] = {
    {"CURSOR_1", 1},     {"HANDCURSOR", 2},       {"CURSOR_2", 3},
    {"KEYACCENT1", 4},   {"KEYACCENT2", 5},       {"KEYCARET", 6},
    {"KEYTILDE", 7},     {"KEYDOTS", 8},          {"KEYOE", 9},
    {"KEYSS", 10},       {"KEYPUNCTUATION", 11},  {"STOP", 12},
    {"MAUSSTOP1", 13},   {"MAUSSTOP2", 14},       {"CURSOR_REF", 20},
    {"LUMO_CURSOR", 21}, {"TOGGLESOLUTIONS", 26}, {"STATICBEFORE", 27}};
constexpr CursorRow kVisualCursors[] = {
    {"LineArrow", 22}, {"Fill", 23}, {"TabDel", 24}, {"RefCursor", 25}, {"IDC_HAND", 28}};
// The last row is named after a product of the maker in the original program; ours
// carries the product name of this system.
constexpr CursorRow kCursorUnitCursors[] = {
    {"HandCursor", 8000}, {"SpeakerOn", 8001},      {"SpeakerOff", 8002}, {"AboveHandCursor", 9000},
    {"HandMove", 9001},   {"HandMoveClosed", 9002}, {"Lodestar", 8004}};

template <size_t N>
void LoadCursors(const CursorRow (&Rows)[N]) {
  for (const CursorRow& row : Rows) Screen().Cursors[row.Number] = row.Resource;
}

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
TFontList* FontList() { return Objects().fonts.get(); }
unsigned TextClipboardFormat() { return Objects().clipboardFormat; }
unsigned UnicodeCharMessage() { return Objects().unicodeMessage; }

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

void FrameworkGlobalsStartup() {
  FrameworkObjects& o = Objects();
  UserDisplayName = GetUserDisplayName();
  UserAtComputer = UserDisplayName + u"@" + GetComputerNameString();
  o.strings = std::make_unique<TStringList>();
  if (LaunchControlHooks().Create) o.launchControl = LaunchControlHooks().Create();
  o.helpTips = std::make_unique<THelpTipList>();
  for (const THelpTipData& tip : HelpTips()) o.helpTips->AddCopy(tip);
  o.comments = std::make_unique<TCommentList>();
  o.hook = std::make_unique<TMessageHookDispatch>();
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
    if (LaunchControlHooks().CloseProgramWindows)
      LaunchControlHooks().CloseProgramWindows(*o.launchControl);
    o.launchControl.reset();
  }
  o.helpTips.reset();
  o.strings.reset();
  o.comments.reset();
  SetApplicationMessageHook(nullptr);
  o.hook.reset();
  FrameworkNotifyProc(0, 0, 18, 0);
  FrameworkNotifyProc(0, 0, 29, o.savedNotifyValue);
  UserDisplayName.clear();
  UserAtComputer.clear();
}

void HackScreenPixelsPerInch() {
  TScreen& screen = Screen();
  if (screen.PixelsPerInchField == screen.PixelsPerInch && screen.PixelsPerInch != 0) {
    screen.PixelsPerInchField = kDesignPixelsPerInch;
    return;
  }
  // Whatever failed, forms must still have a scale to divide by.
  if (screen.PixelsPerInchField == 0) screen.PixelsPerInchField = kDesignPixelsPerInch;
  win::MessageBoxW(nullptr, u"HackScreenPixelsPerInch failed!", u"Exception",
                   win::MB_TASKMODAL | win::MB_ICONERROR);
}

void VisualGlobalsStartup() {
  FrameworkObjects& o = Objects();
  LoadCursors(kVisualCursors);
  o.fonts = std::make_unique<TFontList>();
  o.clipboardFormat = win::RegisterClipboardFormatW(u"Halvern Text");
  o.unicodeMessage = win::RegisterWindowMessageW(u"VyrUnicodeChar");
}

void VisualGlobalsShutdown() { Objects().fonts.reset(); }

void CursorUnitStartup() {
  LoadCursors(kCursorUnitCursors);
  HackScreenPixelsPerInch();
}

void CursorUnitShutdown() {}
