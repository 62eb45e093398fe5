#include "setupserver/fileops.h"

#include <algorithm>

#include "framework/base/paths.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widefiles.h"
#include "platform/files/clientfiles.h"
#include "platform/win/console.h"
#include "platform/files/dotnames.h"
#include "platform/win/findfile.h"
#include "platform/win/registry.h"
#include "platform/win/sysinfo.h"
#include "platform/win/volumes.h"
#include "setupserver/wideshellutils.h"

namespace {

// The part of a path before its last "\" or ":".
WideString ParentOf(const WideString& path) {
  const auto cut = path.find_last_of(u"\\:");
  return cut == WideString::npos ? WideString() : path.substr(0, cut);
}

// The path with "." and ".." taken back in its text, as the walk of every file operation
// takes them (platform/files/clientpath.h), so a path is judged where the walk will land:
// "C:\missing\..\Programs" is "C:\Programs" though "missing" is not there. False when
// a ".." climbs above the path's start.
bool WithoutDotNames(const WideString& path, WideString& result) {
  const auto separator = [&](size_t at) {
    return at < path.size() && (path[at] == u'\\' || path[at] == u'/');
  };
  size_t start = 0;
  if (path.compare(0, 4, u"\\\\?\\") == 0) {
    start = 4;
  } else if (separator(0) && separator(1)) {
    result = path;  // a share's name, which no file operation here takes
    return true;
  }
  if (path.size() >= start + 2 && path[start + 1] == u':') start += 2;
  if (separator(start)) ++start;
  const WideString head = path.substr(0, start);
  std::vector<std::u16string_view> names;
  if (!win::AddDotFreeNames(std::u16string_view(path).substr(start), std::u16string_view(u"\\/"),
                            names))
    return false;
  result = head;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) result += u'\\';
    result += names[i];
  }
  return true;
}

// The folders directly in the native file system's root ("Z:\srv" where the drive is "/"),
// or the root itself: they are the system's own layout, never removed, not even empty ones.
bool IsNativeTopLevel(const WideString& path) {
  const WideString native = WideFullNativeName(path);
  std::vector<std::u16string_view> names;
  // A ".." above "/" stays there, as the kernel takes it: "/.." is the root's own layout.
  return !win::AddDotFreeNames(std::u16string_view(native), std::u16string_view(u"/"), names) ||
         names.size() <= 1;
}

// A protected folder is recognised by its name however it is spelled (doubled separators,
// "." and ".." steps, "/" for "\"), and by what it is: the folder the removal opens is
// compared with each of them (see Keeps below).
bool IsProtected(const WideString& path, const std::vector<WideString>& protectedFolders) {
  if (IsNativeTopLevel(path)) return true;
  for (const auto& folder : protectedFolders)
    if (!folder.empty() && WideSameText(path, folder)) return true;
  return false;
}

// The protected folders as files (device and number), to be told apart from the very folder
// a removal holds open, however the path to it was spelled or moved meanwhile.
std::vector<win::FileIdentity> IdentitiesOf(const std::vector<WideString>& folders) {
  std::vector<win::FileIdentity> identities;
  for (const auto& folder : folders)
    if (!folder.empty())
      if (const std::optional<win::FileIdentity> identity = win::IdentityOfPath(folder))
        identities.push_back(*identity);
  return identities;
}

}  // namespace

bool ForceDirectoriesW(const WideString& Name) {
  if (Name.empty()) throw EInOutError("Unable to create directory");
  // A name no file operation takes is refused before any work: walking its folders would
  // cost time and memory for every separator.
  if (WidePathTooLong(Name)) return false;
  const WideString dir = WideExcludeTrailingBackslash(Name);
  // Fewer than 3 characters: a bare drive ("C:") or a name too short to make.
  if (dir.size() < 3) return true;
  // One walk from the top makes every missing folder, never through another's link.
  return win::ForceClientFolders(dir, win::ChannelUserId());
}

// The same walk as RemoveEmptyDirTree; the served name keeps its own entry point.
bool RemoveDirTreeW(const WideString& Dir) { return RemoveEmptyDirTree(Dir); }

