/*
 * Draws a noun's share of an entry and rebuilds its segments and base form when the headword text
 * changes. Render notes the id of each field it writes, and EditField later matches a chosen id
 * against them, so those ids belong to the latest Render. ApplyHeadwordText expects the new text
 * in m_Lemma already and derives the rest from it. Head choice and lemma pieces are left to
 * nounshared, which calls back into MakeLemmaText and AppendModifier. The hooks at the end have
 * neutral bodies, so inflection text, dialog and defaults take effect only through a language
 * class.
 */
#include "editing/editnoun.h"

#include "editing/editnounshared.h"
#include "editing/entrytextview.h"
#include "editing/wordparts.h"
#include "lexicon/words/word.h"

namespace {

constexpr int kNounPos = 1;
constexpr int kNounLabel = 361;        // "Substantiv" / "noun"
constexpr int kProperNameLabel = 365;  // "Eigenname" / "proper name"
constexpr int kSyntaxLabel = 432;      // "Syntax"

}  // namespace

CEditNoun::CEditNoun(CWord* word, CEditWord* sourceEditWord, int /*isTarget*/) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  if (m_pWord != nullptr) FindHeadSegment();
}

void CEditNoun::Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask,
                       int targetMask, int uiOffset) {
  // Zeroed before the null check, so that even a Render that writes nothing leaves no old id
  // behind; EditField turns away ids of 0 and below, so a zeroed id can't match.
  m_HeadwordFieldId = 0;
  m_RegionFieldId = 0;
  m_InflectionFieldId = 0;
  m_SyntaxFieldId = 0;
  if (sink == nullptr || m_pWord == nullptr) return;
  const int editable = flags & kRenderEditable;
  const bool extended = (flags & kRenderExtended) != 0;
  const bool targetSide = (flags & kRenderTarget) != 0;
  const int mask = targetSide ? targetMask : sourceMask;
  bool written = false;

  if (targetSide && (mask & kShowHeadword)) {
    CString headword;
    CreateLemma("", 1, 0, headword);
    sink->Bold(1);
    m_HeadwordFieldId = wordparts::WriteAsField(sink, editable, headword);
    sink->Bold(0);
    written = true;
  }
  if (targetSide && (mask & kShowVariantLabel)) RenderVariantLabel(sink, 0, uiOffset);
  if (mask & kShowRegion) RenderRegion(sink, editable, uiOffset);
  // Only a sense's own source word is labelled; a noun translation never is.
  if (!targetSide && (mask & kShowPos) && sourcePos != kNounPos) {
    const int label = m_pWord->IsProperName() ? kProperNameLabel : kNounLabel;
    wordparts::WritePosLabel(sink, label, uiOffset, written);
  }
  if (mask & kShowInflection) {
    CString inflection;
    InflectionText(inflection, editable, uiOffset);
    // The generic InflectionText is empty: then neither the comma nor a field is written and the
    // id stays 0.
    if (!inflection.IsEmpty()) {
      sink->Text(", ");
      sink->Italic(1);
      m_InflectionFieldId = wordparts::WriteAsField(sink, editable, inflection);
      sink->Italic(0);
    }
  }
  // A noun without slots gets this line only in an editable rendering.
  if ((mask & kShowSyntax) && (m_pWord->GetSlotCount() > 0 || editable)) {
    CString label;
    label.LoadString(kSyntaxLabel + uiOffset);
    sink->Text(", ");
    sink->NewLine();
    sink->Underline(1);
    sink->Text(label);
    sink->Underline(0);
    sink->Text(": ");
    CString syntax;
    GetSyntaxText(syntax);
    if (syntax.IsEmpty()) CreateLemma("", 1, 0, syntax);
    sink->Italic(1);
    m_SyntaxFieldId =
        wordparts::WriteAsField(sink, extended && editable && !syntax.IsEmpty() ? 1 : 0, syntax);
    sink->Italic(0);
  }
  // 0x40: the source word's empty broader-terms list is still offered as a field.
  RenderAttributes(sink, flags | kRenderBroaderTerms, sourceMask, targetMask, uiOffset);
}

