#pragma once
// A read-only engine session of its own on one dictionary file, for the checks a command
// makes before its dialog opens the file: the person at a prompt or a script learns the
// file and the reason, not only the dialog's box.

#include <optional>
#include <string>

namespace parlora {

class DictionaryProbe {
 public:
  static constexpr int kSlot = 1;

  // forWriting: opened as an import or an edit would open it, so that what the engine
  // refuses only for writing (a file with a second name) is told as well.
  explicit DictionaryProbe(const std::string& path, bool forWriting = false);
  ~DictionaryProbe();
  DictionaryProbe(const DictionaryProbe&) = delete;
  DictionaryProbe& operator=(const DictionaryProbe&) = delete;

  // The file opened as a dictionary: Handle() and kSlot reach it.
  bool Opened() const { return m_Opened; }
  // Why the engine could not open the file, in parlora's words; nullopt when it did, or when
  // no session could be made (the dialog says so itself).
  const std::optional<std::string>& Problem() const { return m_Problem; }
  long Handle() const { return m_Handle; }

 private:
  long m_Handle = 0;
  bool m_Session = false;
  bool m_Opened = false;
  std::optional<std::string> m_Problem;
};

}  // namespace parlora
