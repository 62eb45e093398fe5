#pragma once
// System facts of the stand-in Windows: the version it reports, the computer's name and
// the user's names. Tests may override each of them.

#include <cstdint>
#include <optional>
#include <string>

namespace win {

constexpr uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr uint32_t VER_PLATFORM_WIN32_NT = 2;

struct VersionInfo {
  uint32_t platformId;
  uint32_t major;
  uint32_t minor;
};

// Reported as NT 6.1 unless set otherwise.
VersionInfo GetVersionInfo();
void SetVersionInfo(std::optional<VersionInfo> info);  // nullopt restores the default

// GetComputerNameW: the NetBIOS form of the host name (first label, upper case, at most 15
// characters). Fails (false, size set to the length needed including the terminator) when
// size is smaller than that; otherwise copies with a terminator and sets size to the length.
bool GetComputerNameW(char16_t* buffer, uint32_t* size);
// GetUserNameW: the logon name; size counts the terminator in both directions.
bool GetUserNameW(char16_t* buffer, uint32_t* size);
// GetUserNameExW with the display-name format (3): the account's full name (its comment
// field up to the first comma). Fails when the account has none or the buffer is short.
constexpr int NameDisplay = 3;
bool GetUserNameExW(int nameFormat, char16_t* buffer, uint32_t* size);

// Overrides for tests (nullopt: ask the system).
void SetComputerNameOverride(std::optional<std::u16string> name);
// With an override each name that is nullopt fails to be read.
struct UserNames {
  std::optional<std::u16string> logonName;
  std::optional<std::u16string> displayName;
};
void SetUserNamesOverride(std::optional<UserNames> names);

}  // namespace win