std::vector<WideString> ProtectedFolders() {
  const auto bare = [](const WideString& path) { return WideExcludeTrailingBackslash(path); };
  return {GetSystemFolder(),         bare(GetWindowsFolder()),    bare(GetTempFolder()),
          GetProgramFilesFolder(),   GetCommonFilesFolder(),      GetDesktopFolder(),
          bare(GetProgramsFolder()), GetPersonalFolder(),         GetFavoritesFolder(),
          GetStartupFolder(),        GetRecentFolder(),           GetSendToFolder(),
          GetStartMenuFolder(),      GetDesktopDirectoryFolder(), GetCommonStartMenuFolder(),
          GetCommonProgramsFolder(), GetCommonStartupFolder(),    GetCommonDesktopFolder(),
          GetCommonAppDataFolder(),  bare(GetAppDataFolder()),    GetCommonFavoritesFolder(),
          GetTemplatesFolder()};
}

void CleanupDirTreeW(const WideString& Dir) {
  WideString d;
  if (!WithoutDotNames(WideExcludeTrailingBackslash(Dir), d)) return;
  if (d.size() <= 3) return;
  const std::vector<WideString> protectedFolders = ProtectedFolders();
  if (IsProtected(d, protectedFolders)) return;
  const win::UserId client = win::ChannelUserId();
  const std::vector<win::FileIdentity> kept = IdentitiesOf(protectedFolders);
  const auto keeps = [&kept](const struct stat& folder) {
    return std::find(kept.begin(), kept.end(), win::IdentityOf(folder)) != kept.end();
  };
  while (true) {
    // Judged on the folder the removal holds, where the walk really lands: a path that
    // reaches the top of the file system or a protected folder through a link, or a folder
    // moved there meanwhile, is as protected as one that names it.
    bool removed = false;
    switch (win::CleanupClientFolderTree(d, client, keeps, removed)) {
      case win::ClientEntry::Refused:
      case win::ClientEntry::TopLevel:
      case win::ClientEntry::Kept:
        return;
      case win::ClientEntry::Folder:
        if (!removed) return;
        break;
      case win::ClientEntry::Missing:
      case win::ClientEntry::Other:
        break;
    }
    d = WideExcludeTrailingBackslash(ParentOf(d));
    if (d.size() <= 3 || IsProtected(d, protectedFolders)) return;
  }
}

bool RemoveDirW(const WideString& Dir, int32_t Delay) {
  win::LPITEMIDLIST pidl = PathToItemList(Dir);
  const bool removed = !Dir.empty() && win::RemoveClientFolder(Dir, win::ChannelUserId());
  // The stand-in shell watches nothing, so the identifier list is all a notice would
  // carry; the wait the caller asked for still follows.
  FreePidl(pidl);
  if (removed) PumpMessages(Delay);
  return removed;
}

void PumpMessages(int32_t Milliseconds) {
  if (Milliseconds <= 0) return;
  // A wait the client asked for, which a server told twice to stop cuts short.
  win::WaitForStopHurried(Milliseconds);
}

bool DelayDeleteFileW(const WideString& FileName) {
  using namespace win;
  // The list is NUL-separated pairs: a NUL inside the name would record a rename of the
  // name's first part to its second, and an empty name a request for no file at all.
  if (FileName.empty() || FileName.find(u'\0') != WideString::npos) return false;
  HKEY key = 0;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                      KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return false;
  constexpr std::u16string_view kValue = u"PendingFileRenameOperations";
  std::vector<uint8_t> data;
  uint32_t type = 0;
  uint32_t size = 0;
  if (RegQueryValueExW(key, kValue, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_MULTI_SZ) {
    data.resize(size);
    RegQueryValueExW(key, kValue, &type, data.data(), &size);
    data.resize(size);
    // Drop the list's final empty string; it is written again below.
    if (data.size() >= 2 && data[data.size() - 1] == 0 && data[data.size() - 2] == 0)
      data.resize(data.size() - 2);
  }
  const auto append = [&](const WideString& text) {
    for (char16_t c : text) {
      data.push_back(static_cast<uint8_t>(c & 0xFF));
      data.push_back(static_cast<uint8_t>(c >> 8));
    }
    data.push_back(0);
    data.push_back(0);
  };
  append(u"\\??\\" + FileName);
  append(u"");  // no destination: delete
  append(u"");  // end of the list
  const bool ok = RegSetValueExW(key, kValue, REG_MULTI_SZ, data.data(),
                                 static_cast<uint32_t>(data.size())) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

WideString GetUserNameString() {
  char16_t buffer[257] = {};
  uint32_t size = 257;
  if (!win::GetUserNameW(buffer, &size)) return {};
  return WideString(buffer);
}
