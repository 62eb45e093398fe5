// The segments of an edit word: rebuilding them from the lemma text, classifying them and
// choosing the head, the head run and its text, checks after the text changed, and turning
// placeholders and trailing prepositions into complement slots.

#include <memory>

#include "editing/editword.h"
#include "editing/segmentsupport.h"
#include "editing/tablepreposition.h"
#include "lexicon/words/adjective.h"
#include "lexicon/words/closedclass.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/verb.h"

namespace {

// The first value of the word's part-of-speech class: when it is non-zero the base form
// keeps the case of the head segment. Verbs hold an object there, closed-class words their
// part-of-speech code, so both always count as set.
int FirstClassValue(CWord* word) {
  if (auto* noun = dynamic_cast<CNoun*>(word)) return noun->IsProperName();
  if (auto* properNoun = dynamic_cast<CProperNoun*>(word)) return properNoun->m_Gender;
  if (dynamic_cast<CVerb*>(word) != nullptr) return 1;
  if (auto* adjective = dynamic_cast<CAdjective*>(word)) return adjective->m_Postposed;
  if (auto* adverb = dynamic_cast<CAdverb*>(word)) return adverb->m_Postposed;
  if (dynamic_cast<CRest*>(word) != nullptr) return 1;
  return 0;
}

}  // namespace

void CEditWord::BuildSegments(int isTarget) {
  CCollection& list = m_pWord->m_Segments;
  if (isTarget != 0 && m_pWord->m_Lemma.IsEmpty() && segments::Count(list) > 0) {
    CString composed;
    m_pWord->m_Lemma = CreateLemma("", 1, 0, composed);
  }
  m_pWord->DeleteAllMultiwordParts();
  m_HeadIndex = -1;
  SplitSegments(&list, m_pWord->m_Lemma, isTarget);
}

int CEditWord::SetHeadSegment(int index, int isTarget) {
  CCollection& list = m_pWord->m_Segments;
  const int count = segments::Count(list);
  if (count == 0) {
    if (isTarget != 0) m_pWord->m_BaseForm = m_pWord->m_Lemma;
    return m_HeadIndex = -1;
  }

  const std::unique_ptr<CArticle> article(CreateArticleWord());
  const std::unique_ptr<CPreposition> preposition(CreatePrepositionWord());
  for (int i = 0; i < count; ++i) {
    CMultiwordPart* segment = segments::At(list, i);
    const int previous = segments::FlagsAt(list, i - 1);
    const bool afterGluedSeparator =
        i > 0 && (previous & (kSegSeparator | kSegGlued)) == (kSegSeparator | kSegGlued);
    if (article != nullptr && article->IsArticle(segment->m_Text) != 0) {
      segment->m_Flags = kSegArticle;
    } else if (preposition != nullptr && !afterGluedSeparator &&
               TableHoldsPreposition(*preposition, segment->m_Text)) {
      segment->m_Flags = kSegPreposition;
    }
  }

  int headGiven = 0;
  if (index >= 0 && index < count) {
    for (int i = 0; i < count; ++i) {
      CMultiwordPart* segment = segments::At(list, i);
      if (i == index)
        segment->m_Flags = (segment->m_Flags & kSegGlued) | kSegHead;
      else
        segment->m_Flags &= ~kSegHead;
    }
    headGiven = 1;
  }

  const int head = ChooseHead(index, isTarget, headGiven);
  const int remaining = segments::Count(list);  // the class may have dropped an article
  if (const CMultiwordPart* segment = segments::At(list, head)) {
    const CString& text = segment->m_Text;
    m_pWord->m_BaseForm = isTarget != 0 || FirstClassValue(m_pWord) != 0 ? text : MakeLower(text);
  } else if (remaining == 0 && isTarget != 0) {
    m_pWord->m_BaseForm = m_pWord->m_Lemma;
  }
  return m_HeadIndex = head;
}

int CEditWord::ChooseHead(int headIndex, int, int headGiven) {
  CCollection& list = m_pWord->m_Segments;
  const int count = segments::Count(list);
  for (int i = 0; i < count; ++i) {
    CMultiwordPart* segment = segments::At(list, i);
    if (segment->m_Flags == 0) segment->m_Flags = kSegPlain;
  }
  if (headGiven != 0) return headIndex;
  if (count == 0) return -1;
  CMultiwordPart* last = segments::At(list, count - 1);
  last->m_Flags = (last->m_Flags & kSegGlued) | kSegHead;
  return count - 1;
}

