/*
 * Reads an adverb's target text into its base form and, for a multiword, into a head segment
 * followed by one component. The component is cut off first, so that the list and quote handling
 * sees the head alone.
 */
#include "wordclasses/languages/shared/romanceadverb.h"

#include <cstring>
#include <string>

#include "lexicon/records/partrecords.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/adjective.h"
#include "wordclasses/languages/shared/targetnotation.h"

namespace romanceadverb {

void ParseTargetText(CAdverb& adverb, const transpart& record) {
  using namespace targetnotation;
  std::string text(record.targetText, strnlen(record.targetText, sizeof record.targetText));
  std::string before, after;
  int head = -1;
  int flags = 2;
  // " // " is tried only when " ::: " is absent; the separator decides the component's flag, 2 or
  // 4.
  bool split = SplitAt(text, " ::: ", before, after);
  if (!split) {
    split = SplitAt(text, " // ", before, after);
    flags = 4;
  }
  if (split) {
    if (StartsWith(after, "'")) {
      after = WithoutQuotes(after);
      after = notation::Undoubled(after);
    }
    // Added empty to stand before the component, and filled below once the base form is known.
    head = AddSegment(adverb, "", 1);
    AddSegment(adverb, after, flags);
    text = before;
  }
  if (StartsWith(text, "[")) {
    std::string first, rest;
    ListHead(text, first, rest);
    if (StartsWith(first, "'")) {
      first = WithoutQuotes(first);
      first = notation::Undoubled(first);
    }
    text = first;
  } else {
    Clean(text);
    text = notation::Undoubled(text);
  }
  adverb.m_BaseForm = text.c_str();
  if (head >= 0) SetSegmentText(adverb, head, text);
}

}  // namespace romanceadverb
