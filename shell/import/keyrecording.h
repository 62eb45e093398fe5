#pragma once
// What importing an entry's lines back and building its XML read and wrote in the scratch
// dictionary, by key: the check of a word list learns from it which entries' lines may come
// back otherwise once the lines of others changed (an entry reading a key another writes),
// instead of guessing it from their texts.
//
// Keys are kept as 64-bit hashes of the table and the key folded (case, accents and ß off,
// any run of other than letters and digits one blank), so that keys the engine's collation
// takes as equal meet; two keys that share a hash only widen the search.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

struct RecordedKeys {
  std::vector<std::uint64_t> reads;   // sorted, each once
  std::vector<std::uint64_t> writes;  // sorted, each once
  // A read whose answer hangs on records under other keys (a walk, a seek to the next
  // headword): the entry may read anything.
  bool readsAnything = false;
};

// One round's recording: what the caller gives, what the round hands back.
struct KeyRecording {
  // The lines of each headword's entry, in the order the lines are handed over (a line
  // ends with a line feed).
  std::vector<std::size_t> linesPerEntry;
  // The digits a number in an index text may have where the whole list is imported (0:
  // not known, nothing is compared).
  int numberDigits = 0;
  // Each headword's keys, once its entry was built (after the round's cameBack of it).
  std::function<void(std::size_t index, const RecordedKeys& keys)> keysOf;

  // The most digits of a number in an index text written in the round.
  int widestNumber = 0;
  // An index text written in the round would not fit had its numbers numberDigits digits:
  // importing the whole list might refuse what this round stored (its numbers are larger).
  bool indexMayOverflow = false;
  // The recording could not be kept (its scratch file failed): keysOf was not called for
  // every entry.
  bool failed = false;
};

// The hash a key of an engine table (LEX_KEYS_...) is kept as.
std::uint64_t RecordedKeyHash(int table, std::string_view key);
