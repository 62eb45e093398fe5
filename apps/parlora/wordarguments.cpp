#include "apps/parlora/wordarguments.h"

#include <algorithm>
#include <array>
#include <vector>

#include "apps/parlora/damagedentry.h"
#include "apps/parlora/headwordlist.h"
#include "apps/parlora/similarwords.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {
namespace {

constexpr std::size_t kSuggestions = 5;
constexpr std::size_t kShownStart = 40;  // of a word too long to show whole

// Whether a dictionary of the session holds the word under an index it cannot read.
bool HeldDamaged(const std::string& word) {
  const long handle = GetTransHandle();
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  if (DictGetDictList(handle, list.data()) != 0) return false;
  std::vector<char> index(LEX_MAX_INDEX);
  for (int dict = 0; dict < LEX_DICT_COUNT; ++dict) {
    if (list[static_cast<std::size_t>(dict)].present != 0 &&
        DictGetLemmaIndexes(handle, dict, word.c_str(), LEX_MODE_EXACT, index.data(), nullptr) ==
            LEX_E_FORMAT)
      return true;
  }
  return false;
}

}  // namespace

int MaxHeadwordLength() { return LEX_MAX_HEADWORD - 1; }

std::string HeadwordArgument(std::string_view typed) {
  if (typed.empty()) throw UsageError("a word is empty");
  std::string word = ArgumentToWindows1252(typed);
  if (word.size() > static_cast<std::size_t>(MaxHeadwordLength())) {
    throw UsageError("the word \"" + ForTerminal(word.substr(0, kShownStart)) + "...\" has " +
                     std::to_string(word.size()) + " characters; a headword has at most " +
                     std::to_string(MaxHeadwordLength()));
  }
  return word;
}

std::vector<std::string> HeadwordArguments(const std::vector<std::string>& typed) {
  std::vector<std::string> out;
  out.reserve(typed.size());
  for (const std::string& word : typed) out.push_back(HeadwordArgument(word));
  return out;
}

std::string NotFoundLine(std::string_view typed, const std::string& word) {
  // A dictionary may hold the word under an index it cannot read, which the word's own
  // look-up names: said as every reader says a damaged entry.
  if (HeldDamaged(word)) return DamagedEntryLine(GetTransHandle(), word);
  std::string line = "parlora: no dictionary holds \"" + std::string(typed) + "\"";
  // The spellings within two edits first, nearest first; then the neighbours in the
  // engine's order, those that share the word's start before the others.
  std::string hidden;
  std::vector<std::string> near = SimilarHeadwords(GetTransHandle(), word, kSuggestions, &hidden);
  // A headword near the word that a dictionary's index hides: the list would leave it out.
  if (!hidden.empty()) return DamagedEntryLine(GetTransHandle(), hidden);
  for (const std::string& neighbour : NearestHeadwords(word, kSuggestions)) {
    if (near.size() == kSuggestions) break;
    if (std::find(near.begin(), near.end(), neighbour) == near.end()) near.push_back(neighbour);
  }
  for (std::size_t i = 0; i < near.size(); ++i)
    line += (i == 0 ? "; did you mean: " : ", ") + ForTerminal(near[i]);
  return line + "\n";
}

}  // namespace parlora
