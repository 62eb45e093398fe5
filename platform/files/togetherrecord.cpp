#include "platform/files/togetherrecord.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "platform/files/heldfolder.h"
#include "platform/files/keptfile.h"
#include "platform/files/mademodes.h"
#include "platform/files/scratchname.h"

namespace win {
namespace {

constexpr std::string_view kSuffix = ".together";
constexpr std::string_view kFirstLine = "parlora-together 1";
constexpr std::size_t kLongestRecord = 1 << 16;
constexpr std::size_t kMostFiles = 64;

std::string Escaped(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > ' ' && byte < 0x7f && byte != '%') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// A name within one folder: no separator, not empty, not "." or "..".
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

void SyncFolder(int folderFd) {
  const int readable = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable < 0) return;
  ::fsync(readable);
  ::close(readable);
}

bool SameFile(const struct stat& status, unsigned long long dev, unsigned long long ino) {
  return static_cast<unsigned long long>(status.st_dev) == dev &&
         static_cast<unsigned long long>(status.st_ino) == ino;
}

// One file as a record lists it.
struct Listed {
  std::string folder;  // "." for the record's own
  unsigned long long folderDev = 0, folderIno = 0;
  std::string target, scratch;
  unsigned long long dev = 0, ino = 0;
  bool replaces = false;
};

std::optional<std::vector<Listed>> Parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kFirstLine) return std::nullopt;
  std::size_t count = 0;
  if (!std::getline(in, line)) return std::nullopt;
  {
    std::istringstream number(line);
    if (!(number >> count) || count == 0 || count > kMostFiles) return std::nullopt;
  }
  std::vector<Listed> files;
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::getline(in, line)) return std::nullopt;
    std::istringstream fields(line);
    std::string folder, target, scratch;
    Listed one;
    int replaces = -1;
    if (!(fields >> folder >> one.folderDev >> one.folderIno >> target >> scratch >> one.dev >>
          one.ino >> replaces) ||
        (replaces != 0 && replaces != 1))
      return std::nullopt;
    std::string rest;
    if (fields >> rest) return std::nullopt;
    const auto f = Unescaped(folder), t = Unescaped(target), s = Unescaped(scratch);
    if (!f || !t || !s || f->empty() || !IsPlainName(*t) || !IsPlainName(*s) || !IsScratchName(*s))
      return std::nullopt;
    // The first lies in the record's folder; the others there too, or at a full path.
    if (*f != "." && (i == 0 || f->front() != '/')) return std::nullopt;
    one.folder = *f;
    one.target = *t;
    one.scratch = *s;
    one.replaces = replaces == 1;
    files.push_back(std::move(one));
  }
  if (std::getline(in, line)) return std::nullopt;
  return files;
}

// The record's text, or why it is not read, in words.
std::optional<std::string> ReadRecord(int folderFd, const std::string& name, std::string& why) {
  const Descriptor fd(
      ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  if (!fd || ::fstat(fd.Get(), &status) != 0) {
    why = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    why = "it is no plain file";
    return std::nullopt;
  }
  // Obeyed only as every kept file is trusted (keptfile.h): no stranger may write its bytes.
  if (const KeptFileTrust trust = TrustKeptFile(fd.Get(), status, ::geteuid()); !trust.Trusted()) {
    why = "it " + trust.Words();
    return std::nullopt;
  }
  if (static_cast<std::size_t>(status.st_size) > kLongestRecord) {
    why = "it is damaged (too long)";
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("it cannot be read (") + std::strerror(errno) + ")";
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != bytes.size()) {
    why = "it is damaged (cut short)";
    return std::nullopt;
  }
  return bytes;
}

// Removes name in folderFd while it is the file (dev, ino).
void RemoveIfStill(int folderFd, const std::string& name, unsigned long long dev,
                   unsigned long long ino) {
  struct stat now {};
  if (::fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, dev, ino))
    ::unlinkat(folderFd, name.c_str(), 0);
}

