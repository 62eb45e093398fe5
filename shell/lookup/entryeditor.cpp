/*
 * Hands back the editor's headword and coding however the dialog ended, so a caller has to find
 * IDOK in result before treating them as stored.
 */
#include "shell/lookup/entryeditor.h"

#include "editing/dialogs/editentrydlg.h"

EntryEditorResult RunEntryEditor(CWnd* parent, int languagePair, int interfaceOffset,
                                 const CString& headword, int extendedCoding) {
  CEditEntryDlg editor(CEditEntryDlg::kTemplate + static_cast<UINT>(interfaceOffset), parent,
                       languagePair, interfaceOffset, headword, CString(), extendedCoding);
  const INT_PTR result = editor.DoModal();
  return EntryEditorResult{result, editor.GetHeadword(), editor.GetExtended()};
}
