/*
 * Runs the import dialog and, if it leaves a target path, the merge dialog after it, both with the
 * same owner and the language pair from a single set-up call. The hook and encoding setters keep
 * nothing here and hand their arguments to the import's own state functions.
 */
#include "shell/importexports.h"

#include <memory>

#include "platform/classlib/cwnd.h"
#include "shell/commonsetup.h"
#include "shell/exportboundary.h"
#include "shell/import/importdlg.h"
#include "shell/merge/mergedlg.h"

namespace {

struct ImportTemplate {
  UINT templateId;
  int stringOffset;
};

// The interface offset of the common set-up knows German and English only; the import also
// has a French dialog with its own string offset.
ImportTemplate ImportTemplateFor(int interfaceLanguage) {
  // Template and string offset must change together: interface 4 gets 30452 with 40000, and any
  // value other than 0 or 4 falls back to 10452 with 10000.
  if (interfaceLanguage == 0) return {452, 0};
  if (interfaceLanguage == 4) return {30452, 40000};
  return {10452, 10000};
}

}  // namespace

int StartImportDlg(int handle, int value, HWND owner, int hostHelp, const char* helpFile,
                   int helpContext) {
  return UnderLibraryState(0, [&] {
    const SetUpOptions options = CommonSetUp(setup_rows::kStartImportDlg, handle, value);
    const ImportTemplate chosen = ImportTemplateFor(options.interfaceLanguage);
    auto dialog = std::make_unique<CImportDlg>(
        chosen.templateId, CWnd::FromHandle(owner), options.languagePair, chosen.stringOffset, 0,
        hostHelp, helpFile != nullptr ? helpFile : "", helpContext);
    dialog->DoModal();
    // The path is copied out because the reset destroys the dialog that holds it before the merge
    // dialog opens. DoModal's result is not looked at; an empty path alone skips the merge.
    const CString target = dialog->m_TargetPath;
    dialog.reset();
    if (target.IsEmpty()) return 0;
    // The new dictionary is merged: template 454, 10454 for every other interface.
    const int offset = options.interfaceLanguage == 0 ? 0 : 10000;
    // The import's own offset is not reused: interface 4 imports with 40000 but merges with 10000.
    CMergeDlg merge(CMergeDlg::kTemplate + offset, CWnd::FromHandle(owner), target,
                    options.languagePair, offset);
    merge.DoModal();
    return 0;
  });
}

void SetImportProgressHook(ImportProgressHook hook) { SetImportProgressHookState(hook); }

void SetImportLineHook(ImportLineHook hook, void* context) {
  SetImportLineHookState(hook, context);
}

void SetImportListHook(ImportListHook hook, void* context) {
  SetImportListHookState(hook, context);
}

void SetImportListEncoding(ImportListEncoding encoding) { SetImportListEncodingState(encoding); }
