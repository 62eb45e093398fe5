#pragma once
// Files parlora writes whole (a page, an export): the text goes to a temporary file beside
// the target, which then takes the target's name, so a failure leaves no half-written file
// and an old file whole.

#include <cstdio>
#include <string>
#include <string_view>

namespace parlora {

// Throws CommandError naming the file when it cannot be written.
void WriteWholeFile(const std::string& path, std::string_view bytes);

// A file opened for the library's exports to write into (they take a FILE*). Commit closes
// it and gives it the target's name; without Commit the destructor removes it.
class OutputStream {
 public:
  explicit OutputStream(std::string target);  // throws CommandError
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  FILE* Get() const { return m_file; }
  void Commit();  // throws CommandError when the file cannot be finished

 private:
  std::string m_target;  // native paths
  std::string m_temporary;
  FILE* m_file = nullptr;
};

}  // namespace parlora
