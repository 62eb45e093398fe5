#pragma once
// The code page of a word list. The importer stores Windows-1252; people write UTF-8 (or
// UTF-16 with a byte-order mark). Every list is read line by line in the code page it was
// written in and each line turned into Windows-1252 as it is read, so no copy of the list is
// made and no more than a line is held. Line ends stay as they are, so the lines keep their
// numbers; a byte-order mark is dropped, never stored.
//
// The decision: a byte-order mark names the encoding (a UTF-8 mark is dropped whatever the
// host asked); else, unless the host named one, a list whose lines with bytes over 0x7F are
// mostly valid UTF-8 is UTF-8 (its other lines hold bytes that are not, and are refused and
// named); else Windows-1252 (plain ASCII included). Windows-1252 text holds a UTF-8 sequence
// only by chance, so the lines that read as UTF-8 must outnumber those that do not. A list so
// decided as Windows-1252 may still hold lines that are whole UTF-8: those are refused and
// named (Utf8Character), never stored as the Windows-1252 reading of their bytes.
//
// UTF-16 is first turned into UTF-8 piece by piece (wordlistencoding::Utf16Source), so that
// the line reader finds its line ends; a unit that is no character is carried as the bytes
// of that unit's UTF-8 form, which the line conversion names as the unit it was.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "shell/import/importhook.h"

namespace wordlistencoding {

// The encoding a list's first bytes name, and how many bytes the mark takes; Detect and 0
// when it opens with no mark.
struct Mark {
  ImportListEncoding encoding = ImportListEncoding::Detect;
  std::size_t length = 0;
};
Mark MarkOf(std::string_view start);

// Counts the lines with bytes over 0x7F by whether they read as UTF-8.
class Vote {
 public:
  // One line without its end; a line cut short (only its first bytes kept) may end inside a
  // sequence, which does not count against it.
  void Add(std::string_view line, bool cut);
  ImportListEncoding Decision() const;

 private:
  long m_utf8Lines = 0;
  long m_otherLines = 0;
};

// The first character of more than one byte when the whole line reads as UTF-8; empty when
// the line is plain ASCII or holds a byte that is not UTF-8.
std::string Utf8Character(std::string_view line);

// A line of UTF-8 in Windows-1252. A character the code page lacks, or a byte that is not
// UTF-8, becomes the control byte SUB (0x1A) and the first such is named: its UTF-8 form,
// "byte 0xNN", or for a list read as UTF-16 "unit 0xNNNN".
struct Line {
  std::string text;
  std::string unmapped;  // empty when every character was taken
};
Line ToWindows1252(std::string_view utf8, bool fromUtf16);

// Fills the buffer with at most size bytes and answers how many; 0 at the end.
using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

// The UTF-8 form of a UTF-16 source (the mark already taken), in the same pieces.
class Utf16Source {
 public:
  Utf16Source(Source raw, bool littleEndian);
  std::size_t operator()(char* buffer, std::size_t size);

 private:
  void Refill();

  Source m_raw;
  bool m_little;
  std::string m_in;   // raw bytes not yet turned (an odd byte, a first surrogate)
  std::string m_out;  // UTF-8 not yet handed out
  std::size_t m_at = 0;
  bool m_end = false;
};

}  // namespace wordlistencoding
