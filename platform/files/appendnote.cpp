#include "platform/files/appendnote.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/files/keptfile.h"

namespace win {
namespace {

constexpr std::string_view kPrefix = ".parlora-append.";
constexpr std::string_view kForm = "parlora-append 2";
constexpr std::size_t kMostNote = 260;  // the line's longest form, and then some
// What the fingerprint of an append's first bytes covers at most.
constexpr std::size_t kFingerprint = 4096;
// What a note may ask to be read back: a page of the largest size kept, no more.
constexpr std::uint64_t kMostRead = 1 << 20;

std::uint32_t Hash(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// The first bytes an append writes, fingerprinted twice: those up to the page's end (the
// kernel writes them whole or not at all) and those of a longer stretch, asked when the file
// holds them.
struct Prints {
  std::uint64_t headSize = 0;
  std::uint32_t head = 0;
  std::uint64_t bodySize = 0;
  std::uint32_t body = 0;
};

struct Said {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t start = 0;
  std::int64_t end = 0;
  Prints prints;
};

std::size_t PageSize() {
  static const long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

Prints PrintsOf(off_t start, std::string_view adding) {
  const std::size_t page = PageSize();
  const std::size_t head = std::min(adding.size(), page - static_cast<std::size_t>(start) % page);
  const std::size_t body = std::min(adding.size(), kFingerprint);
  return {head, Hash(adding.substr(0, head)), body, Hash(adding.substr(0, body))};
}

std::string Text(const Said& said) {
  char body[kMostNote];
  std::snprintf(body, sizeof body,
                "%s %" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64 " %" PRIu64 " %08x %" PRIu64
                " %08x",
                kForm.data(), said.device, said.inode, said.start, said.end, said.prints.headSize,
                static_cast<unsigned>(said.prints.head), said.prints.bodySize,
                static_cast<unsigned>(said.prints.body));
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
  unsigned head = 0;
  unsigned body = 0;
  if (std::sscanf(copy.c_str(),
                  "%31s %u %" SCNu64 " %" SCNu64 " %" SCNd64 " %" SCNd64 " %" SCNu64 " %x %" SCNu64
                  " %x",
                  form, &version, &read.device, &read.inode, &read.start, &read.end,
                  &read.prints.headSize, &head, &read.prints.bodySize, &body) != 10)
    return false;
  read.prints.head = head;
  read.prints.body = body;
  if (read.start < 0 || read.end < read.start || Text(read) != text) return false;
  said = read;
  return true;
}

// Whether the file held by fd still holds, from the noted start, what the killed append
// began to write: the bytes up to the page's end at least, all the longer stretch when the
// file reaches past it. A file put back meanwhile (a copy over it, a shell's "> file") holds
// other bytes there, and is not cut.
bool HoldsWhatWasBegun(int fd, const Said& said, off_t size) {
  const std::uint64_t there = static_cast<std::uint64_t>(size - said.start);
  const Prints& prints = said.prints;
  if (prints.headSize == 0 || there < prints.headSize || prints.headSize > kMostRead ||
      prints.bodySize > kMostRead)
    return false;
  // The appender holds the file for writing only: the very file is opened again to read.
  const Descriptor reading(::open(("/proc/self/fd/" + std::to_string(fd)).c_str(),
                                  O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat held {};
  struct stat opened {};
  if (!reading || ::fstat(fd, &held) != 0 || ::fstat(reading.Get(), &opened) != 0 ||
      held.st_dev != opened.st_dev || held.st_ino != opened.st_ino)
    return false;
  const std::size_t asked = static_cast<std::size_t>(
      std::min<std::uint64_t>(there, std::max(prints.headSize, prints.bodySize)));
  std::string bytes(asked, '\0');
  std::size_t got = 0;
  while (got < asked) {
    const ssize_t read = ::pread(reading.Get(), bytes.data() + got, asked - got,
                                 said.start + static_cast<off_t>(got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return false;
    got += static_cast<std::size_t>(read);
  }
  const std::string_view view(bytes);
  if (Hash(view.substr(0, prints.headSize)) != prints.head) return false;
  return there < prints.bodySize || Hash(view.substr(0, prints.bodySize)) == prints.body;
}

// The kernel writes a file a page at a time and asks for a fatal signal only between pages:
// a write that lies within one page lands whole or not at all, whatever kills the process.
bool MayBeCut(off_t start, std::size_t adding) {
  const std::size_t size = PageSize();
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

std::string AppendNoteLine(const struct stat& file, off_t start, std::string_view adding) {
  return Text({static_cast<std::uint64_t>(file.st_dev), static_cast<std::uint64_t>(file.st_ino),
               static_cast<std::int64_t>(start),
               static_cast<std::int64_t>(start) + static_cast<std::int64_t>(adding.size()),
               PrintsOf(start, adding)});
}

AppendNote::AppendNote(const HeldFolder& folder, const std::string& name, int fd,
                       const struct stat& status, std::string_view adding)
    : m_folder(folder), m_name(AppendNoteName(name)), m_start(status.st_size) {
  const bool found = ObeyFound(fd);
  if (m_error != 0) return;
  // A note obeyed may have cut the file back: its size is read again then.
  struct stat file = status;
  if (found && ::fstat(fd, &file) != 0) {
    m_error = errno;
    return;
  }
  m_start = file.st_size;
  if (!MayBeCut(m_start, adding.size())) return;
  Descriptor note = folder.Open(m_name, O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK, 0644);
  if (!note) {
    // What stands at the note's name now is not this program's note (ObeyFound took any
    // of those): the append is not left unguarded without a word.
    if (errno == EEXIST) {
      m_error = EPERM;
      m_refusal = {Refusal::Cause::AppendNoteTaken, RefusedPath(folder.Fd(), m_name)};
    }
    return;  // no note can be made here (a folder this user may not write): a plain append
  }
  const std::string text = AppendNoteLine(file, m_start, adding);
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

bool AppendNote::ObeyFound(int fd) {
  struct stat found {};
  const Descriptor there = m_folder.Look(m_name, found);
  if (!there) return false;
  // Another user's, or one others could have written (keptfile.h): not this program's word.
  if (!S_ISREG(found.st_mode) || found.st_nlink != 1 ||
      !TrustKeptFile(there.Get(), found, ::geteuid()).Trusted())
    return true;
  const auto drop = [&](int note) { m_folder.RemoveMade(m_name, note); };
  const Descriptor note = m_folder.Open(m_name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  struct stat opened {};
  if (!note || ::fstat(note.Get(), &opened) != 0 || opened.st_dev != found.st_dev ||
      opened.st_ino != found.st_ino)
    return true;
  char text[kMostNote + 1] = {};
  const ssize_t got = ::read(note.Get(), text, kMostNote);
  Said said;
  struct stat file {};
  if (got <= 0 || !Parse(std::string_view(text, static_cast<std::size_t>(got)), said) ||
      ::fstat(fd, &file) != 0 || said.device != static_cast<std::uint64_t>(file.st_dev) ||
      said.inode != static_cast<std::uint64_t>(file.st_ino)) {
    drop(note.Get());  // damaged, or of a file no longer here
    return true;
  }
  // Cut short, and still holding what the killed append began to write: cut back.
  if (file.st_size > said.start && file.st_size < said.end &&
      HoldsWhatWasBegun(fd, said, file.st_size) &&
      ::ftruncate(fd, static_cast<off_t>(said.start)) != 0) {
    m_error = errno;  // the note stays for the next appender
    return true;
  }
  drop(note.Get());
  return true;
}

}  // namespace win
