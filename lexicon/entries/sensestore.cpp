// Storing a sense is delete-then-write inside the caller's transaction: the stored parts
// go, the words refresh the records, and the records are written again. The rows that
// both steps change (the parts of the sense's keys, the headword's index) are read and
// written once (senserows.h). Every step's failure reaches the caller, who then aborts the
// transaction; records that the readers drop and the user never saw are carried over
// unchanged.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/entries/engineparts.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/senserows.h"
#include "lexicon/records/decimal.h"
#include "lexicon/records/enginetexts.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partnumbers.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/records/partstext.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/lexstore/partsseparators.h"

namespace {

constexpr char kKeySep = '\t';

bool Fine(int r) { return r == 0 || r == LEX_NOT_FOUND; }

// Keeps the first failure: later steps run on, but the caller learns the first one.
void Keep(int& first, int r) {
  if (first == 0 && r != 0) first = r;
}

// A step's result once the rows it left pending are written: a failed write counts where
// the step itself did not fail.
int WithRowsWritten(SenseRows& rows, int result) {
  const int written = rows.Write();
  return Fine(result) && written != 0 ? written : result;
}

// Records without a number (a closed-class word's, copied from another entry: the words
// that write their records number them themselves) take fresh numbers of the dictionary,
// the translations their source part's. Number 0 is never stored: every record filed under
// it would be taken for every other's. False when the dictionary gave no number.
bool NumberSourceParts(CSense& sense) {
  for (int i = 0; i < sense.m_SourceParts.GetSize(); ++i) {
    sourcepart* part = sense.SourcePart(i);
    if (part == nullptr || part->number > 0) continue;
    part->number = AllocSourcePartNumbers(sense.m_Dictionary, 1);
    if (part->number < 0) return false;
  }
  return true;
}

// Why parts could not be numbered (the words number theirs while they fill them): a damaged
// counter of the system record, which no retry mends, or the failure the caller met.
int NumberingFailure(const CSense& sense, int otherwise) {
  return PartNumbersDamaged(sense.m_Dictionary) ? LEX_E_NUMBERING : otherwise;
}

bool OwnsSourcePart(const CSense& sense, int number) {
  for (int i = 0; i < sense.m_SourceParts.GetSize(); ++i) {
    const sourcepart* part = sense.SourcePart(i);
    if (part != nullptr && part->number == number) return true;
  }
  return false;
}

// Runs after the words filled their records. A record naming no part of this sense (a
// closed-class word writes none, so it still names the part the sense was loaded with,
// which the store renumbered, or another sense's part it was shown from) is this sense's
// new copy: it goes under the main part with a fresh number, and the other part's record
// stays untouched. A new record starts at 1, which the reader takes for "no number" (it
// numbers such records from 10 on, numbers other records hold): a record keeps only a
// number above 1 that it was not given as such a stand-in.
bool NumberTransferParts(CSense& sense) {
  const sourcepart* main = sense.SourcePart(0);
  for (int i = 0; i < sense.m_Transfers.GetSize(); ++i) {
    transpart& record = sense.Transfer(i)->m_TransferPart;
    if (main != nullptr && !OwnsSourcePart(sense, record.sourcePartNumber)) {
      record.sourcePartNumber = main->number;
      record.number = 0;
    }
    if (record.number > 1 && !sense.Transfer(i)->m_StandInNumber) continue;
    record.number = AllocTransferPartNumbers(sense.m_Dictionary, 1);
    if (record.number < 0) return false;
    sense.Transfer(i)->m_StandInNumber = false;
  }
  return true;
}

// A main part numbered by this store (from the counter as it stood when the store began up
// to where it stands now) files no transfer text: the counter hands out no number that does.
// Its text need not be read before it is written.
void NoteDrawnMainPart(const CSense& sense, int firstDrawn, SenseRows& rows) {
  const sourcepart* main = sense.SourcePart(0);
  SystemStruct now;
  if (main == nullptr || main->number < firstDrawn ||
      DictGetSystemStructEx(GetTransHandle(), sense.m_Dictionary, now.ints) != 0 ||
      main->number >= now.ints[kSystemNextSourcePart])
    return;
  rows.NoteTransfersDeleted(main->number);
}

// Whether number names a part stored under the key, one the reader shows or one it drops.
bool StoresNumber(const engineparts::KeyParts& stored, int number) {
  for (const sourcepart& part : stored.parts)
    if (part.number == number) return true;
  for (const std::string& record : stored.unseen) {
    const auto numberEnd =
        std::find_if(record.begin(), record.end(), lexstore::SeparatesPartsFields);
    if (ReadDecimal(std::string_view(
            record.data(), static_cast<std::size_t>(numberEnd - record.begin()))) == number)
      return true;
  }
  return false;
}

// Drops the entries of a headword's index that name a part no longer stored (an older
// deletion left them behind): such a headword is listed but shows nothing and stops an
// export. A key that cannot be read keeps its entries.
void DropDanglingEntries(SenseRows& rows, std::string& index) {
  const auto records = ParseLemmaIndex(index.c_str());
  for (int i = 0; i < records->GetSize(); ++i) {
    const CLemmaIndex* record = records->Record(i);
    engineparts::KeyParts stored;
    const int r = rows.Parts(record->key, stored);
    if (r != 0 && r != LEX_NOT_FOUND) continue;
    for (int n = 0; n < record->count; ++n) {
      if (StoresNumber(stored, record->numbers[n])) continue;
      const std::string entry = LemmaIndexEntry(record->key, record->numbers[n]);
      while (RemoveIndexEntry(index, entry)) {
      }
    }
  }
}

// The number of a sense's main part, given back when the sense writes its main part again
// under the same key and type: an export names the sense by it, and an unchanged sense
// stays the same sense. It was this dictionary's and the deletion freed it; a sense whose
// deletion removed nothing takes a new one.
class KeptNumber {
 public:
  explicit KeptNumber(const CSense& sense) {
    const sourcepart* main = sense.SourcePart(0);
    if (main == nullptr || main->number <= 0 || main->dictionary != sense.m_Dictionary) return;
    m_number = main->number;
    m_type = main->type;
    std::memcpy(m_key, main->key, sizeof m_key);
  }
  void GiveBack(CSense& sense) const {
    sourcepart* main = sense.SourcePart(0);
    if (m_number > 0 && main != nullptr && main->type == m_type &&
        std::strncmp(main->key, m_key, sizeof m_key) == 0)
      main->number = m_number;
  }

