#pragma once
// The English items of a translation of a German verb, where the maker has to say more than
// the entry model proposes. The model gives each translation one item per complement slot
// of the source word ("nom", "acc", "del" for a "sich", ...); this adjusts them after the
// source's frame was set and the translations took it over.

#include <string>

#include "apps/parlora/maker/demosource.h"

class CWord;

namespace demo {

// The item for the source's prepositional object (without one, for its object) becomes a
// prepositional object with the English preposition: "warten auf" = "wait for", "suchen" =
// "look for". The other items stay. False when the items do not match the slots.
bool SetTargetPreposition(CWord& source, CWord& target, const DemoSense& sense,
                          const std::string& preposition);

}  // namespace demo
