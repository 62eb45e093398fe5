/*
 * Reads the German adverb out of a translation record and creates the companion German word
 * objects. ParseTargetText peels the leading components off the notation into segments, then takes
 * base form, comparative and superlative from what remains. The head segment, needed only when
 * there are components, is added after them and filled in last.
 */
#include "wordclasses/german/words/germanadverb.h"

#include <cstring>
#include <string>

#include "lexicon/records/partrecords.h"
#include "lexicon/text/notationelements.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/targetnotation.h"

CGermanAdverb::CGermanAdverb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CGermanAdverb::CGermanAdverb(const CGermanAdverb* other) : CAdverb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CGermanAdverb::CreateAdjective() { return familyslots::NewOrNull<CGermanAdjective>(); }
CArticle* CGermanAdverb::CreateArticle() { return familyslots::NewOrNull<CGermanArticle>(); }
CPreposition* CGermanAdverb::CreatePreposition() {
  return familyslots::NewOrNull<CGermanPreposition>();
}
CPronoun* CGermanAdverb::CreatePronoun() { return familyslots::NewOrNull<CGermanPronoun>(); }
CComplementSlot* CGermanAdverb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kGerman, 5);
}
CSyntaxPart* CGermanAdverb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kGerman);
}
CConditionDescriber* CGermanAdverb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kGerman);
}

void CGermanAdverb::ParseTargetText(transpart* record) {
  using namespace targetnotation;
  std::string text(record->targetText, strnlen(record->targetText, sizeof record->targetText));
  std::string before, after;
  bool added = false;
  // Each turn moves one component into a segment and goes on with the remainder: "'a' :: 'b' :: c"
  // leaves the segments a and b and the text c.
  while (SplitAt(text, " :: ", before, after)) {
    AddSegment(*this, WithoutQuotes(before), 2);
    added = true;
    text = after;
  }
  // For both separators the part in front is the component and the part behind it the head;
  // CGermanAdjective reads " ::: " the other way round.
  if (SplitAt(text, " + ", before, after) || SplitAt(text, " ::: ", before, after)) {
    AddSegment(*this, before, 2);
    added = true;
    // Drops an opening apostrophe along with stray separator characters. A "[" stops the skipping,
    // so a bracket term reaches the test below whole.
    const std::size_t start = after.find_first_not_of(" :+'");
    text = start == std::string::npos ? std::string() : after.substr(start);
    if (targetnotation::EndsWith(text, "'")) text.pop_back();
  }
  const int head = added ? AddSegment(*this, "", 1) : -1;
  if (StartsWith(text, "[")) {
    std::string positive, rest, comparative, superlative, tail;
    ListHead(text, positive, rest);
    ListHead(rest, comparative, tail);
    // rest is used up by now and serves only to take what is left behind the third item.
    ListHead(tail, superlative, rest);
    Clean(comparative);
    Clean(superlative);
    m_Comparative = comparative.c_str();
    m_Superlative = superlative.c_str();
    text = positive;
  }
  Clean(text);
  m_BaseForm = notation::Undoubled(text).c_str();
  if (head >= 0) SetSegmentText(*this, head, text);
}
