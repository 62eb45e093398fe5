#pragma once
// The engine's index texts.
//
// Lemma index of a headword: entries "key 0x01 number" joined by 0x02 (a reader takes
// 0x01 in place of 0x02 after a number). Target-lemma index of a target lemma: unsigned
// decimal numbers joined by 0x02. An entry matches only as a whole between separators.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/records/collections.h"
#include "lexicon/records/partrecords.h"

// One lemma-index record as an element of a collection.
class CLemmaIndex : public CObject, public lemmaindex {
 public:
  CLemmaIndex();
};

// The records of one lemma-index text; owns them and deletes them when it goes away.
class CLemmaIndexList : public CCollection {
 public:
  CLemmaIndexList() = default;
  ~CLemmaIndexList() override { FreeAll(); }
  CLemmaIndex* Record(int index) const { return static_cast<CLemmaIndex*>(GetAt(index)); }
};

// One record per distinct key (exact bytes, cut to 255), with its part numbers in order of
// first appearance and without repeats (at most 256; further numbers are left out).
std::unique_ptr<CLemmaIndexList> ParseLemmaIndex(const char* text);

// The same keys and numbers as ParseLemmaIndex, in the same order, held by value: an
// entry's load parses an index text for every dictionary it reads, and a heap record of
// 1.3 KB for each key cost more than the parse.
class LemmaIndexKeys {
 public:
  explicit LemmaIndexKeys(const char* text);

  int Count() const { return static_cast<int>(m_keys.size()); }
  // Whether the text holds what no writer writes: a number that is not a decimal above 0,
  // a key without its number or a stray separator.
  bool Damaged() const { return m_damaged; }
  // Terminated, at most 255 bytes.
  const char* Key(int index) const { return m_keys[static_cast<std::size_t>(index)].key.c_str(); }
  std::span<const int> Numbers(int index) const {
    return m_keys[static_cast<std::size_t>(index)].numbers;
  }

 private:
  struct Entry {
    std::string key;
    std::vector<int> numbers;
  };
  std::vector<Entry> m_keys;
  bool m_damaged = false;
};

// Whether a lemma-index text holds what no writer writes, as LemmaIndexKeys::Damaged judges
// it, without keeping its keys: for a reader that judges many indexes and uses none.
bool LemmaIndexDamaged(const char* text);

// Whether a key (or headword) can stand in an index text: it holds none of the text's
// separators (0x01, 0x02, a line feed), which would cut it or join it to its neighbours.
bool IsIndexKey(std::string_view key);
// "key 0x01 number" of one source part.
std::string LemmaIndexEntry(std::string_view key, int number);
// The decimal entry of a target-lemma index.
std::string TargetLemmaIndexEntry(unsigned number);
// The stores' answer for a damaged target-lemma index (TargetLemmaIndexDamaged, or a text the
// engine will not hand out): they write nothing, and no retry can mend it. Beside the engine's
// results (lexstore.h), which stop at 115.
inline constexpr int kTargetLemmaIndexDamaged = 117;
// The stores' answer when a target lemma's index would pass its 2,048 bytes (one translation
// shared by more headwords than it can name): nothing is written. Apart from the engine's
// results and from 117.
inline constexpr int kTargetLemmaIndexFull = 150;
// Whether a target-lemma index text holds what no writer writes: an item that is not a
// decimal above 0 as TargetLemmaIndexEntry spells it, a number given twice, a number the
// dictionary has not handed out yet (nextSourcePart and above: no part has it), or a text
// as long as its buffer. A store that extends or shortens such a text would bury it. An
// empty text is no damage.
bool TargetLemmaIndexDamaged(std::string_view text, int nextSourcePart);

// Whether entry stands whole in an index text (between 0x02 separators or the ends).
bool HasIndexEntry(std::string_view text, std::string_view entry);
// Where it stands, as a byte offset; npos when it does not.
std::size_t IndexEntryPosition(std::string_view text, std::string_view entry);
// Appends entry, after 0x02 when text is not empty.
void AppendIndexEntry(std::string& text, std::string_view entry);
// Removes the first whole entry with the 0x02 before it (after it when it is first);
// false when it is not there.
bool RemoveIndexEntry(std::string& text, std::string_view entry);
