/*
 * Merges the headwords of several dictionaries into one walk by choosing among the current
 * headwords of their engine cursors. A start call positions the cursors, Peek records the winner
 * in best_, and Advance moves that cursor alone, so callers alternate the two. Each engine answer
 * passes through Take, which turns it into cursor state.
 */
#include "lexicon/headwords/headwordmerge.h"

#include <array>

#include "lexicon/records/lemmaindex.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

int Length(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace

HeadwordMerge::HeadwordMerge(long handle, const std::vector<int>& dictionaries,
                             WalkDirection direction, bool judgeRows)
    : handle_(handle),
      direction_(direction),
      index_(judgeRows ? std::make_unique_for_overwrite<char[]>(LEX_MAX_INDEX) : nullptr) {
  cursors_.reserve(dictionaries.size());
  for (const int d : dictionaries) cursors_.push_back(Cursor{d, false, {}, {}});
}

HeadwordMerge::~HeadwordMerge() {
  std::array<char, LEX_MAX_HEADWORD> cursor{};
  // Setting a cursor to the place it already holds ends its open walk without moving it.
  for (const Cursor& c : cursors_)
    if (LexGetCursor(handle_, c.dictionary, cursor.data()) == LEX_OK)
      LexSetCursor(handle_, c.dictionary, cursor.data());
}

void HeadwordMerge::Take(Cursor& cursor, int result, const char* buffer) {
  // A row the engine cannot take (LEX_E_FORMAT) comes with its headword and the cursor on
  // it: it is listed by that name, for the caller to find damaged, and the walk goes on
  // past it rather than ending there and hiding every headword after it.
  cursor.active = result == LEX_OK || result == LEX_E_FORMAT;
  if (cursor.active)
    cursor.headword = buffer;
  else
    cursor.headword.clear();
  cursor.verdict = {};
  if (index_ != nullptr && cursor.active) {
    // The engine writes the text only with LEX_OK.
    const bool taken = result == LEX_OK;
    // The result is tested first because index_ may still hold an earlier row's text when the
    // engine refused this one.
    cursor.verdict.damaged = !taken || LemmaIndexDamaged(index_.get());
    cursor.verdict.empty = taken && index_[0] == '\0';
  }
}

IndexRowVerdict HeadwordMerge::Verdict() const {
  // Between Advance and the next Peek, best_ still names the dictionary just moved, so the verdict
  // would be that of its new row.
  if (best_ < 0 || !cursors_[best_].active) return {};
  return cursors_[best_].verdict;
}

void HeadwordMerge::StartAt(const char* text) {
  std::array<char, LEX_MAX_HEADWORD> buffer{};
  for (Cursor& c : cursors_) {
    // The mode ignores the direction: over bat, cat, dog with text "c", an upward walk started
    // here gives cat first, where StartOn gives bat.
    const int rc = DictGetLemmaIndexes(handle_, c.dictionary, text, LEX_MODE_AT_OR_AFTER,
                                       index_.get(), buffer.data());
    Take(c, rc, buffer.data());
  }
  best_ = -1;
}

void HeadwordMerge::StartBeyond(const char* text) { Start(text, false); }

void HeadwordMerge::StartOn(const char* text) { Start(text, true); }

void HeadwordMerge::Start(const char* text, bool onText) {
  const bool down = direction_ == WalkDirection::Down;
  const int textLength = static_cast<int>(std::char_traits<char>::length(text));
  std::array<char, LEX_MAX_HEADWORD> buffer{};
  for (Cursor& c : cursors_) {
    int rc = DictGetLemmaIndexes(handle_, c.dictionary, text,
                                 down ? LEX_MODE_AT_OR_AFTER : LEX_MODE_AT_OR_BEFORE, index_.get(),
                                 buffer.data());
    // Over bat, cat, dog walking down, "cat" lands on cat, compares equal and moves on to dog;
    // "cow" lands on dog at once and stays there.
    if (!onText && (rc == LEX_OK || rc == LEX_E_FORMAT)) {
      const int found = static_cast<int>(std::char_traits<char>::length(buffer.data()));
      if (DictStrCmp(handle_, c.dictionary, buffer.data(), found, text, textLength) == 0)
        rc = down ? DictGetNextLemmaIndexes(handle_, c.dictionary, index_.get(), buffer.data())
                  : DictGetPrevLemmaIndexes(handle_, c.dictionary, index_.get(), buffer.data());
    }
    Take(c, rc, buffer.data());
  }
  best_ = -1;
}

int HeadwordMerge::Order(const Cursor& a, const Cursor& b) const {
  const int r = DictStrCmp(handle_, a.dictionary, a.headword.c_str(), Length(a.headword),
                           b.headword.c_str(), Length(b.headword));
  return direction_ == WalkDirection::Down ? r : -r;
}

bool HeadwordMerge::Peek(int& dictionary, const std::string*& headword) {
  for (int i = 0; i < static_cast<int>(cursors_.size()); ++i) {
    const Cursor& c = cursors_[i];
    if (!c.active) continue;
    // The strict comparison keeps the previous winner on a tie. If the first two dictionaries both
    // hold cat, the first gives it and moves on to dog; the second then gives its cat, and if it
    // also reaches dog, it goes first there.
    if (best_ < 0 || !cursors_[best_].active || Order(c, cursors_[best_]) < 0) best_ = i;
  }
  if (best_ < 0 || !cursors_[best_].active) return false;
  dictionary = cursors_[best_].dictionary;
  headword = &cursors_[best_].headword;
  return true;
}

void HeadwordMerge::Advance() {
  // After a start call best_ is -1, so nothing moves until Peek has chosen a step.
  if (best_ < 0 || !cursors_[best_].active) return;
  Cursor& c = cursors_[best_];
  std::array<char, LEX_MAX_HEADWORD> buffer{};
  const int rc = direction_ == WalkDirection::Down
                     ? DictGetNextLemmaIndexes(handle_, c.dictionary, index_.get(), buffer.data())
                     : DictGetPrevLemmaIndexes(handle_, c.dictionary, index_.get(), buffer.data());
  Take(c, rc, buffer.data());
}
