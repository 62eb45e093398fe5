// Headwords: lemma indexes with the session's cursors, target-lemma indexes, the word
// forms behind GetLemma, and the collation.
#include <sqlite3.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/hostlibs/lexstore/lemmaorder.h"
#include "platform/hostlibs/lexstore/lexcollation.h"
#include "platform/hostlibs/lexstore/lexschema.h"
#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexspelling.h"
#include "platform/hostlibs/lexstore/readfaults.h"

using namespace lexstore;

namespace {

constexpr const char* kSeekAtOrAfter =
    "SELECT headword, idx FROM lemma WHERE headword >= ? ORDER BY headword LIMIT 1";
constexpr const char* kSeekAtOrBefore =
    "SELECT headword, idx FROM lemma WHERE headword <= ? ORDER BY headword DESC LIMIT 1";

bool ValidHeadword(const char* text) {
  return text != nullptr && text[0] != '\0' && std::strlen(text) < LEX_MAX_HEADWORD;
}

// Reads one (headword, idx) row; moves the cursor onto it. exact: the headword looked up
// exactly, whose index the write transaction then knows (Database::KnownLemmaIndex).
// following: where the answer to a look-up of the first headword at or after text is kept.
int TakeRow(Database* db, Statement& st, char* indexText, char* headword,
            const std::string_view* exact, LastingReads* following, std::string_view text) {
  const int rc = st.Step();
  if (rc == SQLITE_DONE) {
    if (exact != nullptr) db->NoteLemmaIndex(*exact, nullptr);
    if (following != nullptr) following->following().Note(CollationKey(text), {});
    return LEX_NOT_FOUND;
  }
  if (rc != SQLITE_ROW) return db->LastError();
  const std::string_view hw = st.ColumnText(0);
  const std::string_view idx = st.ColumnText(1);
  if (hw.size() >= LEX_MAX_HEADWORD || idx.size() >= LEX_MAX_INDEX || DamagedIndex(idx)) {
    // As a walk's step: the cursor goes onto the row, a step from there goes on past it,
    // and its headword (cut to the buffer) names it.
    db->SetCursor(hw);
    if (indexText != nullptr) indexText[0] = '\0';
    CopyOut(headword, hw.substr(0, LEX_MAX_HEADWORD - 1));
    return LEX_E_FORMAT;
  }
  if (exact != nullptr) db->NoteLemmaIndex(hw, &idx);
  if (following != nullptr)
    following->following().Note(CollationKey(text),
                                {true, CollationKey(hw), std::string(hw), std::string(idx)});
  db->SetCursor(hw);
  CopyOut(indexText, idx);
  CopyOut(headword, hw);
  return LEX_OK;
}

// An exact look-up that found nothing: when word is as long as a headword handed out can be,
// it may be the name a damaged row's headword, too long for the buffers, was handed out
// cut to; such a row answers LEX_E_FORMAT as the row itself does, so that every reader
// given that name finds it damaged. Else LEX_NOT_FOUND.
int CutNameOfALongRow(Database* db, std::string_view word, char* indexText, char* headword) {
  if (word.size() != LEX_MAX_HEADWORD - 1) return LEX_NOT_FOUND;
  auto st = db->Prepare("SELECT headword FROM lemma WHERE headword > ? ORDER BY headword LIMIT 1");
  if (!st) return LEX_NOT_FOUND;
  st->BindTextInPlace(1, word);  // word outlives st
  if (st->Step() != SQLITE_ROW) return LEX_NOT_FOUND;
  const std::string_view hw = st->ColumnText(0);
  if (hw.size() < LEX_MAX_HEADWORD || hw.substr(0, word.size()) != word) return LEX_NOT_FOUND;
  db->SetCursor(hw);
  if (indexText != nullptr) indexText[0] = '\0';
  CopyOut(headword, hw.substr(0, LEX_MAX_HEADWORD - 1));
  return LEX_E_FORMAT;
}

// Writes the headword's row; engine code.
int WriteLemmaRow(Database& db, const char* headword, const char* text) {
  auto st = db.Prepare("INSERT OR REPLACE INTO lemma(headword, idx) VALUES(?, ?)");
  if (!st) return db.LastError();
  st->BindText(1, headword);
  st->BindBlob(2, text, static_cast<int>(std::strlen(text)));
  return OneRowWritten(db, st->Step());
}

// Changes the index of the headword's row where the index leads to one; engine code, written
// set when it did.
int UpdateLemmaRow(Database& db, const char* headword, const char* text, bool& written) {
  written = false;
  auto st = db.Prepare("UPDATE lemma SET idx = ? WHERE headword = ?");
  if (!st) return db.LastError();
  st->BindBlob(1, text, static_cast<int>(std::strlen(text)));
  st->BindText(2, headword);
  if (st->Step() != SQLITE_DONE) return db.LastError();
  written = db.Changes() > 0;
  return LEX_OK;
}

// An exact look-up answered from what the write transaction knows; rc set when it is.
bool TakeKnown(Database* db, std::string_view word, char* indexText, char* headword, int& rc) {
  const RecentReads::Answer* known = db->KnownLemmaIndex(word);
  if (known == nullptr) return false;
  if (!known->found) {
    rc = LEX_NOT_FOUND;
    return true;
  }
  db->SetCursor(word);
  CopyOut(indexText, known->first);
  CopyOut(headword, word);
  rc = LEX_OK;
  return true;
}

// A look-up of the first headword at or after word answered as it was answered before
// (Database::Lasting); rc set when it is.
bool TakeKnownFollowing(LastingReads* known, Database* db, std::string_view word, char* indexText,
                        char* headword, int& rc) {
  const GapReads::Answer* answer =
      known != nullptr ? known->following().Find(CollationKey(word)) : nullptr;
  if (answer == nullptr) return false;
  if (!answer->found) {
    rc = LEX_NOT_FOUND;
    return true;
  }
  db->SetCursor(answer->first);
  CopyOut(indexText, answer->second);
  CopyOut(headword, answer->first);
  rc = LEX_OK;
  return true;
}

// A form's base form in one dictionary: LEX_OK with base, or LEX_NOT_FOUND (also for a
// base form too long to hand out, and for a failed read).
int BaseFormIn(Database* db, std::string_view form, std::string& base) {
  const auto usable = [](std::string_view text) {
    return !text.empty() && text.size() < LEX_MAX_BASE_FORM;
  };
  LastingReads* const known = db->Lasting();
  if (known == nullptr) {
    auto st = db->Prepare("SELECT base FROM forms WHERE form = ?");
    if (!st) return LEX_NOT_FOUND;
    st->BindBlob(1, form.data(), static_cast<int>(form.size()));
    if (st->Step() != SQLITE_ROW || !usable(st->ColumnText(0))) return LEX_NOT_FOUND;
    base = st->ColumnText(0);
    return LEX_OK;
  }
  // The first form at or after this one: it tells as well that the forms in between have
  // no base form, which the next forms asked may use.
  const GapReads::Answer* answer = known->forms().Find(form);
  if (answer == nullptr) {
    auto st = db->Prepare("SELECT form, base FROM forms WHERE form >= ? ORDER BY form LIMIT 1");
    if (!st) return LEX_NOT_FOUND;
    st->BindBlob(1, form.data(), static_cast<int>(form.size()));
    const int step = st->Step();
    // An error is not an answer: it is asked again.
    if (step != SQLITE_ROW && step != SQLITE_DONE) return LEX_NOT_FOUND;
    GapReads::Answer read;
    if (step == SQLITE_ROW) {
      read.found = true;
      read.key = st->ColumnText(0);
      read.second = st->ColumnText(1);
    }
    known->forms().Note(form, read);
    answer = known->forms().Find(form);
    if (answer == nullptr) return LEX_NOT_FOUND;
  }
  if (!answer->found || answer->key != form || !usable(answer->second)) return LEX_NOT_FOUND;
  base = answer->second;
  return LEX_OK;
}

// Where the spellings of a text equal to it but for case and accents begin: their floor
// (CollationFloor) and its key. The key begins with the primary bytes the group shares.
struct GroupStart {
  explicit GroupStart(std::string_view text)
      : key(FloorKey(text)), primary(key.find('\0')), floor(key, primary + 1) {}
  // Whether the headword of this key is one of the spellings.
  bool Holds(std::string_view headwordKey) const {
    return headwordKey.size() > primary &&
           headwordKey.compare(0, primary + 1, key, 0, primary + 1) == 0;
  }