// Puts one placed file back: what it replaced, kept at the scratch's name, takes the target
// again; where nothing was kept (the name was free), the new file goes. False when that
// could not be done safely (what stands is then left as it is).
bool PutBack(int folderFd, const Listed& file) {
  const char* target = file.target.c_str();
  const char* scratch = file.scratch.c_str();
  struct stat kept {};
  if (::fstatat(folderFd, scratch, &kept, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return false;
    // Nothing kept: the name was free, or what it held went already (settled): then the
    // new file stays rather than leave the name empty.
    if (!file.replaces) RemoveIfStill(folderFd, file.target, file.dev, file.ino);
    return true;
  }
  if (!S_ISREG(kept.st_mode) || kept.st_uid != ::geteuid()) return false;
  if (::renameat2(folderFd, scratch, folderFd, target, RENAME_EXCHANGE) != 0) {
    if (errno != EINVAL) return false;
    // No exchange on this file system: the earlier file is renamed over the new one.
    struct stat now {};
    if (::fstatat(folderFd, target, &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(now, file.dev, file.ino))
      return false;
    return ::renameat(folderFd, scratch, folderFd, target) == 0;
  }
  struct stat out {};
  if (::fstatat(folderFd, scratch, &out, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(out, file.dev, file.ino)) {
    ::unlinkat(folderFd, scratch, 0);
    return true;
  }
  // Someone put a file at the target after it was judged: theirs goes back to its name.
  ::renameat2(folderFd, scratch, folderFd, target, RENAME_EXCHANGE);
  return false;
}

std::set<std::string> Kept(const std::vector<Listed>& files) {
  std::set<std::string> names;
  for (const Listed& file : files)
    if (file.folder == ".") names.insert(file.scratch);
  return names;
}

}  // namespace

TogetherRecord::TogetherRecord(const std::vector<TogetherFile>& files) {
  if (files.empty() || files.front().folder == nullptr) {
    m_error = EINVAL;
    return;
  }
  m_folder = files.front().folder;
  const struct stat& home = m_folder->Status();
  std::ostringstream text;
  text << kFirstLine << '\n' << files.size() << '\n';
  for (const TogetherFile& file : files) {
    struct stat made {};
    if (!file.folder->Stat(file.scratch, made)) {
      m_error = errno != 0 ? errno : ENOENT;
      return;
    }
    const struct stat& folder = file.folder->Status();
    const bool here = folder.st_dev == home.st_dev && folder.st_ino == home.st_ino;
    text << (here ? std::string(".") : Escaped(RefusedPath(file.folder->Fd(), "."))) << ' '
         << static_cast<unsigned long long>(folder.st_dev) << ' '
         << static_cast<unsigned long long>(folder.st_ino) << ' ' << Escaped(file.target) << ' '
         << Escaped(file.scratch) << ' ' << static_cast<unsigned long long>(made.st_dev) << ' '
         << static_cast<unsigned long long>(made.st_ino) << ' ' << (file.replaces ? 1 : 0) << '\n';
  }
  // Written whole under a plain scratch's name first, and named a record once on the disk:
  // a kill meanwhile leaves a scratch like any other, never half a record.
  std::string written;
  // Made for this user alone: only bytes no one else could write are obeyed.
  Descriptor fd = m_folder->CreateScratch(files.front().target, ".part", written, O_WRONLY,
                                          kMadePrivateFileMode);
  if (!fd) {
    m_error = errno != 0 ? errno : EIO;
    return;
  }
  m_name = written + std::string(kSuffix);
  int error = 0;
  if (!WriteAll(fd.Get(), text.str()) || ::fsync(fd.Get()) != 0)
    error = errno != 0 ? errno : EIO;
  else if ((error = m_folder->Rename(written, m_name, RENAME_NOREPLACE)) == EINVAL)
    error = m_folder->Rename(written, m_name);  // no such rename here; the name is new anyway
  if (error != 0) {
    m_folder->RemoveMade(written, fd.Get());
    m_name.clear();
    m_error = error;
    return;
  }
  m_fd = fd.Release();
  m_folder->Sync();
}

TogetherRecord::~TogetherRecord() { Remove(); }

void TogetherRecord::Done() { Remove(); }

void TogetherRecord::Remove() {
  if (m_fd < 0) return;
  // Not synced: a record whose removal a power cut undoes is settled as it would be now
  // (every file placed: they stand; none: nothing to put back), and each file's own folder
  // is synced as it settles.
  m_folder->RemoveMade(m_name, m_fd);
  ::close(m_fd);
  m_fd = -1;
  m_name.clear();
}

bool IsTogetherRecordName(const std::string& name) {
  return name.size() > kSuffix.size() &&
         name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0 &&
         IsScratchName(name);
}

std::set<std::string> SettleTogetherRecord(int folderFd, const std::string& name,
                                           std::string& why) {
  why.clear();
  const std::optional<std::string> text = ReadRecord(folderFd, name, why);
  if (!text) return {"*"};
  const std::optional<std::vector<Listed>> files = Parse(*text);
  if (!files) {
    why = "it is damaged (not a record of this program's)";
    return {"*"};
  }
  // Anything else that keeps it: a folder or file it names is no longer as it left them.
  why = "the files it names have changed since";
  // Each file's folder, reached as any walk reaches it and still the folder recorded.
  std::vector<std::optional<HeldFolder>> held(files->size());
  std::vector<int> at(files->size(), folderFd);
  struct stat here {};
  if (::fstat(folderFd, &here) != 0) return Kept(*files);
  for (std::size_t i = 0; i < files->size(); ++i) {
    const Listed& file = (*files)[i];
    if (file.folder == ".") {
      if (!SameFile(here, file.folderDev, file.folderIno)) return Kept(*files);
      continue;
    }
    held[i].emplace(file.folder + "/");
    if (!held[i]->IsOpen() || !SameFile(held[i]->Status(), file.folderDev, file.folderIno))
      return Kept(*files);
    at[i] = held[i]->Fd();
  }
  const auto placed = [&](std::size_t i) {
    struct stat now {};
    const Listed& file = (*files)[i];
    return ::fstatat(at[i], file.target.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(now, file.dev, file.ino);
  };
  // The last file in place: every file was (each is placed in turn), and the change stands.
  if (!placed(files->size() - 1)) {
    for (std::size_t i = files->size(); i-- > 0;) {
      if (!placed(i)) continue;
      if (!PutBack(at[i], (*files)[i])) return Kept(*files);
      SyncFolder(at[i]);
    }
  }
  ::unlinkat(folderFd, name.c_str(), 0);
  SyncFolder(folderFd);
  why.clear();
  return {};
}

}  // namespace win
