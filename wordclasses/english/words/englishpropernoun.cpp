/*
 * Reads and writes the number of an English proper noun and takes its target text apart into base
 * form, trailing part, gender and number. Unlike the common noun it keeps no plural form: m_Number
 * alone holds the result, with 1 for "sg", 2 for "pl", 3 for "sgpl", and 0 or 4 where no number is
 * given. The record's number field is applied last and overrules what the text suggests.
 */
#include "wordclasses/english/words/englishpropernoun.h"

#include "lexicon/conditions/termlists.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/nounterms.h"

CEnglishProperNoun::CEnglishProperNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CEnglishProperNoun::CEnglishProperNoun(const CEnglishProperNoun* other) : CProperNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CEnglishProperNoun::CreateAdjective() {
  return familyslots::NewOrNull<CEnglishAdjective>();
}
CArticle* CEnglishProperNoun::CreateArticle() { return familyslots::NewOrNull<CEnglishArticle>(); }
CPreposition* CEnglishProperNoun::CreatePreposition() {
  return familyslots::NewOrNull<CEnglishPreposition>();
}
CPronoun* CEnglishProperNoun::CreatePronoun() { return familyslots::NewOrNull<CEnglishPronoun>(); }
// Null is the regular answer in these three, not a failed allocation as in the factories above, so
// callers must expect it.
CComplementSlot* CEnglishProperNoun::CreateComplementSlot() { return nullptr; }
CSyntaxPart* CEnglishProperNoun::CreateSyntaxPart() { return nullptr; }
CConditionDescriber* CEnglishProperNoun::CreateConditionDescriber() { return nullptr; }

// --- Inflection and target texts.

using namespace nounterms;
using worddrivers::Field;

// For numbers other than 1, 2 and 3 record->kind keeps its former content; only the inflection
// field is cleared in each case.
void CEnglishProperNoun::FillInflection(sourcepart* record) {
  record->inflection[0] = '\0';
  if (m_Number == 1) PutCut(record->kind, "sg");
  if (m_Number == 2) PutCut(record->kind, "pl");
  if (m_Number == 3) PutCut(record->kind, "sgpl");
}

// Either argument may be null and then counts as empty. The order of the tests settles conflicts:
// kind "pl" wins over inflection "sg", and inflection "sg" wins over kind "sgpl".
void CEnglishProperNoun::ParseInflection(const char* inflection, const char* kind, const char*) {
  const std::string text = inflection != nullptr ? inflection : "";
  const std::string number = kind != nullptr ? kind : "";
  m_Gender = 0;
  m_InflectionClass.Empty();
  if (number == "pl")
    m_Number = 2;
  else if (text == "sg" || number == "sg")
    m_Number = 1;
  else if (number == "sgpl")
    m_Number = 3;
  else
    m_Number = 0;
}

void CEnglishProperNoun::ParseTargetText(transpart* record) {
  const std::string t = Field(record->targetText);
  std::string headText = t;
  CMultiwordPart* headSeg = nullptr;
  std::size_t p = t.find(" ::: ");
  if (p == std::string::npos) p = t.find(" :: ");
  std::string trailing;
  if (p != std::string::npos) {
    // Skipping blanks and colons together serves both widths of separator: in 'New' :: 'York' the
    // search starts at 5 and stops at 9, the quote before York. If nothing follows, the trailing
    // part is empty.
    const std::size_t from = t.find_first_not_of(" :", p);
    trailing = from == std::string::npos ? "" : t.substr(from);
  } else if ((p = t.find(" + ")) != std::string::npos) {
    trailing = t.substr(p + 3);
  }
  if (p != std::string::npos) {
    StripPair(trailing, '\'', '\'');
    // The head segment goes in first with empty text, to keep the order, and is filled once the
    // base form is known.
    headSeg = AddSegment(*this, "", 1);
    AddSegment(*this, trailing, 2);
    headText = t.substr(0, p);
  }
  m_Gender = 0;
  if (StartsWith(headText, "[")) {
    std::string first, rest;
    SplitListHead(headText, first, rest);
    headText = first;
    // The gender letter is the second character of what follows the first list item. A shorter
    // rest or another letter leaves the gender 0.
    const char g = rest.size() > 1 ? rest[1] : '\0';
    m_Gender = g == 'm' ? 1 : g == 'f' ? 2 : g == 'n' ? 4 : 0;
  }
  // Starts from 4, falls to 0 for a wrapped word, and is replaced by 1 or 2 when the number field
  // says "sg" or "pl"; the later steps win.
  m_Number = 4;
  if (notation::StripWrapper(headText)) m_Number = 0;
  // One layer at most is removed: quotes are stripped only when no parentheses were found.
  if (!StripPair(headText, '(', ')')) StripPair(headText, '\'', '\'');
  m_BaseForm = CString(notation::Undoubled(headText));
  const std::string number = Field(record->targetNumber);
  if (number == "sg") m_Number = 1;
  if (number == "pl") m_Number = 2;
  if (headSeg != nullptr) headSeg->m_Text = m_BaseForm;
}
