// The word object: construction, copying, the owned lists and the frame operations.

#include "lexicon/words/word.h"

#include <charconv>
#include <cstring>

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/records/partrecords.h"

namespace {

// Takes at most 63 characters of src. strncpy writes no terminator when src is that long, so the
// last byte is set by hand. A null src gives an empty key.
void CopyKey(char (&dst)[64], const char* src) {
  std::strncpy(dst, src != nullptr ? src : "", 63);
  dst[63] = '\0';
}

// Points every part of parts that links to slot at replacement instead (null unlinks).
void Relink(const CCollection& parts, const CComplementSlot* slot, CComplementSlot* replacement) {
  for (int i = 0; i < parts.GetSize(); ++i) {
    auto* part = static_cast<CSyntaxPart*>(parts[i]);
    // Only the pointer values are compared and the slot itself is not read. Parts without a link
    // hold null, so a null slot would match all of those.
    if (part != nullptr && part->m_pLink == slot) part->m_pLink = replacement;
  }
}

}  // namespace

CWordSubjectArea::CWordSubjectArea(const char* name, const char* key) {
  CopyKey(m_Name, name);
  CopyKey(m_Key, key);
}

// The array holds untyped pointers, so each one is cast back to sourcepart before the delete.
// Emptying the array afterwards keeps it from holding dangling pointers.
void FreeSourceParts(CPtrArray& records) {
  for (int i = 0; i < records.GetSize(); ++i) delete static_cast<sourcepart*>(records[i]);
  records.RemoveAll();
}

CWord::CWord() = default;

// Freeing a slot list walks the syntax parts to clear their links. The current slots therefore go
// while both part lists are still alive, and the saved slots go before the saved parts. Keep that
// order when adding a list.
CWord::~CWord() {
  DeleteAllSubjectAreas();
  DeleteAllMultiwordParts();
  DeleteAllSemTypes();
  DeleteAllSlots();
  DeleteAllSyntaxParts();
  DeleteAllDescribers();
  DeleteSavedSlots();
  DeleteSavedSyntaxParts();
}

// The base conversions touch neither the records nor the word. The two writers still report 0, so
// a class that does not override them writes nothing and signals no failure.
int CWord::FillSourceParts(CPtrArray&, int) { return 0; }
void CWord::FillSource(const CPtrArray&, int) {}
int CWord::FillTransferPart(transpart*, long, const char*, int, int) { return 0; }
void CWord::FillTransfer(transpart*, int) {}
int CWord::get_pos() { return 0; }
CString& CWord::GetPosTag(CString& out) {
  out.Empty();
  return out;
}
CAdjective* CWord::CreateAdjective() { return nullptr; }
CArticle* CWord::CreateArticle() { return nullptr; }
CPreposition* CWord::CreatePreposition() { return nullptr; }
CPronoun* CWord::CreatePronoun() { return nullptr; }
// With no factory the New, Clone and Add operations below return NULL, and the copy operations
// skip the element. A plain CWord therefore copies texts and areas but ends up with no slots,
// parts or describers.
CComplementSlot* CWord::CreateComplementSlot() { return nullptr; }
CSyntaxPart* CWord::CreateSyntaxPart() { return nullptr; }
CConditionDescriber* CWord::CreateConditionDescriber() { return nullptr; }

int CWord::GetSlotCode(int index) {
  const CComplementSlot* slot = GetSlot(index);
  return slot != nullptr ? slot->m_Code : 0;
}

// Copying a word onto itself must stop here, because each list is emptied before the other word's
// list is read. The saved lists are left alone.
void CWord::CopyWord(CWord* other) {
  if (other == nullptr || other == this) return;
  m_BaseForm = other->m_BaseForm;
  m_Lemma = other->m_Lemma;
  m_StoredLemma = other->m_StoredLemma;
  m_Language = other->m_Language;
  DeleteAllSubjectAreas();
  for (int i = 0; i < other->m_SubjectAreas.GetSize(); ++i) {
    const auto* area = static_cast<CWordSubjectArea*>(other->m_SubjectAreas[i]);
    m_SubjectAreas.Add(new CWordSubjectArea(area->m_Name, area->m_Key));
  }
  DeleteAllSemTypes();
  for (int i = 0; i < other->m_SemTypes.GetSize(); ++i)
    m_SemTypes.Add(new CStringElement(*static_cast<CStringElement*>(other->m_SemTypes[i])));
  DeleteAllMultiwordParts();
  for (int i = 0; i < other->m_Segments.GetSize(); ++i) {
    const CMultiwordPart* seg = other->GetSegment(i);
    m_Segments.Add(new CMultiwordPart(seg->m_Text, seg->m_Flags));
  }
  // Slots come before syntax parts, since CopySyntaxParts links each new part to a slot already
  // present in this word.
  CopySlots(other);
  CopySyntaxParts(other);
  CopyDescribers(other);
  m_Description = other->m_Description;
  m_Region = other->m_Region;
}

