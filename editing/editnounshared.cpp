#include "editing/editnounshared.h"

#include "editing/segmentsupport.h"

#include <memory>

#include "lexicon/words/adjective.h"

namespace nounshared {

CMultiwordPart* SegmentAt(CWord* word, int index) {
  return word != nullptr ? segments::At(word->m_Segments, index) : nullptr;
}

namespace {

bool StartsWithSeparatorSign(const CString& text) {
  return !text.IsEmpty() && (text[0] == '-' || text[0] == '/');
}

// A word directly before a bracket is the head when the bracket closes at the very end
// ("Haus (alt)"): the first closing piece after the bracket is the last segment.
bool BracketClosesAtEnd(CWord* word, int bracketIndex) {
  const int count = word->m_Segments.GetSize();
  for (int k = bracketIndex + 1; k < count; ++k) {
    const CMultiwordPart* segment = SegmentAt(word, k);
    if (segment != nullptr && (segment->m_Flags & kSegTrailing)) return k == count - 1;
  }
  return false;
}

// "num", "num1" or "num2": a number mark standing for a number, never the noun's head.
bool IsNumberMark(const CString& text) {
  return text.CompareNoCase("num") == 0 || text.CompareNoCase("num1") == 0 ||
         text.CompareNoCase("num2") == 0;
}

bool EndsTheHeadRun(CWord* word, int index, const CMultiwordPart* next) {
  if (next == nullptr) return true;
  // "Haus num1" is a Haus: its forms are those of the word before the mark.
  if (IsNumberMark(next->m_Text)) return true;
  if (next->m_Flags & (kSegPreposition | kSegArticle | kSegEnding | kSegNumber)) return true;
  if (CLexTools::IsNumber(next->m_Text)) return true;
  return (next->m_Flags & kSegOpening) && BracketClosesAtEnd(word, index + 1);
}

// The fallback head: the last segment that is a word of its own, not a preposition,
// article, punctuation, separator, opening piece or possessive ending.
int LastWordSegment(CWord* word) {
  const int excluded = kSegPreposition | kSegArticle | kSegTrailing | kSegSeparator | kSegOpening;
  for (int i = word->m_Segments.GetSize() - 1; i >= 0; --i) {
    const CMultiwordPart* segment = SegmentAt(word, i);
    if (segment == nullptr || (segment->m_Flags & excluded)) continue;
    if (segment->m_Text == "'s" || segment->m_Text == "'" || IsNumberMark(segment->m_Text))
      continue;
    return i;
  }
  return -1;
}

// The first segment that is no closed-class piece (preposition, article or one of the
// position classes the segment reader sets); the first segment when every one is.
int FirstOpenSegment(CWord* word) {
  constexpr int kClosedClass = kSegPreposition | kSegArticle | 0x200 | 0x800 | 0x1000;
  for (int i = 0; i < word->m_Segments.GetSize(); ++i) {
    const CMultiwordPart* segment = SegmentAt(word, i);
    if (segment != nullptr && !(segment->m_Flags & kClosedClass)) return i;
  }
  return 0;
}

}  // namespace

int ChooseHead(CEditWord& editWord, int headIndex, int headGiven, const HeadRules& rules) {
  CWord* word = editWord.m_pWord;
  if (word == nullptr) return -1;
  const std::unique_ptr<CAdjective> adjective(editWord.CreateAdjectiveWord());
  bool headFound = headGiven == 1;
  const int count = word->m_Segments.GetSize();

  for (int i = 0; i < count; ++i) {
    CMultiwordPart* segment = SegmentAt(word, i);
    const CMultiwordPart* next = SegmentAt(word, i + 1);
    if (segment == nullptr) continue;
    if (segment->m_Flags & kSegHead) {
      headFound = true;
      continue;
    }
    if (segment->m_Flags != 0 && segment->m_Flags != kSegGlued) continue;

    CString ending;
    int code = 0;
    if (next != nullptr && !(next->m_Flags & rules.nextExcludedBits) &&
        !StartsWithSeparatorSign(next->m_Text) && !CLexTools::IsNumber(next->m_Text) &&
        !IsNumberMark(next->m_Text) && adjective &&
        adjective->RecognizeInflectedForm(segment->m_Text, ending, code)) {
      // An inflected adjective before its noun ("schwarzes Brett") keeps its ending apart,
      // so that the language class can inflect it with the noun.
      const bool beforeGivenHead = rules.cutBeforeGivenHead && headIndex > i && headIndex < count;
      if ((!headFound || beforeGivenHead) && !ending.IsEmpty() &&
          ending.GetLength() <= segment->m_Text.GetLength()) {
        segment->m_Text = segment->m_Text.Left(segment->m_Text.GetLength() - ending.GetLength());
        segment->m_Text3 = ending;
        segment->m_Flags = kSegEnding | kSegPlain;
        segment->m_Value = code;
      }
      continue;
    }
    if (headFound) {
      segment->m_Flags |= kSegPlain;
    } else if (EndsTheHeadRun(word, i, next)) {
      segment->m_Flags = (segment->m_Flags & kSegGlued) | kSegHead;
      headFound = true;
    } else {
      segment->m_Flags |= kSegPlain;
    }
  }

  return SettleHead(word, rules);
}

void MarkHead(CMultiwordPart* segment) {
  if (segment != nullptr) segment->m_Flags = (segment->m_Flags & kSegGlued) | kSegHead;
}

int SettleHead(CWord* word, const HeadRules& rules) {
  if (word == nullptr) return -1;
  if (!rules.keepLeadingArticle && word->m_Segments.GetSize() > 0 &&
      SegmentAt(word, 0) != nullptr && SegmentAt(word, 0)->m_Flags == kSegArticle) {
    delete SegmentAt(word, 0);
    word->m_Segments.RemoveAt(0);
  }
  const int left = word->m_Segments.GetSize();
  if (left == 0) return -1;

  int head = -1;
  for (int i = 0; i < left && head < 0; ++i) {
    const CMultiwordPart* segment = SegmentAt(word, i);
    if (segment != nullptr && (segment->m_Flags & kSegHead)) head = i;
  }
  if (head < 0) {
    if (rules.fallbackFirstOpen) {
      head = FirstOpenSegment(word);
    } else {
      if (rules.searchBackwards) head = LastWordSegment(word);
      if (head < 0) head = left - 1;
    }
    MarkHead(SegmentAt(word, head));
  }
  using Endings = HeadRules::EndingsAfterHead;
  if (rules.endingsAfterHead == Endings::kKept) return head;
  bool agreementEnds = rules.endingsAfterHead == Endings::kAllCut;
  for (int i = head + 1; i < left; ++i) {
    CMultiwordPart* segment = SegmentAt(word, i);
    if (segment == nullptr) continue;
    if (segment->m_Flags & kSegPreposition) agreementEnds = true;
    if (agreementEnds) segment->m_Flags &= ~kSegEnding;
  }
  return head;
}

}  // namespace nounshared
