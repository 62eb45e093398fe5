#include "apps/parlora/hostsession.h"

#include <string>
#include <system_error>

#include "apps/parlora/entrywriter/editmodelwriter.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/userfolder.h"
#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"

namespace parlora {
namespace {

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

void Check(int result, const std::string& what) {
  if (result != 0) throw CommandError(what + " (engine result " + std::to_string(result) + ")");
}

}  // namespace

SessionPaths MakeSessionPaths(const std::filesystem::path& systemDictionary,
                              const std::filesystem::path& userDictionary) {
  SessionPaths paths;
  paths.systemDictionary = systemDictionary;
  paths.userDictionary = userDictionary.empty() ? DefaultUserFolder() / kUserDictionaryName
                                                : std::filesystem::absolute(userDictionary);
  paths.optionsFile = paths.userDictionary.parent_path() / kOptionsFileName;
  return paths;
}

HostSession::HostSession(const SessionPaths& paths, int interfaceLanguage) : m_paths(paths) {
  if (!std::filesystem::is_regular_file(paths.systemDictionary)) {
    throw CommandError("the demo dictionary " + Quoted(paths.systemDictionary) +
                       " is missing: build it with scripts/build.sh");
  }
  std::error_code error;
  std::filesystem::create_directories(paths.userDictionary.parent_path(), error);
  if (error) {
    throw CommandError("cannot make the folder " + Quoted(paths.userDictionary.parent_path()) +
                       ": " + error.message());
  }

  if (PrefdeckLoad(paths.optionsFile.string().c_str()) != 0)
    throw CommandError("cannot read the options file " + Quoted(paths.optionsFile));
  COptionen* options = GetPOptionen();
  options->m_Sprachpaar = LanguagePair();
  if (interfaceLanguage >= 0) options->SetGuiLang(interfaceLanguage);
  m_interfaceLanguage = options->GetGuiLang();
  if (options->WriteReg() != 0) {
    PrefdeckUnload();
    throw CommandError("cannot write the options file " + Quoted(paths.optionsFile));
  }

  try {
    Check(LexCreateSession(&m_handle), "cannot start the dictionary engine");
    const std::string user = paths.userDictionary.string();
    if (!std::filesystem::exists(paths.userDictionary)) {
      Check(DictCreateDB(m_handle, user.c_str(), GetWhichDB()),
            "cannot make the user dictionary " + Quoted(paths.userDictionary));
    }
    Check(LexAttachDictionary(m_handle, LEX_DICT_ACTIVE, user.c_str(), LEX_OPEN_WRITE),
          "cannot open the user dictionary " + Quoted(paths.userDictionary));
    Check(LexAttachDictionary(m_handle, LEX_DICT_SYSTEM, paths.systemDictionary.string().c_str(),
                              LEX_OPEN_READ),
          "cannot open the demo dictionary " + Quoted(paths.systemDictionary));
  } catch (...) {
    if (m_handle != 0) LexCloseSession(m_handle);
    PrefdeckUnload();
    throw;
  }
  SetGlobalVars(Handle(), Value());
  m_previousWriter = MemolexSetEntryWriter(&entrywriter::EditModelEntry);
}

HostSession::~HostSession() {
  MemolexSetEntryWriter(m_previousWriter);
  SetTransHandle(0);
  LexCloseSession(m_handle);
  PrefdeckUnload();
}

int HostSession::Value() const { return LEX_SET_ALL; }

}  // namespace parlora
