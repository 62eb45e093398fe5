#pragma once
// What an action changed in a dialog as the terminal shows it: the lines of the view after
// the action that the view before it did not have, so a person reads only the news.

#include <string_view>
#include <vector>

namespace parlora {

// The lines of after (without their line ends) that before lacks, counted: a line that
// stood once before and twice after is changed once. In the order of after; views into
// after.
std::vector<std::string_view> ChangedLines(std::string_view before, std::string_view after);

}  // namespace parlora