int CEditNoun::EditField(CWnd* parent, int isTarget, int fieldId, int uiOffset, int extended) {
  if (fieldId <= 0) return kEditNotMine;
  // All three fields open the one dialog of the language class. Headword and region ids fall
  // through to kEditNotMine.
  if (fieldId == m_InflectionFieldId || fieldId == m_SyntaxFieldId ||
      fieldId == m_BroaderTermsFieldId)
    return OpenDialog(parent, isTarget, uiOffset, extended);
  if (fieldId == m_DescriptionFieldId) return EditDescription(parent, isTarget, uiOffset);
  return kEditNotMine;
}

int CEditNoun::GetFieldKind(int fieldId) { return wordparts::InflectedFieldKind(*this, fieldId); }

int CEditNoun::CopyField(CEditWord* other, int fieldId) {
  if (fieldId <= 0 || other == nullptr || m_pWord == nullptr || other->m_pWord == nullptr) return 0;
  return wordparts::CopyInflectedField(*this, *other, fieldId);
}

void CEditNoun::ApplyHeadwordText(int isTarget, int keepAttributes) {
  if (m_pWord == nullptr) return;
  const bool changed = keepAttributes != 0;
  // Taken before the rebuild, because m_BaseForm is overwritten below and the old word would be
  // lost for the comparison.
  const CString before = changed ? MakeLower(m_pWord->m_BaseForm) : CString();

  m_pWord->DeleteAllMultiwordParts();
  // The old index pointed into the list just emptied; a single word keeps -1.
  m_HeadIndex = -1;
  int converted = 0;
  if (IsCompoundText(m_pWord->m_Lemma, isTarget)) {
    BuildSegments(isTarget);
    m_HeadIndex = SetHeadSegment(-1, isTarget);
    // A typed frame ("answer to s.th.") becomes complements, never words of the noun.
    converted = ConvertTypedFrame(isTarget, changed ? 1 : 0);
  } else {
    m_pWord->m_BaseForm = isTarget ? m_pWord->m_Lemma : MakeLower(m_pWord->m_Lemma);
  }

  // The noun's text without its frame comes first: the defaults read it ("s.o." ends with
  // a dot, and a text that does reads as an abbreviation).
  if (converted) {
    m_pWord->m_Lemma.Empty();
    CString lemma;
    CreateLemma("", isTarget, 0x10, lemma);
    m_pWord->m_Lemma = lemma;
  }
  // A changed headword keeps the attributes the user set unless it became another word.
  if (!changed || MakeLower(m_pWord->m_BaseForm).CompareNoCase(before) != 0) SetDefaults(isTarget);

  if (!changed) {
    // Runs after SetDefaults, so a region or condition mark set by an override is cleared again
    // when keepAttributes is 0.
    m_pWord->m_Region = 0;
    m_pWord->m_HasConditions = 0;
  }
}

CString& CEditNoun::MakeLemmaText(CString /*text*/, int /*flags*/, CString& out) {
  // The given text is ignored: the noun's lemma comes from its whole head group.
  CString group;
  GetHeadGroupText(group);
  wordparts::CutDoubleDash(group);
  return out = group;
}

int CEditNoun::ChooseHead(int headIndex, int /*isTarget*/, int headGiven) {
  // With two unmarked segments "schwarzes" and "Brett" and no head given, a recognized ending "es"
  // is cut off the first and kept in m_Text3; "Brett" has no follower, becomes the head, and the
  // answer is 1.
  return nounshared::ChooseHead(*this, headIndex, headGiven, nounshared::kNounRules);
}

int CEditNoun::GetSegmentLemmaText(int index, CString text, int /*compose*/, int flags,
                                   int /*tail*/, CString& out) {
  return nounshared::AppendSegmentPiece(*this, index, text, flags, out);
}

int CEditNoun::GetRoleOfCode(int code) {
  switch (code) {
    case 103:
    case 126:
      return 2;
    case 124:
      return 16;
    case 127:
      return 0x4000;
    default:
      return 0;
  }
}

CString& CEditNoun::InflectionText(CString& out, int /*editable*/, int /*uiOffset*/) {
  return out = "";
}

int CEditNoun::OpenDialog(CWnd*, int, int, int) { return kEditNotMine; }

CString& CEditNoun::AppendModifier(CString text, int /*flags*/, int /*ignored*/, CString& out) {
  // The text is the stem left after the ending was cut, so this body appends "schwarz" for
  // "schwarzes"; putting an ending back is up to an override.
  return out += text;
}

void CEditNoun::CopyAttributes(CWord*) {}

void CEditNoun::SetDefaults(int) {}