int CEditWord::FindHeadSegment() {
  const CCollection& list = m_pWord->m_Segments;
  const int count = segments::Count(list);
  for (int i = 0; i < count; ++i) {
    if ((segments::FlagsAt(list, i) & kSegHead) != 0) return m_HeadIndex = i;
  }
  m_HeadIndex = -1;
  return count;
}

int CEditWord::GetHeadRange(int& first, int& last) {
  const CCollection& list = m_pWord->m_Segments;
  const int count = segments::Count(list);
  if (m_HeadIndex < 0 || m_HeadIndex >= count) {
    first = last = -1;
    return -1;
  }
  first = m_HeadIndex;
  while (first > 0 && (segments::FlagsAt(list, first - 1) & kSegGlued) != 0) --first;
  last = m_HeadIndex;
  while (last < count - 1 && (segments::FlagsAt(list, last) & kSegGlued) != 0) ++last;
  return 0;
}

CString& CEditWord::GetHeadGroupText(CString& out) {
  int first = -1;
  int last = -1;
  if (GetHeadRange(first, last) < 0) return out = m_pWord->m_BaseForm;
  CString text;
  for (int i = first; i <= last; ++i) text += segments::At(m_pWord->m_Segments, i)->m_Text;
  return out = text;
}

CString& CEditWord::GetSegmentText(int flagMask, CString& out) {
  out.Empty();
  const CCollection& list = m_pWord->m_Segments;
  const int count = segments::Count(list);
  int i = 0;
  while (i < count && (segments::FlagsAt(list, i) & flagMask) == 0) ++i;
  for (; i < count && (segments::FlagsAt(list, i) & flagMask) != 0; ++i) {
    if (i > 0 && (segments::FlagsAt(list, i - 1) & flagMask) != 0 &&
        (segments::FlagsAt(list, i - 1) & kSegGlued) == 0)
      out += " ";
    CString text = segments::At(list, i)->m_Text;
    CollapseWhiteSpace(text);
    out += IsNumberPlaceholder(text) != 0 ? "<" + text + ">" : text;
  }
  return out;
}

CString& CEditWord::GetHeadPartOf(CString text, int isTarget, CString& out) {
  if (text.IsEmpty()) {
    out.Empty();
    return out;
  }
  if (segments::Count(m_pWord->m_Segments) > 1 && m_HeadIndex >= 0) {
    segments::TempList parts;
    SplitSegments(&parts.list, text, isTarget);
    const CMultiwordPart* atHead = segments::At(parts.list, m_HeadIndex);
    return out = atHead != nullptr ? atHead->m_Text : text;
  }
  return out = text;
}

void CEditWord::ReselectHead(CString text, int isTarget) {
  const CCollection& list = m_pWord->m_Segments;
  const CString wanted = MakeLower(text);
  int first = -1;
  int last = -1;
  if (GetHeadRange(first, last) == 0) {
    const CString current = MakeLower(segments::At(list, last)->m_Text);
    // Inflected forms of the same head keep it: "klein" / "kleine", "kleiner", "kleines".
    if (wanted == current || wanted == current + "e" || current == wanted + "r" ||
        current == wanted + "s")
      return;
  }
  const int count = segments::Count(list);
  for (int i = 0; i < count; ++i) {
    if (i == m_HeadIndex) continue;
    const CMultiwordPart* segment = segments::At(list, i);
    CString candidate = segment->m_Text;
    if ((segment->m_Flags & kSegEnding) != 0) candidate += segment->m_Text3;
    if (MakeLower(candidate) == wanted) {
      // A translation's lemma text need not hold every word (a loaded one may hold its
      // head only): the segments are rebuilt from the words they hold now.
      if (isTarget != 0) {
        CString composed;
        CreateLemma("", 1, 0, composed);
        if (!composed.IsEmpty()) m_pWord->m_Lemma = composed;
      }
      BuildSegments(isTarget);
      SetHeadSegment(i, isTarget);
      return;
    }
  }
}

