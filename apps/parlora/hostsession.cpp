#include "apps/parlora/hostsession.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "apps/parlora/engineresult.h"
#include "apps/parlora/entrywriter/editmodelwriter.h"
#include "apps/parlora/filename.h"
#include "apps/parlora/filepaths.h"
#include "apps/parlora/languagepairs.h"
#include "apps/parlora/refusalcause.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/userfolder.h"
#include "apps/parlora/writerefusal.h"
#include "lexicon/records/globals.h"
#include "platform/files/heldfolder.h"
#include "platform/files/refusal.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"

namespace parlora {
namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// The options file is written whole through the platform's writer: its reason, and its own
// refusal's cause, are said.
std::string CannotWriteOptions(const SessionPaths& paths) {
  win::Refusal refused;
  const int error = PrefdeckWriteError(&refused);
  return "cannot write the options file " + Quoted(paths.optionsFile) +
         WhyNotWritten(error, refused);
}

void Check(int result, const std::string& what) {
  if (result != 0) throw CommandError(what + ": " + EngineResultText(result));
}

// A creation the storage failed is told by the system's reason, as every writer tells it.
void CheckCreated(int result, const std::string& what) {
  if (result == LEX_E_IO)
    if (const int error = LexCreateSystemError())
      throw CommandError(what + ": " + std::strerror(error));
  Check(result, what);
}

// For the result of opening the dictionary file at path: a damaged one is said to be
// damaged, a log or a file kept beside a dictionary is named for what it is.
void CheckOpened(int result, const std::string& path, const std::string& what) {
  if (result != 0) throw CommandError(what + ": " + OpenResultText(result, path));
}

// A dictionary of a later format, named with the stamp that is newer than this program's
// (known: the stamps file and record could be read).
std::string NewerFormatText(const std::string& path, bool known, int file, int record) {
  std::string stamp = "a format";
  if (known) {
    stamp = file > LEX_FILE_FORMAT
                ? "file format version " + std::to_string(file) + " (this program writes " +
                      std::to_string(LEX_FILE_FORMAT) + ")"
                : "dictionary format version " + std::to_string(record) + " (this program writes " +
                      std::to_string(LEX_RECORD_FORMAT) + ")";
  }
  return "the user dictionary " + Quoted(path) + " is of " + stamp +
         " newer than this program knows; it is not written";
}

// The demo dictionary's pair: German-English.
constexpr int kDemoPair = 0;

// The pair the open user dictionary keeps; one the library does not know, or another than
// --pair asked for, is refused before anything is read or written in it.
int UserDictionaryPair(long handle, const std::string& path, std::optional<int> asked) {
  const std::optional<int> kept = OpenDictionaryPair(handle, LEX_DICT_ACTIVE);
  if (!kept)
    throw CommandError("cannot read the language pair of the user dictionary " + Quoted(path));
  const int pair = *kept;
  if (LanguagePairCode(pair).empty()) {
    throw CommandError("the user dictionary " + Quoted(path) + " keeps the language pair " +
                       DescribeLanguagePair(pair) + ", which this library does not know");
  }
  if (const std::string reason = PairNotOffered(pair); !reason.empty()) {
    throw CommandError("the user dictionary " + Quoted(path) + " keeps the language pair " +
                       DescribeLanguagePair(pair) + ", which parlora does not offer: " + reason);
  }
  if (asked && *asked != pair) {
    throw CommandError("the user dictionary " + Quoted(path) + " is of the language pair " +
                       DescribeLanguagePair(pair) + ", not " + DescribeLanguagePair(*asked) +
                       " as --pair asks; give --user-dict a dictionary of that pair (a missing "
                       "one is made)");
  }
  return pair;
}

}  // namespace

SessionPaths MakeSessionPaths(const std::string& systemDictionary,
                              const std::string& userDictionary) {
  SessionPaths paths;
  paths.systemDictionary = systemDictionary;
  paths.defaultFolder = userDictionary.empty();
  if (!paths.defaultFolder) CheckFileName("--user-dict", userDictionary);
  paths.userDictionary = userDictionary.empty() ? JoinPath(DefaultUserFolder(), kUserDictionaryName)
                                                : FullPath(userDictionary);
  if (paths.userDictionary.empty())
    throw CommandError("the user dictionary " + Quoted(userDictionary) + " is no usable path");
  paths.optionsFile = JoinPath(FolderOf(paths.userDictionary), kOptionsFileName);
  return paths;
}

