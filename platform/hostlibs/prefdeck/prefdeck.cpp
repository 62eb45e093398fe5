#include "platform/hostlibs/prefdeck/prefdeck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/filelock.h"
#include "platform/files/foldercontrol.h"
#include "platform/files/heldfolder.h"
#include "platform/files/keptfile.h"
#include "platform/files/mademodes.h"

namespace {

// Every setting of the file, in the order a new file lists them.
enum Setting : std::size_t {
  kSprachpaar,
  kGuiLang,
  kVersion,
  kSprache,
  kKomponente,
  kPlacement,
  kMergeFileName,
  kMergeNextWord,
  kSettings
};

struct SettingName {
  const char* section;
  const char* key;
};

constexpr std::array<SettingName, kSettings> kNames = {{
    {"Optionen", "Sprachpaar"},
    {"Optionen", "GuiLang"},
    {"Optionen", "Version"},
    {"Optionen", "Sprache"},
    {"Optionen", "Komponente"},
    {"Woerterbuecher", "Placement"},
    {"Woerterbuecher", "MergeFileName"},
    {"Woerterbuecher", "MergeNextWord"},
}};

// Each setting as its line holds it after the "=" (escaped); none for one not stored.
using Values = std::array<std::optional<std::string>, kSettings>;

}  // namespace

struct PrefdeckStore {
  std::string path;
  // The folder the caller's walk holds when path reaches the file through it (PrefdeckLoadAt).
  std::shared_ptr<const win::HeldFolder> held;
  bool existed = false;  // a file stood at the name when it was read
  COptionen options;
  CRunTime runTime;
  CWoerterbuecher dictionaries;
  // The settings as this program last read or wrote them: what differs from them now is
  // this program's change.
  Values known;
  // Another user's file was read and not obeyed: its path and owner.
  int notObeyed = 0;  // as PrefdeckNotObeyed answers
  std::string notObeyedPath;
  unsigned notObeyedOwner = 0;

  // Why the last write failed: errno, and what the whole-file writer refused.
  int writeError = 0;
  win::Refusal writeRefusal;

  int Read();
  int Write();
  Values Current() const;
  // The settings this program changed since it last read or wrote them.
  std::array<bool, kSettings> Changed() const;
  void Settled(const std::array<bool, kSettings>& written);
  // What belongs to this run, not to the file, taken over from the store it replaces.
  void KeepRunSettings(const PrefdeckStore& old) {
    options.m_RunGuiLang = old.options.m_RunGuiLang;
  }
};

namespace {

std::unique_ptr<PrefdeckStore>& Store() {
  static std::unique_ptr<PrefdeckStore> store;
  return store;
}

std::string Escape(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

std::string Unescape(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char n = value[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += value[i];
    }
  }
  return out;
}

int ToInt(const std::string& text, int fallback) {
  try {
    size_t used = 0;
    const int v = std::stoi(text, &used);
    return used == text.size() ? v : fallback;
  } catch (...) {
    return fallback;
  }
}

// Callers add 10000 x the interface language to resource numbers; only the languages
// that have resources may come out of the file.
int ToGuiLang(int value) { return value == 1 || value == 4 ? value : 0; }

bool ParsePlacement(const std::string& text, PrefPlacement& p) {
  int v[10];
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3],
                  &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &tail) != 10)
    return false;
  p = {static_cast<unsigned>(v[0]),
       static_cast<unsigned>(v[1]),
       v[2],
       v[3],
       v[4],
       v[5],
       v[6],
       v[7],
       v[8],
       v[9]};
  return true;
}

// The caller and root are no strangers: only their files are obeyed.
bool IsStrangers(uid_t owner) { return win::IsStranger(owner, ::geteuid()); }

// The bytes of the file held open, from its start. 0 or errno.
int ReadAll(int fd, std::string& text) {
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
}

// Another user's options file found where this user's belongs, or one another user may
// write (its mode, its group or an ACL entry let them).
struct Stranger {
  bool found = false;
  std::string where;
  uid_t owner = 0;
  bool othersMayWrite = false;
};

// Whether another user may write the bytes of this user's or root's file held by fd (any
// descriptor): its mode, its group or an ACL entry lets them (keptfile.h).
bool OthersMayWrite(int fd, const struct stat& status) {
  return win::TrustKeptFile(fd, status, ::geteuid()).cause ==
         win::KeptFileTrust::Cause::OthersMayWrite;
}

