// The four exports share one run: switch to the library's state, make Formwell32 the
// resource source, run the dialog, judge the name, copy back bounded by the caller's size.
#include "editing/subjectareas/sanames.h"

#include <cstring>
#include <memory>

#include "editing/subjectareas/sanamedialogs.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/resmodule.h"

namespace {

enum : int { kAcceptable = 0, kCancelled = 1, kInvalidArea = 32, kInvalidGroup = 64 };

// Empty, or ending with '_'.
bool IsInvalidName(const char* text) {
  const std::size_t n = std::strlen(text);
  return n == 0 || text[n - 1] == '_';
}

// Copies text into a caller's buffer of `size` bytes, cut to fit.
void CopyOut(char* buffer, std::size_t size, const char* text) {
  const std::size_t n = strnlen(text, size - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
}

// Runs dialog over Formwell32's template for the interface; true when it ended with OK.
// The dialog cannot be made without Formwell32 (no resource source), which is no OK.
template <class Dialog>
bool RunOverFormwell(Dialog& dialog, int english) {
  dialog.m_bEnglish = english;
  const ResourceScope formwell(GetModuleHandle("Formwell32.dll"));
  return dialog.DoModal() == IDOK;
}

template <class Dialog>
int AskName(UINT germanTemplate, int english, CWnd* parent, char* name, int invalid) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  auto dialog = std::make_unique<Dialog>(english ? germanTemplate + 1 : germanTemplate, parent);
  if (!RunOverFormwell(*dialog, english) || name == nullptr) return kCancelled;
  CopyOut(name, 32, dialog->m_Name);
  return IsInvalidName(dialog->m_Name) ? invalid : kAcceptable;
}

}  // namespace

int GetNewSAName(int english, CWnd* parent, char* name) {
  return AskName<CSANameDlg>(811, english, parent, name, kInvalidArea);
}

int GetNewSAName2(int english, CWnd* parent, char* name) {
  return AskName<CSAName2Dlg>(823, english, parent, name, kInvalidArea);
}

int GetNewSGName(int english, CWnd* parent, char* name) {
  return AskName<CSANameDlg>(811, english, parent, name, kInvalidGroup);
}

int GetNewSANameEX(int english, CWnd* parent, char* name, char* second) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  auto dialog = std::make_unique<CSANameExDlg>(english ? 815 : 814, parent);
  if (!RunOverFormwell(*dialog, english) || name == nullptr) return kCancelled;
  CopyOut(name, 30, dialog->m_Name);
  if (IsInvalidName(dialog->m_Name)) return kInvalidArea;
  if (second == nullptr || second[0] == '\0') return kAcceptable;
  CopyOut(second, 30, dialog->m_Second);
  const std::size_t n = std::strlen(dialog->m_Second);
  return n > 0 && dialog->m_Second[n - 1] == '_' ? kInvalidArea : kAcceptable;
}