  const std::string key;
  const std::size_t primary;  // bytes of the primary part of key
  const std::string floor;
};

// The first headword at or after text, as a look-up in mode 4 reads it, without moving the
// cursor.
int ReadFollowing(Database* db, std::string_view text, GapReads::Answer& read) {
  auto st =
      db->Prepare("SELECT headword, idx FROM lemma WHERE headword >= ? ORDER BY headword LIMIT 1");
  if (!st) return db->LastError();
  st->BindTextInPlace(1, text);  // text outlives st
  const int step = st->Step();
  read = {};
  if (step == SQLITE_DONE) return LEX_OK;
  if (step != SQLITE_ROW) return db->LastError();
  const std::string_view hw = st->ColumnText(0);
  const std::string_view idx = st->ColumnText(1);
  if (hw.size() >= LEX_MAX_HEADWORD || idx.size() >= LEX_MAX_INDEX || DamagedIndex(idx))
    return LEX_E_FORMAT;
  read = {true, CollationKey(hw), std::string(hw), std::string(idx)};
  return LEX_OK;
}

// Where an answer of none after a group's floor is noted: just after the last headword, or
// at the least of all keys when there is none, so that it answers every word asked later
// past the last headword too (an import that stores its lines in order asks mostly there,
// and every word of an empty dictionary). The floor's own key when the read fails. Read in
// the snapshot the floor's answer was read in; without a key comparison, so it costs less
// than the look-up itself.
std::string AfterTheLast(Database* db, const GroupStart& start) {
  auto st = db->Prepare("SELECT headword FROM lemma ORDER BY headword DESC LIMIT 1");
  if (!st) return start.key;
  const int step = st->Step();
  if (step == SQLITE_DONE) return std::string();
  if (step != SQLITE_ROW) return start.key;
  std::string key = CollationKey(st->ColumnText(0));
  key += '\0';  // the least key after the headword's
  return key;
}

}  // namespace

