#include "lexicon/entries/headwordwalk.h"

#include <array>
#include <optional>
#include <string_view>

#include "lexicon/entries/cursorkeeper.h"
#include "platform/classlib/cstring.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

// The first-pass key of the engine's collation, near enough to find the group of variants:
// lower case, accents of Windows-1252 letters dropped.
std::string Fold(std::string_view text) {
  static const char kBase[65] =
      "aaaaaaaceeeeiiiidnooooo*ouuuuyts"   // 0xC0-0xDF
      "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // 0xE0-0xFF
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') {
      out += static_cast<char>(b - 'A' + 'a');
    } else if (b >= 0xC0) {
      out += kBase[b - 0xC0];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

HeadwordReads::HeadwordReads(long handle) : handle_(handle), held_(LexBeginReads(handle) == 0) {}

HeadwordReads::~HeadwordReads() {
  if (held_) LexEndReads(handle_);
}

namespace {

// The first text of the engine's order among those equal to text but for case and accents
// (LexCollationFloor); empty when it would be too long to look up.
std::string Floor(const char* text) {
  std::array<char, LEX_MAX_HEADWORD> floor{};
  if (LexCollationFloor(text, floor.data()) != 0) return {};
  return floor.data();
}

// Whether text's floor is floor. The engine folds a byte below 0x80 to itself, a small
// letter written as its capital, so a text whose leading ASCII bytes part from the floor
// is told apart without asking for its floor: most often the headword after the group.
bool HasFloor(const char* text, const std::string& floor) {
  std::size_t i = 0;
  for (; text[i] != '\0'; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x80) return Floor(text) == floor;
    const char folded = b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : text[i];
    if (i >= floor.size() || floor[i] != folded) return false;
  }
  return i == floor.size();
}

// Whether a look-up or step of the walk found a row: a sound one, or one the engine cannot
// take (LEX_E_FORMAT), which comes with its headword and the cursor on it. Such a row is
// visited like any other, so that the visit finds its entry damaged, and the walk goes on
// past it: the headwords after it are not lost.
bool FoundRow(int rc) { return rc == LEX_OK || rc == LEX_E_FORMAT; }

// Visits the headwords from the one in headword on while inGroup holds for them, those equal
// to word but for case; the cursor is put back on each before it steps on. rc: what the
// look-up that put headword there answered.
void VisitGroup(long handle, int dictionary, const char* word,
                std::array<char, LEX_MAX_HEADWORD>& headword, int rc,
                const std::function<bool(const char*)>& inGroup,
                const std::function<bool(const std::string&)>& visit) {
  while (FoundRow(rc) && inGroup(headword.data())) {
    if (CString(headword.data()).CompareNoCase(word) == 0) {
      const std::string current = headword.data();
      if (visit(current)) return;
      // Visiting may have moved the cursor (loading the entry): back onto the current one,
      // which the snapshot still holds, so it need not be looked up again. A damaged row's
      // headword may have been handed out cut: the look-up of that name finds the row itself
      // (LEX_E_FORMAT), where putting the cursor on the cut name would step onto it again.
      if (rc == LEX_E_FORMAT) {
        if (!FoundRow(DictGetLemmaIndexes(handle, dictionary, current.c_str(), LEX_MODE_EXACT,
                                          nullptr, headword.data())))
          return;
      } else if (LexSetCursor(handle, dictionary, current.c_str()) != 0) {
        return;
      }
    }
    rc = DictGetNextLemmaIndexes(handle, dictionary, nullptr, headword.data());
  }
}

// Walks from the last headword at or before the word back to the first of the group, then
// forward: for a word whose floor is too long to look up.
void VisitFromTheWord(long handle, int dictionary, const char* word,
                      const std::function<bool(const std::string&)>& visit) {
  const std::string key = Fold(word);
  std::array<char, LEX_MAX_HEADWORD> headword{};
  std::string first;
  if (FoundRow(DictGetLemmaIndexes(handle, dictionary, word, LEX_MODE_AT_OR_BEFORE, nullptr,
                                   headword.data()))) {
    while (Fold(headword.data()) == key) {
      first = headword.data();
      if (!FoundRow(DictGetPrevLemmaIndexes(handle, dictionary, nullptr, headword.data()))) break;
    }
  }
  const char* start = first.empty() ? word : first.c_str();
  const int mode = first.empty() ? LEX_MODE_AT_OR_AFTER : LEX_MODE_EXACT;
  const int rc = DictGetLemmaIndexes(handle, dictionary, start, mode, nullptr, headword.data());
  VisitGroup(
      handle, dictionary, word, headword, rc, [&](const char* h) { return Fold(h) == key; }, visit);
}

}  // namespace

void ForEachHeadwordIgnoringCase(long handle, int dictionary, const char* word,
                                 const std::function<bool(const std::string&)>& visit) {
  if (word == nullptr || word[0] == '\0') return;
  const HeadwordReads reads(handle);
  // Most words asked have no spelling in the dictionary: that is told without a walk, and
  // mostly without a statement; a slot without a dictionary has nothing to walk either.
  // Anything else (a spelling, another error) walks as before.
  char first[LEX_MAX_HEADWORD];
  const int rc = LexFirstVariant(handle, dictionary, word, first);
  if (rc == LEX_NOT_FOUND || rc == LEX_E_DICT) return;
  const CursorKeeper keeper(handle, dictionary);
  // Every spelling equal to the word but for case sorts among those equal to it but for
  // case and accents, which begin at the word's floor: one look-up finds the first.
  const std::string floor = Floor(word);
  if (floor.empty()) {
    VisitFromTheWord(handle, dictionary, word, visit);
    return;
  }
  // On the stack: a block this large from the heap costs the allocator a clean-up each time.
  std::array<char, LEX_MAX_HEADWORD> headword{};
  const int found = DictGetLemmaIndexes(handle, dictionary, floor.c_str(), LEX_MODE_AT_OR_AFTER,
                                        nullptr, headword.data());
  VisitGroup(
      handle, dictionary, word, headword, found, [&](const char* h) { return HasFloor(h, floor); },
      visit);
}
