// Source parts, transfer parts, their descriptions and the system record.
//
// Transfer texts are stored in the form they are handed out: each record's tenth field
// "number#targetLemma" and an eleventh field with the record's sequence number are added
// when the text is stored, so that a text that would not fit the caller's 32,768 bytes on
// the way back is refused whole at that moment.
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexschema.h"
#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/partsseparators.h"
#include "platform/hostlibs/lexstore/transfernumbers.h"
#include "platform/win/controlbytes.h"

using namespace lexstore;

namespace {

constexpr char kField = kPartsFieldSeparator;
constexpr char kRecord = kPartsRecordSeparator;
constexpr int kTransferFields = 10;
constexpr size_t kMaxTargetLemma = 100;

// Appends the headword a target text stands under: the quoted words of the bracket notation
// up to the first '|' ("['pomme','de','terre'|f]" -> "pomme de terre") or of a quoted word
// ("'table'" -> "table"), else the text itself; nothing when that is longer than a headword.
void AppendTargetLemma(std::string& out, std::string_view target) {
  const size_t start = out.size();
  if (!target.empty() && (target.front() == '[' || target.front() == '\'')) {
    bool quoted = false;
    bool haveWord = false;
    for (size_t i = target.front() == '[' ? 1 : 0; i < target.size(); ++i) {
      const char c = target[i];
      if (quoted) {
        if (c == '\'' && i + 1 < target.size() && target[i + 1] == '\'') {
          out += '\'';
          ++i;
        } else if (c == '\'') {
          quoted = false;
        } else {
          out += c;
        }
      } else if (c == '\'') {
        if (haveWord) out += ' ';
        quoted = haveWord = true;
      } else if (c == '|' || c == ']') {
        break;
      }
    }
  } else {
    out.append(target);
  }
  if (out.size() - start > kMaxTargetLemma) out.resize(start);
}

// Appends the handed-out form of one record (tabs read as field separators): its fields
// padded to ten, the tenth followed by "#targetLemma", then the sequence number. False when
// the record has more than ten fields. highest takes the record's transfer number.
bool AppendTransfer(std::string& out, std::string_view record, int sequence, int& highest) {
  const size_t start = out.size();
  out.append(record);
  // The separators are looked for with memchr; tabs, rare, are turned into them first.
  char* const begin = out.data() + start;
  char* const end = out.data() + out.size();
  if (std::memchr(begin, kPartsKeySeparator, record.size()) != nullptr)
    std::replace_if(begin, end, SeparatesPartsFields, kField);
  int separators = 0;
  size_t firstField = record.size();
  size_t tenthField = std::string::npos;
  for (char* at = begin;; ++at) {
    at = static_cast<char*>(std::memchr(at, kField, static_cast<size_t>(end - at)));
    if (at == nullptr) break;
    if (separators++ == 0) firstField = static_cast<size_t>(at - begin);
    if (separators == kTransferFields - 1) tenthField = static_cast<size_t>(at - out.data()) + 1;
    if (separators >= kTransferFields) break;
  }
  if (separators >= kTransferFields) return false;
  if (tenthField != std::string::npos)
    highest = std::max(highest, TransferNumberIn(std::string_view(out).substr(tenthField)));
  out.append(static_cast<size_t>(kTransferFields - 1 - separators), kField);
  out += '#';
  AppendTargetLemma(out, record.substr(0, firstField));
  out += kField;
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, sequence);
  out.append(digits, written.ptr);
  return true;
}