HostSession::HostSession(const SessionPaths& paths, int interfaceLanguage,
                         std::optional<int> languagePair, bool readsOnly)
    : m_paths(paths) {
  // Every file is reached through the held folder's descriptor in /proc; without it the
  // walks would judge every file another user's.
  if (!FolderExists("/proc/self/fd"))
    throw CommandError(
        "/proc is not mounted here: parlora reaches its files through it (mount /proc)");
  const std::shared_ptr<const win::HeldFolder> folder = HoldUserFolder(paths);
  bool optionsExist = false;
  int loaded = 0;
  if (folder) {
    loaded = PrefdeckLoadAt(folder, kOptionsFileName, &optionsExist);
  } else {
    optionsExist = FileExists(paths.optionsFile);
    loaded = PrefdeckLoad(paths.optionsFile.c_str());
  }
  if (loaded != 0) {
    const int error = errno;
    // A folder this user may not enter keeps every file in it out of reach: the folder is
    // named, not the first file that could not be read.
    const std::string folderOf = FolderOf(paths.optionsFile);
    if (error == EACCES && FolderExists(folderOf) && !FolderExists(folderOf + "/."))
      throw CommandError("cannot enter the folder " + Quoted(folderOf) +
                         " of the user dictionary: " + RefusalCause(error) +
                         " (its permissions do not let you in); ask its owner to let you in, "
                         "or use a dictionary in a folder of your own");
    throw CommandError("cannot read the options file " + Quoted(paths.optionsFile) + ": " +
                       RefusalCause(error));
  }
  try {
    Check(LexCreateSession(&m_handle), "cannot start the dictionary engine");
    if (folder)
      OpenUserDictionaryAt(folder, languagePair, readsOnly);
    else
      OpenUserDictionary(languagePair, readsOnly);
    // Another user's dictionary, read as it stands: nothing is written beside it.
    m_userReadAsItStands = LexReadsAsItStands(m_handle, LEX_DICT_ACTIVE) != 0;
    m_languagePair = UserDictionaryPair(m_handle, paths.userDictionary, languagePair);
    m_hasDemo = m_languagePair == kDemoPair;
    if (m_hasDemo) {
      if (!FileExists(paths.systemDictionary)) {
        throw CommandError("the demo dictionary " + Quoted(paths.systemDictionary) +
                           " is missing: build it with scripts/build.sh");
      }
      CheckOpened(LexAttachDictionary(m_handle, LEX_DICT_SYSTEM, paths.systemDictionary.c_str(),
                                      LEX_OPEN_READ),
                  paths.systemDictionary,
                  "cannot open the demo dictionary " + Quoted(paths.systemDictionary));
    }
    COptionen* options = GetPOptionen();
    // Written on the first run and when the pair changes, not on every start: a look-up
    // changes nothing, and rewriting the file each time only costs and risks it.
    const bool changed =
        !m_userReadAsItStands && (!optionsExist || options->m_Sprachpaar != m_languagePair);
    options->m_Sprachpaar = m_languagePair;
    if (changed && options->WriteReg() != 0) throw CommandError(CannotWriteOptions(paths));
    // The language of one run lives in memory only; SaveInterfaceLanguage keeps one.
    if (interfaceLanguage >= 0) options->SetGuiLangForRun(interfaceLanguage);
    m_interfaceLanguage = options->GetGuiLang();
  } catch (...) {
    if (m_handle != 0) LexCloseSession(m_handle);
    PrefdeckUnload();
    throw;
  }
  SetGlobalVars(Handle(), Value());
  m_previousWriter = MemolexSetEntryWriter(&entrywriter::EditModelEntry);
}

std::shared_ptr<const win::HeldFolder> HostSession::HoldUserFolder(const SessionPaths& paths) {
  // The folder is walked once and held; the options file, the dictionary and what a refusal
  // says of it are then reached through it, so a folder renamed or replaced meanwhile (by a
  // link or another folder) changes nothing of what this run reads or writes.
  auto held = std::make_shared<const win::HeldFolder>(paths.userDictionary);
  if (held->IsOpen()) return held;
  // Only the default folder is made: a folder that --user-dict names and that is missing is
  // more likely a typing error than a wish.
  const std::string folder = FolderOf(paths.userDictionary);
  if (!paths.defaultFolder && !FolderExists(folder)) {
    throw CommandError("the folder " + Quoted(folder) + " of the user dictionary does not exist");
  }
  // An existing folder is the engine's to judge: one of another user's is read from.
  if (const int error = FolderExists(folder) ? 0 : MakeSettingsFolders(folder))
    throw CommandError("cannot make the folder " + Quoted(folder) + ": " + RefusalCause(error));
  held = std::make_shared<const win::HeldFolder>(paths.userDictionary);
  // A walk refused on the way (a link or folder another user controls): the files are
  // named by their paths, and the engine's own walk says why it does not open them.
  return held->IsOpen() ? held : nullptr;
}

