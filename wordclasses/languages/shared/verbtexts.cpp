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

std::string SegmentsAfterHead(const CWord& word) {
  int head = -1;
  for (int i = 0; i < word.m_Segments.GetSize() && head < 0; ++i)
    if (static_cast<const CMultiwordPart*>(word.m_Segments[i])->m_Flags & 1) head = i;
  return worddrivers::TrailingSegmentsText(word.m_Segments, head, false);
}

std::string RomanceTargetText(const CWord& verb, const char* frame) {
  std::string text;
  if (IsReflexive(verb) && !FrameNamesReflexive(frame)) text += "se :: ";
  text += notation::Quoted(verb.m_BaseForm.view());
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
