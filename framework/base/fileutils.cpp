/*
 * Collects small helpers for Windows queries, text handling and byte dumps that are largely
 * independent of each other. The shared state is a set of version flags, filled during static
 * initialisation; GetImageListColorFlags reads one of them. GetUserDisplayName loads its library
 * through SafeLoadLibraryW, and HexDump builds its lines with HexLine. A failed system query shows
 * in the return value: an empty text, -1 or a null module.
 */
#include "framework/base/fileutils.h"

#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textcase.h"
#include "platform/win/findfile.h"
#include "platform/win/sysinfo.h"

// These initialisers are constants and take effect before any dynamic initialisation, so they
// cannot overwrite what InitWindowsVersionFlags stores at start-up.
bool IsWinNT = false;
bool IsWin2000OrLater = false;
bool IsWinXPOrLater = false;
bool IsWinServer2003 = false;
bool IsWinVistaOrLater = false;
TFrameworkNotifyProc FrameworkNotifyProc = DefaultFrameworkNotifyProc;
bool FrameworkNotifyCalled = false;

namespace {

// The minor number counts only when the major numbers are equal: 6.0 is at least 5.1 although its
// minor number is lower.
bool VersionAtLeast(const win::VersionInfo& v, uint32_t major, uint32_t minor) {
  return v.major > major || (v.major == major && v.minor >= minor);
}

// The unit's start-up: the version flags are known before any other framework code runs.
[[maybe_unused]] const bool kFlagsReady = (InitWindowsVersionFlags(), true);

}  // namespace

void InitWindowsVersionFlags() {
  const win::VersionInfo v = win::GetVersionInfo();
  IsWinNT = v.platformId == win::VER_PLATFORM_WIN32_NT;
  IsWin2000OrLater = VersionAtLeast(v, 5, 0);
  IsWinXPOrLater = VersionAtLeast(v, 5, 1);
  IsWinVistaOrLater = VersionAtLeast(v, 6, 0);
  // True from 5.2 up to, but not including, 6.0; the 2000 and XP flags are then set as well.
  IsWinServer2003 = VersionAtLeast(v, 5, 2) && !VersionAtLeast(v, 6, 0);
}

int32_t DefaultFrameworkNotifyProc(int32_t, int32_t, int32_t, int32_t) {
  FrameworkNotifyCalled = true;
  return 0;
}

void ListFiles(const WideString& WildcardPath, TWideStringList& List, bool WithPath) {
  WideString prefix;
  if (WithPath) {
    const auto cut = WildcardPath.find_last_of(u"\\:");
    if (cut != WideString::npos) {
      // The separator stays in the prefix: C:\Data\*.txt gives C:\Data\, and a pattern without a
      // path leaves the prefix empty.
      prefix = WildcardPath.substr(0, cut + 1);
      if (prefix.back() != u'\\') prefix.push_back(u'\\');
    }
  }
  // Names are appended; entries already in the list stay.
  for (const win::FindData& entry : win::FindFiles(WildcardPath)) List.Add(prefix + entry.name);
}

int64_t GetFileSizeByName(const WideString& Path) {
  const std::vector<win::FindData> found = win::FindFiles(Path);
  // An empty file gives 0, so -1 is reserved for no match. With a wildcard the first match counts.
  return found.empty() ? -1 : found.front().size;
}

WideString GetComputerNameString() {
  char16_t buffer[16] = {};
  uint32_t size = 16;
  if (!win::GetComputerNameW(buffer, &size)) return WideString();
  return WideString(buffer);
}

namespace {

using TGetUserNameExW = bool (*)(int, char16_t*, uint32_t*);

// The stand-in security library that offers the display-name call.
[[maybe_unused]] const bool kSecurityLibrary = [] {
  win::RegisterSystemModule(u"secur32.dll",
                            {{"GetUserNameExW", reinterpret_cast<void*>(&win::GetUserNameExW)}});
  return true;
}();

}  // namespace

WideString GetUserDisplayName() {
  char16_t buffer[51] = {};
  if (win::HMODULE library = SafeLoadLibraryW(u"secur32.dll")) {
    if (auto proc =
            reinterpret_cast<TGetUserNameExW>(win::GetProcAddress(library, "GetUserNameExW"))) {
      uint32_t size = 51;
      // Clearing the buffer after a failure is what triggers the fallback to the logon name below;
      // a missing library or function leaves it empty as well.
      if (!proc(win::NameDisplay, buffer, &size)) buffer[0] = u'\0';
    }
    win::FreeLibrary(library);
  }
  if (buffer[0] == u'\0') {
    uint32_t size = 51;
    if (!win::GetUserNameW(buffer, &size)) buffer[0] = u'\0';
  }
  return WideString(buffer);
}

