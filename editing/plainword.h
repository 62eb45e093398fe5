#pragma once
// A word without an edit word (a language without edit classes): nothing composes or splits
// its segments, so it is kept and stored as it was typed or loaded. One rule for its text, so
// that the word list, the rendering and the XML writers show the same: the lemma text (as
// typed, or as loading read it), else the base form the reader left.

#include "platform/classlib/cstring.h"

class CWord;

namespace plainword {

// The text the word shows and its lemma index takes.
CString Text(const CWord& word);

// The word becomes one plain text: lemma text and base form, its segments dropped, so that
// the new text is what gets stored.
void SetText(CWord& word, const CString& text);

// Before a store: a word with neither base form nor segments takes its lemma text as its
// base form, the text its record is written from.
void KeepTextForStore(CWord& word);

}  // namespace plainword
