/*
 * Turns the check boxes, assignment lists and preposition lists of a transfer dialog into
 * notations for a word's complement frame. OfferSourceComplement fills the lists and the entry map
 * in step; ReadTransferRows later uses that map to find the notation a chosen entry writes, and
 * WriteFrame hands the notations to the word. TryFrame and TrialUsageText do the last step under a
 * CFrameTrial, so the word gets its own objects back. Notations need a Reset or a Fresh copy
 * before the rows are read again, because a text left from an earlier reading counts as taken.
 */
#include "editing/worddialogs/transferrows.h"

#include "editing/editword.h"
#include "editing/worddialogs/frametrial.h"
#include "editing/worddialogs/restriction.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/word.h"
#include "platform/classlib/controls.h"

CTransferAssignments::CTransferAssignments(int notationCount, const char* initial)
    : m_notations(static_cast<std::size_t>(notationCount > 0 ? notationCount : 0),
                  CString(initial)) {}

CTransferAssignments CTransferAssignments::Fresh(const char* initial) const {
  CTransferAssignments fresh(Count(), initial);
  // The map is kept because the dialog's lists stay as they were filled; just the notations start
  // over.
  fresh.m_entries = m_entries;
  return fresh;
}

bool CTransferAssignments::IsTaken(int index) const {
  // The index must lie in 0 to Count() - 1; ReadTransferRow makes sure of that before it asks.
  const CString& notation = m_notations[static_cast<std::size_t>(index)];
  return !notation.IsEmpty() && notation != "del";
}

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
  // These point into the strings' own buffers, not at copies, so a Reset or a write through At can
  // leave them dangling.
  for (CString& notation : m_notations) texts.push_back(const_cast<char*>(notation.GetString()));
  return texts;
}

int ReadTransferRow(CWnd& dialog, const TransferRow& row, CTransferAssignments& assignments,
                    int& count) {
  if (dialog.IsDlgButtonChecked(row.checkId) == 0) return 0;
  // Counted before anything can fail, so a checked row that ends in 424 or -1 is in the count too.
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
  // A list without a selection gives entry -1, which maps to index -1, so the row ends here with
  // nothing written. A missing preposition found above is reported ahead of this.
  if (index < 0 || index >= assignments.Count()) return result != 0 ? result : -1;
  // Must come before the write below, after which the row's own notation would look taken.
  if (result == 0 && assignments.IsTaken(index)) result = -1;
  CString& notation = assignments.At(index);
  // A row without a preposition list has its notation assigned literally; the other kind uses it
  // as a format string.
  if (row.prepositionId == 0) {
    notation = row.notation;
  } else if (!preposition.IsEmpty()) {
    // Inside the notation's quotes an apostrophe is doubled ("jusqu''à").
    notation.Format(row.notation, CString(notation::Doubled(preposition.str()).c_str()));
  }
  return result;
}

int ReadTransferRows(CWnd& dialog, std::span<const TransferRow> rows,
                     CTransferAssignments& assignments, int& count, bool readAll) {
  int first = 0;
  for (const TransferRow& row : rows) {
    const int result = ReadTransferRow(dialog, row, assignments, count);
    // Three rows giving 0, -1 and 424 return -1. With readAll the third row is still read and
    // counted; without it the loop stops after the second.
    if (first == 0) first = result;
    if (first != 0 && !readAll) break;
  }
  return first;
}

int RowSlotCode(CWord& word, int slotIndex) {
  const int code = word.GetSlotCode(slotIndex);
  // If the slots at indexes 1 and 3 both have code 16, index 3 is the second one and gives 32,
  // while index 1 keeps 16.
  if (code == 16 && word.FindSlotIndex(16, 2) == slotIndex) return 32;
  return code;
}

