#pragma once
// Texts from a dictionary or a word list can hold control characters (a damaged or crafted
// file: ESC sequences that retitle or clear the screen, a carriage return that overwrites
// the line, C1 controls that some terminals obey). Written to a terminal, each is shown as
// '?' instead, as tools that list file names do; tab and line feed stay. Output into a
// file or a pipe is left exactly as the system wrote it. Installed at the start of main
// for std::cout and std::cerr while each goes to a terminal.

#include <iosfwd>
#include <streambuf>

namespace parlora {

class ControlFilter : private std::streambuf {
 public:
  explicit ControlFilter(std::ostream& stream);  // stream writes through this from now on
  ~ControlFilter() override;                     // gives stream its own buffer back
  ControlFilter(const ControlFilter&) = delete;
  ControlFilter& operator=(const ControlFilter&) = delete;

 private:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;
  bool Put(char c);
  bool Flush();

  std::ostream& m_stream;
  std::streambuf* m_target;
  bool m_leadC2 = false;  // a 0xC2 held back: U+0080..U+009F are C1 controls
};

// Whether standard output, standard error goes to a terminal.
bool StandardOutputIsTerminal();

}  // namespace parlora
