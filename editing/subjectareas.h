#pragma once
// A word's subject areas as the edit model changes them. A key is kept at most 63 characters
// long (CWordSubjectArea): every comparison and every registration with the dictionary takes
// the key as kept, so a long key is one area, found again and registered under the key the
// word's record holds.

#include "platform/classlib/cstring.h"

class CWord;

namespace subjectareas {

inline constexpr int kKeptKeyLength = 63;

// The key as a subject-area record keeps it.
CString KeptKey(const CString& key);

// Whether the word has an area with this key (compared as kept).
bool HasKey(const CWord& word, const CString& key);

// Adds an area with the key (and name) unless the word has the key already or the key is
// empty; true when added.
bool AddKey(CWord& word, const CString& key, const CString& name = CString());

// Each piece of a comma-separated text, blanks collapsed, becomes an area key of the word
// (empty pieces and keys the word has are passed by) and is registered with the dictionary
// under the key as kept; a refusal of the registration (a key the dictionary has, for one)
// changes nothing for the word.
void AddKeysFromText(CWord& word, const CString& text, int dictionary);

}  // namespace subjectareas
