// A small dictionary damaged one record at a time, as a stranger's tool would with plain SQL,
// then judged by the readers of an entry's load and stored back untouched. Whatever the
// damage, for every entry of the dictionary:
//  - the readers agree: the entry load (CLemma::Load), the judge of a headword list
//    (CLemma::ReadsDamaged) and the edit model's load (CEditLemma) all take it for damaged
//    or all take it for sound;
//  - an entry read as damaged is not stored: the untouched store refuses, and every row of
//    the file stays as it was;
//  - an entry read as sound is written back byte for byte by an untouched store (the
//    store of what changed, as an import line or a Save of the changes takes it: an entry
//    not stored as its load would write it is written whole), and no other row changes:
//    every row of the file is as it was before the store, the part counters included.
//  - by hand (WF_DAMAGE_FUZZ_FULL_STORE=1), the full store of a sound entry (an entry
//    dialog's Save) writes every record as it was read, but for the translations' numbers,
//    which it draws anew.
// The one exception the format makes: a translation numbered 1 or less stands for "no
// number yet" and is given one by the store, so a dictionary holding one may change there.
//
// Input: one byte choosing the table (source parts, transfer parts, lemma index,
// target-lemma index, sense descriptions, translation descriptions), one choosing the row,
// then edits of four bytes each: what (overwrite, insert, delete), where (two bytes, taken
// modulo the record's length) and the byte. By hand, run it with -entropic=0: the whole
// library is instrumented, and the entropic schedule spends most of the time on its features.

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/wordmaker.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partstext.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "resources/wordforge_resources.h"
#include "shell/import/wordlistimporter.h"
#include "tests/editing/languageeditwords.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/languages/languageword.h"

namespace {

constexpr int kGermanEnglish = 0;

// The entries: Haus's first translation described and its sense described, Arzt's filed
// under a subject area.
constexpr char kEntries[] =
    "Haus@@@house@@@n@@@@@@Geb\xe4ude@@@building\nHaus@@@home@@@n\nBaum@@@tree@@@n\n"
    "Arzt@@@physician@@@n@@@Medizin\nArzt@@@doctor@@@n\nZaun@@@fence@@@n\n";
const char* const kHeadwords[] = {"Haus", "Baum", "Arzt", "Zaun"};

// The tables a record is damaged in, with the column of the record and how a row is named.
struct Table {
  const char* name;
  const char* column;
  const char* rowKey;  // a column that names one row
};
const Table kTables[] = {
    {"source", "parts", "key"}, {"transfer", "parts", "num"}, {"lemma", "idx", "rowid"},
    {"target", "idx", "lemma"}, {"sdesc", "text", "rowid"},   {"tdesc", "text", "rowid"},
};

void Fail(const std::string& what) {
  std::fprintf(stderr, "damagedentry_fuzz: %s\n", what.c_str());
  std::abort();
}

int ByteOrder(void*, int n1, const void* a, int n2, const void* b) {
  const int c = std::memcmp(a, b, static_cast<std::size_t>(n1 < n2 ? n1 : n2));
  return c != 0 ? c : n1 - n2;
}

// A connection of a stranger's own to the file, with a stand-in for the engine's collation
// (no headword is changed, so its order does not matter).
struct Plain {
  sqlite3* db = nullptr;
  explicit Plain(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Fail("the file does not open");
    sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr, &ByteOrder);
  }
  ~Plain() { sqlite3_close(db); }
  Plain(const Plain&) = delete;
  Plain& operator=(const Plain&) = delete;

  // The first column of each row of a query, as bytes.
  std::vector<std::string> Blobs(const std::string& query) const {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, 0));
      out.emplace_back(bytes != nullptr ? bytes : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    }
    sqlite3_finalize(st);
    return out;
  }
};

