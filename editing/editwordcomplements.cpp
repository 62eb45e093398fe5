#include <string>

#include "editing/editword.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/partvaluelist.h"
#include "lexicon/complements/syntaxpart.h"
#include "lexicon/records/collections.h"
#include "lexicon/words/verb.h"
#include "lexicon/words/word.h"

namespace {

constexpr int kCodeCount = 10;
constexpr int kReflexiveRole = 1024;
constexpr int kAccusativeReflexive = 104;
constexpr int kDativeReflexive = 115;
constexpr int kSameAsSource = 105;  // the syntax part "x"

CVerb* AsVerb(CWord* word) { return dynamic_cast<CVerb*>(word); }

}  // namespace

void CEditWord::SetComplementRoles(int mask) {
  if (m_pWord == nullptr) return;
  m_pWord->DeleteAllSlots();
  for (const int role : {2, 0x10, 0x4000}) {
    // A class without a slot factory takes no slot; nothing else is to be done then.
    if (mask & role) m_pWord->AddSlot(role, 0, "", "", "", "", -1);
  }
}

int CEditWord::GetComplementCount() { return m_pWord != nullptr ? m_pWord->GetSlotCount() : 0; }

int CEditWord::GetComplementCodes() { return m_pWord != nullptr ? m_pWord->GetSlotMask() : 0; }

void CEditWord::SetComplement(int role, int occurrence, CString semType, CString typeText,
                              CString preposition, CString caseName) {
  if (m_pWord == nullptr) return;
  if (CComplementSlot* slot = m_pWord->FindSlot(role, occurrence)) {
    slot->SetFiller(semType, typeText, preposition, caseName);
    return;
  }
  m_pWord->AddSlot(role, 0, semType, typeText, preposition, caseName, -1);
}

int CEditWord::GetComplement(int role, int occurrence, CString& semType, CString& typeText,
                             CString& preposition, CString& caseName) {
  if (m_pWord == nullptr) return 0;
  CComplementSlot* slot = m_pWord->FindSlot(role, occurrence);
  if (slot == nullptr) return 0;
  int oneFlag = 0;
  // Any non-empty gate lets the slot name its preposition.
  const int hasPreposition = slot->GetFillerSettings(oneFlag, semType, "p", preposition, caseName);
  // The type text is what SetComplement turned into the values: none for a preposition or
  // for the default "n", else the values' notation.
  typeText = "";
  if (!hasPreposition && slot->m_pValues) {
    CString values;
    slot->m_pValues->GetValuesNotation(values);
    if (values != "n") typeText = values;
  }
  return 1;
}

void CEditWord::CopyComplementsFrom(CWord* other) {
  // Copying a word's slots onto themselves would first delete them.
  if (m_pWord == nullptr || other == nullptr || other == m_pWord) return;
  m_pWord->CopySlots(other);
}

