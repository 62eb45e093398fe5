/*
 * Finds a value in ini text, taken from a file the caller names or, for the launcher's target
 * folder, from one that must first pass access checks. Both readers accept at most kMostIni bytes
 * and hand the text to the same line scanner. ReadIniValue turns a failed read into an empty
 * string, while ReadLaunchIniTargetDir reports a state and, when it ignores the file, the reason.
 */
#include "framework/launch/launch_ini.h"

#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/filetimes.h"

namespace {

// The value of Key in Section of an ini file's text.
AnsiString IniValueIn(std::string_view text, const AnsiString& Section, const AnsiString& Key) {
  bool inSection = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == AnsiString::npos) end = text.size();
    const AnsiString line = Trim(std::string_view(text).substr(at, end - at));
    at = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      // A header without its closing bracket ends the current section, so the keys below it are
      // skipped until the section is named again.
      inSection =
          close != AnsiString::npos &&
          SameText(std::string_view(Trim(line.substr(1, close - 1))), std::string_view(Section));
      continue;
    }
    const size_t eq = line.find('=');
    if (inSection && eq != AnsiString::npos &&
        SameText(std::string_view(Trim(line.substr(0, eq))), std::string_view(Key))) {
      // The first match wins, and only the first equals sign splits the line: "TargetDir=C:\a=b"
      // gives "C:\a=b".
      return Trim(line.substr(eq + 1));
    }
  }
  return "";
}

constexpr std::size_t kMostIni = 1 << 20;  // no settings file is that large

}  // namespace

AnsiString ReadIniValue(const WideString& FileName, const AnsiString& Section,
                        const AnsiString& Key) {
  AnsiString text;
  try {
    TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
    const int64_t size = file.Size();
    if (size > static_cast<int64_t>(kMostIni)) return "";
    text.resize(static_cast<size_t>(size));
    file.ReadBuffer(text.data(), size);
  } catch (const Exception&) {
    return "";
  }
  return IniValueIn(text, Section, Key);
}

TLaunchIniState ReadLaunchIniTargetDir(const WideString& Folder, AnsiString& TargetDir,
                                       AnsiString& Why) {
  const WideString file = Folder + kLaunchIniName;
  if (!WideFileExists(file)) return TLaunchIniState::Missing;
  std::string why;
  if (!win::IsPrivateFolder(Folder, why)) {
    Why = WideToAnsi(Utf8ToWide(why));
    return TLaunchIniState::Ignored;
  }
  // The file itself is judged as every kept file, on the descriptor its bytes are read from.
  std::string text;
  switch (win::ReadKeptFile(file, kMostIni, text, why)) {
    // The file can vanish after the existence test above, so a missing one is handled here too.
    case win::KeptFileRead::Missing:
      return TLaunchIniState::Missing;
    case win::KeptFileRead::Ignored:
      Why = WideToAnsi(Utf8ToWide(why));
      return TLaunchIniState::Ignored;
    case win::KeptFileRead::Read:
      break;
  }
  // A file without the key still counts as Read, and TargetDir becomes empty.
  TargetDir = IniValueIn(text, "Launcher", "TargetDir");
  return TLaunchIniState::Read;
}
