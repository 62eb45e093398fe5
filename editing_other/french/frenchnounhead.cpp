// The head of a multi-word French noun. The segments arrive classified (0x20 articles,
// 0x10 prepositions) and, when the caller asked for one, with a head already marked. A
// known adjective before the head agrees with it (0x42) only where it cannot be the head
// itself; one after a preposition or article never agrees.

#include <memory>

#include "editing/editnounshared.h"
#include "editing_other/french/editfrenchnoun.h"
#include "lexicon/words/adjective.h"
#include "lexicon/words/noun.h"

namespace {

constexpr int kClosedClass = kSegPreposition | kSegArticle | 0x200 | 0x800 | 0x1000;

// Where the French head choice settles the head: a fallback head is the first open segment;
// behind the head a noun's adjective agrees until a preposition, a proper noun's always.
using Endings = nounshared::HeadRules::EndingsAfterHead;
constexpr nounshared::HeadRules kFrenchNounRules{.nextExcludedBits = 0,
                                                 .cutBeforeGivenHead = false,
                                                 .searchBackwards = false,
                                                 .fallbackFirstOpen = true,
                                                 .endingsAfterHead = Endings::kCutFromPreposition};
constexpr nounshared::HeadRules kFrenchProperNounRules{.nextExcludedBits = 0,
                                                       .cutBeforeGivenHead = false,
                                                       .searchBackwards = false,
                                                       .fallbackFirstOpen = true,
                                                       .endingsAfterHead = Endings::kKept};

CMultiwordPart* Segment(CWord* word, int i) {
  return static_cast<CMultiwordPart*>(word->m_Segments.GetAt(i));
}

bool IsKnownAdjective(CAdjective* adjective, const CString& text) {
  if (!adjective) return false;
  CString ending;
  int code = 0;
  return adjective->RecognizeInflectedForm(text, ending, code) != 0;
}

bool IsOneOf(const CString& text, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (text == w) return true;
  return false;
}

// The classifier compares articles case-sensitively and the splitter cuts "l'" into "l" and
// its apostrophe, so "La Mer", "Les Halles" or "l'ami" arrive with their opening
// article unmarked and it would become the head. Such an article is marked as one in small
// letters is; the elided one stays glued to its apostrophe and the word after it.
void MarkOpeningArticle(CWord* word) {
  if (word->m_Segments.GetSize() < 2) return;
  CMultiwordPart* first = Segment(word, 0);
  if ((first->m_Flags & ~kSegGlued) != 0) return;
  const CMultiwordPart* next = Segment(word, 1);
  if ((first->m_Flags & kSegGlued) && first->m_Text.CompareNoCase("l") == 0 && next->m_Text == "'")
    first->m_Flags = kSegArticle | kSegGlued;
  else if (first->m_Flags == 0 &&
           (first->m_Text.CompareNoCase("le") == 0 || first->m_Text.CompareNoCase("la") == 0 ||
            first->m_Text.CompareNoCase("les") == 0))
    first->m_Flags = kSegArticle;
}

}  // namespace

int CEditFrenchNoun::ChooseHead(int, int, int headGiven) {
  CWord* word = m_pWord;
  MarkOpeningArticle(word);
  const std::unique_ptr<CAdjective> adjective(CreateAdjectiveWord());
  const bool properFlag = Noun()->m_ProperStorage != 0;
  int headSeen = headGiven;
  const int count = word->m_Segments.GetSize();
  for (int i = 0; i < count; ++i) {
    CMultiwordPart* segment = Segment(word, i);
    CMultiwordPart* next = i + 1 < count ? Segment(word, i + 1) : nullptr;
    int marker = 0;
    if (properFlag && IsOneOf(segment->m_Text, {"Le", "La", "de", "De", "d", "D"})) {
      segment->m_Flags |= kSegPreposition;
      marker = 1;
    }
    if (next) {
      if (next->m_Flags == kSegPreposition) marker = 1;
      if (IsOneOf(next->m_Text, {"au", "aux", "du", "des", "d"})) {
        next->m_Flags |= kSegPreposition;
        marker = 1;
      }
    }
    if (segment->m_Flags & kSegHead) {
      headSeen = 1;
      continue;
    }
    if (headSeen) marker = 0;
    if (marker == 0 && IsKnownAdjective(adjective.get(), segment->m_Text)) {
      if (!next || headSeen || next->m_Text.Find("d'") >= 0) {
        segment->m_Flags = kSegEnding | kSegPlain;
      } else {
        nounshared::MarkHead(segment);
        headSeen = 1;
      }
    } else if (headSeen) {
      segment->m_Flags |= kSegPlain;
    } else if (!(segment->m_Flags & kClosedClass)) {
      // Articles and prepositions before the head never become it.
      nounshared::MarkHead(segment);
      headSeen = 1;
    }
  }
  // A noun stored as a proper-noun part keeps its leading article.
  nounshared::HeadRules rules = kFrenchNounRules;
  rules.keepLeadingArticle = properFlag;
  return nounshared::SettleHead(word, rules);
}

int CEditFrenchProperNoun::ChooseHead(int, int, int headGiven) {
  CWord* word = m_pWord;
  MarkOpeningArticle(word);
  const std::unique_ptr<CAdjective> adjective(CreateAdjectiveWord());
  int headSeen = headGiven;
  int marker = 0;
  const int count = word->m_Segments.GetSize();
  for (int i = 0; i < count; ++i) {
    CMultiwordPart* segment = Segment(word, i);
    CMultiwordPart* next = i + 1 < count ? Segment(word, i + 1) : nullptr;
    if (next && next->m_Flags == kSegPreposition) marker = 1;
    if (segment->m_Flags & kSegHead) {
      headSeen = 1;
      continue;
    }
    if (headSeen) marker = 0;
    if (segment->m_Flags != 0 && segment->m_Flags != kSegGlued) continue;
    if (marker == 0 && IsKnownAdjective(adjective.get(), segment->m_Text)) {
      segment->m_Flags = kSegEnding | kSegPlain;
    } else if (headSeen) {
      segment->m_Flags |= kSegPlain;
    } else {
      nounshared::MarkHead(segment);
      headSeen = 1;
    }
  }
  return nounshared::SettleHead(word, kFrenchProperNounRules);
}
