#pragma once
// Closed-class words (conjunctions, prepositions, pronouns, articles, numerals, particles)
// are CRest words: the entry model reads them, but its words write no records for them (a
// dictionary gets them from elsewhere). The maker writes their records here straight
// through the engine, in the form the model's readers take: one source part of the word's
// type under the headword (word text, display form, description), listed in the headword's
// lemma index beside any parts stored before, and one transfer record per translation with
// its region and subject areas as the word classes write them.

#include <string>

#include "apps/parlora/maker/demosource.h"

namespace demo {

// Stores the sense under headword in dictionary, inside the caller's transaction; a failure
// throws DemoSourceError naming fileName and the line of the sense or translation.
void StoreClosedClassSense(long handle, int dictionary, const std::string& headword,
                           const DemoSense& sense, const std::string& fileName);

}  // namespace demo