// Every row of the file's tables, each as its table's name and its columns in hex, sorted.
std::vector<std::string> Rows(const std::string& path) {
  const Plain plain(path);
  std::vector<std::string> rows;
  for (const std::string& table :
       plain.Blobs("SELECT CAST(name AS BLOB) FROM sqlite_master WHERE type = 'table' AND "
                   "name <> 'lexmeta' AND name NOT LIKE 'sqlite%'")) {
    std::string select = "SELECT CAST('" + table + ":' ";
    for (const std::string& column :
         plain.Blobs("SELECT CAST(name AS BLOB) FROM pragma_table_info('" + table + "')"))
      select += "|| ' ' || hex(\"" + column + "\")";
    select += " AS BLOB) FROM \"" + table + "\"";
    for (std::string& row : plain.Blobs(select)) rows.push_back(std::move(row));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::string Difference(const std::vector<std::string>& before,
                       const std::vector<std::string>& after) {
  std::string out;
  for (const std::string& row : before)
    if (!std::binary_search(after.begin(), after.end(), row)) out += "\n  - " + row;
  for (const std::string& row : after)
    if (!std::binary_search(before.begin(), before.end(), row)) out += "\n  + " + row;
  return out;
}

// The rows as a full store of an untouched entry must leave them: the same, but for the
// numbers of the translations, which it draws anew (their descriptions go with them), and
// the part counters.
std::vector<std::string> RowsButTransferNumbers(const std::string& path) {
  std::vector<std::string> rows;
  for (std::string& row : Rows(path))
    if (row.rfind("transfer:", 0) != 0 && row.rfind("tdesc:", 0) != 0 &&
        row.rfind("sysrec:", 0) != 0)
      rows.push_back(std::move(row));
  const Plain plain(path);
  for (const std::string& text : plain.Blobs("SELECT text FROM tdesc"))
    rows.push_back("tdesc: " + text);
  for (const std::string& text : plain.Blobs("SELECT parts FROM transfer")) {
    // Each record without the digits of its number field (the tenth).
    std::string kept;
    int field = 1;
    bool inNumber = false;
    for (const char c : text) {
      if (c == '\x01' || c == '\x02') {
        field = c == '\x01' ? field + 1 : 1;
        inNumber = field == 10;
      } else if (inNumber && c >= '0' && c <= '9') {
        continue;
      } else {
        inNumber = false;
      }
      kept += c;
    }
    rows.push_back("transfer: " + kept);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The dictionary as the import makes it, its bytes kept; a folder removed when the run ends.
struct Dictionary {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("damagedentry-fuzz-" + std::to_string(::getpid()));
  std::string path = (folder / "work.de").string();
  std::string pristine;

  Dictionary() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    InstallLanguageWords();
    InstallLanguageEditWords();
    InstallGenericSlotFactory();
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
    const std::string made = (folder / "made.de").string();
    const std::string list = (folder / "list.txt").string();
    std::ofstream(list, std::ios::binary) << kEntries;
    long handle = 0;
    if (LexCreateSession(&handle) != 0 || DictCreateDB(handle, made.c_str(), GetWhichDB()) != 0 ||
        LexAttachDictionary(handle, 0, made.c_str(), LEX_OPEN_WRITE) != 0)
      Fail("no dictionary");
    SetTransHandle(static_cast<TransHandleType>(handle));
    {
      CCollection areas;
      CWordListImporter importer(list.c_str(), 0, (folder / "list.prt").string().c_str(), "@@@", 1,
                                 &areas, kGermanEnglish, 0, nullptr);
      long read = 0;
      long imported = 0;
      long duplicates = 0;
      importer.Run(&read, &imported, &duplicates);
      if (imported != 6) Fail("the entries were not imported");
    }
    LexCloseSession(handle);
    SetTransHandle(0);
    pristine = ReadBytes(made);
    if (pristine.empty() || std::filesystem::exists(made + "-wal")) Fail("the file was not whole");
  }
  ~Dictionary() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  void Restore() const {
    std::error_code ec;
    std::filesystem::remove(path + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << pristine;
  }
};

const Dictionary& TheDictionary() {
  static const Dictionary dictionary;
  return dictionary;
}

// Applies the edits of data to one record of the table; false when nothing was changed.
bool Damage(const std::string& path, const Table& table, unsigned row, const std::uint8_t* data,
            std::size_t size) {
  const Plain plain(path);
  const std::string key = std::string("CAST(") + table.rowKey + " AS BLOB)";
  const std::vector<std::string> keys = plain.Blobs(std::string("SELECT ") + key + " FROM " +
                                                    table.name + " ORDER BY " + table.rowKey);
  if (keys.empty()) return false;
  const std::string& which = keys[row % keys.size()];
  const bool numbered =
      std::strcmp(table.rowKey, "key") != 0 && std::strcmp(table.rowKey, "lemma") != 0;
  const std::string where =
      std::string(" WHERE ") + (numbered ? std::string(table.rowKey) : key) + " = ?";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(
      plain.db, (std::string("SELECT ") + table.column + " FROM " + table.name + where).c_str(), -1,
      &st, nullptr);
  if (numbered)
    sqlite3_bind_int64(st, 1, std::atoll(which.c_str()));
  else
    sqlite3_bind_blob(st, 1, which.data(), static_cast<int>(which.size()), SQLITE_TRANSIENT);
  std::string record;
  if (sqlite3_step(st) == SQLITE_ROW) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, 0));
    record.assign(bytes != nullptr ? bytes : "",
                  static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
  }
  sqlite3_finalize(st);
  const std::string original = record;
  for (std::size_t at = 0; at + 4 <= size && at < 4 * 8; at += 4) {
    const unsigned place = data[at + 1] | (data[at + 2] << 8);
    const char byte = static_cast<char>(data[at + 3]);
    switch (data[at] % 3) {
      case 0:
        if (!record.empty()) record[place % record.size()] = byte;
        break;
      case 1:
        record.insert(record.begin() + static_cast<long>(place % (record.size() + 1)), byte);
        break;
      default:
        if (!record.empty()) record.erase(place % record.size(), 1);
        break;
    }
  }
  if (record == original) return false;
  sqlite3_prepare_v2(
      plain.db,
      (std::string("UPDATE ") + table.name + " SET " + table.column + " = ?1" + where + "2")
          .c_str(),
      -1, &st, nullptr);
  sqlite3_bind_blob(st, 1, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
  if (numbered)
    sqlite3_bind_int64(st, 2, std::atoll(which.c_str()));
  else
    sqlite3_bind_blob(st, 2, which.data(), static_cast<int>(which.size()), SQLITE_TRANSIENT);
  const int stepped = sqlite3_step(st);
  sqlite3_finalize(st);
  return stepped == SQLITE_DONE;
}

// Whether a translations text of the file holds a record numbered 1 or less: the store gives
// it a number, as the format has it.
bool HoldsStandInNumbers(const std::string& path) {
  const Plain plain(path);
  static std::vector<transpart> records(kMaxTransferParts);
  for (const std::string& text : plain.Blobs("SELECT parts FROM transfer")) {
    bool flags[kMaxTransferParts] = {};
    int count = 0;
    ReadTransferParts(records.data(), count, text.c_str(), 0, flags);
    for (int i = 0; i < count; ++i)
      if (flags[i]) return true;
  }
  return false;
}

// Whether the full store is checked as well (WF_DAMAGE_FUZZ_FULL_STORE=1, by hand): the word
// classes write some texts that a stranger's tool may store in another spelling (a target
// text 0'tree' comes back quoted), which a load does not judge yet.
bool FullStoreChecked() {
  static const bool checked = [] {
    const char* value = std::getenv("WF_DAMAGE_FUZZ_FULL_STORE");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return checked;
}

std::string Named(const char* headword, const std::string& what) {
  return std::string("\"") + headword + "\": " + what;
}

void Judge(const std::string& path, const char* headword, bool standIns) {
  const long handle = static_cast<long>(GetTransHandle());
  CLemma loaded(kGermanEnglish, const_cast<char*>(headword));
  const int load = loaded.Load(0);
  const bool damaged = load == LEX_E_FORMAT || (load == 0 && loaded.m_Unreadable > 0);
  CLemma judged(kGermanEnglish, const_cast<char*>(headword));
  if (judged.ReadsDamaged(0) != damaged)
    Fail(Named(headword,
               "the load and the list's judge disagree (load " + std::to_string(load) + ")"));
  const std::vector<std::string> before = Rows(path);
  if (DictBeginTransaction(handle, 0) != 0) Fail("no transaction");
  int result = 0;
  auto entry =
      std::make_unique<CEditLemma>(kGermanEnglish, 0, const_cast<char*>(headword), &result);
  const bool editDamaged =
      result == LEX_E_FORMAT || (result == 0 && entry->m_pLemma->m_Unreadable > 0);
  if (editDamaged != damaged)
    Fail(Named(headword, "the load and the edit model disagree (load " + std::to_string(load) +
                             ", edit " + std::to_string(result) + ")"));
  if (result == LEX_NOT_FOUND || (!damaged && result != 0)) {
    DictAbortTransaction(handle, 0);
    return;
  }
  if (damaged) {
    // Neither the store of the changes alone nor the full one writes over it.
    if (entry->SaveChanges() == 0 || entry->SaveInDB(0) == 0)
      Fail(Named(headword, "a damaged entry was stored"));
    entry.reset();
    DictAbortTransaction(handle, 0);
  } else {
    const int stored = entry->SaveChanges();
    entry.reset();
    if (stored != 0)
      Fail(Named(headword, "a sound entry was not stored: " + std::to_string(stored)));
    if (DictEndTransaction(handle, 0) != 0) Fail(Named(headword, "the store did not commit"));
  }
  const std::vector<std::string> after = Rows(path);
  if (after != before && !(standIns && !damaged))
    Fail(Named(headword, std::string(damaged ? "a refused store" : "an untouched store") +
                             " changed the file:" + Difference(before, after)));
  if (damaged || standIns || !FullStoreChecked()) return;
  // The full store (an entry dialog's Save) writes every record anew: it writes each as it
  // was read, but for the translations' numbers.
  const std::vector<std::string> kept = RowsButTransferNumbers(path);
  if (DictBeginTransaction(handle, 0) != 0) Fail("no transaction");
  entry = std::make_unique<CEditLemma>(kGermanEnglish, 0, const_cast<char*>(headword), &result);
  if (result != 0 || entry->SaveInDB(0) != 0 || DictEndTransaction(handle, 0) != 0)
    Fail(Named(headword, "a sound entry was not stored whole: " + std::to_string(result)));
  entry.reset();
  const std::vector<std::string> rewritten = RowsButTransferNumbers(path);
  if (rewritten != kept)
    Fail(Named(headword, "a full store of the untouched entry changed the file:" +
                             Difference(kept, rewritten)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const Dictionary& dictionary = TheDictionary();
  dictionary.Restore();
  if (!Damage(dictionary.path, kTables[data[0] % std::size(kTables)], data[1], data + 2, size - 2))
    return 0;
  const bool standIns = HoldsStandInNumbers(dictionary.path);
  long handle = 0;
  if (LexCreateSession(&handle) != 0) Fail("no session");
  // A file the engine refuses whole is no entry's damage.
  if (LexAttachDictionary(handle, 0, dictionary.path.c_str(), LEX_OPEN_WRITE) == 0) {
    SetTransHandle(static_cast<TransHandleType>(handle));
    for (const char* headword : kHeadwords) Judge(dictionary.path, headword, standIns);
  }
  LexCloseSession(handle);
  SetTransHandle(0);
  return 0;
}