// Whether a stored transfer text is in the form a store leaves it (RenderTransfers): each
// record's tenth field the number a writer gave, '#' and the target lemma drawn from its
// target text, its eleventh the record's place in the text. A text changed behind the
// engine's back (a target text whose lemma no longer matches, a sequence out of place) is
// not: read, it would be taken for what it is not, and a store would write it back
// otherwise. A tab stands for the field separator, as a store takes it.
bool InStoredForm(std::string_view text) {
  if (text.empty()) return true;  // a key without records
  std::string withSeparators;
  if (std::memchr(text.data(), kPartsKeySeparator, text.size()) != nullptr) {
    withSeparators.assign(text);
    std::replace_if(withSeparators.begin(), withSeparators.end(), SeparatesPartsFields, kField);
    text = withSeparators;
  }
  // Each record is rendered again in a buffer kept by the thread and compared at once.
  thread_local std::string rendered;
  int sequence = 0;
  int highest = 0;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(kRecord, start), text.size());
    const std::string_view record = text.substr(start, end - start);
    // The record as its writer gave it: the fields before the tenth's '#', without the
    // eleventh.
    size_t tenth = 0;
    for (int separators = 0; separators < kTransferFields - 1; ++separators) {
      tenth = record.find(kField, tenth);
      if (tenth == std::string_view::npos) return false;
      ++tenth;
    }
    const size_t hash = record.find('#', tenth);
    if (hash == std::string_view::npos) return false;
    rendered.clear();
    if (!AppendTransfer(rendered, record.substr(0, hash), ++sequence, highest) ||
        rendered != record)
      return false;
    start = end + 1;
  }
  return true;
}

// Builds the handed-out form of a transfer text's records and the highest transfer number
// they carry (0 when none does); false when a record has more than ten fields.
bool RenderTransfers(std::string_view records, std::string& out, int& highest) {
  highest = 0;
  // A writer that closes its last record with the record separator leaves an empty
  // tail, which is no record; a key with no records at all stores an empty list.
  if (records.empty()) return true;
  if (records.back() == kRecord) records.remove_suffix(1);
  out.reserve(records.size() + records.size() / 4 + 64);
  int sequence = 0;
  for (size_t start = 0;;) {
    const size_t end = std::min(records.find(kRecord, start), records.size());
    if (sequence > 0) out += kRecord;
    if (!AppendTransfer(out, records.substr(start, end - start), ++sequence, highest)) return false;
    if (end == records.size()) return true;
    start = end + 1;
  }
}

bool ParseInt(std::string_view text, int& value) {
  if (text.empty() || text.size() > 11) return false;
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

// A control byte an entry's text cannot show (tab, line feed and carriage return it can).
bool HoldsControlByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return win::IsUncarriedControl(byte);
  });
}

int DescriptionResult(std::string_view text);

// Reads a description text into out (LEX_MAX_DESCRIPTION bytes).
int ReadText(Database* db, Statement& st, char* out) {
  const int rc = st.Step();
  if (rc == SQLITE_DONE) return LEX_NOT_FOUND;
  if (rc != SQLITE_ROW) return db->LastError();
  const std::string_view text = st.ColumnText(0);
  // A NUL (no caller can store one) would cut the text short and lose its tail on saving.
  if (const int result = DescriptionResult(text); result != LEX_OK) return result;
  CopyOut(out, text);
  return LEX_OK;
}

// Whether a parts text holds records that its readers never reach: they end a text at its
// NUL or at a line feed, so a NUL (no caller can store one) or a line feed with more after
// it hides what follows, and writing back what was read would delete it.
bool HidesRecords(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return true;
  const size_t lineFeed = text.find('\n');
  return lineFeed != std::string_view::npos && lineFeed + 1 < text.size();
}

// A stored parts text that hides records is damaged: refused whole (LEX_E_FORMAT), as one
// too long for the caller's buffer.
int ReadParts(Database* db, Statement& st, char* out, size_t limit) {
  const int rc = st.Step();
  if (rc == SQLITE_DONE) return LEX_NOT_FOUND;
  if (rc != SQLITE_ROW) return db->LastError();
  const std::string_view text = st.ColumnText(0);
  if (text.size() >= limit || HidesRecords(text)) return LEX_E_FORMAT;
  CopyOut(out, text);
  return LEX_OK;
}

