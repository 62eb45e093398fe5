/*
 * Compares two texts as counted sets of lines: each line of the new text uses up one equal line of
 * the old, and a line that finds none left is a change.
 */
#include "apps/parlora/player/changedlines.h"

#include <map>

namespace parlora {
namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return out;
}

}  // namespace

std::vector<std::string_view> ChangedLines(std::string_view before, std::string_view after) {
  std::map<std::string_view, int> old;
  for (const std::string_view line : Lines(before)) ++old[line];
  std::vector<std::string_view> out;
  for (const std::string_view line : Lines(after)) {
    // A line that before lacks is added here with count 0, so it goes to out.
    int& left = old[line];
    if (left > 0) {
      --left;
    } else {
      out.push_back(line);
    }
  }
  return out;
}

}  // namespace parlora
