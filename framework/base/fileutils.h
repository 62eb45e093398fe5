#pragma once
// Small utilities the framework's units share: Windows-version flags, file listing and
// sizes, computer and user names, safe library loading, and string, number and dump
// helpers. Only the version flags keep state; they are fixed at start-up.

#include <cstdint>
#include <string>

#include "framework/base/constants.h"
#include "framework/base/unicodeutils.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"
#include "platform/win/modules.h"

// Windows-version flags, set when the program starts.
extern bool IsWinNT;
extern bool IsWin2000OrLater;
extern bool IsWinXPOrLater;
extern bool IsWinServer2003;
extern bool IsWinVistaOrLater;
// Sets the flags from the system's version again (start-up does it once).
void InitWindowsVersionFlags();

// The replaceable notification procedure; its default returns 0 and sets
// FrameworkNotifyCalled the first time it runs.
using TFrameworkNotifyProc = int32_t (*)(int32_t, int32_t, int32_t, int32_t);
extern TFrameworkNotifyProc FrameworkNotifyProc;
extern bool FrameworkNotifyCalled;
int32_t DefaultFrameworkNotifyProc(int32_t, int32_t, int32_t, int32_t);

// Adds every directory entry matching the wildcard path ("." and ".." included when they
// match) to List, prefixed with the path's folder (up to the last '\' or ':') when
// WithPath is set and there is one. The list is not cleared first.
void ListFiles(const WideString& WildcardPath, TWideStringList& List, bool WithPath);
// Size of the first directory entry found for the path, -1 when there is none. 64-bit:
// files of 4 GiB and more keep their size.
int64_t GetFileSizeByName(const WideString& Path);
WideString GetComputerNameString();  // empty when the system fails
WideString GetUserDisplayName();     // the display name, else the logon name; may be empty
// Loads a library with the "no open-file error box" error mode; the previous mode comes
// back in every case. nullptr when the library cannot be loaded.
win::HMODULE SafeLoadLibraryW(const WideString& FileName);
constexpr uint32_t ILC_MASK = 0x0001;
constexpr uint32_t ILC_COLOR16 = 0x0010;
constexpr uint32_t ILC_COLOR32 = 0x0020;
uint32_t GetImageListColorFlags();

WideString IfEmpty(const WideString& A, const WideString& B);
int IfThenInt(bool Condition, int A, int B);
// "y"/"ies" with YWord, else ""/"s": the ending for Count things.
AnsiString PluralSuffix(int Count, bool YWord);
// "*" followed only by ! . ? and the inverted ! and ?.
bool IsStarPunctuation(const WideString& Text);
void DeleteCharsInSet(AnsiString& S, const TSysCharSet& Chars);
// 1-based position of SubText in Text at or after Start ignoring case; 0 when none.
int PosTextEx(const AnsiString& SubText, const AnsiString& Text, int Start = 1);
// The first item of a comma text as a language code; NoLanguage when there is none.
// EConvertError for an item that is not a number (or not a byte).
TLanguage LanguageFromCommaText(const AnsiString& CommaText);

// "41 20  A . " style dump of Count bytes.
AnsiString HexLine(const void* Buffer, int Count);
// Dump of the first min(Size, MaxBytes) bytes, in lines of BytesPerLine (only the first
// line without MultiLine), ended by "(<Size> bytes)". Lines and the count are separated by
// CR LF in multi-line mode, by a blank otherwise. Empty for a Size of 0 or less.
AnsiString HexDump(const void* Buffer, int Size, int MaxBytes, bool MultiLine, int BytesPerLine);
