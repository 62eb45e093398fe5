// The scratch dictionary is made and opened as the import dialog's Create does, the lines
// imported by CWordListImporter as its Import does, the XML built as the export dialog
// builds it. Every scratch file has a name with this process and a random part.

#include "shell/import/roundtrip.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

#include "lexicon/records/collections.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/clist.h"
#include "platform/classlib/uidriver.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "platform/files/heldfolder.h"
#include "platform/files/wholefile.h"
#include "shell/import/keyrecorder.h"
#include "shell/import/wordlistimporter.h"

namespace {

// The scratch files of one check, removed when it ends through the folder held, each only
// while its name holds a regular file of this user: a name another user put there meanwhile
// is left alone.
class ScratchFiles {
 public:
  // The stem is a file of its own while the check runs, so no other run takes its names.
  explicit ScratchFiles(const std::string& base) : m_folder(base) {
    std::string made;
    if (m_folder.IsOpen())
      m_held = m_folder.CreateScratch(m_folder.Name(), ".roundtrip.part", made);
    if (!m_held) return;
    m_name = made;
    // Named as the caller named the folder: the engine and the writers work by name.
    const std::size_t slash = base.find_last_of('/');
    m_stem = slash == std::string::npos ? made : base.substr(0, slash + 1) + made;
  }
  ~ScratchFiles() {
    if (m_stem.empty()) return;
    for (const char* suffix :
         {".txt", ".prt", ".lxd", ".lxd-wal", ".lxd-shm", ".lxd-journal", ".lxd-locks"})
      m_folder.RemoveOwnFile(m_name + suffix);
    m_folder.RemoveScratch(m_name, m_held.Get());
  }
  bool IsMade() const { return !m_stem.empty(); }
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;
  std::string List() const { return m_stem + ".txt"; }
  std::string Protocol() const { return m_stem + ".prt"; }
  std::string Dictionary() const { return m_stem + ".lxd"; }

 private:
  win::HeldFolder m_folder;
  win::Descriptor m_held;  // the stem
  std::string m_name;      // the stem's name in the folder
  std::string m_stem;      // its path, as the caller named the folder
};

bool WriteWhole(const std::string& path, const RoundTripLines& lines) {
  win::WholeFile file(path);
  return file.IsOpen() && lines([&file](std::string_view piece) { return file.Write(piece); }) &&
         file.Commit();
}

// The scratch dictionary as dictionary 0 while it lives; the active one back afterwards.
class ScratchActive {
 public:
  ScratchActive(long handle, const std::string& path, int languagePair) : m_handle(handle) {
    if (LexCreateDictionary(handle, path.c_str(), GetWhichDB(), languagePair) != LEX_OK) return;
    if (DictOpenDB(handle, path.c_str(), GetWhichDB(), LEX_OPEN_WRITE, &m_scratch) != LEX_OK)
      return;
    std::array<DictListEntry, LEX_DICT_COUNT> list{};
    DictGetDictList(handle, list.data());
    m_saved = list[0];
    list[0] = m_scratch;
    m_open = DictSetDictList(handle, list.data()) == LEX_OK;
    if (!m_open) DictCloseDB(handle, m_scratch);
    ReloadGlobalSGList(handle);
  }
  ~ScratchActive() {
    if (!m_open) return;
    std::array<DictListEntry, LEX_DICT_COUNT> list{};
    DictGetDictList(m_handle, list.data());
    list[0] = m_saved;
    DictSetDictList(m_handle, list.data());
    DictCloseDB(m_handle, m_scratch);
    ReloadGlobalSGList(m_handle);
  }
  ScratchActive(const ScratchActive&) = delete;
  ScratchActive& operator=(const ScratchActive&) = delete;
  bool IsOpen() const { return m_open; }

 private:
  long m_handle;
  DictListEntry m_scratch{};
  DictListEntry m_saved{};
  bool m_open = false;
};

// Declines every message box while it lives, so a failing store asks nobody.
class Unattended {
 public:
  Unattended() : m_previous(UiDriver::Current().SetResponder(&m_nobody)) {}
  ~Unattended() { UiDriver::Current().SetResponder(m_previous); }
  Unattended(const Unattended&) = delete;
  Unattended& operator=(const Unattended&) = delete;

 private:
  UnattendedResponder m_nobody;
  UiResponder* m_previous;
};

}  // namespace

bool ImportedBackEntries(const RoundTripLines& lines, const std::vector<CString>& headwords,
                         const ImportedBackSettings& settings, const std::string& scratchBase,
                         const RoundTripEntry& cameBack, const std::function<bool()>& stopRequested,
                         KeyRecording* recording) {
  return ImportedBackEntries(
      lines, headwords.size(),
      [&headwords](std::size_t i) -> const CString& { return headwords[i]; }, settings, scratchBase,
      cameBack, stopRequested, recording);
}

bool ImportedBackEntries(const RoundTripLines& lines, std::size_t count,
                         const RoundTripHeadword& headwordAt, const ImportedBackSettings& settings,
                         const std::string& scratchBase, const RoundTripEntry& cameBack,
                         const std::function<bool()>& stopRequested, KeyRecording* recording) {
  const auto stopped = [&stopRequested] { return stopRequested && stopRequested(); };
  const ScratchFiles files(scratchBase);
  if (!files.IsMade() || !WriteWhole(files.List(), lines)) return false;
  const long handle = GetTransHandle();
  const ScratchActive scratch(handle, files.Dictionary(), settings.languagePair);
  if (!scratch.IsOpen()) return false;
  std::optional<KeyRecorder> recorder;
  if (recording != nullptr) recorder.emplace(handle, 0, *recording, scratchBase);
  {
    const Unattended nobody;
    CCollection noAreas;  // each line names its areas (an empty list: none)
    CWordListImporter importer(files.List().c_str(), 0, files.Protocol().c_str(), "@@@", 1,
                               &noAreas, settings.languagePair, settings.stringOffset, nullptr);
    if (!importer.WordListOpen() || !importer.ProtocolOpen()) return false;
    if (stopRequested || recorder)
      importer.SetObserver([&importer, &stopped, &recorder](long read, long) {
        if (recorder) recorder->ImportingLine(read);
        if (stopped()) importer.Stop();
      });
    long read = 0;
    long imported = 0;
    long duplicates = 0;
    if (importer.Run(&read, &imported, &duplicates) != 0) return false;
    // An import that could not write its protocol or its dictionary (a full disk) or read its
    // list whole gives back nothing that tells a line's fate: no check, rather than every
    // line taken for one that comes back otherwise.
    if (importer.ProtocolFailed() || importer.ReadFailed() || importer.StorageFailed() ||
        importer.EngineStoreFailures() > 0)
      return false;
  }
  if (recorder) recorder->ImportEnded();
  XMLSetUp(settings.stringOffset, settings.languagePair, settings.sourceMask, settings.targetMask,
           static_cast<int>(handle), 0, 1, 73);
  // Each entry is handed on as it is built: the last piece of a headword that was written.
  std::string last;
  MemolexBuild build([&last](std::string_view piece) {
    last.assign(piece);
    return true;
  });
  for (std::size_t i = 0; i < count; ++i) {
    if (stopped()) return false;
    if (recorder) recorder->Building(i);
    const MemolexBuild::Result result = build.Add(headwordAt(i));
    cameBack(
        i, result == MemolexBuild::Result::kWritten ? std::string_view(last) : std::string_view());
    if (recorder) recorder->Built(i);
  }
  build.Finish();
  return true;
}
