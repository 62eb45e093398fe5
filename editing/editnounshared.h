#pragma once
// What the noun and proper-noun edit classes of every language do alike: the head choice
// over the segments (they differ in a few small rules, given as HeadRules) and the lemma
// piece of one segment. A language whose classes mark the segments their own way settles
// the head with SettleHead.

#include "editing/editword.h"
#include "lexicon/words/word.h"
#include "platform/classlib/cstring.h"

namespace nounshared {

// Where a class's head choice departs from the noun's.
struct HeadRules {
  int nextExcludedBits;     // flags of the following segment that rule out an adjective
  bool cutBeforeGivenHead;  // an ending is also cut before a head the caller gave
  bool searchBackwards;     // without a head, look back past punctuation and "'s"
  // A leading article segment stays (a French noun stored as a proper-noun part).
  bool keepLeadingArticle = false;
  // Without a head: the first segment that is no closed-class piece, else the first (in
  // place of the last word or the last segment).
  bool fallbackFirstOpen = false;
  // Which segments after the head lose their ending: all of them, only those from the first
  // preposition on (an adjective right behind the head still agrees with it), or none.
  enum class EndingsAfterHead { kAllCut, kCutFromPreposition, kKept };
  EndingsAfterHead endingsAfterHead = EndingsAfterHead::kAllCut;
};
inline constexpr HeadRules kNounRules{
    kSegPlain | kSegPreposition | kSegArticle | kSegPlaceholder | kSegSeparator, true, true};
inline constexpr HeadRules kProperNounRules{
    kSegPlain | kSegPreposition | kSegArticle | kSegSeparator, false, false};

// Marks adjectives, plain parts and the head in the word's segments, drops a leading
// article and answers the head index (-1 when no segment is left).
int ChooseHead(CEditWord& editWord, int headIndex, int headGiven, const HeadRules& rules);

// The last step of every head choice, once the segments are marked: drops a leading article
// (unless the rules keep it), takes the first segment marked head or marks the fallback one,
// and takes the ending off segments after the head that no longer agree with it. The head
// index; -1 when no segment is left.
int SettleHead(CWord* word, const HeadRules& rules);

// Marks the segment as the head, keeping only its glued flag.
void MarkHead(CMultiwordPart* segment);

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