void CEditWord::SyncComplements(int oldCodes[10]) {
  if (m_pSourceEditWord == nullptr || m_pWord == nullptr) return;
  CWord* source = m_pSourceEditWord->m_pWord;
  if (source == nullptr || oldCodes == nullptr) return;

  // 1. The source's current codes and the number of old ones.
  int codes[kCodeCount] = {};
  int count = source->GetSlotCodes(codes);
  if (count > kCodeCount) count = kCodeCount;
  int oldCount = 0;
  while (oldCount < kCodeCount && oldCodes[oldCount] != 0) ++oldCount;

  // 2. Current codes that stood there before keep their target part. The parts stand for
  // the last old slots (a leading subject part may be left out), as the word aligns them.
  // Each old position serves one current code, so two slots with the same code keep their
  // own partners in order.
  const int partCount = m_pWord->GetSyntaxPartCount();
  std::string notations[kCodeCount];
  bool partnered[kCodeCount] = {};
  bool oldTaken[kCodeCount] = {};
  int usedRoles = 0;
  // An accusative reflexive typed with the verb ("se lever", "sich freuen") took the place of
  // the accusative object: an old partner in that case gives way, and the class proposes
  // another, as for a new translation. A verb that keeps such an object keeps its partner.
  const bool accusativeTaken = GetReflexive() == 1 && m_pWord->FindSlot(2, 1) == nullptr;
  for (int k = 0; k < count; ++k) {
    if (codes[k] == 0) continue;
    int j = 0;
    while (j < oldCount && (oldTaken[j] || oldCodes[j] != codes[k])) ++j;
    if (j == oldCount) continue;
    oldTaken[j] = true;
    const int partIndex = j + partCount - oldCount;
    CSyntaxPart* part = partIndex >= 0 ? m_pWord->GetSyntaxPart(partIndex) : nullptr;
    if (part == nullptr) continue;
    CString text;
    part->GetValuesText(text);
    if (accusativeTaken && text == "acc") continue;
    notations[k] = text.GetString();
    partnered[k] = true;
    const int slotIndex = m_pWord->GetSlotIndex(m_pWord->GetSyntaxPartSlot(partIndex));
    usedRoles |= slotIndex >= 0 ? m_pWord->GetSlotCode(slotIndex) : 0;
  }

  // 3. The class proposes a target complement for every code without a partner.
  for (int k = 0; k < count; ++k) {
    if (partnered[k] || codes[k] == 0) continue;
    CString notation;
    const int role = DefaultTargetComplement(codes[k], usedRoles, notation);
    notations[k] = notation.GetString();
    if (role > 0) usedRoles |= role;
  }

  // 4. The target's frame, one notation per current source code.
  char* texts[kCodeCount];
  for (int k = 0; k < count; ++k) texts[k] = notations[k].data();
  m_pWord->SetComplementFrame(texts, count);

  // 5. A proposed "as in the source" takes the source's complement over, a preposition
  // translated ("bei" becomes "at"): the store writes that translation, so the frame holds
  // it now and the entry shows it before it is saved.
  bool spelledOut = false;
  const int parts = m_pWord->GetSyntaxPartCount();
  for (int k = 0; k < count; ++k) {
    if (partnered[k] || notations[k] != "x") continue;
    const CSyntaxPart* part = m_pWord->GetSyntaxPart(k + parts - count);
    if (part == nullptr || part->m_Code != kSameAsSource) continue;
    CString text;
    part->GetValuesText(text);
    if (text.IsEmpty() || text == "x") continue;
    notations[k] = text.GetString();
    texts[k] = notations[k].data();
    spelledOut = true;
  }
  if (spelledOut) m_pWord->SetComplementFrame(texts, count);
}

void CEditWord::SetComplementMask(int mask) { SetComplementRoles(mask); }

// --- Verb and adjective dialog helpers.

int CEditWord::GetReflexive() {
  if (m_pWord == nullptr) return 0;
  const CComplementSlot* slot = m_pWord->FindSlot(kReflexiveRole, 1);
  if (slot == nullptr || !slot->m_pValues) return 0;
  if (slot->m_pValues->Contains(kAccusativeReflexive)) return 1;
  if (slot->m_pValues->Contains(kDativeReflexive)) return 2;
  return 0;
}

int CEditWord::UsesBeAuxiliary() {
  const CVerb* verb = AsVerb(m_pWord);
  return verb != nullptr ? verb->m_BeAuxiliary : 0;
}

int CEditWord::GetVerbInflectionClass() {
  const CVerb* verb = AsVerb(m_pWord);
  return verb != nullptr ? verb->m_InflectionClass : 0;
}

int CEditWord::GetPrefixCount() {
  const CVerb* verb = AsVerb(m_pWord);
  return verb != nullptr ? verb->m_Prefixes.GetSize() : 0;
}

int CEditWord::GetSeparablePrefixCount() {
  const CVerb* verb = AsVerb(m_pWord);
  return verb != nullptr ? verb->m_SepPrefixes.GetSize() : 0;
}

void CEditWord::PrependPrefixes() {
  CVerb* verb = AsVerb(m_pWord);
  if (verb == nullptr || verb->m_Prefixes.GetSize() == 0) return;
  CString prefixes;
  for (int i = 0; i < verb->m_Prefixes.GetSize(); ++i)
    if (const auto* prefix = static_cast<const CStringElement*>(verb->m_Prefixes[i]))
      prefixes += *prefix;
  verb->m_BaseForm = prefixes + verb->m_BaseForm;
  // The head segment carries the base form.
  int head = m_HeadIndex;
  if (head < 0 || head >= verb->m_Segments.GetSize()) {
    head = -1;
    for (int i = 0; i < verb->m_Segments.GetSize() && head < 0; ++i) {
      const auto* segment = static_cast<const CMultiwordPart*>(verb->m_Segments[i]);
      if (segment != nullptr && (segment->m_Flags & kSegHead)) head = i;
    }
  }
  if (head < 0) return;
  if (auto* segment = static_cast<CMultiwordPart*>(verb->m_Segments[head]))
    segment->m_Text = verb->m_BaseForm;
}
