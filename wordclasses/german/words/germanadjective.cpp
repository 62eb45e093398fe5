/*
 * Reads and writes the German adjective of a dictionary entry and creates the companion German
 * word objects. ParseTargetText takes the notation of a translation record apart into base form,
 * comparison forms and multiword segments. FillFeatures goes the other way and puts the syntax
 * parts and the postposed mark into a record, in the field that the owner's language calls for.
 * RecognizeInflectedForm works on its arguments alone and touches no member.
 */
#include "wordclasses/german/words/germanadjective.h"

#include <cstring>
#include <string>

#include "lexicon/records/partrecords.h"
#include "lexicon/text/notationelements.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/targetnotation.h"

CGermanAdjective::CGermanAdjective() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CGermanAdjective::CGermanAdjective(const CGermanAdjective* other) : CAdjective(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CGermanAdjective::CreateAdjective() {
  return familyslots::NewOrNull<CGermanAdjective>();
}
CArticle* CGermanAdjective::CreateArticle() { return familyslots::NewOrNull<CGermanArticle>(); }
CPreposition* CGermanAdjective::CreatePreposition() {
  return familyslots::NewOrNull<CGermanPreposition>();
}
CPronoun* CGermanAdjective::CreatePronoun() { return familyslots::NewOrNull<CGermanPronoun>(); }
CComplementSlot* CGermanAdjective::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kGerman, 4);
}
CSyntaxPart* CGermanAdjective::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kGerman);
}
CConditionDescriber* CGermanAdjective::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kGerman);
}

int CGermanAdjective::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  // The postposed mark travels only with syntax parts: an empty text returns before m_Postposed is
  // looked at.
  if (text.IsEmpty()) return familyslots::PutFeatures(record, "", "");
  if (familyslots::OwnerIsFrench(*this))
    return familyslots::PutFeatures(record, "",
                                    familyslots::TsFeature(text, m_Postposed ? "postpose" : ""));
  const std::string parts = m_Postposed ? std::string("cases(") + text.GetString() + " & postpose)"
                                        : std::string(text.GetString());
  return familyslots::PutFeatures(record, parts, "");
}

int CGermanAdjective::RecognizeInflectedForm(CString form, CString& ending, int& code) {
  const std::string text = form.str();
  if (text.size() <= 2) return 0;
  code = 0;
  if (!ending.IsEmpty()) return targetnotation::EndsWith(text, ending.str()) ? 1 : 0;
  static const struct {
    const char* ending;
    int code;
  } kEndings[] = {{"e", 2}, {"er", 1}, {"es", 4}};
  // The endings differ in their last letter, so at most one fits and the table order is free:
  // "schöner" gives "er" and code 1, "schöne" gives "e" and code 2. form is a copy, so the
  // caller's text keeps its ending.
  for (const auto& e : kEndings) {
    if (!targetnotation::EndsWith(text, e.ending)) continue;
    ending = e.ending;
    code = e.code;
    return 1;
  }
  return 0;
}

namespace {

// The text before a " :: ", " - " or " + " separator, taken out of its wrapper or quotes.
std::string LeadingComponent(const std::string& before) { return notation::SegmentWord(before); }

}  // namespace

void CGermanAdjective::ParseTargetText(transpart* record) {
  using namespace targetnotation;
  // The field may be full to its last byte without a closing zero, so the field's size bounds the
  // length.
  std::string text(record->targetText, strnlen(record->targetText, sizeof record->targetText));
  std::string before, after;
  int head = -1;
  if (SplitAt(text, " ::: ", before, after)) {
    // Here the head comes first and the other component after it, the reverse of the three
    // separators below. The head segment is added empty to hold its place, since its text is known
    // only after the bracket has been read.
    head = AddSegment(*this, "", 1);
    AddSegment(*this, WithoutQuotes(after), 2);
    text = before;
  } else {
    for (const char* separator : {" :: ", " - ", " + "}) {
      if (!SplitAt(text, separator, before, after)) continue;
      AddSegment(*this, LeadingComponent(before), 2);
      head = AddSegment(*this, "", 1);
      text = after;
      break;
    }
  }
  if (StartsWith(text, "[")) {
    std::string positive, rest, comparative, tail;
    ListHead(text, positive, rest);
    ListHead(rest, comparative, tail);
    m_Comparative = WithoutQuotes(comparative).c_str();
    const std::string superlative = Unbracketed(tail);
    m_Superlative = (StartsWith(tail, "['") ? WithoutQuotes(superlative) : superlative).c_str();
    text = positive;
    m_FormClass = 2;
  } else {
    m_FormClass = 3;
  }
  // A true result overrides the 2 or 3 set above, so this test must stay behind the bracket
  // branch.
  if (Clean(text)) m_FormClass = 1;
  text = notation::Undoubled(text);
  m_BaseForm = text.c_str();
  if (head >= 0) SetSegmentText(*this, head, text);
}
