#include "editing/worddialogs/transferrows.h"

#include "lexicon/text/notationelements.h"
#include "platform/classlib/controls.h"

CTransferAssignments::CTransferAssignments(int notationCount, const char* initial)
    : m_notations(static_cast<std::size_t>(notationCount > 0 ? notationCount : 0),
                  CString(initial)) {}

int CTransferAssignments::NotationOfEntry(int entry) const {
  if (entry < 0 || entry >= EntryCount()) return -1;
  return m_entries[static_cast<std::size_t>(entry)];
}

int CTransferAssignments::EntryOfNotation(int index) const {
  for (int entry = 0; entry < EntryCount(); ++entry)
    if (m_entries[static_cast<std::size_t>(entry)] == index) return entry;
  return -1;
}

void CTransferAssignments::Reset(const char* initial) {
  for (CString& notation : m_notations) notation = initial;
}

std::vector<char*> CTransferAssignments::Texts() {
  std::vector<char*> texts;
  texts.reserve(m_notations.size());
  for (CString& notation : m_notations) texts.push_back(const_cast<char*>(notation.GetString()));
  return texts;
}

int ReadTransferRow(CWnd& dialog, const TransferRow& row, CTransferAssignments& assignments,
                    int& count) {
  if (dialog.IsDlgButtonChecked(row.checkId) == 0) return 0;
  ++count;
  CString preposition;
  int result = 0;
  if (row.prepositionId != 0) {
    auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(row.prepositionId));
    const int chosen = list != nullptr ? list->GetCurSel() : -1;
    if (chosen < 0)
      result = kMessageSelectPreposition;
    else
      list->GetLBText(chosen, preposition);
  }
  auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(row.listId));
  const int entry = list != nullptr ? list->GetCurSel() : -1;
  const int index = assignments.NotationOfEntry(entry);
  if (index < 0 || index >= assignments.Count()) return result != 0 ? result : -1;
  CString& notation = assignments.At(index);
  if (result == 0 && !notation.IsEmpty() && notation != "del") result = -1;
  if (row.prepositionId == 0) {
    notation = row.notation;
  } else if (!preposition.IsEmpty()) {
    // Inside the notation's quotes an apostrophe is doubled ("jusqu''à").
    notation.Format(row.notation, CString(notation::Doubled(preposition.str()).c_str()));
  }
  return result;
}
