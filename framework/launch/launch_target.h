#pragma once
// Where a launch unpacks and starts its program: the value of "TargetDir" in the settings
// file "hvLaunch.ini" of the learning-platform folder when it is not empty, else the
// control's TargetDir, else "<AppWytLmsDir>"; expanded (ExpandPathPlaceholders) and given
// a trailing backslash. A settings file the launcher does not trust is passed over with
// the log line "Ignoring <file> (<why>)".

#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

WideString ChooseTargetFolder(const AnsiString& TargetDir, TStringList& Log);
