#pragma once
// The engine's index texts.
//
// Lemma index of a headword: entries "key 0x01 number" joined by 0x02 (a reader takes
// 0x01 in place of 0x02 after a number). Target-lemma index of a target lemma: unsigned
// decimal numbers joined by 0x02. An entry matches only as a whole between separators.

#include <memory>
#include <string>
#include <string_view>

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

// Whether a key (or headword) can stand in an index text: it holds none of the text's
// separators (0x01, 0x02, a line feed), which would cut it or join it to its neighbours.
bool IsIndexKey(std::string_view key);
// "key 0x01 number" of one source part.
std::string LemmaIndexEntry(std::string_view key, int number);
// The decimal entry of a target-lemma index.
std::string TargetLemmaIndexEntry(unsigned number);

// Whether entry stands whole in an index text (between 0x02 separators or the ends).
bool HasIndexEntry(std::string_view text, std::string_view entry);
// Where it stands, as a byte offset; npos when it does not.
std::size_t IndexEntryPosition(std::string_view text, std::string_view entry);
// Appends entry, after 0x02 when text is not empty.
void AppendIndexEntry(std::string& text, std::string_view entry);
// Removes the first whole entry with the 0x02 before it (after it when it is first);
// false when it is not there.
bool RemoveIndexEntry(std::string& text, std::string_view entry);
