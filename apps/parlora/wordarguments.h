#pragma once
// The words of a command as the engine takes them, checked at the edge: writable in
// Windows-1252, not empty and within the engine's headword limit. A word that fails is a
// usage error (exit status 2) saying why, before anything is looked up.

#include <string>
#include <string_view>
#include <vector>

namespace parlora {

// The longest headword the engine takes, in bytes (Windows-1252: in characters).
int MaxHeadwordLength();

// The Windows-1252 form of one word; throws UsageError.
std::string HeadwordArgument(std::string_view typed);
std::vector<std::string> HeadwordArguments(const std::vector<std::string>& typed);

// What standard error gets for a word no look-up found: the word and up to five headwords
// near it ("did you mean: ..."), one line; or, when a dictionary holds the word under an
// index that cannot be read, that its entry is damaged. typed is UTF-8, word Windows-1252.
std::string NotFoundLine(std::string_view typed, const std::string& word);

}  // namespace parlora
