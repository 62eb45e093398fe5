#include "lexicon/entries/entryparts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "lexicon/entries/cursorkeeper.h"
#include "lexicon/records/displayform.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partstext.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

struct FreeDeleter {
  void operator()(sourcepart* p) const { std::free(p); }
};

// What the engine and the parts reader write into while a dictionary's parts are read:
// the text at its full size (64 KB) and the reader's array (128 records of 976 bytes).
// Made afresh for every key of every entry they were most of the allocating and clearing
// an entry's load did, so each thread keeps one set. Only the reading of the parts uses
// them, and it calls nothing that loads an entry: what it keeps is copied out first.
struct PartsScratch {
  // Not cleared: every read puts its own end byte in (the first and the last byte are set
  // around it), and an untouched page costs nothing.
  std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(kSourcePartsTextSize);
  std::unique_ptr<sourcepart, FreeDeleter> records;
  int capacity = 0;

  // Reads the parts stored under key: the engine's answer; on LEX_OK `parts` holds `count`
  // records in the scratch's array (null when the text does not parse) and `damaged` says
  // whether it holds a record no writer stores.
  int Read(long handle, int d, const char* key, sourcepart*& parts, int& count, bool& damaged) {
    parts = nullptr;
    count = 0;
    damaged = false;
    text[0] = '\0';
    const int got = DictGetSourcePartsChar(handle, d, LEX_MODE_EXACT, key, text.get(), 0);
    if (got != 0) return got;
    text[kSourcePartsTextSize - 1] = '\0';
    // The reader reuses the array it is given (growing it when needed) and frees it only
    // when it answers null.
    parts = ReadSourceParts(records.release(), capacity, count, text.get(), 0, nullptr, &damaged);
    records.reset(parts);
    if (parts == nullptr) capacity = 0;
    return got;
  }
};

PartsScratch& ThePartsScratch() {
  thread_local PartsScratch scratch;
  return scratch;
}

// Puts the parts of each key where the key's first live index entry stands, keeping the
// order inside a key; parts whose key was found nowhere in the text leave the order alone.
void OrderByKeyPlace(std::vector<sourcepart>& parts, const std::vector<std::size_t>& places) {
  if (std::is_sorted(places.begin(), places.end()) ||
      std::find(places.begin(), places.end(), std::string_view::npos) != places.end())
    return;
  std::vector<std::size_t> order(parts.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return places[a] < places[b]; });
  std::vector<sourcepart> sorted;
  sorted.reserve(parts.size());
  for (const std::size_t k : order) sorted.push_back(parts[k]);
  parts.swap(sorted);
}

// Whether the part is another headword's: its stored display form (a writer stores the
// headword there, cut to the field; many parts store none) names another headword, and
// that headword's index lists the part's number too, under any key (the number files the
// part's translations). A part listed by two indexes would be shown and saved by both.
bool IsOtherHeadwordsPart(long handle, int d, const sourcepart& part, const CString& headword) {
  const std::size_t width = sizeof part.displayForm - 1;
  const std::string shown(part.displayForm, ::strnlen(part.displayForm, width));
  if (shown.empty()) return false;
  const CString compared =
      shown.size() == width ? headword.Left(static_cast<int>(width)) : CString(headword);
  if (compared.CompareNoCase(CString(shown)) == 0) return false;
  std::vector<char> index(kIndexTextSize);
  std::array<char, LEX_MAX_HEADWORD> found{};
  // At or after, not exactly: an exact read would lock the other entry for editing inside a
  // transaction. The cursor stays where a host's walk left it.
  const CursorKeeper cursor(handle, d);
  if (DictGetLemmaIndexes(handle, d, shown.c_str(), LEX_MODE_AT_OR_AFTER, index.data(),
                          found.data()) != 0 ||
      shown != found.data())
    return false;
  index.back() = '\0';
  const LemmaIndexKeys other(index.data());
  for (int i = 0; i < other.Count(); ++i) {
    const std::span<const int> numbers = other.Numbers(i);
    if (std::find(numbers.begin(), numbers.end(), part.number) != numbers.end()) return true;
  }
  return false;
}

// Whether the part's stored display form is the headword's (cut to the field as a writer
// cuts it). Many parts store none: they name no headword.
bool NamesHeadword(const sourcepart& part, const CString& headword) {
  const std::size_t width = sizeof part.displayForm - 1;
  const std::string_view shown(part.displayForm, ::strnlen(part.displayForm, width));
  if (shown.empty()) return false;
  const std::string_view name(headword.GetString(), static_cast<std::size_t>(headword.GetLength()));
  return shown.size() == width ? name.substr(0, width) == shown : name == shown;
}

