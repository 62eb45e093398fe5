#pragma once
// The settings file that may choose the launcher's target folder: "hvLaunch.ini" in the
// learning-platform folder, key "TargetDir" of section "Launcher".
//
// The file decides where a program is unpacked and run from, so it is only read from a
// folder that nobody but the user and the administrators can write (IsPrivateFolder), and
// only when no one else may write the file itself (its owner, mode, group and ACL, judged on
// the descriptor read: win::ReadKeptFile); any other is ignored, and Why says so.

#include "platform/rtl/types.h"

constexpr char16_t kLaunchIniName[] = u"hvLaunch.ini";

// The value of Key in Section ("" when missing) of an ini file; names ignore case,
// values are trimmed. Lines are "[Section]", "Key=Value", ";" comments.
AnsiString ReadIniValue(const WideString& FileName, const AnsiString& Section,
                        const AnsiString& Key);

enum class TLaunchIniState { Missing, Read, Ignored };
// Folder ends in a backslash. TargetDir receives the value when the state is Read.
TLaunchIniState ReadLaunchIniTargetDir(const WideString& Folder, AnsiString& TargetDir,
                                       AnsiString& Why);