// Whether the options file held by fd, found where IsStrangers or OthersMayWrite would leave
// it unread, is a member's of the group that shares its folder (foldercontrol.h), read and
// written as the caller's own.
bool GroupMembersFile(const win::HeldFolder& folder, int fd, const struct stat& status) {
  return win::GroupMembersFile(folder.Fd(), folder.Status(), fd, status, ::geteuid());
}

// A file this user made in a folder a group shares goes to the group (mademodes.h), so that
// the other members read and write it too. 0 or errno.
int ShareMade(const win::HeldFolder& folder, const std::string& name) {
  const std::optional<gid_t> group =
      win::SharingGroupOfOthers(folder.Fd(), folder.Status(), ::geteuid());
  if (!group) return 0;
  const win::Descriptor made = folder.Open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  struct stat status {};
  if (!made || ::fstat(made.Get(), &status) != 0) return errno;
  if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) return 0;
  return win::SetSharedMadeMode(made.Get(), *group, folder.Status());
}

// An empty file of this program's at name, open for reading and writing, that holds the name
// and the lock until the whole one takes its place (an empty file reads as none). In a folder
// a group shares it is the group's before it takes the name: another member who finds it may
// write it at once. None (errno set; EEXIST when another came first).
win::Descriptor MakeHolder(const win::HeldFolder& folder, const std::string& name) {
  const std::optional<gid_t> group =
      win::SharingGroupOfOthers(folder.Fd(), folder.Status(), ::geteuid());
  if (!group) return folder.MakeFile(name, win::kMadeFileMode);
  std::string scratch;
  win::Descriptor made = folder.CreateScratch(name, ".part", scratch, O_RDWR);
  if (!made) return made;
  int error = win::SetSharedMadeMode(made.Get(), *group, folder.Status());
  if (error == 0) error = folder.Rename(scratch, name, RENAME_NOREPLACE);
  if (error == 0) return made;
  folder.RemoveScratch(scratch, made.Get());
  errno = error;
  return win::Descriptor();
}

// text as the whole options file at name (Replacement): another member's file in a folder a
// group shares gives way too, and a fresh file there is the group's before it takes the name,
// so that no member ever finds one the others may not write. 0 or errno.
int ReplaceOptionsFile(const win::HeldFolder& folder, const std::string& name,
                       std::string_view text, win::Refusal& refused) {
  win::Replacement file(folder, name, ".part", win::kMadeFileMode, win::MembersFiles::GiveWay);
  const auto done = [&](int error) {
    refused = file.Refused();
    return error;
  };
  if (!file.IsOpen()) return done(file.Error());
  const bool fresh = !file.Replaces() || win::IsStranger(file.Replaced().st_uid, ::geteuid());
  const std::optional<gid_t> group =
      fresh ? win::SharingGroupOfOthers(folder.Fd(), folder.Status(), ::geteuid()) : std::nullopt;
  if (group) {
    if (const int error = win::SetSharedMadeMode(file.Fd(), *group, folder.Status()))
      return done(error);
  }
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t written = ::write(file.Fd(), text.data() + at, text.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return done(written < 0 ? errno : EIO);
    at += static_cast<std::size_t>(written);
  }
  return done(file.Commit());
}

