/*
 * Builds the English helper objects of an adjective and reads its target text into base form,
 * comparative, superlative and segments. ParseTargetText first splits off a second word group,
 * then parses the forms, and last writes the head segment, whose text may depend on the parsed
 * base form.
 */
#include "wordclasses/english/words/englishadjective.h"

#include <cstring>
#include <string>

#include "lexicon/records/partrecords.h"
#include "lexicon/text/notationelements.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/targetnotation.h"

CEnglishAdjective::CEnglishAdjective() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CEnglishAdjective::CEnglishAdjective(const CEnglishAdjective* other) : CAdjective(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CEnglishAdjective::CreateAdjective() {
  return familyslots::NewOrNull<CEnglishAdjective>();
}
CArticle* CEnglishAdjective::CreateArticle() { return familyslots::NewOrNull<CEnglishArticle>(); }
CPreposition* CEnglishAdjective::CreatePreposition() {
  return familyslots::NewOrNull<CEnglishPreposition>();
}
CPronoun* CEnglishAdjective::CreatePronoun() { return familyslots::NewOrNull<CEnglishPronoun>(); }
CComplementSlot* CEnglishAdjective::CreateComplementSlot() {
  // 4 is the part of speech, as in CLanguageSlotOf<1, 4>; the adverb class passes 5.
  return familyslots::NewSlotOrNull(familyslots::kEnglish, 4);
}
CSyntaxPart* CEnglishAdjective::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kEnglish);
}
CConditionDescriber* CEnglishAdjective::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kEnglish);
}

int CEnglishAdjective::GetSlotCode(int index) {
  return familyslots::SlotCodeWithSecondComplement(*this, index);
}

void CEnglishAdjective::ParseTargetText(transpart* record) {
  using namespace targetnotation;
  // The length is bounded by the field, so a text that fills it without a terminator is not read
  // beyond its end.
  std::string text(record->targetText, strnlen(record->targetText, sizeof record->targetText));
  std::string before, after, headText, kept;
  int head = -1;
  bool split = SplitAt(text, " :: ", before, after);
  // " ::: " needs its own attempt because it does not contain " :: ": the blank has to follow the
  // second colon.
  if (!split) split = SplitAt(text, " ::: ", before, after);
  if (split) {
    headText = WithoutApostrophes(before);
    const std::size_t start = after.find_first_not_of(" :");
    std::string second = start == std::string::npos ? std::string() : after.substr(start);
    if (StartsWith(second, "'")) {
      second = WithoutQuotes(second);
    } else {
      second = ReplaceAll(second, " ::: ", " ");
      if (StartsWith(second, "[")) {
        // A bracketed list after the separator holds the forms, so it is kept whole for the
        // parsing below, while the segment gets only the filtered text.
        kept = second;
        second = FilteredList(second);
      } else {
        second = WithoutApostrophes(second);
      }
    }
    // The head segment is added empty to fix its place in the order; its text follows at the end.
    // In the " + " branch it is added second, because there the head comes last.
    head = AddSegment(*this, "", 1);
    AddSegment(*this, second, 2);
    text = headText;
  } else if (SplitAt(text, " + ", before, after)) {
    AddSegment(*this, WithoutQuotes(before), 2);
    head = AddSegment(*this, "", 1);
    text = after;
  }
  const std::string& toParse = kept.empty() ? text : kept;
  if (StartsWith(toParse, "[")) {
    std::string positive, rest, comparative, tail;
    ListHead(toParse, positive, rest);
    ListHead(rest, comparative, tail);
    m_BaseForm = WithoutQuotes(positive).c_str();
    m_Comparative = Trimmed(WithoutApostrophes(WithoutQuotes(comparative))).c_str();
    std::string superlative = Unbracketed(tail);
    if (StartsWith(tail, "['")) superlative = WithoutQuotes(superlative);
    // Cuts at the first apostrophe or, without one, at the first closing bracket: best] becomes
    // best.
    std::size_t cut = superlative.find('\'');
    if (cut == std::string::npos) cut = superlative.find(']');
    if (cut != std::string::npos) superlative.resize(cut);
    m_Superlative = superlative.c_str();
    m_FormClass = 2;
  } else {
    // 3 stands unless Clean returns true, which makes it 1; the list form above gives 2.
    m_FormClass = 3;
    if (Clean(text)) m_FormClass = 1;
    text = notation::Undoubled(text);
    m_BaseForm = text.c_str();
  }
  // head stays -1 when there was no separator. With a kept list the base form came from the second
  // group, so the head takes the text before the separator instead.
  if (head >= 0)
    SetSegmentText(*this, head, WithoutApostrophes(kept.empty() ? m_BaseForm.str() : headText));
}
