#pragma once
// The test seam on the reads of a headword's lemma index (FailLemmaReadsForTesting): which
// reads are to fail, and how. Off unless a test sets one.

#include <string_view>

namespace lexstore {

// The engine's answer for this read of dict's lemma index of headword in place of reading it
// (one of the reads the seam was told to fail), or 0 to read it.
int InjectedLemmaReadFault(int dict, std::string_view headword);

}  // namespace lexstore