// The options file's bytes, through its folder held and a link at its name followed by the
// walk's rules; only a plain file is read (a pipe would never end, or block the open), and
// only one of this user's or root's: another user's is left unread, and said in stranger.
// 0, or errno (ENOENT when there is none).
int ReadOptionsFile(const std::string& path, std::string& text, Stranger& stranger) {
  const win::HeldFolder folder(path, true);
  if (!folder.IsOpen()) return folder.Error();
  const win::Descriptor file = folder.Open(folder.Name(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
  struct stat status {};
  if (!file || ::fstat(file.Get(), &status) != 0) return errno;
  if (!S_ISREG(status.st_mode)) return ENXIO;
  // Judged on the descriptor read, as every kept file (keptfile.h).
  const win::KeptFileTrust trust = win::TrustKeptFile(file.Get(), status, ::geteuid());
  if (!trust.Trusted() && !GroupMembersFile(folder, file.Get(), status)) {
    stranger = {true, win::RefusedPath(folder.Fd(), folder.Name()), status.st_uid,
                trust.cause != win::KeptFileTrust::Cause::StrangersFile};
    return 0;
  }
  return ReadAll(file.Get(), text);
}

// A write lock on the whole file held open for writing (filelock.h: only those who may
// write the file can take it; a stop signal or a holder that keeps it too long ends the
// wait). 0 or errno. A file system that keeps no such locks is written as before, unlocked,
// rather than not at all.
int LockWhole(int fd) {
  const int error = win::LockWholeFile(fd);
  if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) return 0;
  return error;
}

// Whether name in folder still holds the file open as fd (not replaced meanwhile).
bool StillNamed(const win::HeldFolder& folder, const std::string& name, int fd) {
  struct stat held {};
  struct stat named {};
  const win::Descriptor there = folder.Look(name, named);
  return there && ::fstat(fd, &held) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// The lines of a settings file as they stand, each with the setting it holds; a change of
// one setting leaves every other line as it was.
class SettingsText {
 public:
  explicit SettingsText(std::string_view text) {
    std::string section;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      Line line{std::string(text.substr(start, end - start)), {}, {}, false};
      start = end + 1;
      if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
      const std::string& t = line.text;
      if (!t.empty() && t[0] != ';') {
        if (t.front() == '[' && t.back() == ']') {
          section = t.substr(1, t.size() - 2);
        } else if (const std::size_t eq = t.find('='); eq != std::string::npos) {
          line.key = t.substr(0, eq);
          line.setting = true;
        }
      }
      line.section = section;
      m_lines.push_back(std::move(line));
    }
  }

  bool HasSettings() const {
    for (const Line& line : m_lines)
      if (line.setting) return true;
    return false;
  }

  // value: the text after "="; none removes the setting.
  void Set(const SettingName& name, const std::optional<std::string>& value) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
      const Line& line = m_lines[i];
      if (line.setting && line.section == name.section && line.key == name.key) at.push_back(i);
    }
    // The reader takes the last of several lines of one setting: one is left.
    const std::size_t keep = value && !at.empty() ? 1 : 0;
    for (std::size_t i = at.size(); i > keep; --i)
      m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at[i - 1]));
    if (!value) return;
    Line line{std::string(name.key) + "=" + *value, name.section, name.key, true};
    if (!at.empty()) {
      m_lines[at.front()] = std::move(line);
      return;
    }
    // A new line after the last line of its section that is not blank, or a new section.
    std::size_t after = m_lines.size();
    for (std::size_t i = 0; i < m_lines.size(); ++i)
      if (m_lines[i].section == name.section && !m_lines[i].text.empty()) after = i;
    if (after == m_lines.size()) {
      m_lines.push_back({"[" + std::string(name.section) + "]", name.section, {}, false});
      m_lines.push_back(std::move(line));
    } else {
      m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, std::move(line));
    }
  }

  std::string Text() const {
    std::string text;
    for (const Line& line : m_lines) text += line.text + "\n";
    return text;
  }

 private:
  struct Line {
    std::string text;
    std::string section;
    std::string key;
    bool setting;
  };
  std::vector<Line> m_lines;
};

constexpr int kMostAttempts = 1000;  // replacements by others met before giving up

}  // namespace

Values PrefdeckStore::Current() const {
  Values values;
  values[kSprachpaar] = std::to_string(options.m_Sprachpaar);
  values[kGuiLang] = std::to_string(options.m_GuiLang);
  values[kVersion] = std::to_string(options.Version());
  values[kSprache] = std::to_string(runTime.m_Sprache);
  values[kKomponente] = Escape(runTime.m_Komponente.GetString());
  if (dictionaries.m_HavePlacement) {
    const PrefPlacement& p = dictionaries.m_Placement;
    std::ostringstream out;
    out << p.flags << ',' << p.showCmd << ',' << p.minX << ',' << p.minY << ',' << p.maxX << ','
        << p.maxY << ',' << p.left << ',' << p.top << ',' << p.right << ',' << p.bottom;
    values[kPlacement] = out.str();
  }
  values[kMergeFileName] = Escape(dictionaries.MergeFileName().GetString());
  values[kMergeNextWord] = Escape(dictionaries.MergeNextWord().GetString());
  return values;
}

std::array<bool, kSettings> PrefdeckStore::Changed() const {
  const Values now = Current();
  std::array<bool, kSettings> changed{};
  for (std::size_t i = 0; i < kSettings; ++i) changed[i] = now[i] != known[i];
  // A setter called counts even when it gave the value read: another program may have
  // stored another since, and this program's is meant.
  changed[kGuiLang] = changed[kGuiLang] || (options.m_set & COptionen::kSetGuiLang) != 0;
  changed[kVersion] = changed[kVersion] || (options.m_set & COptionen::kSetVersion) != 0;
  changed[kPlacement] = changed[kPlacement] || dictionaries.m_placementSet;
  changed[kMergeFileName] =
      changed[kMergeFileName] || (dictionaries.m_set & CWBMergeOptionen::kSetFileName) != 0;
  changed[kMergeNextWord] =
      changed[kMergeNextWord] || (dictionaries.m_set & CWBMergeOptionen::kSetNextWord) != 0;
  return changed;
}