 private:
  int m_number = 0;
  int m_type = 0;
  char m_key[sizeof(sourcepart::key)] = {};
};

// The keys and numbers of the senses' parts.
std::vector<std::pair<std::string, int>> Places(const std::vector<const CSense*>& senses) {
  std::vector<std::pair<std::string, int>> places;
  for (const CSense* sense : senses) {
    for (int i = 0; i < sense->m_SourceParts.GetSize(); ++i) {
      const sourcepart* part = sense->SourcePart(i);
      if (part != nullptr)
        places.emplace_back(std::string(part->key, strnlen(part->key, sizeof part->key)),
                            part->number);
    }
  }
  return places;
}

}  // namespace

int CSense::Store(const char* headword, const std::vector<const CSense*>* later) {
  const long handle = GetTransHandle();
  SystemStruct system;
  int r = DictGetSystemStructEx(handle, m_Dictionary, system.ints);
  if (r != 0) return r;
  // Checked before anything is deleted: the engine's transfer text holds no more.
  if (m_Transfers.GetSize() > kMaxTransferParts) return kPartsTooManyRecords;

  // A part without a number was never stored: the deletion passes it by. The words that
  // write their parts number them as they fill them; the parts still without a number
  // after that take theirs here, once.
  std::string name = headword != nullptr ? headword : "";
  const KeptNumber kept(*this);
  SenseRows rows(handle, m_Dictionary, name.c_str());
  if (later != nullptr) rows.PlaceBefore(Places(*later));
  r = Delete(rows);
  if (!Fine(r)) return WithRowsWritten(rows, r);

  if (FillSourceParts() != 0) return WithRowsWritten(rows, NumberingFailure(*this, kPartsTextFull));
  if (r == 0) kept.GiveBack(*this);
  if (!NumberSourceParts(*this)) return WithRowsWritten(rows, NumberingFailure(*this, LEX_E_IO));
  NoteDrawnMainPart(*this, system.ints[kSystemNextSourcePart], rows);
  if (FillTransferParts() != 0)
    return WithRowsWritten(rows, NumberingFailure(*this, kPartsTextFull));
  if (!NumberTransferParts(*this)) return WithRowsWritten(rows, NumberingFailure(*this, LEX_E_IO));

  r = WithRowsWritten(rows, StoreNewSPs(headword, rows));
  if (r != 0) return r;
  r = StoreNewTPs(rows);
  if (r != 0) return r;

  const sourcepart* first = SourcePart(0);
  if (m_pWord != nullptr && !m_pWord->m_Description.IsEmpty() && first != nullptr) {
    r = DictUpdateSourceDescription(handle, m_Dictionary, first->key, first->number,
                                    m_pWord->m_Description);
  }
  return r;
}

