/*
 * Moves complements between an edit word and the rows of a dialog, driven by a table of rows. On
 * opening, Init fills each row and then shows the word's complement or disables the row. On OK,
 * ReadAll collects a mask of row codes and the values per row, and Apply stores them on the word.
 * The same mask must go to both, because it also decides the numbers of rows that share a role.
 */
#include "editing/worddialogs/complementrows.h"

#include <utility>

#include "editing/editword.h"
#include "editing/worddialogs/transferrows.h"
#include "platform/classlib/controls.h"

// The dialog, the word and the row table are held by reference, so they must outlive this object;
// the style is its own.
CComplementRows::CComplementRows(CWnd& dialog, CEditWord& word, std::span<const ComplementRow> rows,
                                 ComplementRowStyle style)
    : m_dialog(dialog), m_word(word), m_rows(rows), m_style(std::move(style)) {}

int CComplementRows::IndexOf(int code) const {
  for (int i = 0; i < Count(); ++i)
    if (Row(i).code == code) return i;
  return -1;
}

// Id 0 gives null, which is how the callers skip the preposition list of a row without one.
// Fillers are used without such a test, so each row needs a valid fillerId.
CComboBox* CComplementRows::Combo(int id) const {
  return id != 0 ? static_cast<CComboBox*>(m_dialog.GetDlgItem(id)) : nullptr;
}

bool CComplementRows::IsChecked(int index) const {
  const ComplementRow& row = Row(index);
  return row.checkId == 0 || m_dialog.IsDlgButtonChecked(row.checkId) != 0;
}

int CComplementRows::NumberOf(int index, int codes) const {
  const ComplementRow& row = Row(index);
  if (row.number != 0) return row.number;
  // Counts from 1 over the earlier rows only. If rows with codes 1 and 2 share a role and the
  // second has number 0, codes 3 gives it number 2, while codes 2 gives it number 1.
  int number = 1;
  for (int i = 0; i < index; ++i)
    if (Row(i).role == row.role && (codes & Row(i).code) != 0) ++number;
  return number;
}

void CComplementRows::Fill(int index) {
  const ComplementRow& row = Row(index);
  CComboBox* filler = Combo(row.fillerId);
  // The fixed items go in ahead of the semantic types because item 0 and reflexiveItem are used as
  // list positions.
  for (const char* item : row.items)
    if (item != nullptr) filler->AddString(item);
  m_word.FillSemTypeCombo(filler, 0);
  if (CComboBox* prepositions = Combo(row.prepositionId)) {
    if (m_style.fillPrepositions) m_style.fillPrepositions(*prepositions);
    prepositions->SetCurSel(0);
  }
}

void CComplementRows::Disable(int index) {
  const ComplementRow& row = Row(index);
  CComboBox* filler = Combo(row.fillerId);
  filler->SetCurSel(0);
  filler->EnableWindow(FALSE);
  if (CComboBox* prepositions = Combo(row.prepositionId)) prepositions->EnableWindow(FALSE);
}

void CComplementRows::Show(int index, int codes) {
  const ComplementRow& row = Row(index);
  CComboBox* filler = Combo(row.fillerId);
  CString semType, typeText, preposition, caseName;
  // The type text and case name are received only because the call yields them; the row has no
  // control for either.
  m_word.GetComplement(row.role, NumberOf(index, codes), semType, typeText, preposition, caseName);
  if (CComboBox* prepositions = Combo(row.prepositionId))
    ShowPreposition(*prepositions, m_word, preposition);
  // A typed restriction is shown as a word starts.
  if (m_style.upperFirst && !semType.IsEmpty() && filler->FindStringExact(-1, semType) < 0)
    semType.SetAt(0, m_word.ToUpperChar(semType[0]));
  ShowRestriction(*filler, semType);
  if (row.checkId != 0) m_dialog.CheckDlgButton(row.checkId, 1);
}

void CComplementRows::ShowReflexive(int index) {
  const ComplementRow& row = Row(index);
  Combo(row.fillerId)->SetCurSel(row.reflexiveItem);
  if (row.checkId != 0) m_dialog.CheckDlgButton(row.checkId, 1);
}

void CComplementRows::Init(int index, int codes) {
  Fill(index);
  const ComplementRow& row = Row(index);
  // A row without a check box goes to Show whatever codes holds, so the subject of a verb is never
  // disabled here.
  if (row.checkId != 0 && (codes & row.code) == 0)
    Disable(index);
  else
    Show(index, codes);
}

int CComplementRows::Read(int index, int& mask, ComplementRowValues& values) const {
  const ComplementRow& row = Row(index);
  values = ComplementRowValues{};
  if (!IsChecked(index)) return 0;
  int result = 0;
  if (CComboBox* prepositions = Combo(row.prepositionId)) {
    if (prepositions->GetCurSel() < 0)
      result = kMessageSelectPreposition;
    else if (m_style.doubleApostrophes)
      m_word.DoubleQuotes(SelectedText(*prepositions), values.preposition);
    else
      values.preposition = SelectedText(*prepositions);
  }
  CComboBox* filler = Combo(row.fillerId);
  // Returns before the mask is touched, yet passes on a missing preposition found above.
  if (row.reflexiveItem != 0 && filler->GetCurSel() == row.reflexiveItem) {
    values.reflexive = true;
    return result;
  }
  // A row with a message keeps its code out of the mask, although its restriction is still read
  // below.
  if (result == 0) mask |= row.code;
  values.restriction = ReadRestriction(*filler, m_word.GetLanguage(), m_style.maker);
  return result;
}

// Needs room for Count() values and adds to mask without clearing it, so the caller sets its start
// value. Reading goes on after a failure: row results 0, 424, 0 fill all three values and answer
// 424.
int CComplementRows::ReadAll(int& mask, ComplementRowValues values[]) const {
  int first = 0;
  for (int i = 0; i < Count(); ++i) {
    const int result = Read(i, mask, values[i]);
    if (first == 0) first = result;
  }
  return first;
}

void CComplementRows::Apply(int mask, const ComplementRowValues values[]) const {
  for (int i = 0; i < Count(); ++i) {
    const ComplementRow& row = Row(i);
    const ComplementRowValues& v = values[i];
    // Tested before the mask, since Read leaves the code of a reflexive row out of it and the row
    // would otherwise be dropped.
    if (v.reflexive)
      m_word.SetComplement(kReflexiveComplement, 1, "", "", "", "");
    else if ((mask & row.code) != 0)
      m_word.SetComplement(row.role, NumberOf(i, mask), v.restriction, "", v.preposition, "");
  }
}

// Only the enabled state changes; the selections stay, so checking the box again brings back what
// was chosen.
void CComplementRows::EnableByCheck(int index) {
  const ComplementRow& row = Row(index);
  const BOOL on = IsChecked(index) ? TRUE : FALSE;
  Combo(row.fillerId)->EnableWindow(on);
  if (CComboBox* prepositions = Combo(row.prepositionId)) prepositions->EnableWindow(on);
}
