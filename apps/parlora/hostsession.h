#pragma once
// What parlora sets up before any command, as the host program does when it starts, and
// takes down again at the end (in the reverse order):
//   - the options (Prefdeck) from the options file beside the user dictionary: the language
//     pair of the user dictionary, written back; the interface language of --ui for this
//     run only (else the file's);
//   - an engine session with the user dictionary as the active dictionary (0), made empty
//     for --pair (else German-English) when it is missing and opened for reading only for
//     a command that only reads (another user's is then read as it stands, and nothing is
//     written beside it), and, for a German-English user
//     dictionary, the demo dictionary as the system dictionary (63, read only): the demo is
//     German-English, and its entries would be read as words of another pair's languages;
//   - the library's globals for that session (SetGlobalVars) and the Memolex entry writer
//     made of the library's edit model.
// The user dictionary's folder is walked once and held: the options file, the dictionary
// (made, opened, and named in a refusal) are reached through it, whatever its path names
// meanwhile. Failures throw CommandError with what went wrong and the file concerned.

#include <memory>
#include <optional>
#include <string>

#include "apps/parlora/scratchsweeps.h"
#include "platform/hostlibs/memolex/memolex.h"

namespace win {
class HeldFolder;
}  // namespace win

namespace parlora {

struct SessionPaths {
  std::string systemDictionary;  // native paths
  std::string userDictionary;
  std::string optionsFile;
  bool defaultFolder = false;  // the user folder is the default one (made when missing)
};

// The paths for a user dictionary (empty: the one in the default user folder).
SessionPaths MakeSessionPaths(const std::string& systemDictionary,
                              const std::string& userDictionary);

class HostSession {
 public:
  // interfaceLanguage: 0 German, 1 English, 4 French; -1 keeps the options file's.
  // languagePair: the pair a missing user dictionary is made for; an existing one must
  // keep it (CommandError otherwise). nullopt: any pair, German-English for a new one.
  // readsOnly: the user dictionary is opened for reading only (a missing one is still made).
  HostSession(const SessionPaths& paths, int interfaceLanguage,
              std::optional<int> languagePair = std::nullopt, bool readsOnly = false);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  int Handle() const { return static_cast<int>(m_handle); }
  // The pair of the user dictionary, which every command works in.
  int LanguagePair() const { return m_languagePair; }
  // The demo dictionary is open (the user dictionary is German-English).
  bool HasDemo() const { return m_hasDemo; }
  // The value every export gets: the dictionaries a reverse look-up reads (all of them).
  int Value() const;
  int InterfaceLanguage() const { return m_interfaceLanguage; }
  // Makes language (0, 1 or 4) the interface language of this run and of the later ones:
  // the options file keeps it. Throws CommandError when the file cannot be written.
  void SaveInterfaceLanguage(int language);
  // The offset of the interface's texts (0 German, 10000 English, 40000 French).
  int UiOffset() const { return m_interfaceLanguage * 10000; }
  const SessionPaths& Paths() const { return m_paths; }
  // Why the options file read was not obeyed (another user's file: its settings are not
  // used, the defaults stand); empty when it was, or when there was none.
  std::string OptionsNotObeyed() const;
  // The sweeps of this run's folders (each once).
  ScratchSweeps& Sweeps() { return m_sweeps; }
  // Of another user's dictionary read as it stands: why its owner's latest changes are not
  // shown (their log cannot be read); empty when they are.
  std::string OwnersChangesUnseen() const;

 private:
  // The user dictionary's folder, walked once and held (the default one made when missing);
  // null when the walk was refused on the way, the files then named by their paths.
  static std::shared_ptr<const win::HeldFolder> HoldUserFolder(const SessionPaths& paths);
  // The user dictionary as the active dictionary, made when missing: in the folder held, or
  // by its path.
  void OpenUserDictionaryAt(const std::shared_ptr<const win::HeldFolder>& folder,
                            std::optional<int> languagePair, bool readsOnly);
  void OpenUserDictionary(std::optional<int> languagePair, bool readsOnly);

  SessionPaths m_paths;
  int m_interfaceLanguage = 0;
  int m_languagePair = 0;
  bool m_hasDemo = false;
  bool m_userReadAsItStands = false;  // another user's dictionary, read as it stands
  long m_handle = 0;
  MemolexEntryWriter m_previousWriter;
  ScratchSweeps m_sweeps;
};

}  // namespace parlora
