#pragma once
// Tracing an inflected French or Spanish adjective to an adjective entry of the dictionary:
// the form's base-form candidates are looked up in the lemma index one after another, and
// each headword that matches a candidate is loaded until one has an adjective sense.

#include <functional>

#include "platform/classlib/cstring.h"

class CSense;

namespace baseformsearch {

// Size of the form buffer every search works in.
inline constexpr int kFormBufferSize = 1024;

// Decides on the adjective sense of a loaded headword; true ends the search as found.
using SenseCheck = std::function<bool(CSense& sense, const char* headword)>;

// Searches dictionary for the candidates of form (a buffer of kFormBufferSize bytes, which
// holds the candidate being tried while the search runs and the original text again after
// it). pair is the language pair of the loaded entries. True when check accepted a sense.
bool FindAdjective(char* form, int dictionary, int pair, const SenseCheck& check);

// The language pair of the look-ups: the host options' pair; without an options object the
// pair the language globals describe.
int CurrentPair();

// The whole look-up of an adjective form for a source language (4 French, 2 Spanish): the
// engine's base form replaces form when it knows one; then, when the current source language
// is that language, dictionary 0 and after it dictionary 63 with the current pair; otherwise
// the reverse look-up dictionary with the reverse pair. search is FindAdjective with the
// language's check. form holds its own text again on return.
bool LookupBaseForm(char* form, int language,
                    const std::function<bool(char* form, int dictionary, int pair)>& search);

// The default feminine of a French masculine form, from the inflection library.
CString DefaultFeminine(const CString& masculine);

}  // namespace baseformsearch
