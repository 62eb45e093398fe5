/*
 * Answers for the system's version, the computer's name and the user's names, taking a stored
 * override first and asking the host where none applies. One mutex guards the overrides: setters
 * replace them under it, and the name getters copy theirs out and release it before asking the
 * host. The name found then goes through one shared copy step that settles the size with the
 * caller.
 */
#include "platform/win/sysinfo.h"

#include <pwd.h>
#include <unistd.h>

#include <mutex>

#include "platform/win/codepage.h"

namespace win {
namespace {

struct State {
  std::mutex mutex;
  std::optional<VersionInfo> version;
  std::optional<std::u16string> computer;
  // Tells an override whose names are nullopt, which makes reading them fail, from no override at
  // all, which asks the system.
  bool usersOverridden = false;
  std::optional<std::u16string> logon;
  std::optional<std::u16string> display;
};

State& TheState() {
  static State state;
  return state;
}

// A null or short buffer is how a caller learns the size: for "HOST" size becomes 5 and nothing is
// copied; with room for 5 the text is copied and size becomes 4.
bool CopyOut(const std::u16string& text, char16_t* buffer, uint32_t* size) {
  if (buffer == nullptr || size == nullptr || *size < text.size() + 1) {
    if (size != nullptr) *size = static_cast<uint32_t>(text.size() + 1);
    return false;
  }
  text.copy(buffer, text.size());
  buffer[text.size()] = u'\0';
  *size = static_cast<uint32_t>(text.size());
  return true;
}

const passwd* Account() { return ::getpwuid(::getuid()); }

}  // namespace

VersionInfo GetVersionInfo() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.version.value_or(VersionInfo{VER_PLATFORM_WIN32_NT, 6, 1});
}

void SetVersionInfo(std::optional<VersionInfo> info) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.version = info;
}

void SetComputerNameOverride(std::optional<std::u16string> name) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.computer = std::move(name);
}

void SetUserNamesOverride(std::optional<UserNames> names) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.usersOverridden = names.has_value();
  s.logon = names ? names->logonName : std::nullopt;
  s.display = names ? names->displayName : std::nullopt;
}

bool GetComputerNameW(char16_t* buffer, uint32_t* size) {
  std::u16string name;
  {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (s.computer) name = *s.computer;
  }
  if (name.empty()) {
    char host[256] = {};
    // One byte less than the array is offered, so a name cut without a terminator still ends in
    // the zero set above.
    if (::gethostname(host, sizeof host - 1) != 0) return false;
    std::string h(host);
    h = h.substr(0, h.find('.'));
    for (char& c : h) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    }
    // The cut comes after the domain is gone: "build-server-machine.lan" ends as
    // "BUILD-SERVER-MA".
    name = Utf8ToUtf16(h.substr(0, 15));
  }
  return CopyOut(name, buffer, size);
}

bool GetUserNameW(char16_t* buffer, uint32_t* size) {
  std::u16string name;
  {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (s.usersOverridden) {
      if (!s.logon) return false;
      name = *s.logon;
    }
  }
  if (name.empty()) {
    const passwd* pw = Account();
    if (pw == nullptr || pw->pw_name == nullptr) return false;
    name = Utf8ToUtf16(pw->pw_name);
  }
  // The size reported on success counts the terminator here, as the system does.
  if (!CopyOut(name, buffer, size)) return false;
  *size = static_cast<uint32_t>(name.size() + 1);
  return true;
}

bool GetUserNameExW(int nameFormat, char16_t* buffer, uint32_t* size) {
  if (nameFormat != NameDisplay) return false;
  std::u16string name;
  {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (s.usersOverridden) {
      if (!s.display) return false;
      name = *s.display;
    }
  }
  if (name.empty()) {
    const passwd* pw = Account();
    if (pw == nullptr || pw->pw_gecos == nullptr) return false;
    std::string full(pw->pw_gecos);
    // Without a comma find gives npos and the whole field stays; "Build User,Room 12" gives "Build
    // User".
    full = full.substr(0, full.find(','));
    if (full.empty()) return false;
    name = Utf8ToUtf16(full);
  }
  return CopyOut(name, buffer, size);
}

}  // namespace win
