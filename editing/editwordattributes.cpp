/*
 * Writes the labelled lines that follow a headword (subject areas, broader terms, description,
 * conditions) and the bracketed region and variant labels into a text sink, and opens the
 * description dialog. The flags and the mask of the word's side decide which pieces appear. A
 * piece written as a field leaves its id in a member of the edit word, and 0 there means plain
 * text or nothing written. RenderAttributes calls RenderConditions itself, while the region and
 * variant labels are separate calls. Label texts come from string resources picked by the
 * interface offset.
 */
#include <string>

#include "editing/dialogopeners.h"
#include "editing/editword.h"
#include "editing/entrytextview.h"
#include "editing/subjectareanames.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/records/collections.h"
#include "lexicon/words/word.h"
#include "platform/classlib/winmsg.h"

namespace {

// String numbers before the offset is added: with uiOffset 10000 the subject area label is loaded
// from 10359.
constexpr int kSubjectAreaLabel = 359;
constexpr int kBroaderTermsLabel = 360;
constexpr int kDescriptionLabel = 411;
constexpr int kConditionLabel = 437;
constexpr int kDescriptionDialog = 471;
// A COLORREF holds blue, green, red from the high byte down; red and blue are equal here, giving
// purple.
constexpr COLORREF kDescriptionColour = 0x800080;

// A failed load yields an empty label, which WritePiece then skips and RenderRegion takes as
// nothing to show.
CString LoadLabel(int id, int uiOffset) {
  CString text;
  if (!text.LoadString(static_cast<UINT>(id + uiOffset))) text.Empty();
  return text;
}

// Writes text as a field (returning its id) or as plain text (returning 0). An empty label
// is not written at all.
int WritePiece(CEntryTextView* sink, const CString& text, bool asField) {
  if (text.IsEmpty()) return 0;
  if (asField) return sink->FieldText(text);
  sink->Text(text);
  return 0;
}

// The string number of a region code; 0 for none or for combined bits.
int RegionLabelId(int region) {
  // The codes are single bits, so a value such as 3 matches no case and gets no label.
  switch (region) {
    case 1:
      return 418;
    case 2:
      return 419;
    case 4:
      return 420;
    case 8:
      return 421;
    case 16:
      return 900;
    default:
      return 0;
  }
}

}  // namespace

void CEditWord::RenderAttributes(CEntryTextView* sink, int flags, int sourceMask, int targetMask,
                                 int uiOffset) {
  // Cleared before the null check, so that an early return or a skipped piece leaves no id from
  // the previous rendering.
  m_SubjectAreaFieldId = 0;
  m_DescriptionFieldId = 0;
  m_BroaderTermsFieldId = 0;
  if (sink == nullptr || m_pWord == nullptr) return;

  const bool editable = (flags & kRenderEditable) != 0;
  const bool target = (flags & kRenderTarget) != 0;
  CWord* word = m_pWord;

  // 1. What to show.
  bool showAreas = false;
  bool showBroader = false;
  bool showDescription = false;
  bool broaderEditing = false;
  const bool hasAreas = word->m_SubjectAreas.GetSize() > 0;
  if (target) {
    // An editable target word ignores the mask here, because even an empty area list needs its
    // label as a field.
    showAreas = (hasAreas && (targetMask & kShowSubjectAreas)) || editable;
    showBroader = (targetMask & kShowBroaderTerms) != 0;
    showDescription = (targetMask & kShowDescription) != 0 || editable;
  } else {
    showAreas = hasAreas && (sourceMask & kShowSubjectAreas);
    showBroader = (sourceMask & kShowBroaderTerms) != 0;
    showDescription = (sourceMask & kShowDescription) != 0 || editable;
    // Broader terms become a field only on the source side and with all three flags set; the mask
    // bit must still be set for the block to be written.
    broaderEditing = editable && (flags & kRenderBroaderTerms) && (flags & kRenderExtended);
  }

  // 2. Subject areas. A target word without areas shows its label as the field that opens
  // the translation dialog.
  if (showAreas) {
    // Only listed areas count: a word whose keys all lost their areas shows none.
    int count = 0;
    const CString names = RefreshedSubjectAreaNames(*word, &count);
    const bool areaField = target && editable;
    if (count > 0 || areaField) {
      sink->Text(",");
      sink->NewLine();
      sink->Underline(1);
      // The label is a field only while there are no names; once names follow, they carry the
      // field instead, so the piece has one field at most.
      const int id =
          WritePiece(sink, LoadLabel(kSubjectAreaLabel, uiOffset), areaField && count == 0);
      sink->Underline(0);
      if (count == 0) m_SubjectAreaFieldId = id;
      if (count > 0) {
        sink->Text(": ");
        sink->Italic(1);
        m_SubjectAreaFieldId = WritePiece(sink, names, areaField);
        sink->Italic(0);
      }
    }
  }

  // 3. Broader terms.
  if (showBroader) {
    CString terms;
    for (int i = 0; i < word->m_SemTypes.GetSize(); ++i) {
      const auto* term = static_cast<const CStringElement*>(word->m_SemTypes[i]);
      // Skipping empty entries before the separator is added keeps stray commas out: "a", "", "b"
      // gives "a, b".
      if (term == nullptr || term->IsEmpty()) continue;
      if (!terms.IsEmpty()) terms += ", ";
      terms += *term;
    }
    if (!terms.IsEmpty() || broaderEditing) {
      sink->Text(",");
      sink->NewLine();
      sink->Underline(1);
      const int id = WritePiece(sink, LoadLabel(kBroaderTermsLabel, uiOffset),
                                broaderEditing && terms.IsEmpty());
      sink->Underline(0);
      if (terms.IsEmpty()) {
        m_BroaderTermsFieldId = id;
      } else {
        sink->Text(": ");
        sink->Italic(1);
        m_BroaderTermsFieldId = WritePiece(sink, terms, broaderEditing);
        sink->Italic(0);
      }
    }
  }

  // 4. Description.
  const CString& description = word->m_Description;
  if (showDescription && (!description.IsEmpty() || editable)) {
    sink->NewLine();
    sink->Underline(1);
    const int id =
        WritePiece(sink, LoadLabel(kDescriptionLabel, uiOffset), editable && description.IsEmpty());
    sink->Underline(0);
    if (description.IsEmpty()) {
      m_DescriptionFieldId = id;
    } else {
      sink->Text(": ");
      // Only the read-only text is coloured; the editable one goes out as a field and gives its
      // id.
      if (editable)
        m_DescriptionFieldId = sink->FieldText(description);
      else
        sink->ColouredText(description, kDescriptionColour);
    }
  }

  // 5. Conditions, on the target side only, where the description is shown.
  if (target && showDescription) RenderConditions(sink, uiOffset);
}