extern "C" {

int DictGetLemmaIndexes(long handle, int dict, const char* text, int mode, char* indexText,
                        char* headword) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (text == nullptr) return LEX_E_ARGUMENT;
  const std::size_t length = std::strlen(text);
  if (length >= LEX_MAX_HEADWORD) return LEX_E_ARGUMENT;
  // text may be one of the output buffers; a copy on the stack costs no allocation.
  char copy[LEX_MAX_HEADWORD];
  std::memcpy(copy, text, length);
  const std::string_view word(copy, length);
  if (mode == LEX_MODE_EXACT)
    db->keys().Read(LEX_KEYS_HEADWORDS, word);
  else
    db->keys().ReadRange(LEX_KEYS_HEADWORDS, word);
  // What the session knows of the file answers first: an answer kept was read where the
  // index was checked, and a file met in another order names it at every seek.
  LastingReads* lasting = nullptr;
  if (mode == LEX_MODE_AT_OR_AFTER && !db->Disordered()) {
    lasting = db->Lasting();
    if (TakeKnownFollowing(lasting, db, word, indexText, headword, rc)) return rc;
  }
  // A seek trusts the index's order: checked where it lands. The first headword of all too:
  // the index's first row may be one that belongs elsewhere, and a caller that takes only
  // that one would be shown it without a word.
  if (mode == LEX_MODE_AT_OR_AFTER || mode == LEX_MODE_AT_OR_BEFORE) {
    // Named at every seek, where the seek stands, with the cursor there: a step from it ends
    // the walk.
    std::string named;
    if (IndexOutOfOrderAround(*db, word, &named)) {
      named = WhereASeekLands(*db, word, mode == LEX_MODE_AT_OR_AFTER, true, std::move(named));
      db->SetCursor(named);
      db->NoteDisorderNamedAt(named);
      if (indexText != nullptr) indexText[0] = '\0';
      CopyOut(headword, std::string_view(named).substr(0, LEX_MAX_HEADWORD - 1));
      return LEX_E_FORMAT;
    }
  }
  const char* sql = nullptr;
  switch (mode) {
    case LEX_MODE_EXACT:
      if (indexText != nullptr && (rc = InjectedLemmaReadFault(dict, word)) != LEX_OK) return rc;
      if (indexText != nullptr && (rc = db->LockEntry('L', word)) != LEX_OK) return rc;
      if (TakeKnown(db, word, indexText, headword, rc))
        return rc == LEX_NOT_FOUND ? CutNameOfALongRow(db, word, indexText, headword) : rc;
      sql = "SELECT headword, idx FROM lemma WHERE headword = ?";
      break;
    case LEX_MODE_AT_OR_AFTER:
      sql = kSeekAtOrAfter;
      break;
    case LEX_MODE_AT_OR_BEFORE:
      sql = kSeekAtOrBefore;
      break;
    default:
      return LEX_E_ARGUMENT;
  }
  auto st = db->Prepare(sql);
  if (!st) return db->LastError();
  st->BindTextInPlace(1, word);  // word outlives st
  rc = TakeRow(db, *st, indexText, headword, mode == LEX_MODE_EXACT ? &word : nullptr, lasting,
               word);
  st.reset();
  if (rc == LEX_NOT_FOUND && mode == LEX_MODE_EXACT) {
    // The file holds the headword where its index does not lead: it is damaged, and is said
    // so rather than that the headword is not there.
    if (HiddenFromLookUp(*db, word)) {
      db->ForgetLemmaIndex();
      db->SetCursor(word);
      if (indexText != nullptr) indexText[0] = '\0';
      CopyOut(headword, word);
      return LEX_E_FORMAT;
    }
    return CutNameOfALongRow(db, word, indexText, headword);
  }
  return rc;
}

