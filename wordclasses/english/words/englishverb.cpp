/*
 * Moves an English verb's prefixes, inflection class and irregular forms between dictionary
 * records and the object, and writes its target text. m_InflectionClass ties the steps together: 3
 * is weak ("wk"), 2 has irregular forms from records, 0 has no mark. ParseInflection sets the
 * class afresh, so an attached part read before it would lose its 2 when the main record has no
 * code. ParsePrefixes needs the base form in place, since it cuts the prefixes from it.
 */
#include "wordclasses/english/words/englishverb.h"

#include <string>
#include <vector>

#include "lexicon/complements/complementslot.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/verbtexts.h"

using worddrivers::Field;

CEnglishVerb::CEnglishVerb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CEnglishVerb::CEnglishVerb(const CEnglishVerb* other) : CVerb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  // Done in the body, where virtual calls on this object already reach the overrides of
  // CEnglishVerb; during the base constructor they would not.
  familyslots::CopyFrame(*this, *other);
}

CAdjective* CEnglishVerb::CreateAdjective() { return familyslots::NewOrNull<CEnglishAdjective>(); }
CArticle* CEnglishVerb::CreateArticle() { return familyslots::NewOrNull<CEnglishArticle>(); }
CPreposition* CEnglishVerb::CreatePreposition() {
  return familyslots::NewOrNull<CEnglishPreposition>();
}
CPronoun* CEnglishVerb::CreatePronoun() { return familyslots::NewOrNull<CEnglishPronoun>(); }
CComplementSlot* CEnglishVerb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kEnglish, 3);
}
CSyntaxPart* CEnglishVerb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kEnglish);
}
CConditionDescriber* CEnglishVerb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kEnglish);
}

int CEnglishVerb::GetSlotCode(int index) {
  return familyslots::SlotCodeWithSecondComplement(*this, index);
}

void CEnglishVerb::FillInflection(sourcepart* record) {
  std::string bracket;
  // Each prefix ends in "+", while "wk" has none after it. That is how ParsePrefixes tells the
  // mark from a prefix.
  for (int i = 0; i < m_Prefixes.GetSize(); ++i)
    bracket += static_cast<CStringElement*>(m_Prefixes[i])->str() + "+";
  if (m_InflectionClass == 3) bracket += "wk";
  verbtexts::PutCut(record->inflection, bracket);
}

void CEnglishVerb::ParsePrefixes(sourcepart* record) {
  const std::string bracket = Field(record->inflection);
  std::string joined;
  std::vector<std::string> prefixes;
  // Only text closed by a "+" is taken. In "over+wk" the first round yields "over", then no
  // further "+" is found and "wk" is left out.
  for (std::size_t start = 0, plus = bracket.find('+'); plus != std::string::npos;
       start = plus + 1, plus = bracket.find('+', start)) {
    const std::string prefix = bracket.substr(start, plus - start);
    if (prefix.empty()) continue;  // "+" with nothing before it names no prefix
    prefixes.push_back(prefix);
    joined += prefix;
  }
  if (prefixes.empty()) return;
  // The prefixes are added to those already in m_Prefixes, which is not cleared here, so the
  // method should run once per verb.
  for (const std::string& prefix : prefixes) m_Prefixes.Add(new CStringElement(prefix.c_str()));
  const std::string& base = m_BaseForm.str();
  // "overcome" with "over" becomes "come". The base must be longer than the joined prefixes, so it
  // can never end up empty; when it does not start with them it stays whole, though the prefixes
  // are still recorded.
  if (joined.size() < base.size() && base.compare(0, joined.size(), joined) == 0) {
    m_BaseForm = base.substr(joined.size()).c_str();
    // The head segment carries the base form.
    for (int i = 0; i < m_Segments.GetSize(); ++i) {
      auto* segment = static_cast<CMultiwordPart*>(m_Segments[i]);
      if (segment != nullptr && segment->m_Text.str() == base) segment->m_Text = m_BaseForm;
    }
  }
}

// "veden" passes both tests and fills both forms with the same text. Other codes set the class but
// leave the forms alone.
void CEnglishVerb::ParseAttachedPart(sourcepart* record) {
  m_InflectionClass = 2;
  const std::string code = Field(record->kind);
  const CString form = Field(record->key).c_str();
  if (code == "ven" || code == "veden") m_PastParticiple = form;
  if (code == "ved" || code == "veden") m_PastTense = form;
}

void CEnglishVerb::ParseInflection(sourcepart* record) {
  m_BeAuxiliary = 0;
  const std::string code = Field(record->kind);
  if (code.empty()) {
    // The mark is searched for in the whole field because prefixes may stand before it, as in
    // "over+wk".
    m_InflectionClass = Field(record->inflection).find("wk") != std::string::npos ? 3 : 0;
    return;
  }
  m_InflectionClass = 2;
  const CString form = Field(record->key).c_str();
  // "infven" gives only the participle; "infveden" gives the participle and the past tense.
  if (code == "infven" || code == "infveden") m_PastParticiple = form;
  if (code == "infveden") m_PastTense = form;
}

// Prefix "over" with base "come" gives 'over'+'come', and base "give" with particle "up" gives
// 'give' ::: 'up'. Segments take precedence: when there are some, m_Particle is not written.
int CEnglishVerb::FillTargetText(transpart* record, const char*) {
  std::string text;
  for (int i = 0; i < m_Prefixes.GetSize(); ++i)
    text += notation::Quoted(static_cast<CStringElement*>(m_Prefixes[i])->str()) + "+";
  text += notation::Quoted(m_BaseForm.view());
  if (m_Segments.GetSize() > 0)
    text += verbtexts::SegmentsAfterHead(*this);
  else if (!m_Particle.IsEmpty())
    text += " ::: " + notation::Quoted(m_Particle.view());
  return worddrivers::Put(record->targetText, text) ? 0 : -1;
}

void CEnglishVerb::TakeParticleSlot() {
  CString particle;
  CComplementSlot* slot = FindParticleSlot(particle);
  // Without a particle slot m_Particle keeps its value.
  if (slot == nullptr) return;
  // The text is held in a local string, so it outlives the slot; the slot pointer must not be used
  // after the deletion.
  m_Particle = particle;
  DeleteSlot(slot);
}
