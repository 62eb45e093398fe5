#include "platform/files/scratchname.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "platform/files/refusal.h"
#include "platform/files/togetherrecord.h"
#include "platform/win/processtree.h"

namespace win {
namespace {

constexpr std::string_view kPrefix = ".parlora-scratch.";
constexpr std::string_view kAsideSuffix = kScratchAsideSuffix;
constexpr std::size_t kLongestName = NAME_MAX;
constexpr std::size_t kHashDigits = 8;
// host, boot, pid, start, random: the longest tag, its separators included.
constexpr std::size_t kLongestTag = kHashDigits + 1 + kHashDigits + 1 + 10 + 1 + 20 + 1 + 8;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FirstLine(const std::string& path) {
  const std::string text = FileText(path);
  return text.substr(0, text.find('\n'));
}

std::string HashText(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  char out[kHashDigits + 1];
  std::snprintf(out, sizeof out, "%08x", static_cast<unsigned>(hash));
  return out;
}

// This host as its scratch names tell it: its name, its machine id and the pid namespace,
// within which alone a process number means one process.
std::string HostKey() {
  char name[HOST_NAME_MAX + 1] = {};
  ::gethostname(name, sizeof name - 1);
  char pids[64] = {};
  (void)!::readlink("/proc/self/ns/pid", pids, sizeof pids - 1);
  return HashText(std::string(name) + '\n' + FirstLine("/etc/machine-id") + '\n' + pids);
}

std::string BootKey() { return HashText(FirstLine("/proc/sys/kernel/random/boot_id")); }

// When this boot began (seconds since the epoch); 0 when unknown.
long long BootTime() {
  std::istringstream stat(FileText("/proc/stat"));
  for (std::string line; std::getline(stat, line);)
    if (line.rfind("btime ", 0) == 0) return std::atoll(line.c_str() + 6);
  return 0;
}

// When a process started, in clock ticks since boot (as /proc tells it); empty when that
// cannot be read.
std::string StartOf(long pid) {
  if (pid <= 0 || pid > INT_MAX) return {};
  const auto process = ReadProcess(static_cast<int>(pid));
  return process ? std::to_string(process->startTicks) : std::string();
}

bool AllOf(std::string_view text, std::size_t least, std::size_t most, bool hex) {
  if (text.size() < least || text.size() > most) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (hex && c >= 'a' && c <= 'f'))) return false;
  return true;
}

struct Tag {
  std::string_view host;
  std::string_view boot;
  long pid = 0;
  std::string_view start;
};

bool ParseTag(std::string_view name, Tag& tag) {
  if (name.substr(0, kPrefix.size()) != kPrefix) return false;
  std::string_view rest = name.substr(kPrefix.size());
  rest = rest.substr(0, rest.find('.'));
  std::string_view parts[5];
  for (std::size_t i = 0; i < 5; ++i) {
    const std::size_t dash = rest.find('-');
    if ((dash == std::string_view::npos) != (i == 4)) return false;
    parts[i] = rest.substr(0, dash);
    rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
  }
  if (!AllOf(parts[0], kHashDigits, kHashDigits, true) ||
      !AllOf(parts[1], kHashDigits, kHashDigits, true) || !AllOf(parts[2], 1, 10, false) ||
      !AllOf(parts[3], 1, 20, false) || !AllOf(parts[4], 8, 8, true))
    return false;
  const long long pid = std::atoll(std::string(parts[2]).c_str());
  if (pid <= 0 || pid > INT_MAX) return false;
  tag = Tag{parts[0], parts[1], static_cast<long>(pid), parts[3]};
  return true;
}

// Whether the process that made a scratch of this host is gone.
bool MakerGone(const Tag& tag, const struct stat& status, const std::string& boot) {
  if (tag.boot != boot) {
    // Made in another boot: nothing of it may run now, unless the name was made by a copy
    // of this machine; a file changed since this boot began is left to be safe.
    const long long booted = BootTime();
    return booted > 0 && status.st_ctime < booted;
  }
  if (::kill(static_cast<pid_t>(tag.pid), 0) != 0 && errno == ESRCH) return true;
  // The number runs: the maker's own process, or a later one given its number.
  const std::string start = StartOf(tag.pid);
  return !start.empty() && start != tag.start;
}