int CEditWord::CheckSegments(CString reference, CString text, int isTarget) {
  const CCollection& list = m_pWord->m_Segments;
  segments::TempList parts;
  SplitSegments(&parts.list, text, isTarget);
  const int count = segments::Count(list);
  const int partCount = segments::Count(parts.list);
  if (partCount > count) return -1;

  int difference = -1;
  for (int k = 0; k < count && difference < 0; ++k) {
    const CString& own = segments::At(list, k)->m_Text;
    if (k < partCount) {
      if (own != segments::At(parts.list, k)->m_Text) difference = k;
    } else if (partCount == 0 && own == reference) {
      difference = k;
    }
  }
  if (difference >= 0) {
    int first = -1;
    int last = -1;
    GetHeadRange(first, last);
    if (difference + 1 != last) ReselectHead(segments::At(list, difference)->m_Text, isTarget);
  }
  return 0;
}

int CEditWord::ConvertPlaceholders(int isTarget) {
  CCollection& list = m_pWord->m_Segments;
  const std::unique_ptr<CPreposition> preposition(CreatePrepositionWord());
  int converted = 0;

  // Removes the segment at index and keeps the head index on its segment.
  const auto remove = [&](int index) {
    if (index == m_HeadIndex)
      m_HeadIndex = -1;
    else if (index < m_HeadIndex)
      --m_HeadIndex;
    segments::RemoveAt(list, index);
  };

  int i = 0;
  while (i < segments::Count(list)) {
    const CMultiwordPart* segment = segments::At(list, i);
    if ((segment->m_Flags & kSegPlaceholder) == 0) {
      ++i;
      continue;
    }
    const bool withPreposition = i > 0 && (segments::FlagsAt(list, i - 1) & kSegPreposition) != 0;
    const CString prepositionText = withPreposition ? segments::At(list, i - 1)->m_Text : "";
    AddPlaceholderComplement(segment->m_Text, prepositionText, isTarget);
    remove(i);
    if (withPreposition) {
      remove(i - 1);
      --i;
    }
    converted = 1;
  }

  for (int last = segments::Count(list) - 1; last >= 0 && last > m_HeadIndex; --last) {
    CString prepositionText;
    CString caseName;
    if (preposition == nullptr ||
        preposition->GetSegmentPreposition(segments::At(list, last), last, m_HeadIndex,
                                           prepositionText, caseName) == 0)
      break;
    // A word is dropped only when it became a complement: a language without complements
    // for trailing prepositions (French) keeps it as typed, as a word of the verb.
    const int slotsBefore = m_pWord->GetSlotCount();
    AddPlaceholderComplement(caseName, prepositionText, isTarget);
    if (m_pWord->GetSlotCount() == slotsBefore) break;
    remove(last);
    converted = 1;
  }

  if (segments::Count(list) <= 1) {
    m_pWord->DeleteAllMultiwordParts();
    m_HeadIndex = -1;
  }
  return converted;
}

bool CEditWord::HasPlaceholderSegment() const {
  const CCollection& list = m_pWord->m_Segments;
  for (int i = 0; i < segments::Count(list); ++i)
    if ((segments::FlagsAt(list, i) & kSegPlaceholder) != 0) return true;
  return false;
}

int CEditWord::ConvertTypedFrame(int isTarget, int changed) {
  // A changed text without a placeholder keeps the complements set for the word: its words
  // name no frame of their own.
  if (changed == 0) return ConvertPlaceholders(isTarget);
  if (!HasPlaceholderSegment()) return 0;
  // The typed slots would stand beside the old ones, and the match to the source's slots
  // would keep the old. A source word keeps its slots: its translations point at them.
  if (isTarget != 0) {
    m_pWord->DeleteAllSlots();
    m_pWord->DeleteAllSyntaxParts();
  }
  return ConvertPlaceholders(isTarget);
}

int CEditWord::FindTrailingPunctuation(int from) {
  const CCollection& list = m_pWord->m_Segments;
  for (int i = from < 0 ? 0 : from; i < segments::Count(list); ++i) {
    if ((segments::FlagsAt(list, i) & kSegTrailing) != 0) return i;
  }
  return -1;
}
