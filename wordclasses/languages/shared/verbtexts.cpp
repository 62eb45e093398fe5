#include "wordclasses/languages/shared/verbtexts.h"

#include <climits>

#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"
#include "lexicon/words/word.h"
#include "platform/hostlibs/flexa/flexa.h"

namespace verbtexts {

int IsReflexive(const CWord& word) { return word.FindSlot(1024, 1) != nullptr ? 1 : 0; }

int FrameNamesReflexive(const char* frame) {
  if (frame == nullptr) return 0;
  return std::strstr(frame, ":refl") != nullptr || std::strstr(frame, ": refl") != nullptr;
}

namespace {

// The first segment with the head flag (1); -1 when none has it.
int HeadSegment(const CWord& word) {
  for (int i = 0; i < word.m_Segments.GetSize(); ++i)
    if (static_cast<const CMultiwordPart*>(word.m_Segments[i])->m_Flags & 1) return i;
  return -1;
}

}  // namespace

std::string SegmentsAfterHead(const CWord& word) {
  return worddrivers::TrailingSegmentsText(word.m_Segments, HeadSegment(word), false);
}

std::string RomanceTargetText(const CWord& verb, const char* frame) {
  std::string text;
  if (IsReflexive(verb) && !FrameNamesReflexive(frame)) text += "se :: ";
  // The reader takes the quoted words as the verb and what follows " ::: " as the words
  // after it: words before the head go into the quotes, or they would be lost.
  const int head = HeadSegment(verb);
  std::string words = head > 0 ? worddrivers::SegmentWords(verb.m_Segments, 0, head, false) : "";
  worddrivers::AppendWord(words, notation::Doubled(verb.m_BaseForm.view()), false);
  text += "'" + words + "'";
  return text + SegmentsAfterHead(verb);
}

int VerbClassOf(int mode, const CString& verb) {
  CString classText;
  CString stem;
  getVerbMorph(mode, verb, classText, stem);
  return classText.IsEmpty() ? 0 : LeadingNumber(classText.str());
}

int LeadingNumber(const std::string& text) {
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return INT_MAX;  // an absurd class stays a valid int
  }
  return static_cast<int>(value);
}

}  // namespace verbtexts
