#pragma once
// Files parlora writes whole (a page, an export): the text goes to a temporary file beside
// the target, which then takes the target's name, so a failure leaves no half-written file
// and an old file whole. A target that is no plain file (a device, a pipe) cannot be
// replaced: it is written directly. Every write, the flush, the close and the rename are
// checked; a failure names the file and the system's reason.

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
  // Throws CommandError (and removes the temporary) when the file cannot be finished.
  void Commit();

 private:
  [[noreturn]] void Fail(int error);

  std::string m_target;     // native paths
  std::string m_temporary;  // empty: the target is written directly
  FILE* m_file = nullptr;
};

}  // namespace parlora
