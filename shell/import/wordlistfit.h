#pragma once
// Whether a new translation's records can be written, measured as the store measures them:
// the word classes fill the source parts of the translation's sense and the translation's
// transfer part exactly as a store would, into scratch records. The length limits of a
// word list's fields only estimate this (a multi-word target is stored as segments, a
// sentence as a segment list and a key); a line whose records do not fit is refused
// before its store, which would fail however often it were tried.

class CLemma;
class CTStruct;

namespace wordlistfit {

// Runs inside the line's transaction of the dictionary and writes nothing: the part numbers
// the word classes draw while filling are those the store would draw (ScratchPartNumbers).
// True when the translation is not found in the entry, or when the dictionary hands out no
// part numbers (a damaged counter, an unreadable record): the store then decides and says
// why.
bool RecordsFit(const CLemma& entry, const CTStruct& translation, int dictionary);

}  // namespace wordlistfit