// What a stored description text reads as. A control byte that no writer stores (a
// separator of the parts texts among them) is damage, as a NUL is: shown or exported it
// would be refused or obeyed, and a Save would refuse it without saying why.
int DescriptionResult(std::string_view text) {
  return text.size() >= LEX_MAX_DESCRIPTION || text.find('\0') != std::string_view::npos ||
                 HoldsControlByte(text)
             ? LEX_E_FORMAT
             : LEX_OK;
}

// Numbers this close together are read with one statement over the range they span: the
// rows between them that are read in vain cost less than another statement.
constexpr int kDescriptionGap = 8;

// The descriptions of the transfer numbers from first to last, handed to sink for each
// index whose number has a row; answered[index] notes them. The statement's failure is
// answered: the numbers not handed yet are then the caller's to read one by one.
int ReadDescriptionRange(Database* db, int first, int last, const int* numbers, int count,
                         LexDescriptionSink sink, void* context, std::vector<char>& answered) {
  auto st = db->Prepare("SELECT num, text FROM tdesc WHERE num BETWEEN ? AND ?");
  if (!st) return db->LastError();
  st->BindInt(1, first);
  st->BindInt(2, last);
  std::string text;
  int rc = SQLITE_ROW;
  while ((rc = st->Step()) == SQLITE_ROW) {
    const long long number = st->ColumnInt(0);
    const std::string_view stored = st->ColumnText(1);
    const int result = DescriptionResult(stored);
    bool asked = false;
    for (int i = 0; i < count; ++i) {
      if (numbers[i] != number) continue;
      if (!asked && result == LEX_OK) text.assign(stored);
      asked = true;
      sink(context, i, result, result == LEX_OK ? text.c_str() : nullptr);
      answered[static_cast<size_t>(i)] = 1;
    }
  }
  return rc == SQLITE_DONE ? LEX_OK : db->LastError();
}

int Done(Database* db, Statement& st) {
  return st.Step() == SQLITE_DONE ? LEX_OK : db->LastError();
}

// Stores or (text null or empty) clears one description row.
int WriteDescription(Database* db, const char* text, const char* upsert, const char* erase,
                     const std::string* key, int number) {
  int rc = db->PrepareWrite();
  if (rc != LEX_OK) return rc;
  const bool clear = text == nullptr || text[0] == '\0';
  if (!clear && std::strlen(text) >= LEX_MAX_DESCRIPTION) return LEX_E_TOO_LONG;
  if (!clear && HoldsControlByte(text)) return LEX_E_ARGUMENT;
  auto st = db->Prepare(clear ? erase : upsert);
  if (!st) return db->LastError();
  int i = 1;
  if (key != nullptr) st->BindBlob(i++, key->data(), static_cast<int>(key->size()));
  st->BindInt(i++, number);
  if (!clear) st->BindBlob(i, text, static_cast<int>(std::strlen(text)));
  rc = clear ? Done(db, *st) : OneRowWritten(*db, st->Step());
  // A transfer's description (no key) uses its transfer number, a sense's its source-part
  // number: neither may be handed out again.
  if (rc == LEX_OK && !clear)
    db->NumberWritten(key == nullptr ? LastingReads::kDescriptions : LastingReads::kTransferTexts,
                      number);
  return rc;
}

}  // namespace

extern "C" {

int DictGetSourcePartsChar(long handle, int dict, int mode, const char* key, char* text, int) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if ((rc = db->CheckOwnRows()) != LEX_OK) return rc;
  if (mode != LEX_MODE_EXACT || key == nullptr || key[0] == '\0' || text == nullptr)
    return LEX_E_ARGUMENT;
  db->keys().Read(LEX_KEYS_SOURCE_PARTS, key);
  auto st = db->Prepare("SELECT parts FROM source WHERE key = ?");
  if (!st) return db->LastError();
  st->BindBlobInPlace(1, key, static_cast<int>(std::strlen(key)));
  return ReadParts(db, *st, text, LEX_MAX_SOURCE_PARTS);
}