void PrefdeckStore::Settled(const std::array<bool, kSettings>& written) {
  const Values now = Current();
  for (std::size_t i = 0; i < kSettings; ++i)
    if (written[i]) known[i] = now[i];
  if (written[kGuiLang]) options.m_set &= ~COptionen::kSetGuiLang;
  if (written[kVersion]) options.m_set &= ~COptionen::kSetVersion;
  if (written[kPlacement]) dictionaries.m_placementSet = false;
  if (written[kMergeFileName]) dictionaries.m_set &= ~CWBMergeOptionen::kSetFileName;
  if (written[kMergeNextWord]) dictionaries.m_set &= ~CWBMergeOptionen::kSetNextWord;
}

int PrefdeckStore::Read() {
  std::string text;
  Stranger stranger;
  const int error = ReadOptionsFile(path, text, stranger);
  existed = error != ENOENT;
  switch (error) {
    case 0:
    case ENOENT:  // none yet: the defaults
      break;
    default:
      errno = error;
      return 1;
  }
  notObeyed = stranger.found ? (stranger.othersMayWrite ? 2 : 1) : 0;
  notObeyedPath = stranger.where;
  notObeyedOwner = stranger.owner;
  std::istringstream in(text);
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = Unescape(line.substr(eq + 1));
    if (section == "Optionen") {
      if (key == "Sprachpaar")
        options.m_Sprachpaar = ToInt(value, 0);
      else if (key == "GuiLang")
        options.SetGuiLang(ToGuiLang(ToInt(value, 0)));
      else if (key == "Version")
        options.SetVersion(ToInt(value, 0));
      else if (key == "Sprache")
        runTime.m_Sprache = ToInt(value, 0);
      else if (key == "Komponente")
        runTime.m_Komponente = QORstring(value.c_str());
    } else if (section == "Woerterbuecher") {
      if (key == "Placement")
        dictionaries.m_HavePlacement = ParsePlacement(value, dictionaries.m_Placement);
      else if (key == "MergeFileName")
        dictionaries.MergeFileName(value.c_str());
      else if (key == "MergeNextWord")
        dictionaries.MergeNextWord(value.c_str());
    }
  }
  if (in.bad()) return 1;
  // What was read is no change of this program's.
  options.m_set = 0;
  dictionaries.m_set = 0;
  dictionaries.m_placementSet = false;
  known = Current();
  return 0;
}

