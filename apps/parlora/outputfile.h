#pragma once
// Files parlora writes whole (a page, an export), through the platform's whole-file writer:
// the text goes to a scratch file beside the target (beside a link's file, never over the
// link) that takes the target's place once complete and on the disk, with the old file's
// permissions; a failure leaves no half-written file and an old file whole. A target that
// is no regular file (a device, a pipe, standard output by any name) is written straight.
// Every write, the flush, the sync and the rename are checked; a failure names the file
// and the system's reason, and a refusal of the writer's own (another user's file or link)
// the cause it judged, as the one code it carries stands for several.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace win {
class WholeFile;
}

namespace parlora {

class ScratchSweeps;

// A file opened for the library's exports to write into (they take a FILE*). Commit puts
// it in the target's place; without Commit the destructor removes it.
class OutputStream {
 public:
  // scratchWhenDirect: for a writer that opens the file by its name (ScratchPath), where a
  // target written straight gets its scratch; empty when the writer takes Get().
  // sweeps: the run's, which sweeps the target's folder first.
  OutputStream(std::string target, ScratchSweeps& sweeps,
               const std::string& scratchWhenDirect = {});
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  FILE* Get() const;
  // The scratch's name for a writer that opens it by name; empty when written straight.
  const std::string& ScratchPath() const;
  // True when the data go to parlora's own standard output: its messages go to standard
  // error then, so they never mix with the data.
  bool ToStandardOutput() const;
  // Throws CommandError (and removes the scratch) when the file cannot be finished.
  void Commit();
  // Both files change together or neither does: each is finished first, then each put in
  // its target's place, and a failure puts back the one placed before. Throws CommandError
  // naming the file that failed and why.
  static void CommitTogether(OutputStream& first, OutputStream& second);

 private:
  std::string m_target;  // as given, for messages
  std::unique_ptr<win::WholeFile> m_file;
};

// Throws CommandError naming the file when it cannot be written.
void WriteWholeFile(const std::string& path, std::string_view bytes, ScratchSweeps& sweeps);

// Why the library's append to path was refused, judged again as the append judges it, and
// where the file takes appends, whether its folder has room for a write (a full disk): the
// message for the person.
std::string CannotAppend(const std::string& path);

}  // namespace parlora
