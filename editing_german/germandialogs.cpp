#include "editing_german/germandialogs.h"

#include <iterator>

#include "editing/editenums.h"
#include "editing/help.h"
#include "editing/messagebox.h"
#include "lexicon/words/lextools.h"
#include "platform/classlib/cwnd.h"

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

GermanDialogChoice ChooseGermanDialog(int pos, int properNameMark, int isTarget, int extended) {
  const int proper = pos == 2 || properNameMark != 0 ? 1 : 0;
  const int kind = pos == 2 ? 1 : pos;
  for (const ChoiceRow& row : kChoices) {
    if (row.pos == kind && Matches(row.properName, proper) &&
        Matches(row.extended, extended != 0 ? 1 : 0) &&
        Matches(row.isTarget, isTarget != 0 ? 1 : 0))
      return row.choice;
  }
  return {};
}

namespace germandlg {

int EditResultOf(INT_PTR modalResult) {
  return modalResult == IDOK ? kEditChanged : kEditUnchanged;
}

CString ReadText(const CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  CLexTools tools;
  return tools.CollapseWhiteSpace(text);
}

int HelpSelectorFor(int firstLanguage, int secondLanguage) {
  if (firstLanguage == 4 || secondLanguage == 4) return 2;
  if (firstLanguage == 1 || secondLanguage == 1) return 1;
  return -1;
}

void HelpWithSelector(const CWnd& dialog, int templateId, int selector) {
  if (selector >= 0) SetHelpFileSelector(selector);
  ShowHelp(dialog.GetSafeHwnd(), templateId);
  SetHelpFileSelector(0);
}

void Refuse(const CWnd& dialog, int id, int uiOffset) {
  ShowMessageEx(dialog.GetSafeHwnd(), static_cast<UINT>(id + uiOffset), MB_ICONSTOP);
}

}  // namespace germandlg
