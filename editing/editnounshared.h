#pragma once
// What the noun and proper-noun edit classes do alike: the head choice over the segments
// (they differ in three small rules) and the lemma piece of one segment. Private to
// editing/.

#include "editing/editword.h"
#include "lexicon/words/word.h"
#include "platform/classlib/cstring.h"

namespace nounshared {

// Where the proper noun's head choice departs from the noun's.
struct HeadRules {
  int nextExcludedBits;     // flags of the following segment that rule out an adjective
  bool cutBeforeGivenHead;  // an ending is also cut before a head the caller gave
  bool searchBackwards;     // without a head, look back past punctuation and "'s"
};
inline constexpr HeadRules kNounRules{
    kSegPlain | kSegPreposition | kSegArticle | kSegPlaceholder | kSegSeparator, true, true};
inline constexpr HeadRules kProperNounRules{
    kSegPlain | kSegPreposition | kSegArticle | kSegSeparator, false, false};

// Marks adjectives, plain parts and the head in the word's segments, drops a leading
// article and answers the head index (-1 when no segment is left).
int ChooseHead(CEditWord& editWord, int headIndex, int headGiven, const HeadRules& rules);

// The segment at index, nullptr outside the list.
CMultiwordPart* SegmentAt(CWord* word, int index);

// Appends the lemma piece of segment index to out; 1 for the head segment, else 0.
// EditClass supplies MakeLemmaText and AppendModifier (the noun or proper-noun class).
template <class EditClass>
int AppendSegmentPiece(EditClass& editWord, int index, const CString& headText, int flags,
                       CString& out) {
  const CMultiwordPart* segment = SegmentAt(editWord.m_pWord, index);
  if (segment == nullptr) return 0;
  const int isHead = (segment->m_Flags & kSegHead) ? 1 : 0;
  CString text = segment->m_Text;
  editWord.CollapseWhiteSpace(text);
  if (editWord.IsNumberPlaceholder(text)) {
    out += "<" + text + ">";
  } else if (isHead) {
    CString piece;
    out += editWord.MakeLemmaText(headText.IsEmpty() ? text : headText, flags, piece);
  } else if (segment->m_Flags & kSegEnding) {
    editWord.AppendModifier(text, flags, 0, out);
  } else {
    out += text;
  }
  return isHead;
}

}  // namespace nounshared
