#include "apps/parlora/engineresult.h"

#include "lexicon/records/lemmaindex.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {

std::string EngineResultWords(int result) {
  switch (result) {
    case LEX_OK:
      return "done";
    case LEX_LOCKED:
      return "locked by another user";
    case LEX_BUSY:
      return "the dictionary is busy with another program's write; try again later";
    case LEX_NOT_FOUND:
      return "not found";
    case LEX_E_HANDLE:
      return "the dictionary engine is not running";
    case LEX_E_DICT:
      return "no dictionary is open there";
    case LEX_E_ARGUMENT:
      return "the engine refused the word or the request";
    case LEX_E_TOO_LONG:
      return "the headword is too long";
    case LEX_E_IO:
      return "the dictionary file could not be read or written (busy, or the disk failed)";
    case LEX_E_FORMAT:
      return "the dictionary file is not a dictionary";
    case LEX_E_READ_ONLY:
      return "the dictionary is open for reading only";
    case LEX_E_EXISTS:
      return "the file exists already";
    case LEX_E_NO_SLOT:
      return "no dictionary slot is free";
    case LEX_E_LOCKS:
      return "the entry locks cannot work beside this dictionary";
    case LEX_E_NUMBERING:
      return "the dictionary's numbering is damaged (its system record)";
    case LEX_E_LINKED:
      return "the dictionary file has more than one name (a hard link), and changes made "
             "under one name would be lost under the other; copy it to a file of its own "
             "(cp FILE COPY, then use COPY) to change it";
    case LEX_E_HIERARCHY:
      return "another user changed the subject areas meanwhile, and the change would leave an "
             "area without its parent or below itself; nothing was changed";
    case kTargetLemmaIndexDamaged:
      return "an index of target lemmas in the dictionary is damaged; nothing was changed";
    case LEX_E_PLACE: {
      // The engine names the folder, link or file beside the dictionary that stood in the way.
      const std::string cause = LexPlaceRefusal();
      return !cause.empty() ? cause
                            : "the dictionary lies where another user could put files beside "
                              "it; keep it in a folder of your own";
    }
    case LEX_E_NEWER_FORMAT:
      return "the dictionary file is of a newer format than this program writes";
    default:
      return "the engine failed";
  }
}

std::string EngineResultText(int result) {
  return EngineResultWords(result) + " (engine result " + std::to_string(result) + ")";
}

std::string OpenResultWords(int result) {
  if (result == LEX_E_FORMAT && LexFormatDamaged() != 0)
    return "the dictionary file is damaged: part of it could not be read";
  return EngineResultWords(result);
}

std::string OpenResultText(int result) {
  return OpenResultWords(result) + " (engine result " + std::to_string(result) + ")";
}

}  // namespace parlora