// A file moved aside for its name ("<kept name>.old") that a kill left there while the name
// is free: it goes back, as its maker would have put it back. True when it stays (back at
// its name, or not known to be whole: a name cut to fit is not guessed at).
bool PutBackAside(int folder, const std::string& scratch) {
  const std::optional<std::string_view> kept = KeptPart(scratch);
  if (!kept || kept->size() <= kAsideSuffix.size() ||
      kept->substr(kept->size() - kAsideSuffix.size()) != kAsideSuffix)
    return false;
  const std::string name(kept->substr(0, kept->size() - kAsideSuffix.size()));
  const std::size_t whole =
      kLongestName - (kPrefix.size() + kLongestTag + 1 + kAsideSuffix.size() + kScratchNameRoom);
  if (name.size() >= whole) return true;
  if (name == "." || name == "..") return false;
  struct stat status {};
  if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return false;
  if (errno != ENOENT) return true;
  if (::renameat2(folder, scratch.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  return errno != EEXIST;
}

// "<host>-<boot>-<pid>-<start>": the tag without its last field.
std::string FixedTag() {
  std::string start = StartOf(::getpid());
  if (start.empty()) start = "0";  // no /proc: the number alone tells the maker
  return HostKey() + '-' + BootKey() + '-' + std::to_string(::getpid()) + '-' + start;
}

std::string NameWithTag(std::string_view path, std::string_view suffix, const std::string& fixed,
                        std::optional<std::uint32_t> last) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A scratch beside a scratch (a writer given a scratch's name makes its own) keeps the
  // file's name once: one tag, one shape, whoever made which.
  if (const std::optional<std::string_view> kept = KeptPart(name)) name = *kept;
  // Without a random number, the file's whole name (before any cut) and the suffix tell
  // one scratch of this process from another.
  std::string field = HashText(std::string(name) + '/' + std::string(suffix));
  if (last) {
    char out[kHashDigits + 1];
    std::snprintf(out, sizeof out, "%08x", static_cast<unsigned>(*last));
    field = out;
  }
  const std::size_t fixedSize = kPrefix.size() + kLongestTag + 1 + suffix.size() + kScratchNameRoom;
  std::size_t keep = fixedSize < kLongestName ? std::min(name.size(), kLongestName - fixedSize) : 0;
  // Cut at a character, not inside one.
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  std::string out(folder);
  out += kPrefix;
  out += fixed;
  out += '-';
  out += field;
  out += '.';
  out += name.substr(0, keep);
  out += suffix;
  return out;
}

}  // namespace

std::string ScratchNameBeside(std::string_view path, std::string_view suffix) {
  std::random_device random;
  return NameWithTag(path, suffix, FixedTag(), static_cast<std::uint32_t>(random()));
}

ScratchTag::ScratchTag() : m_fixed(FixedTag()) {}

std::string ScratchTag::NameBeside(std::string_view path, std::string_view suffix) const {
  return NameWithTag(path, suffix, m_fixed, std::nullopt);
}

bool IsScratchName(std::string_view name) {
  Tag tag;
  return ParseTag(name, tag);
}

std::optional<std::string_view> KeptPart(std::string_view name) {
  Tag tag;
  if (!ParseTag(name, tag)) return std::nullopt;
  const std::size_t dot = name.find('.', kPrefix.size());
  if (dot == std::string_view::npos) return std::string_view();
  return name.substr(dot + 1);
}

int RemoveStaleScratchFiles(std::string_view folder) {
  return SweepStaleScratchFiles(folder).removed;
}

ScratchSweep SweepStaleScratchFiles(std::string_view folder) {
  ScratchSweep sweep;
  const std::string path = folder.empty() ? std::string(".") : std::string(folder);
  DIR* listing = ::opendir(path.c_str());
  if (listing == nullptr) return sweep;
  const int at = ::dirfd(listing);
  // Read from the system at the first scratch name: a folder without one, as nearly
  // always, costs a program's start no more than its listing.
  std::optional<std::string> host;
  std::optional<std::string> boot;
  const uid_t user = ::geteuid();
  // The stale scratch files, and the records of changes a dead run left unfinished.
  std::vector<std::string> stale;
  std::vector<std::string> records;
  while (const dirent* entry = ::readdir(listing)) {
    Tag tag;
    if (!ParseTag(entry->d_name, tag)) continue;
    if (!host) host = HostKey();
    if (tag.host != *host) continue;
    struct stat status {};
    if (::fstatat(at, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode) || status.st_uid != user)
      continue;
    if (!boot) boot = BootKey();
    if (!MakerGone(tag, status, *boot)) continue;
    (IsTogetherRecordName(entry->d_name) ? records : stale).emplace_back(entry->d_name);
  }
  // A record is settled first: what it kept aside may be a person's earlier file, which the
  // sweep must not take for a dead run's scratch. One that stays keeps what it lists.
  std::set<std::string> kept;
  for (const std::string& record : records) {
    std::string why;
    kept.merge(SettleTogetherRecord(at, record, why));
    if (!why.empty())
      sweep.recordsKept.push_back(
          "the record \"" + RefusedPath(at, record) +
          "\" of files a killed run was changing together is not obeyed: " + why +
          "; the files it names stay as they are, perhaps half changed (remove the record once "
          "they are as you want them)");
  }
  if (kept.count("*") == 0) {
    for (const std::string& name : stale) {
      if (kept.count(name) != 0 || PutBackAside(at, name)) continue;
      if (::unlinkat(at, name.c_str(), 0) == 0) ++sweep.removed;
    }
  }
  ::closedir(listing);
  return sweep;
}

}  // namespace win
