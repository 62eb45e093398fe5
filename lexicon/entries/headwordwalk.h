#pragma once
// The headwords of a dictionary that equal a word ignoring case. The engine's collation
// sorts case and accent variants next to each other but in byte order among themselves
// ("Haus" before "haus"), so a walk that starts at the word itself would miss the variants
// before it; this one starts at the first variant.

#include <functional>
#include <string>

// Calls visit with each headword of dictionary that equals word ignoring case, in the
// dictionary's order, until visit answers true. The dictionary's cursor is left where it
// was (visit may move it meanwhile): a host may walk the dictionary and render each entry,
// and a rendering looks words up in passing.
// The walk and the visits read each dictionary in one snapshot (HeadwordReads).
void ForEachHeadwordIgnoringCase(long handle, int dictionary, const char* word,
                                 const std::function<bool(const std::string&)>& visit);

// While one lives, the session's reads see each dictionary as one snapshot and take the
// file's read locks once, not once for every statement: for a look-up that runs many
// small statements (a walk over the variants of a word, the entries it loads). Nests.
class HeadwordReads {
 public:
  explicit HeadwordReads(long handle);
  ~HeadwordReads();
  HeadwordReads(const HeadwordReads&) = delete;
  HeadwordReads& operator=(const HeadwordReads&) = delete;

 private:
  long handle_;
  bool held_;
};