int DictUpdateSourcePartsChar(long handle, int dict, const char* text) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (text == nullptr) return LEX_E_ARGUMENT;
  if (text[0] == '\0') return LEX_OK;  // a list without records: nothing to store
  const std::string_view all(text);
  const size_t tab = all.find('\t');
  if (tab == std::string_view::npos || tab == 0) return LEX_E_ARGUMENT;
  const std::string key(all.substr(0, tab));
  const std::string_view parts = all.substr(tab + 1);
  if (key.size() >= LEX_MAX_HEADWORD || HidesRecords(parts)) return LEX_E_ARGUMENT;
  db->keys().Write(LEX_KEYS_SOURCE_PARTS, key, parts);
  if (parts.size() >= LEX_MAX_SOURCE_PARTS) return LEX_E_TOO_LONG;
  if ((rc = db->CheckEntry('L', key)) != LEX_OK) return rc;
  if ((rc = db->PrepareWrite()) != LEX_OK) return rc;
  auto st = db->Prepare("INSERT OR REPLACE INTO source(key, parts) VALUES(?, ?)");
  if (!st) return db->LastError();
  st->BindBlob(1, key.data(), static_cast<int>(key.size()));
  st->BindBlob(2, parts.data(), static_cast<int>(parts.size()));
  return OneRowWritten(*db, st->Step());
}

int DictDeleteSourceParts(long handle, int dict, const char* key) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (key == nullptr || key[0] == '\0') return LEX_E_ARGUMENT;
  db->keys().Write(LEX_KEYS_SOURCE_PARTS, key);
  if ((rc = db->CheckEntry('L', key)) != LEX_OK) return rc;
  if ((rc = db->PrepareWrite()) != LEX_OK) return rc;
  auto st = db->Prepare("DELETE FROM source WHERE key = ?");
  if (!st) return db->LastError();
  st->BindBlob(1, key, static_cast<int>(std::strlen(key)));
  if ((rc = Done(db, *st)) != LEX_OK) return rc;
  return db->Changes() > 0 ? LEX_OK : LEX_NOT_FOUND;
}

int DictGetTransferPartsChar(long handle, int dict, int sourcePart, char* text) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if ((rc = db->CheckOwnRows()) != LEX_OK) return rc;
  if (text == nullptr) return LEX_E_ARGUMENT;
  auto st = db->Prepare("SELECT parts FROM transfer WHERE num = ?");
  if (!st) return db->LastError();
  st->BindInt(1, sourcePart);
  rc = ReadParts(db, *st, text, LEX_MAX_TRANSFER_PARTS);
  if (rc == LEX_OK && !InStoredForm(text)) return LEX_E_FORMAT;
  return rc;
}

int DictUpdateTransferPartsChar(long handle, int dict, const char* text) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (text == nullptr) return LEX_E_ARGUMENT;
  if (text[0] == '\0') return LEX_OK;  // a list without records: nothing to store
  const std::string_view all(text);
  const size_t tab = all.find('\t');
  int number = 0;
  if (tab == std::string_view::npos || !ParseInt(all.substr(0, tab), number)) return LEX_E_ARGUMENT;
  const std::string_view records = all.substr(tab + 1);
  if (HidesRecords(records)) return LEX_E_ARGUMENT;
  if (records.size() >= LEX_MAX_TRANSFER_PARTS) return LEX_E_TOO_LONG;
  std::string stored;
  int highest = 0;
  if (!RenderTransfers(records, stored, highest)) return LEX_E_ARGUMENT;
  if (stored.size() >= LEX_MAX_TRANSFER_PARTS) return LEX_E_TOO_LONG;
  // The numbers' table follows the text in the same transaction; should that fail, the
  // part's note in tnumstale keeps the readers exact (transfernumbers.h).
  int scope = 0;
  if ((rc = db->ChangeBeginUndoneByCaller(scope)) != LEX_OK) return rc;
  std::string before;
  if ((rc = StoredTransferText(*db, number, before)) != LEX_OK) return db->ChangeEnd(scope, rc);
  {
    auto st = db->Prepare("INSERT OR REPLACE INTO transfer(num, parts) VALUES(?, ?)");
    if (!st) return db->ChangeEnd(scope, db->LastError());
    st->BindInt(1, number);
    st->BindBlob(2, stored.data(), static_cast<int>(stored.size()));
    rc = OneRowWritten(*db, st->Step());
  }
  if (rc == LEX_OK) rc = KeepTransferNumbers(*db, number, before, stored);
  if ((rc = db->ChangeEnd(scope, rc)) != LEX_OK) return rc;
  db->highestTransfer().Stored(highest, db->InTransaction());
  db->transferCounts().Stored(number, before, stored, db->HoldsChanges());
  db->NumberWritten(LastingReads::kTransferTexts, number);
  return LEX_OK;
}

