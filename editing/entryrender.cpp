// The rendering road of an entry: the headword line, then each shown sense with its number,
// dictionary line and source word, then its translations from the last to the first, each
// with its number and target word. The words render themselves (the edit classes).

#include <string>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "editing/entrytextview.h"
#include "editing/renderpriority.h"
#include "editing/viewstates.h"
#include "lexicon/entries/sense.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"

namespace {

constexpr COLORREF kDictionaryLineColour = 0x387100;
constexpr int kActiveDictionaryLabel = 379;
constexpr int kSystemDictionaryLabel = 378;

bool ShowsSenses(int sourceMask, int targetMask) {
  return static_cast<unsigned>(sourceMask) > 1 || targetMask != 0;
}

bool IsShown(CEditSense* sense, int flags) { return viewstates::ShowsSense(*sense, flags); }

// A number in bold: a field when editable, else plain text. The field id or 0.
int WriteNumber(CEntryTextView* sink, const char* number, bool editable) {
  int id = 0;
  sink->Bold(1);
  if (editable) {
    id = sink->FieldText(number);
  } else {
    sink->Text(number);
  }
  sink->Bold(0);
  return id;
}

}  // namespace

void CEditLemma::Render(CEntryTextView* sink, int flags, int sourceMask, int targetMask,
                        int uiOffset) {
  // A host renders into its own view: the labels come from the library's resources.
  AFX_MANAGE_STATE(WordforgeModuleState());
  const RenderPriority priority;
  m_HeadwordFieldId = 0;
  const bool showSenses = ShowsSenses(sourceMask, targetMask);
  if (flags & kRenderAppend) {
    sink->NewLine();
    if (showSenses) sink->NewLine();
  } else {
    sink->Clear();
  }

  CString headword;
  GetHeadwordDisplayText(headword);
  const bool editable = (flags & kRenderEditable) != 0;
  if (editable) sink->Text(" ");
  sink->Indent(0);
  sink->Bold(1);
  if (editable) {
    m_HeadwordFieldId = sink->FieldText(headword);
  } else {
    sink->Text(headword);
  }
  sink->Bold(0);

  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    auto* sense = static_cast<CEditSense*>(m_Senses.GetAt(i));
    if (!IsShown(sense, flags) || sense->m_pSourceEditWord == nullptr) continue;
    if (sense->m_pSourceEditWord->RenderVariantLabel(sink, 0, uiOffset)) break;
  }

  if (!showSenses) return;
  int rendered = 0;
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    auto* sense = static_cast<CEditSense*>(m_Senses.GetAt(i));
    if (!IsShown(sense, flags)) continue;
    // Only the user's own dictionary is editable; each sense is judged by the flags given.
    int senseFlags = flags;
    if ((flags & kRenderNoDictLine) == 0 && (flags & kRenderEditable) != 0) {
      if (sense->m_pSense->m_Dictionary != 0) {
        senseFlags &= ~kRenderEditable;
      } else {
        senseFlags |= kRenderEditable;
      }
    }
    sense->Render(rendered++, sink, senseFlags, sourceMask, targetMask, uiOffset);
  }
}

void CEditSense::Render(int senseIndex, CEntryTextView* sink, int flags, int sourceMask,
                        int targetMask, int uiOffset) {
  const RenderPriority priority;
  const int dictionary = m_pSense->m_Dictionary;
  if (dictionary >= 1 && dictionary <= 63) flags &= ~kRenderEditable;
  if (dictionary == 0) sourceMask &= ~kShowRegion;
  const bool editable = (flags & kRenderEditable) != 0;

  m_NumberFieldId = 0;
  if (static_cast<unsigned>(sourceMask) > 1) sink->NewLine();
  sink->Indent(0);
  if (sourceMask & kShowNumber) {
    const std::string number = std::to_string(senseIndex + 1) + ". ";
    m_NumberFieldId = WriteNumber(sink, number.c_str(), editable);
    m_ShownNumber = std::to_string(senseIndex + 1).c_str();
  }

  if ((flags & kRenderNoDictLine) == 0 && !editable) {
    CString line;
    if (dictionary == 0) {
      line.LoadString(kActiveDictionaryLabel + uiOffset);
      sourceMask &= ~kShowSubjectAreas;
    } else if (dictionary == 63) {
      line.LoadString(kSystemDictionaryLabel + uiOffset);
    } else {
      line = m_pSense->m_FileName;
    }
    sink->ColouredText(line, kDictionaryLineColour);
    sink->NewLine();
  }

  if (m_pSourceEditWord != nullptr) {
    m_pSourceEditWord->Render(0, sink, flags, sourceMask, targetMask, uiOffset);
  }

  if (targetMask == 0) return;
  int rendered = 0;
  // In the list's order, the order the entry was stored in, as every view shows it.
  for (int i = 0; i < m_Translations.GetSize(); ++i) {
    auto* translation = static_cast<CEditTStruct*>(m_Translations.GetAt(i));
    if (!viewstates::WritesTranslation(*translation)) continue;
    translation->Render(senseIndex, rendered++, GetPos(), sink, flags, sourceMask, targetMask,
                        uiOffset);
  }
}

void CEditTStruct::Render(int senseIndex, int translationIndex, int sensePos, CEntryTextView* sink,
                          int flags, int sourceMask, int targetMask, int uiOffset) {
  m_NumberFieldId = 0;
  CString lemma;
  if (getTranslation(lemma) == "0") return;
  sink->NewLine();
  sink->Indent(1);
  if (targetMask & kShowNumber) {
    const std::string number =
        std::to_string(senseIndex + 1) + "." + std::to_string(translationIndex + 1) + ". ";
    m_NumberFieldId = WriteNumber(sink, number.c_str(), (flags & kRenderEditable) != 0);
    m_ShownNumber =
        (std::to_string(senseIndex + 1) + "." + std::to_string(translationIndex + 1)).c_str();
  }
  if (m_pTargetEditWord != nullptr) {
    m_pTargetEditWord->Render(sensePos, sink, flags | kRenderTarget, sourceMask, targetMask,
                              uiOffset);
  }
}