int LexGetCursor(long handle, int dict, char* headword) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (headword == nullptr) return LEX_E_ARGUMENT;
  if (!db->HasCursor()) return LEX_NOT_FOUND;
  // A walk stands on an over-long headword of a damaged row: it does not fit the buffer.
  if (db->Cursor()->size() >= LEX_MAX_HEADWORD) return LEX_E_TOO_LONG;
  CopyOut(headword, *db->Cursor());
  return LEX_OK;
}

int LexSetCursor(long handle, int dict, const char* headword) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (headword == nullptr) {
    db->ClearCursor();
    return LEX_OK;
  }
  if (std::strlen(headword) >= LEX_MAX_HEADWORD) return LEX_E_ARGUMENT;
  db->SetCursor(headword);
  return LEX_OK;
}

int DictGetNextLemmaIndexes(long handle, int dict, char* indexText, char* headword) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  db->keys().ReadRange(LEX_KEYS_HEADWORDS, db->HasCursor() ? *db->Cursor() : std::string());
  return db->Walk(true, indexText, headword);
}

int DictGetPrevLemmaIndexes(long handle, int dict, char* indexText, char* headword) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  db->keys().ReadRange(LEX_KEYS_HEADWORDS, db->HasCursor() ? *db->Cursor() : std::string());
  return db->Walk(false, indexText, headword);
}

