/*
 * Moves a German verb between its in-memory state and the text fields of the source and target
 * records. On the reading side, ParsePrefixes, ParseInflection and TakeParticleSlot turn record
 * fields and a frame slot into prefix lists, an inflection class and the auxiliary mark. On the
 * writing side, FillInflection and FillTargetText put the same state back into bracket or quoted
 * notation. The factories supply the German companions of the verb.
 */
#include "wordclasses/german/words/germanverb.h"

#include "lexicon/complements/complementslot.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/verbtexts.h"

using worddrivers::Field;

CGermanVerb::CGermanVerb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

// The state switch sits in the body, so the CVerb copy in the initialiser list has already run
// when it takes effect; CopyFrame runs under it.
CGermanVerb::CGermanVerb(const CGermanVerb* other) : CVerb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  familyslots::CopyFrame(*this, *other);
}

CAdjective* CGermanVerb::CreateAdjective() { return familyslots::NewOrNull<CGermanAdjective>(); }
CArticle* CGermanVerb::CreateArticle() { return familyslots::NewOrNull<CGermanArticle>(); }
CPreposition* CGermanVerb::CreatePreposition() {
  return familyslots::NewOrNull<CGermanPreposition>();
}
CPronoun* CGermanVerb::CreatePronoun() { return familyslots::NewOrNull<CGermanPronoun>(); }
CComplementSlot* CGermanVerb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kGerman, 3);
}
CSyntaxPart* CGermanVerb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kGerman);
}
CConditionDescriber* CGermanVerb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kGerman);
}

int CGermanVerb::GetSlotCode(int index) {
  const CComplementSlot* slot = GetSlot(index);
  if (slot == nullptr) return 0;
  // Of two slots stored with code 16, the first reports 16 and the second 32. The answer depends
  // on the position in the list, so it can change when an earlier slot is deleted.
  if (slot->m_Code == 16 && familyslots::EarlierSlotHasRole(*this, index, 16)) return 32;
  // A reflexive slot without a value list keeps its stored 1024.
  if (slot->m_Code == 1024 && slot->m_pValues != nullptr && slot->m_pValues->FindCode(115) >= 0)
    return 2048;
  return slot->m_Code;
}

int CGermanVerb::FillFeatures(transpart* record) {
  CString text;
  // GetSyntaxPartsText makes the same owner test as the branch below, so the text already has the
  // French form when it is needed there.
  GetSyntaxPartsText(text);
  if (familyslots::OwnerIsFrench(*this))
    return familyslots::PutFeatures(record, "",
                                    familyslots::TsFeature(text, m_BeAuxiliary ? "seinaux" : ""));
  return familyslots::PutFeatures(record, text.GetString(), m_BeAuxiliary ? "xf(seinaux)" : "");
}

CString& CGermanVerb::GetSyntaxPartsText(CString& out) {
  return familyslots::VerbSyntaxPartsText(*this, familyslots::OwnerIsFrench(*this) != 0, out);
}

void CGermanVerb::FillVerbFeatures(sourcepart* record) {
  verbtexts::PutCut(record->features, m_BeAuxiliary ? "se" : "");
}

void CGermanVerb::FillInflection(sourcepart* record) {
  std::string bracket;
  const int sepCount = m_SepPrefixes.GetSize();
  for (int i = 0; i < sepCount; ++i) {
    std::string prefix = static_cast<CStringElement*>(m_SepPrefixes[i])->str();
    if (prefix.find(' ') != std::string::npos) {
      // A prefix typed with a trailing blank is a particle that may also stay joined; only a
      // lone one is kept, and the source features say so.
      if (sepCount != 1) continue;
      const std::size_t end = prefix.find_last_not_of(' ');
      if (end == std::string::npos) continue;  // blanks only: no prefix at all
      prefix.erase(end + 1);
      // A blank left after trimming is an inner one. The entry is dropped before the features are
      // touched: "ab " goes on as "ab" with the mark, "a b " leaves neither prefix nor mark.
      if (prefix.find(' ') != std::string::npos) continue;
      verbtexts::AppendFeature(record->features, "sepnosep");
    }
    bracket += MakeLower(CString(prefix)).str() + ":";
  }
  for (int i = 0; i < m_Prefixes.GetSize(); ++i)
    bracket += static_cast<CStringElement*>(m_Prefixes[i])->str() + "+";
  // With separable "ab", inseparable "be" and class 3 the bracket reads "ab:be+wk". The other
  // classes write no mark.
  if (m_InflectionClass == 3) bracket += "wk";
  verbtexts::PutCut(record->inflection, bracket);
  // Without a display form a reader takes the word text for a stem and shows it with "en"
  // added, so a dictionary opened as the system dictionary would not find the verb under
  // its headword.
  verbtexts::PutCut(record->displayForm, m_Lemma.str());
}