void HostSession::OpenUserDictionaryAt(const std::shared_ptr<const win::HeldFolder>& folder,
                                       std::optional<int> languagePair, bool readsOnly) {
  const std::string& user = m_paths.userDictionary;
  const std::string& name = folder->Name();
  struct stat status {};
  const bool found = folder->Stat(name, status);
  if (!found) {
    const int created = lexstore::LexCreateDictionaryAt(m_handle, folder, name, user, GetWhichDB(),
                                                        languagePair.value_or(0));
    // Another process may have made it meanwhile: its pair is checked below.
    if (created != LEX_E_EXISTS)
      CheckCreated(created, "cannot make the user dictionary " + Quoted(user));
  }
  // The plain file found is the one opened: another put in its place meanwhile is refused.
  lexstore::LexFileSeen seen;
  const bool plain = found && S_ISREG(status.st_mode);
  if (plain)
    seen = {static_cast<unsigned long long>(status.st_dev),
            static_cast<unsigned long long>(status.st_ino)};
  const int attached = lexstore::LexAttachDictionaryAt(
      m_handle, LEX_DICT_ACTIVE, folder, name, user, readsOnly ? LEX_OPEN_READ : LEX_OPEN_WRITE,
      plain ? &seen : nullptr);
  if (attached == LEX_E_NEWER_FORMAT) {
    int file = 0;
    int record = 0;
    const bool known = lexstore::LexGetFormatVersionsAt(folder, name, &file, &record) == LEX_OK;
    throw CommandError(NewerFormatText(user, known, file, record));
  }
  if (attached != LEX_OK)
    throw CommandError("cannot open the user dictionary " + Quoted(user) + ": " +
                       OpenResultText(attached, user, folder->Path() + "/" + name));
}

void HostSession::OpenUserDictionary(std::optional<int> languagePair, bool readsOnly) {
  const std::string& user = m_paths.userDictionary;
  if (!FileExists(user)) {
    const int created =
        LexCreateDictionary(m_handle, user.c_str(), GetWhichDB(), languagePair.value_or(0));
    // Another process may have made it meanwhile: its pair is checked below.
    if (created != LEX_E_EXISTS)
      CheckCreated(created, "cannot make the user dictionary " + Quoted(user));
  }
  const int attached = LexAttachDictionary(m_handle, LEX_DICT_ACTIVE, user.c_str(),
                                           readsOnly ? LEX_OPEN_READ : LEX_OPEN_WRITE);
  if (attached == LEX_E_NEWER_FORMAT) {
    int file = 0;
    int record = 0;
    const bool known = LexGetFormatVersions(user.c_str(), &file, &record) == LEX_OK;
    throw CommandError(NewerFormatText(user, known, file, record));
  }
  CheckOpened(attached, user, "cannot open the user dictionary " + Quoted(user));
}

HostSession::~HostSession() {
  MemolexSetEntryWriter(m_previousWriter);
  SetTransHandle(0);
  LexCloseSession(m_handle);
  PrefdeckUnload();
}

int HostSession::Value() const { return LEX_SET_ALL; }

void HostSession::SaveInterfaceLanguage(int language) {
  COptionen* options = GetPOptionen();
  const COptionen previous = *options;  // the stored language and this run's, if any
  options->SetGuiLang(language);
  if (options->WriteReg() != 0) {
    *options = previous;
    throw CommandError(CannotWriteOptions(m_paths));
  }
  m_interfaceLanguage = language;
}

std::string HostSession::OwnersChangesUnseen() const {
  if (!m_userReadAsItStands) return "";
  const std::string why = LexOwnersChangesUnseen(m_handle, LEX_DICT_ACTIVE);
  if (why.empty()) return "";
  return "the dictionary " + Quoted(m_paths.userDictionary) + " is another user's: " + why;
}

std::string HostSession::OptionsNotObeyed() const {
  std::string file;
  unsigned owner = 0;
  // Beside another user's dictionary that is only read, that user's options are expected.
  if (m_userReadAsItStands) return "";
  const int why = PrefdeckNotObeyed(&file, &owner);
  if (why == 0) return "";
  if (why == 2)
    return "the options file " + Quoted(file) +
           " may be written by another user (its permissions, its group or an ACL entry let "
           "them): its settings are not used; a change of the options replaces it with a file "
           "only you may write";
  return "the options file " + Quoted(file) + " belongs to another user (uid " +
         std::to_string(owner) +
         "), not to you or root: its settings are not used, and it is left as it is; keep your "
         "user dictionary in a folder of your own";
}

}  // namespace parlora
