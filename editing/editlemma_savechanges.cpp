// Storing only the senses an entry's change touched: a loaded sense that nothing changed
// stays as stored, a changed one is written again in its place, a new one where a full save
// would put it. Readers then see the entry as a full save would leave it: the load orders
// the senses as they are stored, and a full save stores them in the order the load gave.
//
// Only an entry stored exactly as a full save would store it is stored this way: its index
// and its keys in the entry's order, every sense with its own numbered parts and
// translations. Anything else (a sense passed over or unreadable, an index naming other
// parts, translations shown from another sense or filed under target lemmas, numbers the
// reader made up, a headword other than the loaded one, a deleted sense or translation,
// an order the sort changes) takes the full save, which writes everything afresh.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editlemma_views.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/viewstates.h"
#include "lexicon/entries/engineparts.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partstext.h"
#include "lexicon/words/word.h"
#include "platform/classlib/modulestate.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "resources/wordforge_module.h"

using editlemma::kActiveDictionary;
using editlemma::ViewAt;
using editlemma::ViewOf;

namespace {

CEditTStruct* TranslationAt(const CEditSense& view, int index) {
  return static_cast<CEditTStruct*>(view.m_Translations.GetAt(index));
}

bool Kept(int state) {
  return state == kStateLoaded || state == kStateChanged || state == kStateNew;
}

// Whether a translation has an entry in the index of target lemmas (only a lemma ending in
// "." has): every store of its sense files it again, after the entries stored since, so a
// sense left as stored would keep an older place there than a full save gives it.
bool InTargetIndex(const CTStruct& transfer) {
  const CWord* word = transfer.m_pWord;
  if (word == nullptr) return false;
  const std::string lemma = word->m_Lemma.str();
  return !word->m_StoredLemma.IsEmpty() || (!lemma.empty() && lemma.back() == '.');
}

// Loaded, with one new translation and the others as loaded: the case its store can take
// without rewriting the others (CEditSense::StoreAddedTranslation checks the rest).
bool OneTranslationAdded(const CEditSense& view) {
  if (view.m_EditState == kStateNew) return false;
  int added = 0;
  for (int t = 0; t < view.m_Translations.GetSize(); ++t) {
    const int state = TranslationAt(view, t)->m_EditState;
    if (state == kStateNew) {
      ++added;
    } else if (state != kStateLoaded) {
      return false;
    }
  }
  return added == 1 && view.m_Translations.GetSize() > 1;
}

std::string KeyOf(const sourcepart& part) {
  return std::string(part.key, strnlen(part.key, sizeof part.key));
}

// A loaded sense of the active dictionary whose stored rows are its own: numbered parts
// under distinct keys (a key's place is kept part by part), and translations with the
// numbers they are stored under, none of them another sense's (a sense without
// translations of its own shows those of the entry's first part; a store writes copies)
// nor in the index of target lemmas.
bool StoredAsLoaded(const CSense& sense, std::vector<int>& transferNumbers) {
  std::vector<std::string> keys;
  for (int i = 0; i < sense.m_SourceParts.GetSize(); ++i) {
    const sourcepart* part = sense.SourcePart(i);
    if (part == nullptr || part->number <= 0) return false;
    const std::string key = KeyOf(*part);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
    keys.push_back(key);
  }
  // A sense left without translations is deleted by any store: that is the full save's.
  if (keys.empty() || sense.m_Transfers.GetSize() == 0) return false;
  for (int t = 0; t < sense.m_Transfers.GetSize(); ++t) {
    const CTStruct* transfer = sense.Transfer(t);
    if (transfer == nullptr || transfer->m_StandInNumber || InTargetIndex(*transfer)) return false;
    const int number = transfer->m_TransferPart.number;
    if (number <= 0) return false;
    if (std::find(transferNumbers.begin(), transferNumbers.end(), number) != transferNumbers.end())
      return false;
    transferNumbers.push_back(number);
  }
  return true;
}

// The index entries of the loaded senses in the entry's order, each once: the index a full
// save writes (the new senses' entries aside).
std::vector<std::string> EntriesInOrder(const std::vector<const CSense*>& loaded) {
  std::vector<std::string> entries;
  for (const CSense* sense : loaded) {
    for (int i = 0; i < sense->m_SourceParts.GetSize(); ++i) {
      const sourcepart* part = sense->SourcePart(i);
      std::string entry = LemmaIndexEntry(KeyOf(*part), part->number);
      if (std::find(entries.begin(), entries.end(), entry) == entries.end())
        entries.push_back(std::move(entry));
    }
  }
  return entries;
}

// Whether the headword's index in the active dictionary is, entry for entry, the one a full
// save would write.
bool IndexInOrder(const char* headword, const std::vector<const CSense*>& loaded) {
  char text[kIndexTextSize];
  text[0] = '\0';
  const int r = DictGetLemmaIndexes(GetTransHandle(), kActiveDictionary, headword, LEX_MODE_EXACT,
                                    text, nullptr);
  if (r != 0) return false;
  text[sizeof text - 1] = '\0';
  std::string expected;
  for (const std::string& entry : EntriesInOrder(loaded)) AppendIndexEntry(expected, entry);
  return expected == text;
}

// The numbers of the senses' parts under key, in the entry's order.
std::vector<int> PartsUnder(const std::vector<const CSense*>& senses, const std::string& key) {
  std::vector<int> numbers;
  for (const CSense* sense : senses)
    for (int i = 0; i < sense->m_SourceParts.GetSize(); ++i)
      if (const sourcepart* part = sense->SourcePart(i); part != nullptr && KeyOf(*part) == key)
        numbers.push_back(part->number);
  return numbers;
}

int NumberOf(const sourcepart& part) { return part.number; }
int NumberOf(int number) { return number; }

// The parts (or their numbers) as a full save of the entry leaves them: each of its senses
// takes its parts out and writes them after the others, so its own stand last, in the
// entry's order.
template <typename Part>
std::vector<Part> InEntryOrder(const std::vector<Part>& stored, const std::vector<int>& own) {
  std::vector<Part> ordered;
  ordered.reserve(stored.size());
  for (const Part& part : stored)
    if (std::find(own.begin(), own.end(), NumberOf(part)) == own.end()) ordered.push_back(part);
  for (const int number : own) {
    const auto at = std::find_if(stored.begin(), stored.end(),
                                 [&](const Part& part) { return NumberOf(part) == number; });
    if (at != stored.end()) ordered.push_back(*at);
  }
  return ordered;
}

template <typename Part>
bool SameOrder(const std::vector<Part>& a, const std::vector<Part>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Part& x, const Part& y) { return NumberOf(x) == NumberOf(y); });
}

