#pragma once
// Prefdeck: the host's options. They live in an INI settings file that the host names
// with PrefdeckLoad; without a loaded file there is no options object (GetPOptionen and
// GetPWoerterbuecher answer null) and every caller falls back to its own value.
//
// Settings file ("key=value" lines, values as Windows-1252 bytes, '\' escapes "\\", "\n"
// and "\r"):
//   [Optionen]        Sprachpaar, GuiLang (0 German, 1 English, 4 French), Version
//                     (edition), Sprache (run-time language value 0/1), Komponente
//   [Woerterbuecher]  Placement (flags,showCmd,minX,minY,maxX,maxY,left,top,right,bottom),
//                     MergeFileName, MergeNextWord
// Several programs keep one file: each WriteReg takes the file's lock, reads the file as it
// is then, changes there only the settings this program changed since it read or wrote them
// (a setter called, or a field given another value), leaves every other line as it stands,
// and rewrites the whole file through a temporary file and a rename, so a failed write
// leaves the old file whole. A write that changes nothing leaves the file alone; a missing
// (or empty) file is written with every setting.
//
// Only a file of this user's or root's that no one else may write is obeyed: the settings of
// another user's file (a file planted beside a dictionary in a shared folder), or of one
// others may write, are not used, and PrefdeckNotObeyed says so. A new file is made 0644
// (the umask may narrow it).

#include <memory>
#include <string>

#include "platform/hostlibs/corekit/corekit.h"

namespace win {
class HeldFolder;
struct Refusal;
}  // namespace win

// The run-time record of the options.
class CRunTime {
 public:
  int m_Reserved = 0;
  int m_Sprache = 0;  // byte 4: the run-time language value (0 German, 1 English)
  QORstring Komponente() const { return m_Komponente; }
  QORstring m_Komponente;  // name of the host component
};

class COptionen {
 public:
  int m_Sprachpaar = 0;     // byte 0: the current language pair
  int m_Reserved[16] = {};  // bytes 4-67
  // After the reserved block (byte 68 on the 32-bit platform, 72 here).
  CRunTime* m_pRunTime = nullptr;

  // The interface language: this run's own when one is set, else the stored one.
  int GetGuiLang() const { return m_RunGuiLang >= 0 ? m_RunGuiLang : m_GuiLang; }
  int Version() const { return m_Version; }
  // The stored language (written by the next WriteReg); it ends a language of this run.
  void SetGuiLang(int language) {
    m_GuiLang = language;
    m_RunGuiLang = -1;
    m_set |= kSetGuiLang;
  }
  // A language for this run only: GetGuiLang answers it, but every write of the file
  // (the options, the window placement, the merge's settings) keeps the stored one.
  void SetGuiLangForRun(int language) { m_RunGuiLang = language; }
  void SetVersion(int edition) {
    m_Version = edition;
    m_set |= kSetVersion;
  }
  // Writes the settings this program changed to the file (see above); 0 on success.
  int WriteReg();

 private:
  friend struct PrefdeckStore;
  static constexpr unsigned kSetGuiLang = 1;
  static constexpr unsigned kSetVersion = 2;
  int m_GuiLang = 0;
  int m_Version = 0;
  int m_RunGuiLang = -1;
  unsigned m_set = 0;  // the setters called since the file was read or written
};

// A window's placement, the fields of the platform's placement record.
struct PrefPlacement {
  unsigned int flags = 0;
  unsigned int showCmd = 0;
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PrefPlacement&) const = default;
};

// Where an interrupted merge stopped.
class CWBMergeOptionen {
 public:
  QORstring MergeFileName() const { return m_MergeFileName; }
  void MergeFileName(const QORstring& file) {
    m_MergeFileName = file;
    m_set |= kSetFileName;
  }
  QORstring MergeNextWord() const { return m_MergeNextWord; }
  void MergeNextWord(const QORstring& word) {
    m_MergeNextWord = word;
    m_set |= kSetNextWord;
  }
  // Ends the record this program holds; clearing an empty one changes nothing, so that a
  // record another program saved meanwhile stays.
  void Clear() {
    if (*m_MergeFileName.GetString() != '\0') m_set |= kSetFileName;
    if (*m_MergeNextWord.GetString() != '\0') m_set |= kSetNextWord;
    m_MergeFileName = QORstring();
    m_MergeNextWord = QORstring();
  }
  int WriteReg();

 private:
  friend struct PrefdeckStore;
  static constexpr unsigned kSetFileName = 1;
  static constexpr unsigned kSetNextWord = 2;
  QORstring m_MergeFileName;
  QORstring m_MergeNextWord;
  unsigned m_set = 0;  // the setters called since the file was read or written
};

// The dictionary-tool settings: the look-up window's placement and the merge options.
class CWoerterbuecher : public CWBMergeOptionen {
 public:
  // FALSE (0) when no placement was stored yet.
  int GetWindowPlacement(PrefPlacement* placement) const;
  void SetWindowPlacement(const PrefPlacement& placement);

 private:
  friend struct PrefdeckStore;
  bool m_HavePlacement = false;
  bool m_placementSet = false;  // SetWindowPlacement called since the file was read or written
  PrefPlacement m_Placement;
};

// The options object, or null when no settings file is loaded.
COptionen* GetPOptionen();
// The dictionary-tool settings, or null when no settings file is loaded.
CWoerterbuecher* GetPWoerterbuecher();

// Our own entry points for the host stand-in and tests.
// Loads the settings file; a missing file gives default options (written on WriteReg).
// Non-zero (and the current options kept) when the file exists and cannot be read.
// Objects handed out before stay valid and take the loaded values.
int PrefdeckLoad(const char* pathUtf8);
// The same for the settings file name in folder, which the caller's walk holds: it is read,
// and later written, there (a link at name followed from the folder by the walk's rules),
// whatever the names above the folder come to name meanwhile; the folder is kept while the
// options are loaded. existed, when given, says whether a file stood at name (one not obeyed
// too).
int PrefdeckLoadAt(const std::shared_ptr<const win::HeldFolder>& folder, const std::string& name,
                   bool* existed = nullptr);
// Drops the options: GetPOptionen and GetPWoerterbuecher answer null again.
void PrefdeckUnload();
// 1 when the settings file read was another user's than this one's or root's, 2 when it was
// this user's or root's but another user may write it (its mode, its group or an ACL entry);
// its settings were therefore not used (the defaults stand instead): path gets the file read
// (a link at the name followed) and owner its owner. 0 otherwise. Such a file of this
// user's or root's that a write replaces has its mode narrowed first (others may read it,
// never write it), and is not read.
int PrefdeckNotObeyed(std::string* path, unsigned* owner);
// Why the last WriteReg failed: the system's reason (errno; 0 when it did not fail), and in
// refused, when given, what the whole-file writer's own EPERM refused (win/refusal.h).
int PrefdeckWriteError(win::Refusal* refused);