CComplementSlot* CWord::GetSlot(int i) const {
  return i >= 0 && i < m_Slots.GetSize() ? static_cast<CComplementSlot*>(m_Slots[i]) : nullptr;
}
CSyntaxPart* CWord::GetSyntaxPart(int i) const {
  return i >= 0 && i < m_SyntaxParts.GetSize() ? static_cast<CSyntaxPart*>(m_SyntaxParts[i])
                                               : nullptr;
}
CConditionDescriber* CWord::GetDescriber(int i) const {
  return i >= 0 && i < m_Describers.GetSize() ? static_cast<CConditionDescriber*>(m_Describers[i])
                                              : nullptr;
}
CMultiwordPart* CWord::GetSegment(int i) const {
  return i >= 0 && i < m_Segments.GetSize() ? static_cast<CMultiwordPart*>(m_Segments[i]) : nullptr;
}
int CWord::GetHeadSegmentIndex() const {
  for (int i = 0; i < m_Segments.GetSize(); ++i)
    if (GetSegment(i)->m_Flags & 1) return i;
  return -1;
}

CComplementSlot* CWord::GetSyntaxPartSlot(int i) const {
  const CSyntaxPart* part = GetSyntaxPart(i);
  return part != nullptr ? part->m_pLink : nullptr;
}

CComplementSlot* CWord::FindSlot(int role, int n) const { return GetSlot(FindSlotIndex(role, n)); }

// n is counted down only on slots whose code matches. With codes 1, 16, 1 and role 1, n = 2: index
// 0 brings n to 1, index 1 is passed over, index 2 brings it to 0 and is returned.
int CWord::FindSlotIndex(int role, int n) const {
  if (n < 1) return -1;
  for (int i = 0; i < m_Slots.GetSize(); ++i)
    if (GetSlot(i)->m_Code == role && --n == 0) return i;
  return -1;
}

int CWord::FindSlotObject(CComplementSlot* slot) const {
  for (int i = 0; i < m_Slots.GetSize(); ++i)
    if (GetSlot(i) == slot) return i;
  return -1;
}

int CWord::GetSlotIndex(CComplementSlot* slot) const { return m_Slots.GetItemIndex(slot); }

// Codes are joined with OR, so a repeated role leaves no trace: codes 1, 16, 1 give 17, the same
// as 1, 16. The codes come from the virtual GetSlotCode, so an override there changes the mask.
int CWord::GetSlotMask() {
  int mask = 0;
  for (int i = 0; i < m_Slots.GetSize(); ++i) mask |= GetSlotCode(i);
  return mask;
}

// All ten entries are written, unused ones as 0. The return value is the full slot count and can
// exceed 10: with 12 slots it is 12 while codes holds the first ten, so a caller must bound its
// loop itself.
int CWord::GetSlotCodes(int codes[10]) {
  for (int i = 0; i < 10; ++i) codes[i] = i < m_Slots.GetSize() ? GetSlotCode(i) : 0;
  return m_Slots.GetSize();
}

// Accepts the first slot with code 16 whose one-flag is set and whose single value has code 117.
// The particle argument is left unchanged when no slot qualifies.
CComplementSlot* CWord::FindParticleSlot(CString& particle) const {
  for (int i = 0; i < m_Slots.GetSize(); ++i) {
    CComplementSlot* slot = GetSlot(i);
    if (slot->m_Code != 16 || !slot->GetOneFlag() || !slot->m_pValues ||
        slot->m_pValues->GetSize() != 1)
      continue;
    const CPartValue* value = slot->m_pValues->GetValue(0);
    if (value != nullptr && value->m_Code == 117) {
      particle = value->m_Text;
      return slot;
    }
  }
  return nullptr;
}

// The new slot is not added to m_Slots, so the caller has to place or free it. The notation is
// read with m_Language, which must be set beforehand.
CComplementSlot* CWord::NewComplementSlot(const char* notation) {
  CComplementSlot* slot = CreateComplementSlot();
  if (slot != nullptr) slot->Parse(notation, m_Language);
  return slot;
}

