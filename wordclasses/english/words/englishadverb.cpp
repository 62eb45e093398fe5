/*
 * Builds the English helper objects of an adverb and reads its target text into base form,
 * comparative, superlative and segments. ParseTargetText runs in three stages that depend on each
 * other: it separates a second word group, parses the forms from the list or the plain text, and
 * then fills the head segment. A text beginning with gt( gets a fixed base form at the very end.
 */
#include "wordclasses/english/words/englishadverb.h"

#include <cstring>
#include <string>

#include "lexicon/records/partrecords.h"
#include "lexicon/text/notationelements.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/family/textroutines.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/targetnotation.h"

CEnglishAdverb::CEnglishAdverb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CEnglishAdverb::CEnglishAdverb(const CEnglishAdverb* other) : CAdverb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CEnglishAdverb::CreateAdjective() {
  return familyslots::NewOrNull<CEnglishAdjective>();
}
CArticle* CEnglishAdverb::CreateArticle() { return familyslots::NewOrNull<CEnglishArticle>(); }
CPreposition* CEnglishAdverb::CreatePreposition() {
  return familyslots::NewOrNull<CEnglishPreposition>();
}
CPronoun* CEnglishAdverb::CreatePronoun() { return familyslots::NewOrNull<CEnglishPronoun>(); }
CComplementSlot* CEnglishAdverb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kEnglish, 5);
}
CSyntaxPart* CEnglishAdverb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kEnglish);
}
CConditionDescriber* CEnglishAdverb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kEnglish);
}

namespace {

// A list element taken out of its quotes, or else through StripUiQuotes.
std::string ListElementWord(const std::string& element) {
  if (targetnotation::StartsWith(element, "'")) return targetnotation::WithoutQuotes(element);
  std::string text = element;
  // StripUiQuotes works in the buffer and cannot change the length the string records. Returning
  // c_str() makes a new string that ends at the terminator.
  StripUiQuotes(text.data());
  return text.c_str();
}

}  // namespace

void CEnglishAdverb::ParseTargetText(transpart* record) {
  using namespace targetnotation;
  std::string text(record->targetText, strnlen(record->targetText, sizeof record->targetText));
  std::string before, after, headText, kept;
  int head = -1;
  bool split = SplitAt(text, " :: ", before, after);
  if (!split) split = SplitAt(text, " ::: ", before, after);
  if (split) {
    headText = WithoutApostrophes(before);
    // Skips blanks and colons left at the start of the second group; if nothing else is there, the
    // group is empty.
    const std::size_t start = after.find_first_not_of(" :");
    std::string second = start == std::string::npos ? std::string() : after.substr(start);
    if (StartsWith(second, "'")) {
      second = WithoutQuotes(second);
    } else {
      // Order matters: a blank put in for ::: can stand next to existing blanks, so double blanks
      // are reduced last. " + " is removed with its blanks, so any + more becomes anymore.
      second = ReplaceAll(second, ":::", " ");
      second = ReplaceAll(second, " + ", "");
      second = ReplaceAll(second, "  ", " ");
      if (StartsWith(second, "[")) {
        kept = second;
        second = FilteredList(second);
      } else {
        second = WithoutApostrophes(second);
      }
    }
    head = AddSegment(*this, "", 1);
    AddSegment(*this, second, 2);
    text = headText;
  } else if (SplitAt(text, " // ", before, after)) {
    // Here the head comes first and the text after the slashes becomes a segment of kind 4; the
    // head's text is filled in once the base form is known.
    head = AddSegment(*this, "", 1);
    AddSegment(*this, WithoutQuotes(after), 4);
    text = before;
  }
  const std::string& toParse = kept.empty() ? text : kept;
  if (StartsWith(toParse, "[")) {
    std::string positive, rest, comparative, tail;
    ListHead(toParse, positive, rest);
    ListHead(rest, comparative, tail);
    m_BaseForm = ListElementWord(positive).c_str();
    m_Comparative = Trimmed(WithoutApostrophes(ListElementWord(comparative))).c_str();
    std::string superlative = Unbracketed(tail);
    superlative =
        StartsWith(tail, "['") ? WithoutQuotes(superlative) : ListElementWord(superlative);
    std::size_t cut = superlative.find('\'');
    if (cut == std::string::npos) cut = superlative.find(']');
    if (cut != std::string::npos) superlative.resize(cut);
    m_Superlative = superlative.c_str();
  } else {
    // Works on a copy because toParse may refer to text, and the gt( test at the end still needs
    // the text as it was.
    std::string base = text;
    Clean(base);
    base = notation::Undoubled(base);
    m_BaseForm = base.c_str();
  }
  // After a kept list the base form belongs to the second group, so the head takes the text before
  // the separator.
  if (head >= 0) SetSegmentText(*this, head, kept.empty() ? m_BaseForm.str() : headText);
  // Runs after the segment is filled, so a head segment keeps the parsed text and only m_BaseForm
  // is replaced. A kept list begins with a bracket and can never match.
  if (StartsWith(toParse, "gt(")) m_BaseForm = "used to";
}
