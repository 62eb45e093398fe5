#pragma once
// Standard output whose every write is checked. A script that reads parlora's output must
// be able to trust the exit status: output lost to a full disk or a closed pipe makes the
// run fail, with the system's reason. Installed at the start of main for std::cout (the
// commands and the terminal player write there); Finish flushes what is left and answers
// the reason of the first write that failed.

#include <cstdio>
#include <iosfwd>
#include <optional>
#include <streambuf>
#include <string>

namespace parlora {

class StandardOutput : private std::streambuf {
 public:
  explicit StandardOutput(std::ostream& stream);  // stream writes through this from now on
  ~StandardOutput() override;                     // gives stream its own buffer back
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Flushes; nullopt when every write went through, else the system's reason ("No space
  // left on device").
  std::optional<std::string> Finish();

 private:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;
  void NoteFailure();

  std::ostream& m_stream;
  std::streambuf* m_previous;
  int m_error = 0;  // errno of the first failed write; 0 while none failed
};

}  // namespace parlora