win::HMODULE SafeLoadLibraryW(const WideString& FileName) {
  // The previous mode is put back on both ways out, by return and by exception, because the error
  // mode belongs to the whole process.
  const uint32_t previous = win::SetErrorMode(win::SEM_NOOPENFILEERRORBOX);
  win::HMODULE module = nullptr;
  try {
    module = win::LoadLibraryW(FileName);
  } catch (...) {
    win::SetErrorMode(previous);
    throw;
  }
  win::SetErrorMode(previous);
  return module;
}

uint32_t GetImageListColorFlags() {
  return IsWinNT ? (ILC_COLOR32 | ILC_MASK) : (ILC_COLOR16 | ILC_MASK);
}

WideString IfEmpty(const WideString& A, const WideString& B) { return A.empty() ? B : A; }

int IfThenInt(bool Condition, int A, int B) { return Condition ? A : B; }

AnsiString PluralSuffix(int Count, bool YWord) {
  // Meant for a stem without its y: entr becomes entry for 1 and entries for 0 or 5.
  if (YWord) return Count == 1 ? "y" : "ies";
  return Count == 1 ? "" : "s";
}

// A star alone is accepted, as is *?!, while *a and an empty text are not.
bool IsStarPunctuation(const WideString& Text) {
  if (Text.empty() || Text[0] != u'*') return false;
  static const TSysCharSet kPunctuation = MakeCharSet("!.?\xA1\xBF");
  for (size_t i = 1; i < Text.size(); ++i) {
    if (!WideCharInSet(Text[i], kPunctuation)) return false;
  }
  return true;
}

void DeleteCharsInSet(AnsiString& S, const TSysCharSet& Chars) {
  // Runs from the end, so an erased character shifts only those already checked.
  for (size_t i = S.size(); i-- > 0;) {
    if (Chars.test(static_cast<unsigned char>(S[i]))) S.erase(i, 1);
  }
}

int PosTextEx(const AnsiString& SubText, const AnsiString& Text, int Start) {
  if (SubText.empty() || SubText.size() > Text.size()) return 0;
  if (Start < 1) Start = 1;
  const AnsiString sub = AnsiUpperCase(SubText);
  const AnsiString text = AnsiUpperCase(Text);
  // The last start at which SubText still fits. Searching for b in abcb from 3 tries indexes 2 and
  // 3 and returns 4, as positions count from 1; a start past this limit gives 0.
  const size_t last = Text.size() - SubText.size();
  for (size_t i = static_cast<size_t>(Start - 1); i <= last; ++i) {
    if (text.compare(i, sub.size(), sub) == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

TLanguage LanguageFromCommaText(const AnsiString& CommaText) {
  TStringList items;
  items.SetCommaText(CommaText);
  if (items.Count() == 0) return NoLanguage;
  const int32_t value = StrToInt(items[0]);
  // Rejects values that the cast would wrap, such as 300 to 44. Codes from 23 to 255 still pass,
  // so check the result before indexing a language table.
  if (value < 0 || value > 255) {
    throw EConvertError("'" + items[0] + "' is not a valid language code");
  }
  return static_cast<TLanguage>(value);
}

// Hex pairs come first, then the same bytes as characters: 41 0A ends in "A . ". Blanks and
// control bytes appear as dots.
AnsiString HexLine(const void* Buffer, int Count) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const unsigned char*>(Buffer);
  AnsiString line;
  for (int i = 0; i < Count; ++i) {
    line.push_back(kHex[bytes[i] >> 4]);
    line.push_back(kHex[bytes[i] & 15]);
    line.push_back(' ');
  }
  line.push_back(' ');
  for (int i = 0; i < Count; ++i) {
    const unsigned char b = bytes[i];
    line.push_back(b < 33 || b >= 128 ? '.' : static_cast<char>(b));
    line.push_back(' ');
  }
  return line;
}

AnsiString HexDump(const void* Buffer, int Size, int MaxBytes, bool MultiLine, int BytesPerLine) {
  if (Size <= 0) return AnsiString();
  const AnsiString separator = MultiLine ? "\r\n" : " ";
  const auto* bytes = static_cast<const unsigned char*>(Buffer);
  const int shown = std::max(0, std::min(Size, MaxBytes));
  // A line width below 1 would never advance: show the bytes as one line.
  const int perLine = BytesPerLine >= 1 ? BytesPerLine : std::max(shown, 1);
  AnsiString result;
  for (int offset = 0; offset < shown;) {
    const int n = std::min(perLine, shown - offset);
    result += HexLine(bytes + offset, n);
    // In single-line mode at most one line width of bytes is shown, even if MaxBytes allows more.
    if (!MultiLine) break;
    offset += n;  // by what was shown: a huge line width cannot overflow the offset
    if (offset < shown) result += separator;
  }
  // The count is the full Size, not the number of bytes shown; with MaxBytes at 0 or below, the
  // separator and the count are the whole result.
  return result + separator + "(" + IntToStr(Size) + " bytes)";
}