// Whether every key of the loaded senses can be read and holds each of their parts. The
// keys whose parts stand otherwise than a full save leaves them (another headword's part
// written after them: it shares the key, differing in case) go into disordered.
bool KeysHoldTheirParts(const std::vector<const CSense*>& loaded,
                        std::vector<std::string>& disordered) {
  std::vector<std::string> keys;
  for (const CSense* sense : loaded)
    for (int i = 0; i < sense->m_SourceParts.GetSize(); ++i)
      if (const std::string key = KeyOf(*sense->SourcePart(i));
          std::find(keys.begin(), keys.end(), key) == keys.end())
        keys.push_back(key);
  std::vector<int> stored;  // only the numbers count here
  for (const std::string& key : keys) {
    if (engineparts::ReadKeyPartNumbers(GetTransHandle(), kActiveDictionary, key.c_str(), stored) !=
        0)
      return false;
    const std::vector<int> own = PartsUnder(loaded, key);
    for (const int number : own)
      if (std::count(stored.begin(), stored.end(), number) != 1) return false;
    if (!SameOrder(InEntryOrder(stored, own), stored)) disordered.push_back(key);
  }
  return true;
}

// Puts the parts of the key in the order a full save of the senses leaves them.
int PutInEntryOrder(const std::string& key, const std::vector<const CSense*>& senses) {
  const long handle = GetTransHandle();
  engineparts::KeyParts stored;
  int r = engineparts::ReadKeyParts(handle, kActiveDictionary, key.c_str(), stored);
  if (r != 0) return r;
  std::vector<sourcepart> ordered = InEntryOrder(stored.parts, PartsUnder(senses, key));
  if (SameOrder(ordered, stored.parts)) return 0;
  stored.parts = std::move(ordered);
  return engineparts::WriteKeyParts(handle, kActiveDictionary, key.c_str(), stored);
}

