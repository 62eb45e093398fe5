#include "framework/base/paths.h"

#include <type_traits>
#include <vector>

#include "framework/base/unicodeutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"
#include "platform/win/codepage.h"
#include "platform/win/modules.h"
#include "platform/win/volumes.h"

namespace {

WideString WithoutTrailingBackslash(WideString path) {
  if (!path.empty() && path.back() == u'\\') path.pop_back();
  return path;
}

// Asks a length-first system call for a path: 0 is failure; then fetches and cuts at the
// terminator.
template <class Call>
WideString AskForPath(Call call) {
  const uint32_t needed = call(0u, nullptr);
  if (needed == 0) return WideString();
  std::vector<char16_t> buffer(needed + 1, u'\0');
  const uint32_t got = call(needed, buffer.data());
  if (got == 0 || got >= buffer.size()) return WideString();
  return WithoutTrailingBackslash(WideString(buffer.data()));
}

int HexValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  return -1;
}

// The number read from the (at most) two characters after a '%', or -1 when they are not
// hexadecimal; at the very end of the text there is no number.
template <class S>
int EscapeValue(const S& text, size_t afterPercent) {
  using Unit = std::make_unsigned_t<typename S::value_type>;
  const size_t n = std::min<size_t>(2, text.size() - afterPercent);
  if (n == 0) return -1;
  int value = 0;
  for (size_t i = 0; i < n; ++i) {
    const int digit = HexValue(static_cast<Unit>(text[afterPercent + i]));
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

WideString GetSpecialFolder(int Csidl) {
  WideString result;
  win::LPITEMIDLIST pidl = nullptr;
  if (win::SHGetSpecialFolderLocation(nullptr, Csidl, &pidl) != win::S_OK) return result;
  result = GetPathFromPidl(pidl);
  FreePidl(pidl);
  return result;
}

WideString GetAppDataFolder() { return GetSpecialFolder(win::CSIDL_APPDATA); }
WideString GetProgramsFolder() { return GetSpecialFolder(win::CSIDL_PROGRAMS); }

WideString GetWindowsFolder() {
  return AskForPath(
      [](uint32_t size, char16_t* buffer) { return win::GetWindowsDirectoryW(buffer, size); });
}

WideString GetTempFolder() {
  return AskForPath(
      [](uint32_t size, char16_t* buffer) { return win::GetTempPathW(size, buffer); });
}

bool FreePidl(win::LPITEMIDLIST& Pidl) {
  if (Pidl == nullptr) return true;
  win::IMalloc* malloc = nullptr;
  if (win::SHGetMalloc(&malloc) != win::S_OK || malloc == nullptr) return false;
  // A block the allocator does not own is left alone and reported as not freed.
  const bool owned = malloc->DidAlloc(Pidl) >= 1;
  if (owned) malloc->Free(Pidl);
  malloc->Release();
  Pidl = nullptr;
  return owned;
}

WideString GetPathFromPidl(win::LPITEMIDLIST Pidl) {
  char16_t buffer[win::MAX_PATH] = {};
  if (!win::SHGetPathFromIDListW(Pidl, buffer)) return WideString();
  return WithoutTrailingBackslash(WideString(buffer));
}

WideString GetCompanyDataFolder(const WideString& Company, const WideString& Product) {
  return GetAppDataFolder() + u"\\" + Company + u"\\" + Product + u"\\";
}

WideString GetAppWytLmsFolder() {
  return WithoutTrailingBackslash(GetCompanyDataFolder(u"Halvern", u"wytlms"));
}

WideString GetWytLmsFolder() {
  const WideString windows = GetWindowsFolder();
  if (windows.size() < 2 || windows[1] != u':') {
    throw EInOutError("GetWytLmsFolder: no Windows folder!");
  }
  return WideString(1, windows[0]) + u":\\wytlms\\";
}

WideString GetModuleFolder() {
  std::vector<char16_t> buffer(32768, u'\0');  // long paths are not cut
  const uint32_t n =
      win::GetModuleFileNameW(nullptr, buffer.data(), static_cast<uint32_t>(buffer.size()));
  const WideString file(buffer.data(), n < buffer.size() ? n : 0);
  const auto cut = file.find_last_of(u"\\:");
  return WithoutTrailingBackslash(cut == WideString::npos ? WideString() : file.substr(0, cut + 1));
}

WideString FindVolumeByLabel(const WideString& Label) {
  const uint32_t previous = win::SetErrorMode(win::SEM_FAILCRITICALERRORS);
  WideString found;
  char16_t drives[256] = {};
  const uint32_t length = win::GetLogicalDriveStringsW(256, drives);
  if (length > 0 && length < 256) {
    for (const char16_t* root = drives; *root != u'\0';
         root += std::u16string_view(root).size() + 1) {
      const uint32_t type = win::GetDriveTypeW(root);
      if (type != static_cast<uint32_t>(win::DriveType::Removable) &&
          type != static_cast<uint32_t>(win::DriveType::Fixed)) {
        continue;
      }
      char16_t label[256] = {};
      if (!win::GetVolumeInformationW(root, label, 256)) continue;
      if (WideSameText(label, Label)) {
        found = root;
        break;
      }
    }
  }
  win::SetErrorMode(previous);
  return found;
}

WideString UnescapePercent(const WideString& Text) {
  WideString s = Text;
  size_t pos = 0;
  for (;;) {
    const size_t percent = s.find(u'%', pos);
    if (percent == WideString::npos) break;
    pos = percent + 1;
    const int value = EscapeValue(s, pos);
    if (value < 0) continue;
    const size_t digits = std::min<size_t>(2, s.size() - pos);
    s.replace(percent, 1 + digits, 1, win::Cp1252ToUnicode(static_cast<unsigned char>(value)));
    pos = percent + 1;
  }
  return s;
}

AnsiString UnescapePercentA(const AnsiString& Text) {
  AnsiString s = Text;
  size_t pos = 0;
  for (;;) {
    const size_t percent = s.find('%', pos);
    if (percent == AnsiString::npos) break;
    pos = percent + 1;
    const int value = EscapeValue(s, pos);
    if (value < 0) continue;
    const size_t digits = std::min<size_t>(2, s.size() - pos);
    s.replace(percent, 1 + digits, 1, static_cast<char>(value));
    pos = percent + 1;
  }
  return s;
}

namespace {

// A folder with a double quote in it would end the quoting that protects the argument.
void CheckValue(const WideString& value, std::u16string_view placeholder) {
  if (value.find(u'"') != WideString::npos) {
    throw EConvertError(u"ExpandPathPlaceholders: the value of " + WideString(placeholder) +
                        u" holds a double quote!");
  }
}

struct Placeholder {
  std::u16string_view name;
  WideString value;
  bool asked;  // false: the folder is asked for only when the placeholder occurs
  WideString (*get)();
};

}  // namespace

WideString ExpandPathPlaceholders(const WideString& Text) {
  const WideString s = UnescapePercent(Text);
  // The drive search runs only for texts that name it; the Windows-drive folder raises
  // without a Windows folder, which must not spoil texts that do not name it. The other
  // folders are always asked for.
  Placeholder placeholders[] = {
      {u"<MobileDir>", {}, false, [] { return FindVolumeByLabel(u"Mobile"); }},
      {u"<AppWytLmsDir>", GetAppWytLmsFolder(), true, nullptr},
      {u"<WytLmsDir>", {}, false, GetWytLmsFolder},
      {u"<ProgDir>", GetProgramsFolder(), true, nullptr},
      {u"<TempDir>", GetTempFolder(), true, nullptr},
      {u"<SameDir>", GetModuleFolder(), true, nullptr},
  };
  // One pass over the text: a replacement value is never searched for placeholders.
  const WideString upper = WideUpperCase(s);
  WideString result;
  size_t i = 0;
  while (i < s.size()) {
    bool replaced = false;
    if (s[i] == u'<') {
      for (Placeholder& p : placeholders) {
        if (upper.compare(i, p.name.size(), WideUpperCase(p.name)) != 0) continue;
        if (!p.asked) {
          p.value = p.get();
          p.asked = true;
        }
        CheckValue(p.value, p.name);
        result += p.value;
        i += p.name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) result.push_back(s[i++]);
  }
  const size_t eq = result.find(u'=');
  // A tab separates arguments as a blank does.
  if (eq != WideString::npos && result.find_first_of(u" \t") != WideString::npos &&
      result.find(u'"') == WideString::npos) {
    result.insert(eq + 1, 1, u'"');
    result.push_back(u'"');
  }
  return result;
}