int DictUpdateLemmaIndexes(long handle, int dict, const char* headword, const char* text) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (!ValidHeadword(headword) || text == nullptr) return LEX_E_ARGUMENT;
  // The index texts divide their entries with these bytes: a headword holding one could
  // never be found again.
  if (std::strpbrk(headword, "\x01\x02\n") != nullptr) return LEX_E_ARGUMENT;
  db->keys().Write(LEX_KEYS_HEADWORDS, headword, text);
  if (std::strlen(text) >= LEX_MAX_INDEX) return LEX_E_TOO_LONG;
  if ((rc = db->CheckEntry('L', headword)) != LEX_OK) return rc;
  // The headword and its spelling change together or not at all: the spelling goes in
  // first, and a row it added is taken out again when the headword's row is not written.
  int scope = 0;
  if ((rc = db->ChangeBeginUndoneByCaller(scope)) != LEX_OK) return rc;
  // A headword this transaction knows as stored has its spelling already (the two change
  // together): only its row changes.
  const RecentReads::Answer* known = db->KnownLemmaIndex(headword);
  bool spellingAdded = false;
  bool rowWritten = false;
  if (known == nullptr || !known->found) {
    rc = NoteSpelling(*db, headword, &spellingAdded);
    // Stored already, by its spelling: its row is changed where the index leads, and where
    // the index leads to none, a row added would be a second one.
    if (rc == LEX_OK && !spellingAdded) {
      rc = UpdateLemmaRow(*db, headword, text, rowWritten);
      if (rc == LEX_OK && !rowWritten && HiddenFromWrite(*db, headword)) rc = LEX_E_FORMAT;
    }
  }
  if (rc == LEX_OK && !rowWritten) {
    // A new row goes where the index leads: a file in another order there is not written.
    // A row the snapshot read as stored is where the index led its look-up.
    const bool newRow = known == nullptr || !known->found;
    rc = newRow && IndexOutOfOrderAround(*db, headword) ? LEX_E_FORMAT
                                                        : WriteLemmaRow(*db, headword, text);
    if (rc != LEX_OK && spellingAdded && !db->WriteTransactionLost()) {
      const int undone = ForgetSpelling(*db, headword);
      if (undone != LEX_OK) rc = undone;
    }
  }
  rc = db->ChangeEnd(scope, rc);
  const std::string_view written(text);
  if (rc == LEX_OK && !DamagedIndex(written)) {
    db->HeadwordWritten(headword, &written);
    db->NoteLemmaIndex(headword, &written);
  } else {
    db->HeadwordWritten(headword);
    db->ForgetLemmaIndex();
  }
  return rc;
}

int DictDeleteLemmaIndexes(long handle, int dict, const char* headword) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (!ValidHeadword(headword)) return LEX_E_ARGUMENT;
  db->keys().Write(LEX_KEYS_HEADWORDS, headword);
  if ((rc = db->CheckEntry('L', headword)) != LEX_OK) return rc;
  int scope = 0;
  if ((rc = db->ChangeBegin(scope)) != LEX_OK) return rc;
  auto st = db->Prepare("DELETE FROM lemma WHERE headword = ?");
  if (!st) return db->ChangeEnd(scope, db->LastError());
  st->BindText(1, headword);
  if (st->Step() != SQLITE_DONE) return db->ChangeEnd(scope, db->LastError());
  st.reset();
  // None where the index leads: the file may hold it all the same, where the index hides it.
  if (db->Changes() == 0)
    return db->ChangeEnd(scope, HiddenFromWrite(*db, headword) ? LEX_E_FORMAT : LEX_NOT_FOUND);
  rc = db->ChangeEnd(scope, ForgetSpelling(*db, headword));
  db->HeadwordWritten(headword);
  if (rc == LEX_OK) db->NoteLemmaIndex(headword, nullptr);
  return rc;
}

int DictGetTargetLemmaIndexes(long handle, int dict, const char* lemma, int mode, char* text, int) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (!ValidHeadword(lemma) || mode != LEX_MODE_EXACT) return LEX_E_ARGUMENT;
  db->keys().Read(LEX_KEYS_TARGET_LEMMAS, lemma);
  auto st = db->Prepare("SELECT idx FROM target WHERE lemma = ?");
  if (!st) return db->LastError();
  st->BindBlob(1, lemma, static_cast<int>(std::strlen(lemma)));
  rc = st->Step();
  if (rc == SQLITE_DONE) return LEX_NOT_FOUND;
  if (rc != SQLITE_ROW) return db->LastError();
  const std::string_view idx = st->ColumnText(0);
  if (idx.size() >= LEX_MAX_INDEX || DamagedIndex(idx)) return LEX_E_FORMAT;
  CopyOut(text, idx);
  return LEX_OK;
}