// Joins the describers' non-empty texts with "; ". A word without describers writes nothing, not
// even the label.
void CEditWord::RenderConditions(CEntryTextView* sink, int uiOffset) {
  if (sink == nullptr || m_pWord == nullptr) return;
  const int count = m_pWord->GetDescriberCount();
  if (count == 0) return;
  CString text;
  for (int i = 0; i < count; ++i) {
    CConditionDescriber* describer = m_pWord->GetDescriber(i);
    if (describer == nullptr) continue;
    CString piece;
    describer->RenderWithRemarks(m_pWord->m_pOwner, piece, uiOffset);
    if (piece.IsEmpty()) continue;
    if (!text.IsEmpty()) text += "; ";
    text += piece;
  }
  const CString label = LoadLabel(kConditionLabel, uiOffset);
  sink->NewLine();
  if (text.IsEmpty()) {
    // Conditions the describers cannot put in words are still announced.
    sink->Text("[" + label + "]");
    return;
  }
  // The brackets enclose the joined text as a whole: "a" and "b" become "(a; b)".
  if (m_ConditionsInBrackets) text = "(" + text + ")";
  sink->Underline(1);
  WritePiece(sink, label, false);
  sink->Underline(0);
  sink->Text(": ");
  sink->Text(text);
}

void CEditWord::RenderRegion(CEntryTextView* sink, int asField, int uiOffset) {
  m_RegionFieldId = 0;
  if (sink == nullptr || m_pWord == nullptr) return;
  const int id = RegionLabelId(m_pWord->m_Region);
  if (id == 0) return;
  const CString label = LoadLabel(id, uiOffset);
  // Checked before the opening bracket is written, otherwise a missing string would leave an empty
  // pair of brackets.
  if (label.IsEmpty()) return;
  sink->Text(" (");
  m_RegionFieldId = WritePiece(sink, label, asField != 0);
  sink->Text(")");
}

int CEditWord::RenderVariantLabel(CEntryTextView* sink, int, int uiOffset) {
  if (sink == nullptr || m_pWord == nullptr) return 0;
  CString label;
  GetLabel(m_pWord->m_UsageOption, uiOffset, label);
  if (label.IsEmpty()) return 0;
  sink->Text(" (" + label + ")");
  return 1;
}

int CEditWord::EditDescription(CWnd* parent, int, int uiOffset) {
  // -1 (the dialog cannot be made) and every other end count as cancelled.
  return RunDescriptionDialog(parent, this, kDescriptionDialog + uiOffset) == IDOK ? kEditChanged
                                                                                   : kEditUnchanged;
}
