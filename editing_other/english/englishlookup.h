#pragma once
// Look-ups of existing English entries for the defaults of new words. The dictionaries are
// the active one (0) and then the system one (63) when English is the source language of
// the pair, else the one dictionary the pair looks its targets up in.

#include <functional>
#include <vector>

class CWord;

namespace englishlookup {

std::vector<int> EnglishDictionaries();

// Loads, one by one, the entries of dictionary whose headword equals word ignoring case
// and hands take the word of each entry's first sense of part of speech pos (null when the
// entry has none) until take answers true. True when take did.
bool FindEntryWord(const char* word, int pos, int dictionary,
                   const std::function<bool(CWord*)>& take);

}  // namespace englishlookup
