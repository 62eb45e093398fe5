#pragma once
// Headword lists given as one text, the words separated by ';' (the form in which the host
// hands several words to one export).

#include "platform/classlib/clist.h"

// Appends the pieces of words, cut at each ';', to headwords in their order. An empty piece
// stays an empty headword ("a;;b" gives "a", "" and "b"; "" gives one empty headword); a
// null text adds nothing. Pieces are taken as they are, blanks included.
void SplitHeadwordList(const char* words, CStringList& headwords);