void OfferSourceComplement(CWnd& dialog, CEditWord& word, CWord& source, int sourceIndex,
                           int notationIndex, std::span<const TransferRow> rows,
                           CTransferAssignments& assignments, int uiOffset) {
  CString label;
  if (CComplementSlot* slot = source.GetSlot(sourceIndex)) slot->GetRoleLabel(label, uiOffset);
  int entry = -1;
  // Every list gets the label, even an empty one, so that an entry number means the same
  // complement in all of them. The last AddString result then serves for each list.
  for (const TransferRow& row : rows)
    entry = static_cast<CComboBox*>(dialog.GetDlgItem(row.listId))->AddString(label);
  // Runs once per call and before the early returns: the map is indexed by entry position, so
  // skipping it for an unlinked complement would shift all later entries.
  assignments.MapNextEntry(notationIndex);
  CWord* own = word.m_pWord;
  const int linked = own != nullptr ? own->GetLinkedSlotIndex(sourceIndex) : -1;
  if (linked < 0) return;
  const int code = RowSlotCode(*own, linked);
  for (const TransferRow& row : rows) {
    // The first row with the code is the one that shows the complement; the returns below end the
    // search there.
    if (row.slotCode != code) continue;
    dialog.CheckDlgButton(row.checkId, 1);
    static_cast<CComboBox*>(dialog.GetDlgItem(row.listId))->SetCurSel(entry);
    if (row.prepositionId == 0) return;
    CComplementSlot* slot = own->GetSlot(linked);
    CString preposition, caseName;
    if (slot != nullptr && slot->m_pValues) slot->m_pValues->FindPreposition(preposition, caseName);
    ShowPreposition(*static_cast<CComboBox*>(dialog.GetDlgItem(row.prepositionId)), word,
                    preposition);
    return;
  }
}

int CheckedRows(const CWnd& dialog, std::span<const TransferRow> rows) {
  int checked = 0;
  for (const TransferRow& row : rows)
    checked += dialog.IsDlgButtonChecked(row.checkId) != 0 ? 1 : 0;
  return checked;
}

void EnableTransferRow(CWnd& dialog, const TransferRow& row, bool on) {
  dialog.GetDlgItem(row.listId)->EnableWindow(on ? TRUE : FALSE);
  if (row.prepositionId != 0) dialog.GetDlgItem(row.prepositionId)->EnableWindow(on ? TRUE : FALSE);
}

int FirstFreeEntry(const CWnd& dialog, std::span<const TransferRow> rows, const TransferRow& row,
                   int limit) {
  const auto* list = static_cast<const CComboBox*>(dialog.GetDlgItem(row.listId));
  const int size = list != nullptr ? list->GetCount() : 0;
  for (int entry = 0; entry < limit && entry < size; ++entry) {
    bool used = false;
    for (const TransferRow& other : rows) {
      // The row's own list is left out, and so are unchecked rows, whose lists may still hold an
      // old selection. With limit 3 and other checked rows on entries 0 and 2, the answer is 1.
      if (other.listId == row.listId || dialog.IsDlgButtonChecked(other.checkId) == 0) continue;
      const auto* otherList = static_cast<const CComboBox*>(dialog.GetDlgItem(other.listId));
      used = used || (otherList != nullptr && otherList->GetCurSel() == entry);
    }
    if (!used) return entry;
  }
  return -1;
}

void ProposeFreeEntry(CWnd& dialog, std::span<const TransferRow> rows, const TransferRow& row,
                      int limit) {
  auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(row.listId));
  // A selection already made is kept, so checking a row again does not change its assignment.
  if (list == nullptr || list->GetCurSel() >= 0) return;
  const int entry = FirstFreeEntry(dialog, rows, row, limit);
  if (entry >= 0) list->SetCurSel(entry);
}

bool TryFrame(CWord& word, CTransferAssignments& assignments, int count) {
  const CFrameTrial trial(word);
  // The trial must be a named object: a temporary would end at the semicolon, before the frame is
  // written. The result is computed before the destructor brings the word's own slots back.
  return WriteFrame(word, assignments, count) == 0;
}

int WriteFrame(CWord& word, CTransferAssignments& assignments, int count) {
  // The pointer array has to live until SetComplementFrame returns, hence the local.
  std::vector<char*> texts = assignments.Texts();
  return word.SetComplementFrame(texts.data(), count);
}

CString TrialUsageText(CEditWord& word, CTransferAssignments& assignments, int count) {
  CString text;
  // More than ten notations never reach SetComplementFrame from here.
  if (word.m_pWord == nullptr || !assignments.FitsFrame()) return word.GetSyntaxText(text);
  const CFrameTrial trial(*word.m_pWord);
  WriteFrame(*word.m_pWord, assignments, count);
  // The text is built while the trial still lives; after its end the word would describe its old
  // frame.
  return word.GetSyntaxText(text);
}
