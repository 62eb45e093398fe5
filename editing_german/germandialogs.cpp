/*
 * Chooses the dialog for a German word from a table and provides the helpers that such dialogs
 * share for texts, help, messages and complement rows. A preposition is held in the word as a key
 * with a case keyword, but in a combo box as a label with the case code as item data;
 * SelectPreposition and ReadPreposition convert between the two. Filler combos reserve item 0 for
 * the placeholder, which ReplaceFirstItem renews and ReadExample reads as empty. The help file
 * selector is shared state and is reset after use.
 */
#include "editing_german/germandialogs.h"

#include <iterator>
#include <memory>
#include <string>

#include "editing/editenums.h"
#include "editing/help.h"
#include "editing/messagebox.h"
#include "editing_german/editgermannoun.h"
#include "lexicon/words/casenames.h"
#include "lexicon/words/lextools.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/cwnd.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/german/prepositionlabel.h"
#include "wordclasses/german/words/germannoun.h"

namespace {

struct ChoiceRow {
  int pos;
  int properName;  // -1 any
  int extended;    // -1 any, else 0 or 1
  int isTarget;    // -1 any
  GermanDialogChoice choice;
};

// The first matching row wins; a proper noun always counts as marked.
constexpr ChoiceRow kChoices[] = {
    {1, 0, 0, -1, {GermanDialog::Noun, 450, 1}},
    {1, 0, 1, 0, {GermanDialog::NounComplements, 460, 0}},
    {1, 0, 1, 1, {GermanDialog::NounComplements, 482, 0}},
    {1, 1, 1, 0, {GermanDialog::Noun, 526, 2}},
    {1, 1, -1, -1, {GermanDialog::Noun, 527, 2}},
    {3, -1, 0, 0, {GermanDialog::Verb, 451, 0}},
    {3, -1, 0, 1, {GermanDialog::Verb, 485, 0}},
    {3, -1, 1, 0, {GermanDialog::VerbComplements, 458, 0}},
    {3, -1, 1, 1, {GermanDialog::VerbComplements, 478, 0}},
    {4, -1, 1, 0, {GermanDialog::Adjective, 462, 0}},
    {4, -1, 1, 1, {GermanDialog::Adjective, 480, 0}},
};

bool Matches(int rowValue, int value) { return rowValue == -1 || rowValue == value; }

}  // namespace

// Part of speech 2 is looked up as 1 with the proper-name mark set. With extended and target also
// set, it passes the unmarked noun rows and the source-only row 526 and ends at 527.
GermanDialogChoice ChooseGermanDialog(int pos, int properNameMark, int isTarget, int extended) {
  const int proper = pos == 2 || properNameMark != 0 ? 1 : 0;
  const int kind = pos == 2 ? 1 : pos;
  for (const ChoiceRow& row : kChoices) {
    if (row.pos == kind && Matches(row.properName, proper) &&
        Matches(row.extended, extended != 0 ? 1 : 0) &&
        Matches(row.isTarget, isTarget != 0 ? 1 : 0))
      return row.choice;
  }
  // Reached when no row fits, for example for part of speech 4 without extended coding.
  return {};
}

namespace germandlg {

// Every result other than IDOK, a failed dialog included, counts as unchanged.
int EditResultOf(INT_PTR modalResult) {
  return modalResult == IDOK ? kEditChanged : kEditUnchanged;
}

CString ReadText(const CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  CLexTools tools;
  return tools.CollapseWhiteSpace(text);
}

// Language 4 takes precedence: the pair 1 and 4 gives 2. The result -1 tells HelpWithSelector to
// leave the selector alone.
int HelpSelectorFor(int firstLanguage, int secondLanguage) {
  if (firstLanguage == 4 || secondLanguage == 4) return 2;
  if (firstLanguage == 1 || secondLanguage == 1) return 1;
  return -1;
}

void HelpWithSelector(const CWnd& dialog, int templateId, int selector) {
  if (selector >= 0) SetHelpFileSelector(selector);
  ShowHelp(dialog.GetSafeHwnd(), templateId);
  // Resetting to 0 keeps the choice from carrying over to later ShowHelp calls that set no
  // selector.
  SetHelpFileSelector(0);
}

void Refuse(const CWnd& dialog, int id, int uiOffset) {
  ShowMessageEx(dialog.GetSafeHwnd(), static_cast<UINT>(id + uiOffset), MB_ICONSTOP);
}

}  // namespace germandlg

