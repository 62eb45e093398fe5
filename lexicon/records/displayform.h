#pragma once
// The display form of a source part that arrives without one: derived from its word text
// (or its key) by the rules of the part's language.

#include "lexicon/records/partrecords.h"

// Fills part->displayForm when it is empty (cut to 101 bytes); converted from 1252 to 850
// when convert is non-zero. Always 0.
int MakeDisplayForm(sourcepart* part, int language, int convert);