int DictDeleteTransferParts(long handle, int dict, int sourcePart) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  int scope = 0;
  if ((rc = db->ChangeBeginUndoneByCaller(scope)) != LEX_OK) return rc;
  bool deleted = false;
  std::string before;
  if ((rc = StoredTransferText(*db, sourcePart, before)) != LEX_OK) return db->ChangeEnd(scope, rc);
  {
    auto st = db->Prepare("DELETE FROM transfer WHERE num = ?");
    if (!st) return db->ChangeEnd(scope, db->LastError());
    st->BindInt(1, sourcePart);
    rc = Done(db, *st);
    deleted = rc == LEX_OK && db->Changes() > 0;
  }
  if (deleted) rc = KeepTransferNumbers(*db, sourcePart, before, {});
  if ((rc = db->ChangeEnd(scope, rc)) != LEX_OK) return rc;
  db->transferCounts().Deleted(sourcePart, before, db->HoldsChanges());
  return deleted ? LEX_OK : LEX_NOT_FOUND;
}

int DictSourceDescriptionsUse(long handle, int dict, int part, int* used) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if ((rc = db->CheckOwnRows()) != LEX_OK) return rc;
  if (used == nullptr) return LEX_E_ARGUMENT;
  auto st = db->Prepare("SELECT 1 FROM sdesc WHERE num = ? LIMIT 1");
  if (!st) return db->LastError();
  st->BindInt(1, part);
  rc = st->Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return db->LastError();
  *used = rc == SQLITE_ROW ? 1 : 0;
  return LEX_OK;
}

int DictGetSourceDescription(long handle, int dict, const char* key, int part, char* text) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if ((rc = db->CheckOwnRows()) != LEX_OK) return rc;
  if (key == nullptr || text == nullptr) return LEX_E_ARGUMENT;
  db->keys().Read(LEX_KEYS_SOURCE_DESCRIPTIONS, key);
  auto st = db->Prepare("SELECT text FROM sdesc WHERE key = ? AND num = ?");
  if (!st) return db->LastError();
  st->BindBlobInPlace(1, key, static_cast<int>(std::strlen(key)));
  st->BindInt(2, part);
  return ReadText(db, *st, text);
}

int DictUpdateSourceDescription(long handle, int dict, const char* key, int part,
                                const char* text) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (key == nullptr || key[0] == '\0' || std::strlen(key) >= LEX_MAX_HEADWORD)
    return LEX_E_ARGUMENT;
  db->keys().Write(LEX_KEYS_SOURCE_DESCRIPTIONS, key);
  const std::string k(key);
  return WriteDescription(db, text, "INSERT OR REPLACE INTO sdesc(key, num, text) VALUES(?, ?, ?)",
                          "DELETE FROM sdesc WHERE key = ? AND num = ?", &k, part);
}

int DictGetTransferDescription(long handle, int dict, int transfer, char* text) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if ((rc = db->CheckOwnRows()) != LEX_OK) return rc;
  if (text == nullptr) return LEX_E_ARGUMENT;
  auto st = db->Prepare("SELECT text FROM tdesc WHERE num = ?");
  if (!st) return db->LastError();
  st->BindInt(1, transfer);
  return ReadText(db, *st, text);
}

