#pragma once
// The shape a dictionary's stored subject-area list keeps: every area's parent is the root
// ("1root" or empty) or an area of the same list, so following parents from any area
// reaches the root; no area lies below itself. Keys compare as the engine compares them
// (case folded). Engine code: the writers check the list as it will be stored, inside the
// change that stores it.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace lexstore {

// The folded keys of the records from which following parents does not reach the root:
// a parent missing from records, or a cycle.
std::set<std::string> UnrootedAreas(const std::vector<SGRecord>& records);
// The folded keys of key and of every record below it.
std::set<std::string> AreaWithDescendants(const std::vector<SGRecord>& records,
                                          std::string_view key);
// A key as the sets above hold it.
std::string FoldedKey(std::string_view key);

}  // namespace lexstore
