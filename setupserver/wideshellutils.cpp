/*
 * Answers folder questions for setup code, mostly by passing a shell folder number to one helper
 * that trims the trailing backslash. The two program folders fall back to the machine's registry
 * when the shell gives no path. The system folder comes from its own system call, and removing
 * empty trees is handed to the client file layer.
 */
#include "setupserver/wideshellutils.h"

#include <vector>

#include "platform/rtl/widefiles.h"
#include "platform/files/clientfiles.h"
#include "setupserver/wideregistry.h"

namespace {

WideString Folder(int csidl) { return WideExcludeTrailingBackslash(GetSpecialFolder(csidl)); }

WideString FromVersionKey(const WideString& valueName) {
  TWideRegistry registry(win::KEY_READ);
  // Must come before the open, because a new registry object starts at the current user's root.
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  // A missing key gives an empty path here, as a missing value does through ReadString. A value
  // that holds data of a non-string type raises ERegistryException instead.
  if (!registry.OpenKeyReadOnly(u"Software\\Microsoft\\Windows\\CurrentVersion")) return {};
  return WideExcludeTrailingBackslash(registry.ReadString(valueName));
}

}  // namespace

WideString GetDesktopFolder() { return Folder(win::CSIDL_DESKTOP); }
WideString GetPersonalFolder() { return Folder(win::CSIDL_PERSONAL); }
WideString GetFavoritesFolder() { return Folder(win::CSIDL_FAVORITES); }
WideString GetStartupFolder() { return Folder(win::CSIDL_STARTUP); }
WideString GetRecentFolder() { return Folder(win::CSIDL_RECENT); }
WideString GetSendToFolder() { return Folder(win::CSIDL_SENDTO); }
WideString GetStartMenuFolder() { return Folder(win::CSIDL_STARTMENU); }
WideString GetDesktopDirectoryFolder() { return Folder(win::CSIDL_DESKTOPDIRECTORY); }
WideString GetTemplatesFolder() { return Folder(win::CSIDL_TEMPLATES); }
WideString GetCommonStartMenuFolder() { return Folder(win::CSIDL_COMMON_STARTMENU); }
WideString GetCommonProgramsFolder() { return Folder(win::CSIDL_COMMON_PROGRAMS); }
WideString GetCommonStartupFolder() { return Folder(win::CSIDL_COMMON_STARTUP); }
WideString GetCommonDesktopFolder() { return Folder(win::CSIDL_COMMON_DESKTOPDIRECTORY); }
WideString GetCommonFavoritesFolder() { return Folder(win::CSIDL_COMMON_FAVORITES); }
WideString GetCommonAppDataFolder() { return Folder(win::CSIDL_COMMON_APPDATA); }

WideString GetProgramFilesFolder() {
  const WideString path = Folder(win::CSIDL_PROGRAM_FILES);
  return path.empty() ? FromVersionKey(u"ProgramFilesDir") : path;
}

WideString GetCommonFilesFolder() {
  const WideString path = Folder(win::CSIDL_PROGRAM_FILES_COMMON);
  return path.empty() ? FromVersionKey(u"CommonFilesDir") : path;
}

WideString GetSystemFolder() {
  // The first call reports the size with the terminator, the second the length without it: for
  // "C:\Windows\System32" that is 20, then 19.
  const uint32_t needed = win::GetSystemDirectoryW(nullptr, 0);
  if (needed == 0) return {};
  std::vector<char16_t> buffer(needed + 1, 0);
  const uint32_t length = win::GetSystemDirectoryW(buffer.data(), needed + 1);
  // A length above the announced size means the path did not fit, so the buffer holds no usable
  // text.
  if (length == 0 || length > needed) return {};
  return WideExcludeTrailingBackslash(WideString(buffer.data(), length));
}

win::LPITEMIDLIST PathToItemList(const WideString& Path) { return win::ILCreateFromPathW(Path); }

bool RemoveEmptyDirTree(const WideString& Dir) {
  // An empty path is refused before the file layer is called.
  return !Dir.empty() && win::RemoveClientFolderTree(Dir, win::ChannelUserId());
}
