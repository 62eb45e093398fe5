/*
 * Draws an adjective into the entry view, passes clicks on its fields to the right dialog and
 * rebuilds its parts when the headword text changes. Render hands out the field ids that EditField
 * later compares, so a click makes sense only after a rendering. ApplyHeadwordText drops the old
 * parts, splits a compound text anew and stores the head's position in m_HeadIndex, which
 * GetSegmentLemmaText reads while a lemma is put together. The hooks at the end are neutral
 * answers for language classes to replace.
 */
#include "editing/editadjective.h"

#include "editing/entrytextview.h"
#include "editing/wordparts.h"
#include "lexicon/words/adjective.h"

namespace {

// Render leaves out the part-of-speech label when the source word has this number too.
constexpr int kOwnPos = 4;
constexpr int kAdjectiveLabel = 363;

// Complement items of the role-mask bits, each with flag 0 and no type, in this order.
constexpr wordparts::RoleItem kRoleItems[] = {{0x2, 2}, {0x4, 4}, {0x8, 8}, {0x10, 16}, {0x20, 16}};

// Pairs a code with its role bit, such as 103 with 8. The bits are the same ones that stand first
// in the rows of kRoleItems.
constexpr wordparts::CodeRole kCodeRoles[] = {{101, 2}, {102, 4}, {103, 8}, {124, 16}, {125, 32}};

}  // namespace

// The last argument is ignored. FindHeadSegment takes no argument, so the word has to be in place
// before it is called.
CEditAdjective::CEditAdjective(CWord* word, CEditWord* sourceEditWord, int) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  FindHeadSegment();
}

void CEditAdjective::Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask,
                            int targetMask, int uiOffset) {
  // The ids are cleared first, so a field that this rendering leaves out cannot answer to an id
  // from an earlier one.
  m_HeadwordFieldId = 0;
  m_InflectionFieldId = 0;
  m_SyntaxFieldId = 0;
  const auto [editable, extended, target, mask] = wordparts::SideOf(flags, sourceMask, targetMask);
  int written = 0;

  if (target && (mask & kShowHeadword)) {
    CString lemma;
    CreateLemma("", 1, 0, lemma);
    m_HeadwordFieldId = wordparts::WriteHeadword(sink, editable, lemma);
    written = 1;
  }
  if (target && (mask & kShowVariantLabel)) RenderVariantLabel(sink, 0, uiOffset);
  if (mask & kShowRegion) RenderRegion(sink, editable, uiOffset);
  if ((mask & kShowPos) && sourcePos != kOwnPos)
    wordparts::WritePosLabel(sink, kAdjectiveLabel, uiOffset, written);

  if (mask & kShowInflection) {
    CString inflection;
    InflectionText(inflection);
    if (!inflection.IsEmpty()) {
      sink->Italic(1);
      sink->Text(inflection);
      sink->Italic(0);
    }
  }

  if (mask & kShowSyntax) {
    CString extra;
    ExtraSyntaxText(extra, target, editable, uiOffset);
    const int hasItems = m_pWord->GetSlotCount() > 0;
    // An editable rendering writes the syntax line even for an adjective without slots and extra
    // text. A read-only one skips it then.
    if (!extra.IsEmpty() || hasItems || editable) {
      sink->Text(", ");
      sink->NewLine();
      wordparts::WriteSyntaxLabel(sink, uiOffset);
      CString text;
      // Without slots a read-only line consists of the extra text alone. Otherwise the slot text
      // comes first and the extra text follows after a comma.
      if (!hasItems && !editable) {
        text = extra;
      } else {
        GetSyntaxText(text);
        if (text.IsEmpty())
          text = extra;
        else if (!extra.IsEmpty())
          text += ", " + extra;
      }
      // With neither slot text nor extra text the lemma fills the line, so that the label does not
      // stand alone.
      if (text.IsEmpty()) CreateLemma("", 1, 0, text);
      sink->Italic(1);
      // The text becomes a field only with extra text or in extended coding. In the other cases
      // m_SyntaxFieldId stays 0 and a click on the text is not taken here.
      if (editable && (!extra.IsEmpty() || extended))
        m_SyntaxFieldId = sink->FieldText(text);
      else
        sink->Text(text);
      sink->Italic(0);
    }
  }

  RenderAttributes(sink, flags, sourceMask, targetMask, uiOffset);
}

int CEditAdjective::EditField(CWnd* parent, int isTarget, int fieldId, int uiOffset, int extended) {
  // Zero marks a field that was not written. Without this test it would match an m_SyntaxFieldId
  // that is still 0 and open the dialog.
  if (fieldId == 0) return kEditNotMine;
  if (fieldId == m_SyntaxFieldId) return OpenDialog(parent, isTarget, uiOffset, extended);
  if (fieldId == m_DescriptionFieldId) return EditDescription(parent, isTarget, uiOffset);
  return kEditNotMine;
}

int CEditAdjective::GetFieldKind(int fieldId) {
  return wordparts::InflectedFieldKind(*this, fieldId);
}

