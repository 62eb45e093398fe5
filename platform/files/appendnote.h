#pragma once
// Where an append in place began, kept beside the file while its bytes go in, so that an
// append a kill cut short is cut back by the next one: the file never keeps half of what
// one append wrote. The note is a small file in the target's folder,
//
//   .parlora-append.<hash of the target's name>.<kept part of the name>
//
// made new (O_EXCL, 0644 whatever the umask) and holding one line,
//
//   parlora-append 2 <device> <inode> <start> <end> <head size> <head> <body size> <body> <check>
//
// the file's identity, its size before the append, its size once the append is whole,
// fingerprints of the append's first bytes (those up to the page's end, which land whole or
// not at all, and those of a longer stretch) and a hash of the text before it. Both the note
// and what it says are handled only under the file's write lock (filelock.h), which every
// appender takes, so a note found there was left by an appender that is gone. Such a note
// is obeyed only when it is sane and nobody else could have written it: a regular file under
// one name that no stranger may write (keptfile.h), of the right form and check, naming the
// very file held. The file is then cut back to the start only while its size lies strictly
// between start and end (an append cut short) and it still holds what the append began to
// write there (the fingerprints; a file put back since by a copy or a shell's "> file"
// holds other bytes, and is not cut); a file at the end is whole, and one past it was written
// to since by another (what was written stays). A note of another user's (or one others may
// write) is neither obeyed nor removed; an append that needs a note of its own is then
// refused (EPERM, AppendNoteTaken) rather than left unguarded. Where no note can be made (a
// folder this user may not write) the append goes without one. A damaged note of this
// user's goes; so does one of a former form.
//
// An append that lies within one page of the file (most appends of an entry or a line)
// needs no note: the kernel asks for a fatal signal only between the pages of a write, so a
// kill leaves such a write whole or not there at all. Only a write that crosses a page
// boundary is noted; the cost of a note (a small file made and removed) is paid only then.
//
//   win::AppendNote note(folder, folder.Name(), fd, status, bytes);  // under the lock
//   ... write ...
//   note.Remove();

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/heldfolder.h"
#include "platform/files/refusal.h"

struct stat;

namespace win {

class AppendNote {
 public:
  // Obeys a note found for the file held open by fd (named `name` in folder), then makes this
  // append's own. status: the file's, read under the lock; adding: what the append will write.
  AppendNote(const HeldFolder& folder, const std::string& name, int fd, const struct stat& status,
             std::string_view adding);
  ~AppendNote();  // the note goes
  AppendNote(const AppendNote&) = delete;
  AppendNote& operator=(const AppendNote&) = delete;

  // The file's size before this append: a killed appender's half cut off.
  off_t Start() const { return m_start; }
  // 0, or the system's reason a cut back failed (the append must not go on then); EPERM
  // when what stands at the note's name keeps this append from being noted (Refused()).
  int Error() const { return m_error; }
  const Refusal& Refused() const { return m_refusal; }
  // A note of this append stands (none for one within a page, or where none can be made).
  bool Guards() const { return static_cast<bool>(m_note); }
  void Remove();
  // The note stays for the next appender (this append's cut back failed).
  void Keep() { m_note = Descriptor(); }

 private:
  // False when no note stood: the file is as it was.
  bool ObeyFound(int fd);

  const HeldFolder& m_folder;
  std::string m_name;  // the note's
  Descriptor m_note;
  off_t m_start = 0;
  int m_error = 0;
  Refusal m_refusal;
};

// The note's name for a file named `name`.
std::string AppendNoteName(std::string_view name);

// The line a note holds for an append of `adding` at `start` to the file of that status.
std::string AppendNoteLine(const struct stat& file, off_t start, std::string_view adding);

}  // namespace win
