#pragma once
// Shell special folders of the stand-in Windows, addressed by CSIDL number, with item
// identifier lists (PIDLs) from the shell's allocator.
//
// Where the folders are: with $WF_WIN_ROOT set, all of them lie under that root in the
// Windows layout (Users\<name>\AppData\Roaming, Windows, Program Files, ...). Without it,
// the user's folders follow the XDG settings (application data = $XDG_CONFIG_HOME, local
// data = $XDG_DATA_HOME, programs = $XDG_DATA_HOME/applications, documents and desktop
// from $XDG_DOCUMENTS_DIR and $XDG_DESKTOP_DIR) and the machine's folders lie under the
// system drive's folder (volumes.h). Paths are given in Windows form. Tests replace single
// folders with SetShellFolder.

#include <cstdint>
#include <optional>
#include <string>

namespace win {

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr int CSIDL_DESKTOP = 0x00;
constexpr int CSIDL_PROGRAMS = 0x02;
constexpr int CSIDL_PERSONAL = 0x05;
constexpr int CSIDL_FAVORITES = 0x06;
constexpr int CSIDL_STARTUP = 0x07;
constexpr int CSIDL_RECENT = 0x08;
constexpr int CSIDL_SENDTO = 0x09;
constexpr int CSIDL_STARTMENU = 0x0B;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x10;
constexpr int CSIDL_TEMPLATES = 0x15;
constexpr int CSIDL_COMMON_STARTMENU = 0x16;
constexpr int CSIDL_COMMON_PROGRAMS = 0x17;
constexpr int CSIDL_COMMON_STARTUP = 0x18;
constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 0x19;
constexpr int CSIDL_APPDATA = 0x1A;
constexpr int CSIDL_LOCAL_APPDATA = 0x1C;
constexpr int CSIDL_COMMON_FAVORITES = 0x1F;
constexpr int CSIDL_COMMON_APPDATA = 0x23;
constexpr int CSIDL_WINDOWS = 0x24;
constexpr int CSIDL_SYSTEM = 0x25;
constexpr int CSIDL_PROGRAM_FILES = 0x26;
constexpr int CSIDL_PROGRAM_FILES_COMMON = 0x2B;

// An item identifier list; only the shell allocator makes and frees them.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;

// The shell's allocator (SHGetMalloc).
class IMalloc {
 public:
  // 1 when the block was allocated here, 0 when not, -1 for a null block.
  int DidAlloc(const void* block) const;
  void Free(void* block);
  void Release() {}
};
HRESULT SHGetMalloc(IMalloc** malloc);

// The PIDL of a special folder; E_INVALIDARG for an unknown CSIDL or a folder the
// stand-in has no path for. The caller frees the PIDL with the shell allocator.
HRESULT SHGetSpecialFolderLocation(void* ownerWindow, int csidl, LPITEMIDLIST* pidl);
// The PIDL of a file-system path (nullptr when the path is empty).
LPITEMIDLIST ILCreateFromPathW(const std::u16string& path);
// Copies the PIDL's path with a terminator into a buffer of MAX_PATH (260) characters;
// false when it has no file-system path or the path does not fit.
constexpr uint32_t MAX_PATH = 260;
bool SHGetPathFromIDListW(LPITEMIDLIST pidl, char16_t* path);

// GetWindowsDirectoryW / GetSystemDirectoryW / GetTempPathW: with a buffer too small (or
// none) they return the length needed including the terminator; otherwise they copy the
// path with its terminator and return its length. 0 means failure. The temporary folder
// ($TMPDIR, else /tmp, or Temp under $WF_WIN_ROOT) ends in a backslash.
uint32_t GetWindowsDirectoryW(char16_t* buffer, uint32_t size);
uint32_t GetSystemDirectoryW(char16_t* buffer, uint32_t size);
uint32_t GetTempPathW(uint32_t size, char16_t* buffer);

// The native folder of a CSIDL (nullopt when none), and overrides for tests: a path in
// Windows form, or nullopt for "this system has no such folder". ResetShellFolders drops
// every override.
std::optional<std::u16string> ShellFolderPath(int csidl);
void SetShellFolder(int csidl, std::optional<std::u16string> windowsPath);
void ResetShellFolders();
// The temporary folder is overridable the same way (without trailing backslash).
void SetTempFolder(std::optional<std::u16string> windowsPath);

}  // namespace win
