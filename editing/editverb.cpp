#include "editing/editverb.h"

#include <cstring>

#include "editing/entrytextview.h"
#include "editing/wordparts.h"
#include "lexicon/words/verb.h"

namespace {

constexpr int kOwnPos = 3;
constexpr int kVerbLabel = 362;
constexpr int kReflexiveRole = 1024;
constexpr int kLanguageSpanish = 2;
constexpr int kLanguageFrench = 4;

// Complement items that the bits of a role mask stand for, in the order they are appended.
constexpr wordparts::RoleItem kRoleItems[] = {
    {0x1, 1, 0, "n"},
    {0x400, kReflexiveRole, 1, "a"},
    {0x800, kReflexiveRole, 1, "d"},
    {0x2, 2, 0, "n"},
    {0x4, 4, 0, "n"},
    {0x8, 8, 0, "n"},
    {0x10, 16, 0, ""},
    {0x20, 16, 0, ""},
};

constexpr wordparts::CodeRole kCodeRoles[] = {{100, 1}, {101, 2},  {102, 4},
                                              {103, 8}, {124, 16}, {125, 32}};

}  // namespace

CEditVerb::CEditVerb(CWord* word, CEditWord* sourceEditWord, int, int) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  FindHeadSegment();
}

void CEditVerb::Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask,
                       int targetMask, int uiOffset) {
  m_HeadwordFieldId = 0;
  m_InflectionFieldId = 0;
  m_SyntaxFieldId = 0;
  const auto [editable, extended, target, mask] = wordparts::SideOf(flags, sourceMask, targetMask);
  int written = 0;

  if (mask & kShowHeadword) {
    CString lemma;
    CreateLemma("", target, 0, lemma);
    // A German verb with a separable part composes its infinitive with a blank in front
    // (" aufgeben"): the translation shows it as it is written.
    if (target) lemma.TrimLeft(' ');
    // A source verb whose lemma reads as stored adds nothing to the entry's headword.
    if (target || std::strcmp(lemma, m_pWord->m_Lemma) != 0) {
      m_HeadwordFieldId = wordparts::WriteHeadword(sink, editable, lemma);
      written = 1;
    }
  }
  if (target && (mask & kShowVariantLabel)) RenderVariantLabel(sink, 0, uiOffset);
  if (mask & kShowRegion) RenderRegion(sink, editable, uiOffset);
  if ((mask & kShowPos) && sourcePos != kOwnPos)
    wordparts::WritePosLabel(sink, kVerbLabel, uiOffset, written);

  const CVerb* verb = dynamic_cast<CVerb*>(m_pWord);
  if ((mask & kShowInflection) && verb != nullptr && !IsUninflected()) {
    CString main, before, lead;
    InflectionTexts(flags, main, before, lead);
    sink->Text(lead);
    if (!main.IsEmpty()) {
      if (!before.IsEmpty()) sink->Text(before);
      sink->Italic(1);
      m_InflectionFieldId = wordparts::WriteAsField(sink, editable, main);
      sink->Italic(0);
    }
  }

  if ((mask & kShowSyntax) && (m_pWord->GetSlotCount() > 0 || editable)) {
    sink->Text(", ");
    const CString kind = m_pWord->FindSlot(2, 1) != nullptr ? "tr " : "itr ";
    CString text;
    GetSyntaxText(text);
    // A class that writes no usage for the verb (a Spanish one) shows the verb itself, as
    // the others name it in theirs: "itr dar", not a kind standing alone.
    if (text.IsEmpty()) CreateLemma("", target, 0, text).TrimLeft(' ');
    // A short syntax stays on the line of the headword.
    if (text.GetLength() > 3) sink->NewLine();
    wordparts::WriteSyntaxLabel(sink, uiOffset);
    if (editable && (extended || !target)) {
      sink->Italic(1);
      m_SyntaxFieldId = sink->FieldText(kind + text);
      sink->Italic(0);
    } else {
      sink->Text(kind);
      sink->Italic(1);
      sink->Text(text);
      sink->Italic(0);
    }
  }

  RenderAttributes(sink, flags, sourceMask, targetMask, uiOffset);
}

int CEditVerb::EditField(CWnd* parent, int isTarget, int fieldId, int uiOffset, int extended) {
  if (fieldId == 0) return kEditNotMine;
  if (fieldId == m_SyntaxFieldId || fieldId == m_InflectionFieldId)
    return OpenDialog(parent, isTarget, uiOffset, extended);
  if (fieldId == m_DescriptionFieldId) return EditDescription(parent, isTarget, uiOffset);
  return kEditNotMine;
}

int CEditVerb::GetFieldKind(int fieldId) { return wordparts::InflectedFieldKind(*this, fieldId); }

int CEditVerb::CopyField(CEditWord* other, int fieldId) {
  if (other == nullptr || m_pWord == nullptr) return 0;
  return wordparts::CopyInflectedField(*this, *other, fieldId);
}

