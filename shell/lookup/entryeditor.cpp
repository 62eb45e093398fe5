#include "shell/lookup/entryeditor.h"

#include "platform/classlib/cdialog.h"

EntryEditorResult RunEntryEditor(CWnd* parent, int, int interfaceOffset, const CString& headword,
                                 int extendedCoding) {
  // Until the entry dialog is part of the library, its template is run on its own; without
  // the template nothing opens and the edit is cancelled.
  CDialog editor(433 + static_cast<UINT>(interfaceOffset), parent);
  const INT_PTR result = editor.DoModal();
  return EntryEditorResult{result == -1 ? IDCANCEL : result, headword, extendedCoding};
}