void CGermanVerb::ParsePrefixes(sourcepart* record) {
  const std::string bracket = Field(record->inflection);
  if (bracket.empty()) return;
  const std::size_t plus = bracket.find('+');
  if (plus == std::string::npos) return;
  // The inseparable prefix follows the last separable one: "her:aus:be+" gives "be".
  const std::size_t colon = bracket.rfind(':', plus);
  // The piece still holds what follows the plus, such as "be+wk". The erase always finds a plus,
  // because the piece starts no later than the one found above.
  std::string prefix = bracket.substr(colon == std::string::npos ? 0 : colon + 1);
  prefix.erase(prefix.find('+'));
  if (!prefix.empty() && prefix.front() == '\'') {
    prefix.erase(0, 1);
    if (!prefix.empty()) prefix.pop_back();  // the closing apostrophe of 'be'+
  }
  if (prefix.empty()) return;  // "+" with nothing before it names no prefix
  m_Prefixes.Add(new CStringElement(prefix.c_str()));
  const std::string& base = m_BaseForm.str();
  // Only a longer base form is cut, so it never becomes empty: "be" turns "bekomm" into "komm" but
  // leaves a base form "be" whole.
  if (prefix.size() < base.size() && base.compare(0, prefix.size(), prefix) == 0)
    m_BaseForm = base.substr(prefix.size()).c_str();
}

void CGermanVerb::ParseInflection(sourcepart* record) {
  const std::string features = Field(record->features);
  // The "&" matters: "se&sepnosep" sets the mark, while "sepnosep" alone, which also begins with
  // "se", does not.
  if (features == "se" || features.rfind("se&", 0) == 0) m_BeAuxiliary = 1;
  // Stored irregular forms take precedence over a "wk" in the bracket.
  if (!Field(record->kind).empty())
    m_InflectionClass = 2;
  else if (Field(record->inflection).find("wk") != std::string::npos)
    m_InflectionClass = 3;
  else
    m_InflectionClass = 0;
}

int CGermanVerb::FillTargetText(transpart* record, const char* sourceFrame) {
  std::string text;
  if (verbtexts::IsReflexive(*this) && !verbtexts::FrameNamesReflexive(sourceFrame))
    text += "sich :: ";
  if (m_SepPrefixes.GetSize() > 0) {
    std::string prefixes;
    // The list is walked backwards, so the entries "aus", "her" are written as one prefix,
    // 'heraus':.
    for (int i = m_SepPrefixes.GetSize() - 1; i >= 0; --i)
      prefixes += static_cast<CStringElement*>(m_SepPrefixes[i])->str();
    text += notation::Quoted(prefixes) + ":";
  }
  for (int i = 0; i < m_Prefixes.GetSize(); ++i)
    text += notation::Quoted(static_cast<CStringElement*>(m_Prefixes[i])->str()) + "+";
  if (m_InflectionClass == 3)
    text += "wk(" + notation::Quoted(m_BaseForm.view()) + ")";
  else
    text += notation::Quoted(m_BaseForm.view());
  if (m_Segments.GetSize() > 0) {
    text += " // '";
    for (int i = 0; i < m_Segments.GetSize(); ++i) {
      const CMultiwordPart* segment = GetSegment(i);
      if (segment->m_Flags & 1) continue;
      if (i != 0) text += ' ';
      // All segments share the one pair of apostrophes written here, so Quoted, which would add a
      // pair to each, is not used.
      text += notation::Doubled(segment->m_Text.view());
    }
    text += "'";
  }
  return worddrivers::Put(record->targetText, text) ? 0 : -1;
}

void CGermanVerb::TakeParticleSlot() {
  CString particle;
  CComplementSlot* slot = FindParticleSlot(particle);
  if (slot == nullptr) return;
  // The index has to be taken while the slot is still in the list; after DeleteSlot it could not
  // be found. Without a particle slot nothing is changed.
  m_ParticleSlotIndex = FindSlotObject(slot);
  m_SepPrefixes.Add(new CStringElement(particle));
  DeleteSlot(slot);
}