int DictUpdateTargetLemmaIndexes(long handle, int dict, const char* lemma, const char* text) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (!ValidHeadword(lemma) || text == nullptr) return LEX_E_ARGUMENT;
  db->keys().Write(LEX_KEYS_TARGET_LEMMAS, lemma, text);
  if (std::strlen(text) >= LEX_MAX_INDEX) return LEX_E_TOO_LONG;
  if ((rc = db->PrepareWrite()) != LEX_OK) return rc;
  auto st = db->Prepare("INSERT OR REPLACE INTO target(lemma, idx) VALUES(?, ?)");
  if (!st) return db->LastError();
  st->BindBlob(1, lemma, static_cast<int>(std::strlen(lemma)));
  st->BindBlob(2, text, static_cast<int>(std::strlen(text)));
  return OneRowWritten(*db, st->Step());
}

int DictDeleteTargetLemmaIndexes(long handle, int dict, const char* lemma) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (!ValidHeadword(lemma)) return LEX_E_ARGUMENT;
  db->keys().Write(LEX_KEYS_TARGET_LEMMAS, lemma);
  if ((rc = db->PrepareWrite()) != LEX_OK) return rc;
  auto st = db->Prepare("DELETE FROM target WHERE lemma = ?");
  if (!st) return db->LastError();
  st->BindBlob(1, lemma, static_cast<int>(std::strlen(lemma)));
  if (st->Step() != SQLITE_DONE) return db->LastError();
  return db->Changes() > 0 ? LEX_OK : LEX_NOT_FOUND;
}

int DoesLemmaExist(long handle, int dict, const char* headword) {
  Session* s = FindSession(handle);
  if (s == nullptr || !ValidHeadword(headword)) return 0;
  const auto [first, last] = SelectorRange(dict);
  const bool isSet = dict >= LEX_DICT_COUNT;
  for (int d = first; d <= last; ++d) {
    Database* db = s->AtSlot(d);
    if (db == nullptr || (isSet && s->sideIds.count(s->slotId[d]) != 0)) continue;
    if (InjectedLemmaReadFault(d, headword) != LEX_OK) continue;  // a read that failed
    db->keys().Read(LEX_KEYS_HEADWORDS, headword);
    auto st = db->Prepare("SELECT 1 FROM lemma WHERE headword = ?");
    if (!st) continue;
    st->BindText(1, headword);
    if (st->Step() == SQLITE_ROW) return 1;
  }
  return 0;
}

int GetLemma(long handle, const char* text, char* baseForm, int) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  if (!ValidHeadword(text) || baseForm == nullptr) return LEX_E_ARGUMENT;
  const std::string form(text);
  for (int i = 0; i < LEX_DICT_COUNT; ++i) {
    const int d = i == 0 ? LEX_DICT_SYSTEM : i - 1;  // system dictionary first
    Database* db = s->AtSlot(d);
    if (db == nullptr) continue;
    db->keys().Read(LEX_KEYS_FORMS, form);
    std::string base;
    const int rc = BaseFormIn(db, form, base);
    if (rc != LEX_OK) continue;
    CopyOut(baseForm, base);
    return LEX_OK;
  }
  return LEX_NOT_FOUND;
}

