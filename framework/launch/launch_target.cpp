/*
 * Reads the settings file only when its folder can be found, and whichever candidate wins goes
 * through the same expansion, so placeholders work in the settings file too.
 */
#include "framework/launch/launch_target.h"

#include "framework/base/paths.h"
#include "framework/launch/launch_ini.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/widefiles.h"

WideString ChooseTargetFolder(const AnsiString& TargetDir, TStringList& Log) {
  AnsiString fromIni;
  WideString wytLms;
  try {
    wytLms = GetWytLmsFolder();
  } catch (const Exception&) {
    // No such folder on this machine: no settings file either.
  }
  // Only the Ignored state is logged; otherwise an empty fromIni silently lets the next candidate
  // win.
  if (!wytLms.empty()) {
    AnsiString why;
    if (ReadLaunchIniTargetDir(wytLms, fromIni, why) == TLaunchIniState::Ignored) {
      Log.Add("Ignoring " + WideToAnsi(wytLms) + "hvLaunch.ini (" + why + ")");
    }
  }
  const AnsiString chosen =
      !fromIni.empty() ? fromIni : (!TargetDir.empty() ? TargetDir : AnsiString("<AppWytLmsDir>"));
  return WideIncludeTrailingBackslash(ExpandPathPlaceholders(AnsiToWide(chosen)));
}
