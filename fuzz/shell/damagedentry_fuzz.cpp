// A small dictionary damaged one record at a time, as a stranger's tool would with plain SQL,
// then judged by the readers of an entry's load and stored back untouched. Whatever the
// damage, for every entry of the dictionary:
//  - the readers agree: the entry load (CLemma::Load), the judge of a headword list
//    (CLemma::ReadsDamaged) and the edit model's load (CEditLemma) all take it for damaged
//    or all take it for sound;
//  - an entry read as damaged is not stored: neither the store of what changed (an import
//    line's) nor the full store (an entry dialog's Save) writes, and every row of the file
//    stays as it was;
//  - an entry read as sound is stored by an untouched store of what changed without a
//    change to any row of another entry, and what it wrote reads whole again.
// Strict, by hand (WF_DAMAGE_FUZZ_STRICT=1), as well:
//  - an untouched store of what changed leaves every row byte for byte, the part counters
//    included (an entry not stored as its load would write it is written whole);
//  - the full store of a sound entry writes every record as it was read, but for the
//    translations' numbers, which it draws anew.
// Known to fail the strict checks: a source text whose fields are separated by a tab (the
// format reads a tab for the separator) is written back with the separator; texts the word
// classes spell otherwise than a stranger stored them are written in their spelling.
// The one exception the format makes: a translation numbered 1 or less stands for "no
// number yet" and is given one by the store, so a dictionary holding one may change there.
//
// The file's table of which translations text carries which number can be left behind: a
// translations text damaged by a writer with triggers off leaves it saying what no text says,
// and the readers must judge as the texts are. A trigger, view or index planted in the file
// (one of a list, or the engine's own trigger with bytes of the input as its body) makes the
// file one that is read but not written: refused for writing, it keeps every byte.
//
// Input: one byte choosing the table (source parts, transfer parts, lemma index,
// target-lemma index, sense descriptions, translation descriptions, transfer parts written
// with triggers off, a planted schema object), one choosing the row (or the object), then
// edits of four bytes each: what (overwrite, insert, delete), where (two bytes, taken modulo
// the record's length) and the byte. By hand, run it with -entropic=0: the whole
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
// Choices past the tables: the transfer texts written with triggers off, a planted object.
constexpr std::size_t kUnnotedTransfer = std::size(kTables);
constexpr std::size_t kPlantedObject = kUnnotedTransfer + 1;
constexpr std::size_t kChoices = kPlantedObject + 1;

const char* const kPlantedObjects[] = {
    "DROP TRIGGER tnumstored; CREATE TRIGGER tnumstored BEFORE INSERT ON transfer BEGIN SELECT "
    "RAISE(IGNORE); END",
    "CREATE TRIGGER wipe AFTER INSERT ON transfer BEGIN DELETE FROM tdesc; DELETE FROM sdesc; END",
    "CREATE TRIGGER wipe BEFORE UPDATE ON source BEGIN DELETE FROM tdesc; END",
    "CREATE VIEW joined AS SELECT * FROM lemma a, lemma b, lemma c",
    "CREATE INDEX bytext ON tdesc(text)",
    "DROP TRIGGER tnumchanged; CREATE TRIGGER tnumchanged AFTER UPDATE ON transfer BEGIN SELECT 1; "
    "END",
    "DROP INDEX tnumpart; CREATE INDEX tnumpart ON tnum(times)",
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

// The first columns (in hex, as Rows gives them, after the table's name) of the rows that
// belong to the entry of headword: its index row, the source texts of the keys its index
// names and their descriptions, the translations texts of those parts and the descriptions
// of the translations in them.
std::vector<std::string> EntryRows(const std::string& path, const char* headword) {
  const Plain plain(path);
  std::vector<std::string> own;
  const auto hex = [](std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
    }
    return out;
  };
  own.push_back("lemma: " + hex(headword));
  for (const std::string& index :
       plain.Blobs(std::string("SELECT idx FROM lemma WHERE CAST(headword AS BLOB) = CAST('") +
                   headword + "' AS BLOB)")) {
    // key 0x01 number, entries joined by 0x02
    std::size_t start = 0;
    while (start <= index.size()) {
      const std::size_t end = std::min(index.find('\x02', start), index.size());
      const std::string entry = index.substr(start, end - start);
      const std::size_t field = entry.find('\x01');
      const std::string key = entry.substr(0, field);
      own.push_back("source: " + hex(key));
      own.push_back("sdesc: " + hex(key));
      const Plain& db = plain;
      for (const std::string& number :
           db.Blobs("SELECT CAST(num AS BLOB) FROM sdesc WHERE key = X'" + hex(key) + "'"))
        own.push_back("transfer: " + hex(number));
      for (const std::string& text :
           db.Blobs("SELECT parts FROM source WHERE key = X'" + hex(key) + "'")) {
        // Each record's first field is its part number.
        std::size_t at = 0;
        while (at <= text.size()) {
          const std::size_t recordEnd = std::min(text.find('\x02', at), text.size());
          const std::string record = text.substr(at, recordEnd - at);
          const std::string number = record.substr(0, record.find_first_of("\x01\t"));
          own.push_back("transfer: " + hex(number));
          for (const std::string& transfers : db.Blobs(
                   "SELECT parts FROM transfer WHERE CAST(num AS BLOB) = X'" + hex(number) + "'")) {
            // The tenth field of each record holds its number before a '#'.
            std::size_t r = 0;
            while (r <= transfers.size()) {
              const std::size_t rEnd = std::min(transfers.find('\x02', r), transfers.size());
              std::string_view fields(transfers.data() + r, rEnd - r);
              for (int skip = 0; skip < 9 && fields.find('\x01') != std::string_view::npos; ++skip)
                fields.remove_prefix(fields.find('\x01') + 1);
              own.push_back("tdesc: " + hex(fields.substr(0, fields.find('#'))));
              r = rEnd + 1;
            }
          }
          at = recordEnd + 1;
        }
      }
      start = end + 1;
    }
  }
  std::sort(own.begin(), own.end());
  return own;
}

