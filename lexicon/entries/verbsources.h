#pragma once
// The stored verb of a headword, read from its source records alone: for a look-up that
// only asks how a stored verb splits into prefixes and stem, and may ask it of many
// headwords. No entry is built: the other senses' words are never made.

#include <memory>

#include "lexicon/words/verb.h"

// The verb word of the first verb sense that CLemma(pair, headword).LoadSources(dictionary)
// would make, filled from the same records; null when that load would make none (no such
// headword, no verb sense, records that cannot be read). dictionary is a number 0-63.
std::unique_ptr<CVerb> LoadFirstStoredVerb(int pair, int dictionary, const char* headword);