int PrefdeckStore::Write() {
  writeRefusal = {};
  writeError = 0;
  const Values now = Current();
  const std::array<bool, kSettings> changed = Changed();
  bool anyChanged = false;
  for (const bool one : changed) anyChanged = anyChanged || one;
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    // Under the file's lock, the file as it is now; nobody else writes it meanwhile.
    const win::HeldFolder folder(path, true);
    if (!folder.IsOpen()) {
      writeRefusal = folder.Refused();
      return writeError = folder.Error();
    }
    const std::string& name = folder.Name();
    struct stat found {};
    const win::Descriptor there = folder.Look(name, found);
    if (!there && errno != ENOENT) return writeError = errno;
    win::Descriptor locked;
    bool made = false;
    bool narrow = false;
    if (!there) {
      // None yet: an empty file of this program's holds the name and the lock until the
      // whole one takes its place (an empty file reads as none).
      locked = MakeHolder(folder, name);
      if (!locked && errno == EEXIST) continue;
      if (!locked) return writeError = errno;
      made = true;
    } else if (S_ISREG(found.st_mode) &&
               (IsStrangers(found.st_uid) || OthersMayWrite(there.Get(), found)) &&
               GroupMembersFile(folder, there.Get(), found)) {
      // A member's of the group that shares the folder: as this user's own.
      const std::string self = "/proc/self/fd/" + std::to_string(there.Get());
      locked = win::Descriptor(::open(self.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
      if (!locked) return writeError = errno;
    } else if (S_ISREG(found.st_mode) && !IsStrangers(found.st_uid) &&
               OthersMayWrite(there.Get(), found)) {
      // This user's or root's, but others may write it: not read. Only its owner may narrow
      // its mode; root's, written for another user, is judged by the writer as it stands.
      narrow = found.st_uid == ::geteuid();
    } else if (S_ISREG(found.st_mode) && !IsStrangers(found.st_uid)) {
      const std::string self = "/proc/self/fd/" + std::to_string(there.Get());
      locked = win::Descriptor(::open(self.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
      if (!locked) return writeError = errno;  // one this user may not write, as a write says
    }
    // Another user's file, or no plain file, is neither read nor obeyed: the writer below
    // judges whether it may take its place.
    const bool unread = !locked;
    std::string text;
    if (locked) {
      int error = LockWhole(locked.Get());
      // Another writer replaced the file meanwhile: the lock is of a file gone.
      if (error == 0 && !StillNamed(folder, name, locked.Get())) continue;
      if (error == 0) error = ReadAll(locked.Get(), text);
      if (error != 0) {
        if (made) folder.RemoveMade(name, locked.Get());
        return writeError = error;
      }
    }
    SettingsText file(text);
    // A file without settings (a new one) gets every setting; another user's is replaced
    // only for a change of this program's.
    const bool whole = !file.HasSettings() && (!unread || anyChanged);
    if (!whole && !anyChanged) return 0;  // nothing changed: the file stays as it is
    // The file that replaces it keeps its mode: narrowed first, so that it is no one else's.
    if (narrow) {
      if (const int error = win::SetMadeMode(there.Get(), win::kMadeFileMode); error != 0)
        return writeError = error;
    }
    std::array<bool, kSettings> written{};
    for (std::size_t i = 0; i < kSettings; ++i) {
      written[i] = whole || changed[i];
      if (written[i]) file.Set(kNames[i], now[i]);
    }
    // Whole or not at all, into the file a link at the name points at.
    const int error = ReplaceOptionsFile(folder, name, file.Text(), writeRefusal);
    if (error != 0) {
      if (made) folder.RemoveMade(name, locked.Get());
      return writeError = error;
    }
    if (const int shared = ShareMade(folder, name); shared != 0) return writeError = shared;
    Settled(written);
    return 0;
  }
  return writeError = EBUSY;
}

int COptionen::WriteReg() { return Store() && Store()->Write() == 0 ? 0 : 1; }
int CWBMergeOptionen::WriteReg() { return Store() && Store()->Write() == 0 ? 0 : 1; }

int CWoerterbuecher::GetWindowPlacement(PrefPlacement* placement) const {
  if (!m_HavePlacement || placement == nullptr) return 0;
  *placement = m_Placement;
  return 1;
}

void CWoerterbuecher::SetWindowPlacement(const PrefPlacement& placement) {
  m_Placement = placement;
  m_HavePlacement = true;
  m_placementSet = true;
}

COptionen* GetPOptionen() { return Store() ? &Store()->options : nullptr; }

CWoerterbuecher* GetPWoerterbuecher() { return Store() ? &Store()->dictionaries : nullptr; }

int PrefdeckNotObeyed(std::string* path, unsigned* owner) {
  if (!Store() || !Store()->notObeyed) return 0;
  if (path != nullptr) *path = Store()->notObeyedPath;
  if (owner != nullptr) *owner = Store()->notObeyedOwner;
  return Store()->notObeyed;
}

int PrefdeckWriteError(win::Refusal* refused) {
  if (!Store()) return 0;
  if (refused != nullptr) *refused = Store()->writeRefusal;
  return Store()->writeError;
}

namespace {

int Load(std::unique_ptr<PrefdeckStore> store) {
  store->options.m_pRunTime = &store->runTime;
  if (store->Read() != 0) return 1;
  if (Store()) {
    // Callers may hold the objects handed out before: keep them, with the new values; the
    // language of this run is no value of the file and stays.
    store->KeepRunSettings(*Store());
    *Store() = std::move(*store);
    Store()->options.m_pRunTime = &Store()->runTime;
  } else {
    Store() = std::move(store);
  }
  return 0;
}

}  // namespace

int PrefdeckLoad(const char* pathUtf8) {
  if (pathUtf8 == nullptr || pathUtf8[0] == '\0') return 1;
  auto store = std::make_unique<PrefdeckStore>();
  store->path = pathUtf8;
  return Load(std::move(store));
}

int PrefdeckLoadAt(const std::shared_ptr<const win::HeldFolder>& folder, const std::string& name,
                   bool* existed) {
  if (!folder || !folder->IsOpen() || name.empty() || name.find('/') != std::string::npos) {
    errno = EINVAL;
    return 1;
  }
  auto store = std::make_unique<PrefdeckStore>();
  // The folder's own name in /proc: every walk of the file starts at the folder held.
  store->path = folder->Path() + "/" + name;
  store->held = folder;
  const int rc = Load(std::move(store));
  if (existed != nullptr) *existed = rc == 0 && Store() && Store()->existed;
  return rc;
}

void PrefdeckUnload() { Store().reset(); }