CComplementSlot* CWord::NewSlot(int role, int flag, CString semType, CString type,
                                CString preposition, CString caseName) {
  CComplementSlot* slot = CreateComplementSlot();
  if (slot != nullptr) slot->Set(role, flag, semType, type, preposition, caseName);
  return slot;
}

CComplementSlot* CWord::AddSlot(int role, int flag, CString semType, CString type,
                                CString preposition, CString caseName, int position) {
  CComplementSlot* slot = NewSlot(role, flag, semType, type, preposition, caseName);
  if (slot == nullptr) return nullptr;
  // A position outside the list means append. With three slots, position 1 inserts before the
  // second, while -1 and 3 both add at the end.
  if (position < 0 || position >= m_Slots.GetSize())
    m_Slots.Add(slot);
  else
    m_Slots.InsertAt(position, slot);
  return slot;
}

CComplementSlot* CWord::CloneSlot(CComplementSlot* other) {
  CComplementSlot* slot = CreateComplementSlot();
  if (slot != nullptr) slot->CopyFrom(other);
  return slot;
}

CComplementSlot* CWord::NewTargetSlot(CComplementSlot* sourceSlot, CConditionDescriber* describer,
                                      CSyntaxPart* part) {
  CComplementSlot* slot = CreateComplementSlot();
  if (slot == nullptr) return nullptr;
  // A result of 0 means the slot could not be built from the source, so it is freed here and the
  // caller sees only NULL. NewEmptyTargetSlot has no such check.
  if (slot->InitFromSource(sourceSlot, describer, part) == 0) {
    delete slot;
    return nullptr;
  }
  return slot;
}

CComplementSlot* CWord::NewEmptyTargetSlot(CComplementSlot* sourceSlot,
                                           CConditionDescriber* describer, CSyntaxPart* part) {
  CComplementSlot* slot = CreateComplementSlot();
  if (slot != nullptr) slot->Init(sourceSlot, describer, part, "#<e>", m_Language);
  return slot;
}

CSyntaxPart* CWord::NewSyntaxPart(const char* text) {
  CSyntaxPart* part = CreateSyntaxPart();
  if (part != nullptr) part->InitFromText(text);
  return part;
}

CSyntaxPart* CWord::CloneSyntaxPart(CSyntaxPart* other) {
  CSyntaxPart* part = CreateSyntaxPart();
  if (part != nullptr) part->CopyFrom(other);
  return part;
}

CConditionDescriber* CWord::NewConditionDescriber(CComplementSlot* slot, const char* text) {
  CConditionDescriber* describer = CreateConditionDescriber();
  if (describer != nullptr) describer->Attach(slot, text);
  return describer;
}

CConditionDescriber* CWord::CloneDescriber(CConditionDescriber* other) {
  CConditionDescriber* describer = CreateConditionDescriber();
  // The qualified call runs the CSyntaxPart copy even if the describer class has a CopyFrom of its
  // own.
  if (describer != nullptr) describer->CSyntaxPart::CopyFrom(other);
  return describer;
}

void CWord::DeleteSlot(int role, int n) { DeleteSlot(FindSlot(role, n)); }

// A slot that is not in m_Slots, such as a saved one, is neither unlinked nor freed. For the
// others the links are cleared before the delete, so no part is left pointing at freed memory.
void CWord::DeleteSlot(CComplementSlot* slot) {
  const int index = m_Slots.GetItemIndex(slot);
  if (index < 0) return;
  m_Slots.RemoveAt(index);
  ForgetSlot(slot, nullptr);
  delete slot;
}

void CWord::ForgetSlot(const CComplementSlot* slot, CComplementSlot* replacement) {
  // A syntax part keeps a plain pointer to its slot: it must never outlive the slot.
  Relink(m_SyntaxParts, slot, replacement);
  Relink(m_SavedSyntaxParts, slot, replacement);
}

// Unlike DeleteSlot, this neither frees the slot nor clears the links of syntax parts. The caller
// takes over the object and any links to it.
void CWord::RemoveSlot(CComplementSlot* slot) {
  const int index = m_Slots.GetItemIndex(slot);
  if (index >= 0) m_Slots.RemoveAt(index);
}