int CSense::Delete(char* headword) {
  SenseRows rows(GetTransHandle(), m_Dictionary, headword);
  return WithRowsWritten(rows, Delete(rows));
}

int CSense::Delete(SenseRows& rows) {
  const long handle = GetTransHandle();
  int r = DeleteSPs(rows);
  if (r != 0) return r;
  const sourcepart* first = SourcePart(0);
  if (first != nullptr && first->number > 0) {
    r = DictUpdateSourceDescription(handle, m_Dictionary, first->key, first->number, nullptr);
    if (!Fine(r)) return r;
  }
  r = DeleteTPs(rows);
  if (!Fine(r)) return r;

  std::string index;
  if (rows.Index(index) != 0) return LEX_NOT_FOUND;
  return DeleteLemmaIndex(rows);
}

int CSense::DeleteSPs() {
  SenseRows rows(GetTransHandle(), m_Dictionary, "");
  return WithRowsWritten(rows, DeleteSPs(rows));
}

int CSense::DeleteSPs(SenseRows& rows) {
  if (m_SourceParts.GetSize() == 0) return LEX_NOT_FOUND;
  bool removed = false;
  for (int i = 0; i < m_SourceParts.GetSize(); ++i) {
    const sourcepart* p = SourcePart(i);
    if (p == nullptr || p->number <= 0) continue;  // never stored
    engineparts::KeyParts stored;
    int r = rows.Parts(p->key, stored);
    if (r == 0) {
      const auto at = std::find_if(stored.parts.begin(), stored.parts.end(),
                                   [&](const sourcepart& s) { return s.number == p->number; });
      if (at == stored.parts.end()) {
        r = LEX_NOT_FOUND;
      } else {
        stored.parts.erase(at);
        rows.SetParts(p->key, std::move(stored));
        removed = true;
      }
    }
    // A part that was never stored is no failure; any other error is.
    if (!Fine(r)) return r;
  }
  // 80 only when nothing was stored: once a part is gone, the rest of the deletion (its
  // translations and its index entry) must run.
  return removed ? 0 : LEX_NOT_FOUND;
}

int CSense::DeleteTPs() {
  SenseRows rows(GetTransHandle(), m_Dictionary, "");
  return DeleteTPs(rows);
}