int DictGetTransferDescriptions(long handle, int dict, const int* numbers, int count,
                                LexDescriptionSink sink, void* context) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if ((numbers == nullptr && count > 0) || sink == nullptr) return LEX_E_ARGUMENT;
  if (count <= 0) return LEX_OK;
  // Every number is answered, as a failed statement answers them (callers go by the sink).
  if ((rc = db->CheckOwnRows()) != LEX_OK) {
    for (int i = 0; i < count; ++i) sink(context, i, rc, nullptr);
    return rc;
  }
  std::vector<int> sorted(numbers, numbers + count);
  std::sort(sorted.begin(), sorted.end());
  std::vector<char> answered(static_cast<size_t>(count), 0);
  bool read = true;
  for (size_t from = 0; from < sorted.size() && read;) {
    size_t to = from;
    while (to + 1 < sorted.size() &&
           static_cast<long long>(sorted[to + 1]) - sorted[to] <= kDescriptionGap)
      ++to;
    read = ReadDescriptionRange(db, sorted[from], sorted[to], numbers, count, sink, context,
                                answered) == LEX_OK;
    from = to + 1;
  }
  char text[LEX_MAX_DESCRIPTION];
  for (int i = 0; i < count; ++i) {
    if (answered[static_cast<size_t>(i)] != 0) continue;
    if (read) {
      sink(context, i, LEX_NOT_FOUND, nullptr);
      continue;
    }
    // A failed statement (a read error, a busy file): each number not answered yet is read
    // alone, for the answer it gives by itself.
    text[0] = '\0';
    const int result = DictGetTransferDescription(handle, dict, numbers[i], text);
    sink(context, i, result, result == LEX_OK ? text : nullptr);
  }
  return LEX_OK;
}

int DictUpdateTransferDescription(long handle, int dict, int transfer, const char* text) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  return WriteDescription(db, text, "INSERT OR REPLACE INTO tdesc(num, text) VALUES(?, ?)",
                          "DELETE FROM tdesc WHERE num = ?", nullptr, transfer);
}

int SystemDictGetTransferDescription(long handle, int dict, int, int transfer, int, char* text) {
  return DictGetTransferDescription(handle, dict, transfer, text);
}

int DictGetSystemStructEx(long handle, int dict, int* record) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (record == nullptr) return LEX_E_ARGUMENT;
  // Inside a transaction the record is read to allocate part numbers: take the write
  // lock first, so that no other session allocates the same numbers meanwhile.
  if (db->InTransaction() && db->writable() && (rc = db->PrepareWrite()) != LEX_OK) return rc;
  if (db->KnownSystemRecord(record)) return LEX_OK;
  auto st = db->Prepare("SELECT data FROM sysrec WHERE id = 1");
  if (!st) return db->LastError();
  rc = st->Step();
  if (rc == SQLITE_DONE) return LEX_E_FORMAT;
  if (rc != SQLITE_ROW) return db->LastError();
  if (st->ColumnBytes(0) != LEX_SYSTEM_INTS * 4) return LEX_E_FORMAT;
  std::memcpy(record, st->ColumnBlob(0), LEX_SYSTEM_INTS * 4);
  db->NoteSystemRecord(record);
  return LEX_OK;
}

int DictUpdateSystemStructEx(long handle, int dict, const int* record) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (record == nullptr) return LEX_E_ARGUMENT;
  if ((rc = db->PrepareWrite()) != LEX_OK) return rc;
  if (db->KeepSystemRecordUntilCommit(record)) return LEX_OK;
  db->ForgetSystemRecord();
  auto st = db->Prepare("UPDATE sysrec SET data = ? WHERE id = 1");
  if (!st) return db->LastError();
  st->BindBlob(1, record, LEX_SYSTEM_INTS * 4);
  if ((rc = Done(db, *st)) != LEX_OK) return rc;
  // A file without the record changed nothing: its next reading finds that out again.
  if (db->Changes() == 1) db->NoteSystemRecord(record);
  return LEX_OK;
}

}  // extern "C"