void CWord::DeleteAllSlots() {
  // All links are cleared in a pass of their own, before the first slot is freed.
  for (int i = 0; i < m_Slots.GetSize(); ++i) ForgetSlot(GetSlot(i), nullptr);
  m_Slots.FreeAll();
}
void CWord::DeleteSavedSlots() {
  for (int i = 0; i < m_SavedSlots.GetSize(); ++i)
    ForgetSlot(static_cast<CComplementSlot*>(m_SavedSlots.GetAt(i)), nullptr);
  m_SavedSlots.FreeAll();
}
void CWord::DeleteAllSyntaxParts() { m_SyntaxParts.FreeAll(); }
void CWord::DeleteSavedSyntaxParts() { m_SavedSyntaxParts.FreeAll(); }
void CWord::DeleteAllDescribers() { m_Describers.FreeAll(); }
void CWord::DeleteAllSubjectAreas() { m_SubjectAreas.FreeAll(); }
void CWord::DeleteAllMultiwordParts() { m_Segments.FreeAll(); }
void CWord::DeleteAllSemTypes() { m_SemTypes.FreeAll(); }

void CWord::CopySlots(CWord* other) {
  DeleteAllSlots();
  for (int i = 0; i < other->GetSlotCount(); ++i)
    if (CComplementSlot* slot = CloneSlot(other->GetSlot(i))) m_Slots.Add(slot);
}

// There is one level of saving: a second call frees the slots saved before. The saved parts are
// passed along only when there are some, so that slots and parts saved one after the other stay
// linked.
void CWord::SaveSlots() {
  DeleteSavedSlots();
  SetAsideSlots(m_SavedSlots, m_SavedSyntaxParts.GetSize() > 0 ? &m_SavedSyntaxParts : nullptr);
}

void CWord::RestoreSlots() { TakeBackSlots(m_SavedSlots); }

void CWord::CopySyntaxParts(CWord* other) {
  DeleteAllSyntaxParts();
  for (int i = 0; i < other->GetSyntaxPartCount(); ++i) {
    CSyntaxPart* part = CloneSyntaxPart(other->GetSyntaxPart(i));
    if (part == nullptr) continue;
    // Links go by position, not by the other word's links: part i gets slot i of this word. With
    // three parts and two slots the third part gets NULL and stays unlinked.
    part->m_pLink = GetSlot(i);
    m_SyntaxParts.Add(part);
  }
}

void CWord::SaveSyntaxParts() {
  DeleteSavedSyntaxParts();
  SetAsideSyntaxParts(m_SavedSyntaxParts, m_SavedSlots.GetSize() > 0 ? &m_SavedSlots : nullptr);
}

void CWord::RestoreSyntaxParts() { TakeBackSyntaxParts(m_SavedSyntaxParts); }

void CWord::CopyDescribers(CWord* other) {
  DeleteAllDescribers();
  for (int i = 0; i < other->GetDescriberCount(); ++i)
    if (CConditionDescriber* d = CloneDescriber(other->GetDescriber(i))) m_Describers.Add(d);
}

// The slot count decides first, then the slots in order up to the first difference. A result of 0
// does not prove equal frames: two frames of equal length whose role masks differ, say 3 and 5,
// also give 0.
int CWord::CompareFrames(CWord* other) {
  if (GetSlotCount() > other->GetSlotCount()) return 1;
  if (GetSlotCount() < other->GetSlotCount()) return -1;
  if (GetSlotMask() != other->GetSlotMask()) return 0;
  for (int i = 0; i < GetSlotCount(); ++i)
    if (const int c = GetSlot(i)->Compare(other->GetSlot(i)); c != 0) return c;
  return 0;
}

void CWord::SetPartReference(const sourcepart& record) {
  // The record's own reference text wins, cut to the 31 characters that fit. Only an empty one
  // falls back to the number.
  if (record.reference[0] != '\0') {
    std::strncpy(m_PartReference, record.reference, sizeof m_PartReference - 1);
    m_PartReference[sizeof m_PartReference - 1] = '\0';
  } else {
    // The number in decimal, as "%d" writes it; every sense loaded passes through here, and
    // a formatted print cost more than the rest of this.
    char number[16] = {};
    // to_chars writes no terminator, so the zeroed buffer and the byte held back supply it. The
    // longest int, -2147483648, takes 11 characters and fits the 15 offered, so the result needs
    // no check.
    std::to_chars(number, number + sizeof number - 1, static_cast<int>(record.number));
    // strncpy fills the rest of the 31 bytes with zeros, which clears a longer earlier reference.
    // The last byte is zero from the start and both branches keep it so.
    std::strncpy(m_PartReference, number, sizeof m_PartReference - 1);
  }
}
