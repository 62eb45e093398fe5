#include "platform/files/appendnote.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "platform/files/foldercontrol.h"

namespace win {
namespace {

constexpr std::string_view kPrefix = ".parlora-append.";
constexpr std::string_view kForm = "parlora-append 1";
constexpr std::size_t kMostNote = 200;  // the line's longest form, and then some

std::uint32_t Hash(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

struct Said {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t start = 0;
  std::int64_t end = 0;
};

std::string Text(const Said& said) {
  char body[kMostNote];
  std::snprintf(body, sizeof body, "%s %" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64, kForm.data(),
                said.device, said.inode, said.start, said.end);
  char line[kMostNote + 16];
  std::snprintf(line, sizeof line, "%s %08x\n", body, static_cast<unsigned>(Hash(body)));
  return line;
}

// The note's text read back: only the very form Text makes is taken.
bool Parse(std::string_view text, Said& said) {
  const std::string copy(text);
  Said read;
  char form[32] = {};
  unsigned version = 0;
  if (std::sscanf(copy.c_str(), "%31s %u %" SCNu64 " %" SCNu64 " %" SCNd64 " %" SCNd64, form,
                  &version, &read.device, &read.inode, &read.start, &read.end) != 6)
    return false;
  if (read.start < 0 || read.end < read.start || Text(read) != text) return false;
  said = read;
  return true;
}

bool IsStranger(uid_t user) { return win::IsStranger(user, ::geteuid()); }

// The kernel writes a file a page at a time and asks for a fatal signal only between pages:
// a write that lies within one page lands whole or not at all, whatever kills the process.
bool MayBeCut(off_t start, std::size_t adding) {
  static const long page = ::sysconf(_SC_PAGESIZE);
  const std::size_t size = page > 0 ? static_cast<std::size_t>(page) : 4096;
  return static_cast<std::size_t>(start) % size + adding > size;
}

}  // namespace

std::string AppendNoteName(std::string_view name) {
  char hash[16];
  std::snprintf(hash, sizeof hash, "%08x.", static_cast<unsigned>(Hash(name)));
  std::string note(kPrefix);
  note += hash;
  std::size_t keep = std::min(name.size(), static_cast<std::size_t>(NAME_MAX) - note.size());
  // Cut at a character, not inside one.
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  note += name.substr(0, keep);
  return note;
}

AppendNote::AppendNote(const HeldFolder& folder, const std::string& name, int fd, off_t size,
                       std::size_t adding)
    : m_folder(folder), m_name(AppendNoteName(name)), m_start(size) {
  ObeyFound(fd);
  if (m_error != 0) return;
  struct stat file {};
  if (::fstat(fd, &file) != 0) {
    m_error = errno;
    return;
  }
  m_start = file.st_size;
  if (!MayBeCut(m_start, adding)) return;
  Descriptor note = folder.Open(m_name, O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK, 0644);
  if (!note) return;  // unguarded, as a plain append
  const Said said{static_cast<std::uint64_t>(file.st_dev), static_cast<std::uint64_t>(file.st_ino),
                  static_cast<std::int64_t>(m_start),
                  static_cast<std::int64_t>(m_start) + static_cast<std::int64_t>(adding)};
  const std::string text = Text(said);
  m_note = std::move(note);
  if (::fchmod(m_note.Get(), 0644) != 0 ||
      ::write(m_note.Get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    Remove();
}

AppendNote::~AppendNote() { Remove(); }

void AppendNote::Remove() {
  if (m_note) m_folder.RemoveMade(m_name, m_note.Get());
  m_note = Descriptor();
}

void AppendNote::ObeyFound(int fd) {
  struct stat found {};
  const Descriptor there = m_folder.Look(m_name, found);
  if (!there) return;
  // Another user's, or one others could have written: not this program's word.
  if (!S_ISREG(found.st_mode) || IsStranger(found.st_uid) || (found.st_mode & 022) != 0 ||
      found.st_nlink != 1)
    return;
  const auto drop = [&](int note) { m_folder.RemoveMade(m_name, note); };
  const Descriptor note = m_folder.Open(m_name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  struct stat opened {};
  if (!note || ::fstat(note.Get(), &opened) != 0 || opened.st_dev != found.st_dev ||
      opened.st_ino != found.st_ino)
    return;
  char text[kMostNote + 1] = {};
  const ssize_t got = ::read(note.Get(), text, kMostNote);
  Said said;
  struct stat file {};
  if (got <= 0 || !Parse(std::string_view(text, static_cast<std::size_t>(got)), said) ||
      ::fstat(fd, &file) != 0 || said.device != static_cast<std::uint64_t>(file.st_dev) ||
      said.inode != static_cast<std::uint64_t>(file.st_ino)) {
    drop(note.Get());  // damaged, or of a file no longer here
    return;
  }
  if (file.st_size > said.start && file.st_size < said.end &&
      ::ftruncate(fd, static_cast<off_t>(said.start)) != 0) {
    m_error = errno;  // the note stays for the next appender
    return;
  }
  drop(note.Get());
}

}  // namespace win