int CSense::DeleteTPs(SenseRows& rows) {
  const long handle = GetTransHandle();
  int source = 0;
  int target = 0;
  GetLanguages(source, target);
  const sourcepart* main = SourcePart(0);
  const int ownNumber = main != nullptr ? main->number : 0;
  // Translations shown from another source part (a part without translations of its own
  // shows the first part's) belong to that part's sense: its stored records, their
  // descriptions and index entries stay; storing writes this sense's own copies.
  auto own = [&](int n) {
    for (int i = 0; i < m_SourceParts.GetSize(); ++i)
      if (SourcePart(i) != nullptr && SourcePart(i)->number == n) return true;
    return false;
  };

  // The own source parts whose transfer text goes: the translations' and the main one
  // (which may hold only translations the user never saw).
  std::vector<int> numbers;
  for (int i = 0; i < m_Transfers.GetSize(); ++i) {
    const int n = Transfer(i)->m_TransferPart.sourcePartNumber;
    if (n > 0 && own(n) && std::find(numbers.begin(), numbers.end(), n) == numbers.end())
      numbers.push_back(n);
  }
  if (ownNumber > 0 && std::find(numbers.begin(), numbers.end(), ownNumber) == numbers.end())
    numbers.push_back(ownNumber);

  int r = 0;
  m_KeptTransfers.clear();
  for (const int n : numbers) {
    std::string text;
    r = enginetexts::TransferParts(handle, m_Dictionary, n, text);
    if (r == 0) {
      // The records no translation shows follow the sense to its new source part.
      for (const std::string& record : engineparts::TransferRecords(text.c_str())) {
        if (engineparts::IsUnseenTransfer(record, target))
          m_KeptTransfers.push_back(engineparts::WritableTransfer(record));
      }
      r = DictDeleteTransferParts(handle, m_Dictionary, n);
    }
    if (!Fine(r)) return r;
    rows.NoteTransfersDeleted(n);
  }

  for (int i = 0; i < m_Transfers.GetSize(); ++i) {
    CTStruct* t = Transfer(i);
    const int n = t->m_TransferPart.sourcePartNumber;
    if (n <= 0 || !own(n)) continue;
    // A stand-in number may be another record's: its description is not this one's.
    const int d = t->m_StandInNumber ? 0
                                     : DictUpdateTransferDescription(
                                           handle, m_Dictionary, t->m_TransferPart.number, nullptr);
    if (!Fine(d)) return d;
    if (t->m_pWord != nullptr && !t->m_pWord->m_StoredLemma.IsEmpty()) {
      std::string lemma = t->m_pWord->m_StoredLemma.str();
      const int x = DeleteTargetLemmaIndex(lemma.data(), n);
      if (!Fine(x)) return x;
    }
  }
  return r;
}

int CSense::StoreNewSPs(const char* headword) {
  SenseRows rows(GetTransHandle(), m_Dictionary, headword);
  return WithRowsWritten(rows, StoreNewSPs(headword, rows));
}

int CSense::StoreNewSPs(const char* headword, SenseRows& rows) {
  std::string index;
  int r = rows.Index(index);
  if (r != 0 && r != LEX_NOT_FOUND) return r;  // no stored index to extend
  if (m_SourceParts.GetSize() == 0) return 20;
  DropDanglingEntries(rows, index);
  // A separator of the index text inside a key would make the index unreadable: such a
  // headword or key is refused before anything is written.
  if (!IsIndexKey(headword)) return LEX_E_ARGUMENT;
  for (int i = 0; i < m_SourceParts.GetSize(); ++i)
    if (const sourcepart* p = SourcePart(i); p != nullptr && !IsIndexKey(p->key))
      return LEX_E_ARGUMENT;

  int first = 0;
  for (int i = 0; i < m_SourceParts.GetSize(); ++i) {
    const sourcepart* p = SourcePart(i);
    if (p == nullptr) continue;
    engineparts::KeyParts stored;
    r = rows.Parts(p->key, stored);
    if (r == LEX_NOT_FOUND) r = 0;
    if (r == 0 && stored.parts.size() + stored.unseen.size() >= 1024) r = 20;
    if (r == 0) {
      const std::size_t place = rows.PartPlace(p->key, stored.parts);
      stored.parts.insert(stored.parts.begin() + static_cast<std::ptrdiff_t>(place), *p);
      r = rows.WriteParts(p->key, stored);
    }
    Keep(first, r);
    if (r != 0) continue;  // a part that failed stays out of the index
    if (const std::string entry = LemmaIndexEntry(p->key, p->number); !HasIndexEntry(index, entry))
      rows.PlaceIndexEntry(index, entry);
  }
  // The index names exactly the parts that were written, so the dictionary stays
  // consistent even when the caller keeps a partial store.
  if (index.size() >= static_cast<std::size_t>(kIndexTextSize)) {
    Keep(first, LEX_E_TOO_LONG);
  } else if (!index.empty()) {
    rows.SetIndex(std::move(index));
  }
  return first;
}

int CSense::StoreNewTPs() { return StoreNewTPs(SenseRows(GetTransHandle(), m_Dictionary, "")); }

