#include "apps/parlora/engineresult.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "apps/parlora/damagedindex.h"
#include "apps/parlora/filepaths.h"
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
    case kTargetLemmaIndexFull:
      return "a translation is shared by more headwords than its index holds (2,048 bytes); "
             "nothing was changed";
    case LEX_E_PLACE: {
      // The engine names the folder, link or file beside the dictionary that stood in the way.
      const std::string cause = LexPlaceRefusal();
      return !cause.empty() ? cause
                            : "the dictionary lies where another user could put files beside "
                              "it; keep it in a folder of your own";
    }
    case LEX_E_SCHEMA: {
      // The engine names the table, index, trigger or view of the file it does not run.
      const std::string cause = LexSchemaRefusal();
      return !cause.empty() ? cause
                            : "the dictionary file holds a schema this program did not make; "
                              "it is only read as it stands, not written";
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

std::string EngineResultText(long handle, int result) {
  if (result == LEX_E_FORMAT)
    if (const std::optional<std::string> damage = DamagedFileText(handle)) return *damage;
  return EngineResultText(result);
}

namespace {

// Up to count bytes from the start of the file at path; fewer when it is shorter, none when
// it cannot be read.
std::string FirstBytes(const std::string& path, std::size_t count) {
  // Opening a pipe waits for a writer, and a device may never end: neither is opened.
  if (IsSpecialFile(path) || FolderExists(path)) return {};
  std::string bytes(count, '\0');
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  bytes.resize(std::fread(bytes.data(), 1, count, file));
  std::fclose(file);
  return bytes;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Whether the file starts as a word-list import writes its log: a line of a status text, "-",
// a note, ": " and the line read. The status texts of either interface language; the German
// ones in Windows-1252, as the import writes them, or in UTF-8. They are the importer's
// resource strings, written out here: an open that failed may come before the library's
// strings are loaded.
bool IsImportLog(std::string head) {
  for (std::size_t at; (at = head.find("\xC3\xB6")) != std::string::npos;)
    head.replace(at, 2, "\xF6");
  static constexpr std::string_view kStatusTexts[] = {
      "Stored in dictionary-",
      "***Error while saving in dictionary-",
      "***Error in word list entry-",
      "***Duplicate found-",
      "***Entry being edited by another user-",
      "Im W\xF6rterbuch gespeichert-",
      "***Fehler beim Speichern im W\xF6rterbuch-",
      "***Fehler im Wortlisteneintrag-",
      "***Duplikat gefunden-",
      "***Eintrag in Bearbeitung durch anderen Anwender-",
  };
  const std::string_view line(head.data(), std::min(head.find('\n'), head.size()));
  for (const std::string_view status : kStatusTexts)
    if (StartsWith(line, status) && line.find(": ", status.size()) != std::string_view::npos)
      return true;
  return false;
}

// The files SQLite and the engine keep beside a dictionary, by the ending of their names.
struct Companion {
  std::string_view suffix;
  std::string_view what;
};
constexpr Companion kCompanions[] = {
    {"-wal", "the write-ahead log"},
    {"-shm", "the shared-memory index of the write-ahead log"},
    {"-journal", "the rollback journal"},
    {"-locks", "the entry-lock file"},
};

}  // namespace

std::string NotADictionaryKind(const std::string& path, const std::string& reach) {
  const std::string& file = reach.empty() ? path : reach;
  // A companion beside a file that holds a database: named with the file it belongs to.
  for (const Companion& companion : kCompanions) {
    if (path.size() <= companion.suffix.size() || !path.ends_with(companion.suffix) ||
        !file.ends_with(companion.suffix))
      continue;
    const std::string beside = path.substr(0, path.size() - companion.suffix.size());
    const std::string reached = file.substr(0, file.size() - companion.suffix.size());
    if (LexIsDictionaryTarget(0, reached.c_str()) != 0)
      return std::string(companion.what) + " of the dictionary \"" + beside + "\"";
  }
  // SQLite's logs by their headers, whatever their names: a log copied or renamed.
  const std::string head = FirstBytes(file, 512);
  if (StartsWith(head, "\x37\x7F\x06\x82") || StartsWith(head, "\x37\x7F\x06\x83"))
    return "the write-ahead log of a database";
  if (StartsWith(head, "\xD9\xD5\x05\xF9\x20\xA1\x63\xD7"))
    return "the rollback journal of a database";
  if (IsImportLog(head)) return "the log of a word-list import";
  return {};
}

namespace {

// What the engine named damaged in the file its open refused; "" where it named nothing.
std::string NamedOpenDamage(int result) {
  if (result != LEX_E_FORMAT || LexFormatDamaged() == 0) return {};
  return LexFormatDamage();
}

}  // namespace

std::string OpenResultWords(int result, const std::string& path, const std::string& reach) {
  // Named as every reader names the damage it meets in the file, not as a result.
  if (const std::string what = NamedOpenDamage(result); !what.empty())
    return DamagedFileText(path, what);
  if (result == LEX_E_FORMAT && LexFormatDamaged() != 0)
    return "the dictionary file is damaged: part of it could not be read";
  if (result == LEX_E_FORMAT) {
    // A file a person may take for the dictionary (one lying beside it, a log) is named for
    // what it is; any other file is no dictionary.
    const std::string kind = NotADictionaryKind(path, reach);
    if (!kind.empty()) return "the file is " + kind + ", not a dictionary";
  }
  return EngineResultWords(result);
}

std::string OpenResultText(int result, const std::string& path, const std::string& reach) {
  if (!NamedOpenDamage(result).empty()) return OpenResultWords(result, path, reach);
  return OpenResultWords(result, path, reach) + " (engine result " + std::to_string(result) + ")";
}

}  // namespace parlora