int CEditAdjective::CopyField(CEditWord* other, int fieldId) {
  if (other == nullptr || m_pWord == nullptr) return 0;
  return wordparts::CopyInflectedField(*this, *other, fieldId);
}

void CEditAdjective::ApplyHeadwordText(int isTarget, int keepAttributes) {
  // Nonzero means that the attributes are kept. Region, conditions and, for a simple text, the
  // postposed flag are reset only when it is 0.
  const int changed = keepAttributes;
  m_pWord->DeleteAllMultiwordParts();
  int converted = 0;
  const CString lemma = m_pWord->m_Lemma;
  if (IsCompoundText(lemma, isTarget)) {
    BuildSegments(isTarget);
    m_HeadIndex = SetHeadSegment(-1, isTarget);
    // A typed frame ("tired of s.th.") becomes complements, never words of the adjective.
    converted = ConvertTypedFrame(isTarget, changed);
  } else {
    if (!changed) {
      if (auto* adjective = dynamic_cast<CAdjective*>(m_pWord)) adjective->m_Postposed = 0;
    }
    // A target text keeps its capitals, while a source text is stored in lower case.
    m_pWord->m_BaseForm = isTarget ? lemma : MakeLower(lemma);
    m_HeadIndex = -1;
  }
  if (!changed) {
    m_pWord->m_Region = 0;
    m_pWord->m_HasConditions = 0;
  }
  // Turning a frame into complements changes which words belong to the lemma, so its text is
  // composed again from the remaining parts and replaces the typed one.
  if (converted) {
    m_pWord->m_Lemma = "";
    CString rebuilt;
    CreateLemma("", isTarget, 0x10, rebuilt);
    m_pWord->m_Lemma = rebuilt;
  }
}

void CEditAdjective::SetComplementRoles(int mask) {
  wordparts::SetRoleItems(*m_pWord, kRoleItems, mask);
}

CString& CEditAdjective::MakeLemmaText(CString text, int, CString& out) {
  out = text;
  return wordparts::CutDoubleDash(out);
}

// Ignores its arguments and goes by the part flags, answering -1 when there are no parts. Flags 0,
// kSegPreposition, 0 make part 0 the head and part 2 plain, so the answer is 0 and m_Postposed is
// 1. Flags 0, 0, 0 make the last part the head, so the answer is 2 and m_Postposed is 0.
int CEditAdjective::ChooseHead(int, int, int) {
  CCollection& segments = m_pWord->m_Segments;
  const int count = segments.GetSize();
  if (count == 0) return -1;
  int found = 0;
  for (int i = 0; i < count; ++i) {
    auto* segment = static_cast<CMultiwordPart*>(segments.GetAt(i));
    if (segment->m_Flags & kSegHead) {
      found = 1;
    } else if (segment->m_Flags == 0) {
      const auto* next =
          i + 1 < count ? static_cast<CMultiwordPart*>(segments.GetAt(i + 1)) : nullptr;
      // The adjective heads what follows it unless a preposition ties a complement to it.
      if (found || (next != nullptr && !(next->m_Flags & kSegPreposition))) {
        segment->m_Flags = kSegPlain;
      } else {
        segment->m_Flags = kSegHead;
        found = 1;
      }
    }
  }
  // If no part carries the head flag, the last one is taken. Otherwise the first flagged part
  // wins.
  int head = count - 1;
  for (int i = 0; i < count; ++i) {
    if (static_cast<CMultiwordPart*>(segments.GetAt(i))->m_Flags & kSegHead) {
      head = i;
      break;
    }
  }
  // This assignment replaces the part's other flags instead of adding the head bit to them.
  static_cast<CMultiwordPart*>(segments.GetAt(head))->m_Flags = kSegHead;
  if (auto* adjective = dynamic_cast<CAdjective*>(m_pWord))
    adjective->m_Postposed = head != count - 1 ? 1 : 0;
  return head;
}

// Appends to `out`, which may already hold earlier parts, and answers 1 if this part is the head.
// The text passed in is ignored; the part's own text is used.
int CEditAdjective::GetSegmentLemmaText(int index, CString, int, int flags, int, CString& out) {
  const int isHead = (m_HeadIndex >= 0 && index == m_HeadIndex) ? 1 : 0;
  const CString text = wordparts::SegmentText(*this, index);
  if (wordparts::AppendNumberPlaceholder(text, out)) return isHead;
  if (isHead) {
    // MakeLemmaText overwrites the string it is given, so the head text needs one of its own;
    // passing `out` would lose the parts before it.
    CString headText;
    out += MakeLemmaText(text, flags, headText);
  } else {
    out += text;
  }
  return isHead;
}

int CEditAdjective::GetRoleOfCode(int code) { return wordparts::RoleOfCode(kCodeRoles, code); }

CString& CEditAdjective::ExtraSyntaxText(CString& out, int, int, int) { return out = ""; }
// The generic class has no syntax dialog, so a click on the syntax field is answered as not its
// own.
int CEditAdjective::OpenDialog(CWnd*, int, int, int) { return kEditNotMine; }
void CEditAdjective::CopyAttributes(CWord*) {}
CString& CEditAdjective::InflectionText(CString& out) { return out = ""; }
