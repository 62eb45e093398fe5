#pragma once
// The registry of the stand-in Windows: the calls of the system's registry API over hives
// kept in files.
//
// Hives: HKEY_LOCAL_MACHINE is one hive for the machine, HKEY_CURRENT_USER one hive per
// user (the effective user of the calling process; an elevated server therefore sees the
// administrator's own hive, as an elevated program does). HKEY_CLASSES_ROOT and HKEY_USERS
// are not kept: calls on them answer ERROR_INVALID_HANDLE. Key names are wide, compared without
// regard to case (as on Windows) and kept with the case they were created with; a key
// name holds no backslash and is at most 255 characters, a key lies at most 512 levels
// deep, and its whole path from the hive's root (names and the backslashes between them)
// is at most 32767 characters, the longest name the system gives any object; a longer
// name, or a deeper or longer key, is refused with ERROR_INVALID_PARAMETER before anything
// is made (the constants below). Values keep their registry type
// and their bytes exactly (REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_BINARY,
// REG_MULTI_SZ, REG_QWORD and any other type number).
//
// Storage: "<root>/Machine.hive" (mode 0644) and "<root>/Users/<uid>.hive" (mode 0600),
// where the root is $WF_REGISTRY_ROOT, else "Registry" in the stand-in system drive's
// folder (volumes.h), or what SetRegistryRoot set. A hive is a small UTF-8 text file:
//
//   wfregistry 1
//   key <path>                     one line per key, parents first ("" is the hive's root)
//   value <name> <type> <hex data> the values of the key above, in their order
//   end
//
// Names escape every character outside printable ASCII, the blank and "%" as "%XXXX"
// (UTF-16 code unit in hex), so any name survives exactly and ASCII names stay readable.
// A text file was chosen over SQLite: hives are small, a whole-file rewrite is cheap, the
// file can be read and diffed by a person, and the layer needs no further library.
//
// Every change is written at once and atomically: the hive is written to a temporary file
// beside it, synced, and renamed over the old one, so a crash leaves the old or the new
// hive, never half of one. RegFlushKey therefore has nothing left to do. Processes share
// a hive safely: each call takes an exclusive lock on "<hive>.lock", reads the hive, and
// writes it back when it changed. A hive that cannot be read (damaged, cut short) is never
// overwritten: every call on it answers ERROR_BADDB.
//
// Rights: the machine hive is written only by the administrator (effective user id 0);
// anyone may read it. Opening a machine key with write rights (or writing through the
// predefined handle) as anyone else answers ERROR_ACCESS_DENIED. A handle does only what
// its access mask allows: reads need KEY_QUERY_VALUE, enumerations KEY_ENUMERATE_SUB_KEYS,
// value changes KEY_SET_VALUE, new sub-keys KEY_CREATE_SUB_KEY; a key is deleted through
// a handle of its parent holding any write right. Results are the system's error codes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win {

using HKEY = std::uint32_t;  // a handle value; 0 is no key
using REGSAM = std::uint32_t;
using LSTATUS = std::int32_t;

constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxKeyDepth = 512;
constexpr std::size_t kMaxKeyPathLength = 32767;

constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_WOW64_RES = 0x0300;
constexpr REGSAM DELETE_ACCESS = 0x00010000;  // DELETE
constexpr REGSAM READ_CONTROL = 0x00020000;
constexpr REGSAM WRITE_DAC = 0x00040000;
constexpr REGSAM WRITE_OWNER = 0x00080000;
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;
constexpr std::uint32_t REG_DWORD_BIG_ENDIAN = 5;
constexpr std::uint32_t REG_LINK = 6;
constexpr std::uint32_t REG_MULTI_SZ = 7;
constexpr std::uint32_t REG_QWORD = 11;

constexpr std::uint32_t REG_CREATED_NEW_KEY = 1;
constexpr std::uint32_t REG_OPENED_EXISTING_KEY = 2;

constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
constexpr LSTATUS ERROR_MORE_DATA = 234;
constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
constexpr LSTATUS ERROR_BADDB = 1009;
constexpr LSTATUS ERROR_CANTWRITE = 1013;
constexpr LSTATUS ERROR_KEY_DELETED = 1018;

// Opens (creating when missing, with every missing parent) subKey below key. An empty
// subKey opens key itself again.
LSTATUS RegCreateKeyExW(HKEY key, std::u16string_view subKey, REGSAM access, HKEY* result,
                        std::uint32_t* disposition = nullptr);
LSTATUS RegOpenKeyExW(HKEY key, std::u16string_view subKey, REGSAM access, HKEY* result);
LSTATUS RegCloseKey(HKEY key);  // closing a predefined key does nothing
LSTATUS RegFlushKey(HKEY key);
// Deletes subKey below key; a key that still has sub-keys is refused (ERROR_ACCESS_DENIED).
LSTATUS RegDeleteKeyW(HKEY key, std::u16string_view subKey);
LSTATUS RegDeleteValueW(HKEY key, std::u16string_view name);
// The index-th sub-key or value name, ERROR_NO_MORE_ITEMS past the last.
LSTATUS RegEnumKeyExW(HKEY key, std::uint32_t index, std::u16string* name);
LSTATUS RegEnumValueW(HKEY key, std::uint32_t index, std::u16string* name);

struct RegKeyInfo {
  std::uint32_t subKeys = 0;
  std::uint32_t maxSubKeyLen = 0;  // characters, without terminator
  std::uint32_t values = 0;
  std::uint32_t maxValueNameLen = 0;
  std::uint32_t maxValueLen = 0;  // bytes
};
LSTATUS RegQueryInfoKeyW(HKEY key, RegKeyInfo* info);

// As on Windows: with data null, *size receives the size; with a buffer of *size bytes
// too small, ERROR_MORE_DATA and *size the size needed; type and size may be null.
LSTATUS RegQueryValueExW(HKEY key, std::u16string_view name, std::uint32_t* type,
                         std::uint8_t* data, std::uint32_t* size);
LSTATUS RegSetValueExW(HKEY key, std::u16string_view name, std::uint32_t type,
                       const std::uint8_t* data, std::uint32_t size);

// The folder that holds the hives; nullopt goes back to the default.
std::string RegistryRoot();
void SetRegistryRoot(std::optional<std::string> nativeFolder);

}  // namespace win