// The parts of the key that name the headword although the index does not list them: a
// store writing a new index would leave them out of it for good. An older deletion leaves
// index entries naming nothing, never parts that no index names.
int UnreachedParts(const sourcepart* records, int count, std::span<const int> listed,
                   const CString& headword) {
  int unreached = 0;
  for (int k = 0; k < count; ++k) {
    if (std::find(listed.begin(), listed.end(), records[k].number) == listed.end() &&
        NamesHeadword(records[k], headword))
      ++unreached;
  }
  return unreached;
}

}  // namespace

EntryParts ReadEntryParts(long handle, int d, const CString& headword, const char* indexText,
                          int sourceLanguage) {
  // An entry naming a part that is not stored (an older deletion left it) is skipped and
  // counted; it does not decide where its key stands, or a plural part would come before
  // its noun.
  EntryParts read;
  std::vector<sourcepart>& parts = read.parts;
  std::vector<std::size_t> keyPlaces;  // per part: where its key's first live entry stands
  const LemmaIndexKeys records(indexText);
  // A damaged index leaves its entry unreadable: what it hides would be lost on a store.
  if (records.Damaged()) ++read.unreadable;
  const std::string_view index(indexText != nullptr ? indexText : "");
  PartsScratch& scratch = ThePartsScratch();
  for (int i = 0; i < records.Count(); ++i) {
    const char* const key = records.Key(i);
    const std::span<const int> numbers = records.Numbers(i);
    const int listedCount = static_cast<int>(numbers.size());
    sourcepart* records = nullptr;
    int count = 0;
    bool damaged = false;
    const int got = scratch.Read(handle, d, key, records, count, damaged);
    if (got == LEX_NOT_FOUND) read.dangling += listedCount;
    if (got == LEX_E_FORMAT) read.unreadable += listedCount;
    if (got != 0 || records == nullptr) continue;
    // A key listing a part twice, or holding a record no writer stores, is damaged: its parts
    // are left out as unreadable, as when its text cannot be read, so that no store writes
    // over it.
    if (damaged || RepeatsPartNumber(records, count)) {
      read.unreadable += listedCount;
      continue;
    }
    // A part of this headword that the index does not reach (it names another number, or
    // the number is gone) is hidden: the entry is damaged, so that no store buries it.
    if (d != LEX_DICT_SYSTEM) read.unreadable += UnreachedParts(records, count, numbers, headword);
    SetWordAndLex(records, key, d, count);
    std::size_t keyPlace = std::string_view::npos;
    for (const int number : numbers) {
      if (std::none_of(records, records + count,
                       [&](const sourcepart& s) { return s.number == number; })) {
        ++read.dangling;
        continue;
      }
      keyPlace = std::min(keyPlace, IndexEntryPosition(index, LemmaIndexEntry(key, number)));
    }
    for (int k = 0; k < count; ++k) {
      sourcepart& p = records[k];
      const bool listed = std::find(numbers.begin(), numbers.end(), p.number) != numbers.end();
      if (!listed) continue;
      if (!IsSubPart(p.type) && d == LEX_DICT_SYSTEM) {
        MakeDisplayForm(&p, sourceLanguage, 0);
        if (headword.CompareNoCase(p.displayForm) != 0) continue;
      } else if (IsOtherHeadwordsPart(handle, d, p, headword)) {
        // Outside the system dictionary a part belongs to one headword: an index naming
        // another's is damaged. Left out as unreadable, so that no store writes the other's
        // records over.
        ++read.unreadable;
        continue;
      }
      parts.push_back(p);
    }
    keyPlaces.resize(parts.size(), keyPlace);
  }
  // The keys a writer files the headword's parts under (the headword lower-cased; a proper
  // name's as it is) that the index does not name: a part there naming the headword is hidden
  // as well (the index is empty or names keys that hold nothing of it). One keyed read each,
  // and none when the index names them.
  if (d != LEX_DICT_SYSTEM && !headword.IsEmpty() &&
      headword.GetLength() < static_cast<int>(sizeof(sourcepart::key))) {
    CString lower = headword;
    lower.MakeLower();
    std::vector<CString> own = {lower};
    if (lower != headword) own.push_back(headword);
    for (const CString& key : own) {
      bool named = false;
      for (int i = 0; i < records.Count() && !named; ++i) named = key == records.Key(i);
      if (named) continue;
      sourcepart* stored = nullptr;
      int count = 0;
      bool damaged = false;
      if (scratch.Read(handle, d, key.GetString(), stored, count, damaged) != 0 ||
          stored == nullptr)
        continue;
      read.unreadable += UnreachedParts(stored, count, {}, headword);
    }
  }
  OrderByKeyPlace(parts, keyPlaces);
  for (std::size_t i = parts.size(); i-- > 0 && parts.size() > 1;) {
    if (parts[i].type == 23) parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return read;
}