// The rows outside the entry whose rows own names (EntryRows), and outside the part
// counters, which any store draws from.
std::vector<std::string> RowsOutside(const std::vector<std::string>& rows,
                                     const std::vector<std::string>& own) {
  std::vector<std::string> outside;
  for (const std::string& row : rows) {
    const std::size_t first = row.find(' ');
    const std::size_t second = row.find(' ', first + 1);
    std::string key = row.substr(0, second);
    // The rows of the number table belong to the entry whose translations text they note:
    // tnum by its part column (number, part, records), tnumstale by its only one.
    if (row.rfind("tnum: ", 0) == 0) {
      const std::size_t third = row.find(' ', second + 1);
      key = "transfer: " + row.substr(second + 1, third - second - 1);
    } else if (row.rfind("tnumstale: ", 0) == 0) {
      key = "transfer: " + row.substr(first + 1, second - first - 1);
    }
    if (row.rfind("sysrec:", 0) == 0 || std::binary_search(own.begin(), own.end(), key)) continue;
    outside.push_back(row);
  }
  return outside;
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
// noted: the file's triggers run (a writer with them off leaves its table of numbers behind).
bool Damage(const std::string& path, const Table& table, unsigned row, const std::uint8_t* data,
            std::size_t size, bool noted = true) {
  const Plain plain(path);
  if (!noted) sqlite3_db_config(plain.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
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

// Whether the strict checks run as well (WF_DAMAGE_FUZZ_STRICT=1, by hand).
bool Strict() {
  static const bool checked = [] {
    const char* value = std::getenv("WF_DAMAGE_FUZZ_STRICT");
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
  const std::vector<std::string> ownBefore = EntryRows(path, headword);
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
  if (damaged && after != before)
    Fail(Named(headword, "a refused store changed the file:" + Difference(before, after)));
  if (damaged) return;
  // Nothing outside the entry changes, whatever the store wrote of it; and what it wrote
  // reads whole.
  std::vector<std::string> own = ownBefore;
  for (std::string& row : EntryRows(path, headword)) own.push_back(std::move(row));
  std::sort(own.begin(), own.end());
  if (RowsOutside(after, own) != RowsOutside(before, own))
    Fail(Named(headword, "an untouched store changed rows of other entries:" +
                             Difference(RowsOutside(before, own), RowsOutside(after, own))));
  CLemma again(kGermanEnglish, const_cast<char*>(headword));
  if (again.ReadsDamaged(0)) Fail(Named(headword, "a store wrote what reads as damaged"));
  if (standIns || !Strict()) return;
  if (after != before)
    Fail(Named(headword, "an untouched store changed the file:" + Difference(before, after)));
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

// A planted object, chosen by row; with input left, the engine's own trigger tnumdeleted
// made again with those bytes in its body. The file is refused for writing, with the object
// named, and is left byte for byte.
void JudgePlanted(const std::string& path, unsigned row, const std::uint8_t* data,
                  std::size_t size) {
  std::string sql = kPlantedObjects[row % std::size(kPlantedObjects)];
  std::string named;
  if (size > 0) {
    const std::string body(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
    std::string quoted;
    for (const char c : body)
      if (c != '\0') quoted += c == '\'' ? std::string("''") : std::string(1, c);
    sql =
        "DROP TRIGGER tnumdeleted; CREATE TRIGGER tnumdeleted AFTER DELETE ON transfer BEGIN "
        "SELECT '" +
        quoted + "'; END";
  }
  {
    const Plain plain(path);
    if (sqlite3_exec(plain.db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return;
  }
  const std::string before = ReadBytes(path);
  long handle = 0;
  if (LexCreateSession(&handle) != 0) Fail("no session");
  const int writable = LexAttachDictionary(handle, 0, path.c_str(), LEX_OPEN_WRITE);
  if (writable != LEX_E_SCHEMA)
    Fail("a file with a planted object was opened for writing: " + std::to_string(writable) + " (" +
         sql + ")");
  if (LexAttachDictionary(handle, 0, path.c_str(), LEX_OPEN_READ) != 0)
    Fail("a file with a planted object was not read: " + sql);
  LexCloseSession(handle);
  if (ReadBytes(path) != before) Fail("a file with a planted object changed: " + sql);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const Dictionary& dictionary = TheDictionary();
  dictionary.Restore();
  const std::size_t choice = data[0] % kChoices;
  if (choice == kPlantedObject) {
    JudgePlanted(dictionary.path, data[1], data + 2, size - 2);
    return 0;
  }
  const bool noted = choice != kUnnotedTransfer;
  const Table& table = noted ? kTables[choice] : kTables[1];
  if (!Damage(dictionary.path, table, data[1], data + 2, size - 2, noted)) return 0;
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
