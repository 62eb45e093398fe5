#pragma once
// Everything of an entry model that a load sets and a later change or store of it reads,
// written out as lines of text: the headwords, every sense in the model's order with its
// records as the store writes them, its translations with theirs, the edit states, the
// numbers and the entry rendered with every field. Two models that give the same text
// store the same next change alike. The import compares the entry it kept from the last
// line with a fresh load by it when asked to check (keptentry.h).

#include <string>
#include <string_view>

class CEditLemma;

namespace entrysnapshot {

std::string Of(CEditLemma& entry, int stringOffset);
// The first line where the two texts part, with its number; empty when they are the same.
std::string FirstDifference(std::string_view a, std::string_view b);

}  // namespace entrysnapshot