// The loaded senses of the active dictionary, in the entry's order.
std::vector<const CSense*> LoadedSenses(const CSenseCol& senses, const CCollection& views) {
  std::vector<const CSense*> loaded;
  for (int i = 0; i < senses.GetSize(); ++i) {
    const CSense* sense = senses.Sense(i);
    const CEditSense* view = ViewOf(views, sense);
    if (sense->m_Dictionary == kActiveDictionary && view->m_EditState != kStateNew)
      loaded.push_back(sense);
  }
  return loaded;
}

}  // namespace

bool CEditLemma::OnlyChangesToStore(std::vector<std::string>& disordered) {
  const CLemma& lemma = *m_pLemma;
  // A load that failed anywhere leaves it to the full save, which refuses it.
  if (lemma.m_DanglingEntries != 0 || lemma.m_Unreadable != 0 || lemma.m_LoadFailure != 0)
    return false;
  if (m_Senses.GetSize() != lemma.m_Senses.GetSize()) return false;
  for (int i = 0; i < lemma.m_Senses.GetSize(); ++i) {
    const CSense* sense = lemma.m_Senses.Sense(i);
    const CEditSense* view = ViewOf(m_Senses, sense);
    if (sense == nullptr || view == nullptr || !Kept(view->m_EditState)) return false;
    for (int t = 0; t < view->m_Translations.GetSize(); ++t)
      if (!Kept(TranslationAt(*view, t)->m_EditState)) return false;
  }
  const std::vector<const CSense*> loaded = LoadedSenses(lemma.m_Senses, m_Senses);
  if (loaded.empty()) return true;
  std::vector<int> transferNumbers;
  for (const CSense* sense : loaded)
    if (!StoredAsLoaded(*sense, transferNumbers)) return false;
  // The rows stay under the headword they were loaded under, byte for byte.
  const std::string headword = lemma.m_Headword.str();
  if (m_LoadedHeadword.IsEmpty() || headword != m_LoadedHeadword.str()) return false;
  return IndexInOrder(headword.c_str(), loaded) && KeysHoldTheirParts(loaded, disordered);
}

int CEditLemma::SaveChanges(bool* wholeEntry) {
  if (wholeEntry != nullptr) *wholeEntry = true;
  if (m_pLemma == nullptr) return SaveInDB(0);
  CSenseCol& senses = m_pLemma->m_Senses;
  for (int i = 0; i < senses.GetSize(); ++i)
    if (ViewOf(m_Senses, senses.Sense(i)) == nullptr) return SaveInDB(0);
  const std::vector<const CSense*> before = LoadedSenses(senses, m_Senses);
  // With every loaded sense changed there is nothing to leave as stored, unless a sense
  // only gained a translation: its other rows stay.
  if (std::all_of(before.begin(), before.end(), [&](const CSense* sense) {
        const CEditSense& view = *ViewOf(m_Senses, sense);
        return !viewstates::Untouched(view) && !OneTranslationAdded(view);
      })) {
    // A new entry's senses are all it holds: writing them is writing only what changed.
    if (wholeEntry != nullptr) *wholeEntry = !before.empty();
    return SaveInDB(0);
  }
  // The loaded senses came sorted; should the change have moved one, the full save writes
  // them all in their new order.
  senses.Sort();
  std::vector<std::string> disordered;
  if (LoadedSenses(senses, m_Senses) != before || !OnlyChangesToStore(disordered))
    return SaveInDB(0);

  AFX_MANAGE_STATE(WordforgeModuleState());
  if (wholeEntry != nullptr) *wholeEntry = false;
  const std::string headword = m_pLemma->m_Headword.str();
  std::vector<const CSense*> stored;  // every sense of the active dictionary, in order
  for (int i = 0; i < senses.GetSize(); ++i) {
    CSense* sense = senses.Sense(i);
    if (sense->m_Dictionary != kActiveDictionary) continue;
    stored.push_back(sense);
    CEditSense* view = ViewOf(m_Senses, sense);
    if (viewstates::Untouched(*view)) continue;
    // The senses after it are still as stored: it goes before them.
    std::vector<const CSense*> later;
    for (const CSense* other : before)
      if (senses.GetItemIndex(const_cast<CSense*>(other)) > i) later.push_back(other);
    // A translation added to it alone writes only its own rows.
    bool added = false;
    if (const int r = view->StoreAddedTranslation(added); added) {
      if (r != 0) return r;
      continue;
    }
    std::string text = headword;
    if (const int r = view->Store(text.data(), &later); r != 0) return r;
  }
  for (const std::string& key : disordered)
    if (const int r = PutInEntryOrder(key, stored); r != 0) return r;
  return 0;
}