int CSense::StoreNewTPs(const SenseRows& rows) {
  const long handle = GetTransHandle();
  const int count = m_Transfers.GetSize();
  if (count + static_cast<int>(m_KeptTransfers.size()) > kMaxTransferParts)
    return kPartsTooManyRecords;

  int first = 0;
  std::vector<transpart> records;
  records.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    CTStruct* t = Transfer(i);
    records.push_back(t->m_TransferPart);
    CWord* w = t->m_pWord;
    if (w == nullptr) continue;
    if (!w->m_Description.IsEmpty()) {
      Keep(first, DictUpdateTransferDescription(handle, m_Dictionary, t->m_TransferPart.number,
                                                w->m_Description));
    }
    if (!w->m_Lemma.IsEmpty() && w->m_Lemma.str().back() == '.') {
      std::string lemma = w->m_Lemma.str();
      Keep(first, UpdateTargetLemmaIndex(lemma.data(), t->m_TransferPart.sourcePartNumber));
    }
  }

  int key = records.empty() ? 0 : records.front().sourcePartNumber;
  if (key <= 0) {
    const sourcepart* main = SourcePart(0);
    key = main != nullptr ? main->number : 0;
  }
  std::string written;
  if (!records.empty()) {
    const int w = enginetexts::Written(written, [&](char* buffer, int& length) {
      return WriteTransferParts(records.data(), count, buffer, length, 0);
    });
    if (w != 0) return w;
  }
  // The write replaces the whole transfer text of the source part: the records stored
  // there that no translation shows stay.
  std::vector<std::string> unseen;
  if (key > 0) {
    int source = 0;
    int target = 0;
    GetLanguages(source, target);
    // A text the store deleted holds nothing until it is written below.
    std::string stored;
    const int g = rows.TransfersDeleted(key)
                      ? 0
                      : enginetexts::TransferParts(handle, m_Dictionary, key, stored);
    if (!Fine(g)) return g;
    for (const std::string& record : engineparts::TransferRecords(stored.c_str())) {
      if (!engineparts::IsUnseenTransfer(record, target)) continue;
      const int number = engineparts::TransferNumber(record);
      const bool kept = std::any_of(
          m_KeptTransfers.begin(), m_KeptTransfers.end(),
          [&](const std::string& k) { return engineparts::TransferNumber(k) == number; });
      if (!kept) unseen.push_back(engineparts::WritableTransfer(record));
    }
  }

  std::string text;
  int r = 0;
  if (!records.empty() && key == records.front().sourcePartNumber && unseen.empty() &&
      m_KeptTransfers.empty()) {
    // Only the translations' own records: the text is written as rendered, under their key.
    text = std::move(written);
  } else {
    std::vector<std::string> texts;
    if (!written.empty()) {
      const std::size_t tab = written.find(kKeySep);
      const std::string body = tab == std::string::npos ? written : written.substr(tab + 1);
      texts = engineparts::TransferRecords(body.c_str());
    }
    texts.insert(texts.end(), m_KeptTransfers.begin(), m_KeptTransfers.end());
    texts.insert(texts.end(), unseen.begin(), unseen.end());
    if (static_cast<int>(texts.size()) > kMaxTransferParts) return kPartsTooManyRecords;
    if (key <= 0 && texts.empty()) return first;  // nothing stored, nothing to write
    r = engineparts::JoinTransfers(key, texts, text);
  }
  if (r == 0) r = DictUpdateTransferPartsChar(handle, m_Dictionary, text.c_str());
  if (r == 0) m_KeptTransfers.clear();
  Keep(first, r);
  return first;
}

int CSense::DeleteLemmaIndex(char* headword) {
  SenseRows rows(GetTransHandle(), m_Dictionary, headword);
  return WithRowsWritten(rows, DeleteLemmaIndex(rows));
}

int CSense::DeleteLemmaIndex(SenseRows& rows) {
  std::string index;
  const int r = rows.Index(index);
  if (r != 0) return r;
  // Every part the sense stored has its entry (an attached plural under its own key too):
  // an entry left behind would name a part that is gone.
  bool removed = false;
  for (int i = 0; i < m_SourceParts.GetSize(); ++i) {
    const sourcepart* part = SourcePart(i);
    if (part != nullptr && part->number > 0)
      removed = RemoveIndexEntry(index, LemmaIndexEntry(part->key, part->number)) || removed;
  }
  if (removed) rows.SetIndex(std::move(index));
  return 0;
}

