#pragma once
// CWordListReader: the lines of a word list, read as bytes. A line ends at a line feed, a
// carriage return followed by a line feed, or a lone carriage return (lists saved by old
// editors); the last line needs no end. Every byte read belongs to exactly one line, a NUL
// byte included, so a line holding a NUL is one line and never glued to the next.
//
//   CWordListReader reader([&](char* buffer, std::size_t size) { return file.Read(...); });
//   WordListLine line;
//   while (reader.ReadLine(line)) ...

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct WordListLine {
  // The bytes of the line, then "\n" when a line end closed it; a line longer than
  // kKeptBytes keeps only its first kKeptBytes bytes.
  std::string text;
  std::size_t length = 0;  // the bytes of the line without its end
  bool holdsNul = false;   // among the kept bytes
  bool ended = false;      // a line end closed it
  // The kept bytes without the line end.
  std::string_view Content() const {
    return std::string_view(text).substr(0, text.size() - (ended ? 1 : 0));
  }
};

class CWordListReader {
 public:
  // The longest line kept whole (a longer one is refused anyway; keeping all of it would let
  // a file without line ends fill the memory).
  static constexpr std::size_t kKeptBytes = 65536;

  // Fills the buffer with at most size bytes and answers how many; 0 at the end.
  using Source = std::function<std::size_t(char* buffer, std::size_t size)>;
  explicit CWordListReader(Source source);

  // The next line; false (and an empty line) when no byte is left.
  bool ReadLine(WordListLine& line);
  // Every byte handed out so far, line ends included.
  unsigned long long BytesRead() const { return m_BytesRead; }

 private:
  int NextByte();  // -1 at the end
  void PutBack() { --m_At; }

  Source m_Source;
  std::string m_Buffer;
  std::size_t m_At = 0;
  std::size_t m_Filled = 0;
  bool m_End = false;
  unsigned long long m_BytesRead = 0;
};