// ---------------------------------------------------------------- complement rows

namespace germancompl {

// Looks for the grammar's display name first, then for the label of the key. An unknown
// preposition or a label not in the list leaves the selection as it was.
void SelectPreposition(CComboBox& list, const CString& preposition, const CString& caseKeyword,
                       int uiOffset) {
  const auto table = std::make_unique<CGermanPreposition>();
  if (table->FindTableEntry(preposition, caseKeyword) < 0) return;
  CGermanGrammar grammar;
  CString display;
  grammar.GetCaseName(preposition, caseKeyword, uiOffset, display);
  int index = list.FindStringExact(-1, display);
  if (index < 0) index = list.FindStringExact(-1, germanprep::LabelOfKey(preposition, caseKeyword));
  if (index >= 0) list.SetCurSel(index);
}

bool ReadPreposition(const CComboBox& list, CString& preposition, CString& caseKeyword) {
  const int selected = list.GetCurSel();
  if (selected < 0) return false;
  CString text;
  list.GetLBText(selected, text);
  // A postposition's label ("jdm./etw. gegenüber") names its table key; the others are the
  // preposition, with the case in brackets where it has several.
  const int bracket = text.Find(" (");
  preposition = germanprep::KeyOfLabel(bracket >= 0 ? text.Left(bracket) : text);
  // The case comes from the item data, not from the bracketed text, so it is also known for labels
  // without brackets.
  CaseCodeToName(static_cast<int>(list.GetItemData(selected)), caseKeyword);
  return true;
}

// Falls back to the first item when nothing is selected; -1 means an empty list.
int PrepositionCase(const CComboBox& list) {
  if (list.GetCount() <= 0) return -1;
  const int selected = list.GetCurSel();
  return static_cast<int>(list.GetItemData(selected >= 0 ? selected : 0));
}

void ReplaceFirstItem(CComboBox& combo, const CString& text) {
  if (combo.GetCount() <= 0) return;
  // Deleting the selected item clears the selection, so it is noted first and set again
  // afterwards. Otherwise ReadExample would take the row for typed text.
  const bool wasSelected = combo.GetCurSel() == 0;
  combo.DeleteString(0);
  combo.InsertString(0, text);
  if (wasSelected) combo.SetCurSel(0);
}

CString Placeholder(int caseCode) {
  CGermanGrammar grammar;
  CString out;
  grammar.GetCasePlaceholder(caseCode, out);
  return out;
}

// Builds a temporary noun from the text and returns its head segment. The segments must exist
// before the head is set and looked up; without a usable head the text comes back unchanged.
CString PhraseHead(const CString& text) {
  CGermanNoun word;
  word.m_Lemma = word.m_BaseForm = text;
  CEditGermanNoun noun(&word, nullptr, 0);
  noun.BuildSegments(0);
  noun.SetHeadSegment(-1, 0);
  const int head = noun.FindHeadSegment();
  const auto* segment = head >= 0 && head < word.m_Segments.GetSize()
                            ? dynamic_cast<const CMultiwordPart*>(word.m_Segments.GetAt(head))
                            : nullptr;
  return segment != nullptr ? segment->m_Text : text;
}

CString ReadExample(const CComboBox& combo) {
  const int selected = combo.GetCurSel();
  CString text;
  // A listed item after the first is returned as it stands, while item 0 gives an empty string.
  // Only typed text, index -1, goes on to be cleaned and lowered.
  if (selected > 0) {
    combo.GetLBText(selected, text);
    return text;
  }
  if (selected == 0) return "";
  combo.GetWindowText(text);
  CLexTools tools;
  tools.CollapseWhiteSpace(text);
  if (text.IsEmpty()) return text;
  // One of these characters marks more than a single plain word, which is then reduced to its
  // head.
  if (std::string(text.GetString()).find_first_of(",-/ ()'") != std::string::npos)
    text = PhraseHead(text);
  return tools.MakeLower(text);
}

}  // namespace germancompl