void CEditVerb::ApplyHeadwordText(int isTarget, int keepAttributes) {
  const int changed = keepAttributes;
  CVerb* verb = dynamic_cast<CVerb*>(m_pWord);
  CString oldBase;
  CString oldOthers;
  if (changed) {
    oldBase = MakeLower(m_pWord->m_BaseForm);
    oldOthers = WordsBesideHead();
  }

  m_pWord->DeleteAllMultiwordParts();
  if (verb != nullptr) verb->m_Particle = "";
  // The segmentation finds the reflexive pronoun again when the new text still has one.
  if (CComplementSlot* reflexiveItem = m_pWord->FindSlot(kReflexiveRole, 1))
    m_pWord->DeleteSlot(reflexiveItem);

  int converted = 0;
  const CString lemma = m_pWord->m_Lemma;
  if (IsCompoundText(lemma, isTarget)) {
    BuildSegments(isTarget);
    m_HeadIndex = SetHeadSegment(-1, isTarget);
    // A frame typed with the verb ("hand s.th. to s.o.") becomes its complements: its
    // placeholders are no words of the verb, and kept as segments they would be stored as
    // their case keywords ("hand acc to dat").
    if (m_HeadIndex >= 0) converted = ConvertTypedFrame(isTarget, changed);
    // A Spanish verb has no class that names its head: its text is kept whole, since the
    // record is written from the base form and the segments after the head, and so would
    // store nothing of it.
    if (m_HeadIndex < 0 && GetLanguage() == kLanguageSpanish) {
      m_pWord->DeleteAllMultiwordParts();
      m_pWord->m_BaseForm = isTarget ? lemma : MakeLower(lemma);
    }
  } else {
    m_pWord->m_BaseForm = isTarget ? lemma : MakeLower(lemma);
    m_HeadIndex = -1;
  }

  const int reflexive = GetReflexive();
  if (verb != nullptr) verb->m_Reflexive = reflexive;
  if (!changed && !converted && !isTarget)
    SetComplementRoles(reflexive == 1 ? 0x401 : reflexive == 2 ? 0x803 : 0x3);
  if (m_pWord->FindSlot(1, 1) == nullptr) m_pWord->AddSlot(1, 1, "", "n", "", "", -1);
  // An accusative "sich" takes the place of the accusative object.
  if (reflexive == 1) {
    if (CComplementSlot* accusative = m_pWord->FindSlot(2, 1)) m_pWord->DeleteSlot(accusative);
  }
  // The defaults follow the words of the text: another head verb, or other words beside the
  // same one (an English particle added to "go" takes the irregular forms with it).
  if (!changed || MakeLower(m_pWord->m_BaseForm).CompareNoCase(oldBase) != 0 ||
      WordsBesideHead().CompareNoCase(oldOthers) != 0)
    SetDefaults(isTarget);
  if (GetLanguage() == kLanguageFrench && reflexive != 0) m_pWord->SetBeAuxiliary(1);

  if (!changed) {
    m_pWord->m_Region = 0;
    m_pWord->m_HasConditions = 0;
  }
  if (converted) {
    m_pWord->m_Lemma = "";
    CString rebuilt;
    CreateLemma("", isTarget, 0x10, rebuilt);
    // A verb with separable prefixes composes its infinitive with a blank in front (and a
    // prefix typed apart with one behind): the headword keeps single blanks between its
    // words and none at either end, or the entry could not be found by it.
    m_pWord->m_Lemma = m_pWord->CollapseWhiteSpace(rebuilt);
  }
}

CString CEditVerb::WordsBesideHead() const {
  const auto* verb = dynamic_cast<const CVerb*>(m_pWord);
  CString words = verb != nullptr ? verb->m_Particle : CString();
  for (int i = 0; i < m_pWord->m_Segments.GetSize(); ++i) {
    if (i == m_HeadIndex) continue;
    if (!words.IsEmpty()) words += " ";
    words += static_cast<const CMultiwordPart*>(m_pWord->m_Segments.GetAt(i))->m_Text;
  }
  return words;
}

void CEditVerb::SetComplementRoles(int mask) {
  wordparts::SetRoleItems(*m_pWord, kRoleItems, mask);
}

CString& CEditVerb::MakeLemmaText(CString text, int, CString& out) { return out = text; }

CString& CEditVerb::BuildLemmaText(int flags, CString& out) {
  const CVerb* verb = dynamic_cast<CVerb*>(m_pWord);
  if (verb != nullptr && verb->m_InflectionClass == 1)
    out = m_pWord->m_BaseForm;
  else
    MakeLemmaText(m_pWord->m_BaseForm, flags, out);
  if (GetLanguage() == kLanguageSpanish) AddReflexiveBefore(out);
  return out;
}

bool CEditVerb::IsUninflected() {
  const int language = GetLanguage();
  return GetVerbInflectionClass() == 1 && language != kLanguageFrench &&
         language != kLanguageSpanish;
}

int CEditVerb::ChooseHead(int, int, int) { return -1; }

int CEditVerb::GetSegmentLemmaText(int index, CString, int, int flags, int, CString& out) {
  const int isHead = (m_HeadIndex >= 0 && index == m_HeadIndex) ? 1 : 0;
  const CMultiwordPart* segment = wordparts::SegmentAt(*this, index);
  if (segment == nullptr) return isHead;
  const CString text = wordparts::SegmentText(*this, index);
  if (wordparts::AppendNumberPlaceholder(text, out)) return isHead;
  if (segment->m_Flags & (0x8000 | 0x10000)) {
    AppendMarkedSegment(index, text, out);
  } else if (isHead) {
    CString verbText;
    MakeLemmaText(text, flags, verbText);
    // Lemma form 2 names the verb first and what stands before it behind.
    if ((flags & 2) && !(flags & 0x10))
      out = verbText + " " + out;
    else
      out += verbText;
  } else {
    out += text;
  }
  return isHead;
}

int CEditVerb::GetRoleOfCode(int code) { return wordparts::RoleOfCode(kCodeRoles, code); }

int CEditVerb::UseWholeLemmaText(int flags) { return (flags & 3) ? 1 : 0; }

void CEditVerb::PrepareForStore() {}
int CEditVerb::OpenDialog(CWnd*, int, int, int) { return kEditNotMine; }
CString& CEditVerb::AppendMarkedSegment(int, CString text, CString& out) { return out += text; }
void CEditVerb::CopyAttributes(CWord*) {}
void CEditVerb::SetDefaults(int) {}
void CEditVerb::InflectionTexts(int, CString& main, CString& before, CString& lead) {
  main = before = lead = "";
}