int LexAddWordForm(long handle, int dict, const char* form, const char* baseForm) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (!ValidHeadword(form) || baseForm == nullptr || baseForm[0] == '\0') return LEX_E_ARGUMENT;
  db->keys().Write(LEX_KEYS_FORMS, form);
  if (std::strlen(baseForm) >= LEX_MAX_BASE_FORM) return LEX_E_TOO_LONG;
  if ((rc = db->PrepareWrite()) != LEX_OK) return rc;
  db->FormWritten(form);
  auto st = db->Prepare("INSERT OR REPLACE INTO forms(form, base) VALUES(?, ?)");
  if (!st) return db->LastError();
  st->BindBlob(1, form, static_cast<int>(std::strlen(form)));
  st->BindBlob(2, baseForm, static_cast<int>(std::strlen(baseForm)));
  return OneRowWritten(*db, st->Step());
}

int DictStrCmp(long, int, const char* a, int lengthA, const char* b, int lengthB) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  if (lengthA < 0) lengthA = static_cast<int>(std::strlen(a));
  if (lengthB < 0) lengthB = static_cast<int>(std::strlen(b));
  return CollateHeadwords(reinterpret_cast<const unsigned char*>(a), lengthA,
                          reinterpret_cast<const unsigned char*>(b), lengthB);
}

int LexVisitHeadwords(long handle, int dict, LexHeadwordVisitor visit, void* context) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (visit == nullptr) return LEX_E_ARGUMENT;
  db->keys().ReadRange(LEX_KEYS_HEADWORDS, {});
  if (db->IndexNotItsOwn()) return LEX_E_FORMAT;
  auto st = db->Prepare("SELECT headword FROM lemma ORDER BY headword");
  if (!st) return db->LastError();
  for (;;) {
    const int step = st->Step();
    if (step == SQLITE_DONE) return LEX_OK;
    if (step != SQLITE_ROW) return db->LastError();
    const std::string_view headword = st->ColumnText(0);
    if (visit(context, headword.data(), static_cast<int>(headword.size())) != 0) return LEX_OK;
  }
}

int LexFirstVariant(long handle, int dict, const char* text, char* headword) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (!ValidHeadword(text) || headword == nullptr) return LEX_E_ARGUMENT;
  // Its answer is a headword equal to text but for case and accents: a read of that key.
  db->keys().Read(LEX_KEYS_HEADWORDS, text);
  const GroupStart start(text);
  if (start.floor.size() >= LEX_MAX_HEADWORD) return LEX_E_TOO_LONG;
  LastingReads* const lasting = db->Lasting();
  const GapReads::Answer* known =
      lasting != nullptr ? lasting->following().Find(start.key) : nullptr;
  if (known != nullptr) {
    if (!known->found || !start.Holds(known->key)) return LEX_NOT_FOUND;
    CopyOut(headword, known->first);
    return LEX_OK;
  }
  if (db->IndexNotItsOwn()) return LEX_E_FORMAT;
  GapReads::Answer read;
  if ((rc = ReadFollowing(db, start.floor, read)) != LEX_OK) return rc;
  rc = read.found && start.Holds(read.key) ? LEX_OK : LEX_NOT_FOUND;
  if (rc == LEX_OK) CopyOut(headword, read.first);
  if (lasting != nullptr) {
    const std::string at = read.found ? start.key : AfterTheLast(db, start);
    lasting->following().Note(at, std::move(read));
  }
  return rc;
}

int LexCollationFloor(const char* text, char* floor) {
  if (text == nullptr || floor == nullptr) return LEX_E_ARGUMENT;
  const std::string out = CollationFloor(text);
  if (out.size() >= LEX_MAX_HEADWORD) return LEX_E_TOO_LONG;
  CopyOut(floor, out);
  return LEX_OK;
}

int DictGetEntryCount(long handle, int dict, const char* kind, int* count) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (kind == nullptr || std::strcmp(kind, "3") != 0 || count == nullptr) return LEX_E_ARGUMENT;
  // An index of another table's rows counts that table's.
  if (db->IndexNotItsOwn()) return LEX_E_FORMAT;
  auto st = db->Prepare("SELECT count(*) FROM lemma");
  if (!st) return db->LastError();
  if (st->Step() != SQLITE_ROW) return db->LastError();
  *count = static_cast<int>(st->ColumnInt(0));
  return LEX_OK;
}

}  // extern "C"