int CSense::UpdateTargetLemmaIndex(char* targetLemma, int sourcePartNumber) {
  const long handle = GetTransHandle();
  std::string index;
  const int r = ReadTargetLemmaIndex(targetLemma, index);
  if (r != 0 && r != LEX_NOT_FOUND) return r;
  const std::string entry = TargetLemmaIndexEntry(static_cast<unsigned>(sourcePartNumber));
  if (HasIndexEntry(index, entry)) return 0;
  AppendIndexEntry(index, entry);
  if (index.size() >= static_cast<std::size_t>(kIndexTextSize)) {
    m_FullTargetLemma = targetLemma;
    return kTargetLemmaIndexFull;
  }
  return DictUpdateTargetLemmaIndexes(handle, m_Dictionary, targetLemma, index.c_str());
}

int CSense::DeleteTargetLemmaIndex(char* targetLemma, int sourcePartNumber) {
  const long handle = GetTransHandle();
  std::string index;
  const int r = ReadTargetLemmaIndex(targetLemma, index);
  if (r != 0) return r;
  if (!RemoveIndexEntry(index, TargetLemmaIndexEntry(static_cast<unsigned>(sourcePartNumber))))
    return 0;
  if (index.empty()) return DictDeleteTargetLemmaIndexes(handle, m_Dictionary, targetLemma);
  return DictUpdateTargetLemmaIndexes(handle, m_Dictionary, targetLemma, index.c_str());
}

int CSense::ReadTargetLemmaIndex(const char* targetLemma, std::string& index) {
  const long handle = GetTransHandle();
  std::string buffer(kIndexTextSize, '\0');
  index.clear();
  int r = DictGetTargetLemmaIndexes(handle, m_Dictionary, targetLemma, LEX_MODE_EXACT,
                                    buffer.data(), 0);
  if (r == LEX_NOT_FOUND) return r;
  SystemStruct system;
  if (r == 0) {
    index = buffer.c_str();
    r = DictGetSystemStructEx(handle, m_Dictionary, system.ints);
    if (r != 0) return r;
  }
  // The engine answers 106 for a text it will not hand out (a line feed, a NUL, too long).
  if (r == LEX_E_FORMAT ||
      (r == 0 && TargetLemmaIndexDamaged(index, system.ints[kSystemNextSourcePart]))) {
    m_DamagedTargetLemma = targetLemma;
    return kTargetLemmaIndexDamaged;
  }
  return r;
}

int CSense::DeleteTransfer(int index) {
  CTStruct* t = Transfer(index);
  if (t == nullptr) return LEX_NOT_FOUND;
  const long handle = GetTransHandle();
  const int n = t->m_TransferPart.sourcePartNumber;
  int r = 0;
  if (n > 0) {
    // Only this translation's record goes; the other records of the source part (the
    // sense's other translations and those the user never saw) stay as stored.
    std::string text;
    r = enginetexts::TransferParts(handle, m_Dictionary, n, text);
    if (r == 0) {
      std::vector<std::string> rest;
      bool found = false;
      for (const std::string& record : engineparts::TransferRecords(text.c_str())) {
        if (!found && engineparts::TransferNumber(record) == t->m_TransferPart.number) {
          found = true;
        } else {
          rest.push_back(engineparts::WritableTransfer(record));
        }
      }
      if (!found) {
        r = 0;
      } else if (rest.empty()) {
        r = DictDeleteTransferParts(handle, m_Dictionary, n);
      } else {
        std::string joined;
        r = engineparts::JoinTransfers(n, rest, joined);
        if (r == 0) r = DictUpdateTransferPartsChar(handle, m_Dictionary, joined.c_str());
      }
    } else if (r == LEX_NOT_FOUND) {
      r = 0;  // nothing stored under the source part: nothing to delete
    }
    if (r != 0) return r;
    if (t->m_pWord != nullptr && !t->m_pWord->m_StoredLemma.IsEmpty()) {
      std::string lemma = t->m_pWord->m_StoredLemma.str();
      r = DeleteTargetLemmaIndex(lemma.data(), n);
      if (!Fine(r)) return r;
      r = 0;
    }
  }
  m_Transfers.RemoveAt(index);
  delete t;
  return r;
}
