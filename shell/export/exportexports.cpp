#include "shell/export/exportexports.h"

#include <array>
#include <memory>

#include "editing/messagebox.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/windowpos.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/commonsetup.h"
#include "shell/exportboundary.h"

namespace {

constexpr UINT kNoActiveDictionary = 399;

// The library's one export dialog, deleted by StopExportDlg only: a host that never stops
// it leaves it to the process's end, after the window layer it lives in is gone, so the
// holder itself is never destroyed.
std::unique_ptr<CExportDlg>& ExportDialog() {
  static auto* dialog = new std::unique_ptr<CExportDlg>();
  return *dialog;
}

bool Visible() {
  const auto& dialog = ExportDialog();
  return dialog && dialog->m_hWnd != nullptr && dialog->IsWindowVisible();
}

}  // namespace

int StartExportDlg(int handle, ExportCallback callback, HWND owner, HINSTANCE instance) {
  return UnderLibraryState(0, [&] {
    const SetUpOptions options = CommonSetUp(setup_rows::kStartExportDlg, handle, 0);
    const int offset = options.interfaceLanguage == 0 ? 0 : 10000;
    std::array<DictListEntry, LEX_DICT_COUNT> list{};
    DictGetDictList(handle, list.data());
    if (list[0].present == 0) {
      ShowMessageEx(owner, kNoActiveDictionary + offset, MB_ICONERROR);
      return 0;
    }
    auto& dialog = ExportDialog();
    if (dialog && dialog->m_hWnd != nullptr) {
      dialog->Reset();
      dialog->SetLanguagePair(options.languagePair);
    } else {
      dialog = std::make_unique<CExportDlg>(CExportDlg::kTemplate + offset, CWnd::FromHandle(owner),
                                            callback, 0, instance, options.languagePair, offset);
      if (!dialog->Create(CExportDlg::kTemplate + offset, CWnd::FromHandle(owner))) {
        dialog.reset();
        return 0;
      }
    }
    dialog->ShowWindow(SW_SHOW);
    dialog->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // to the top
    return 0;
  });
}

int StopExportDlg(int) {
  return UnderLibraryState(0, [] {
    auto& dialog = ExportDialog();
    if (!dialog) return 0;
    dialog.reset();
    return 1;
  });
}

int IsExportDlg() { return Visible() ? 1 : 0; }

int ExportIsAborted() { return Visible() ? ExportDialog()->IsAborted() : 0; }

void ExportSetStatus(int entry, int) {
  UnderLibraryState(0, [&] {
    if (Visible()) ExportDialog()->SetStatus(entry);
    return 0;
  });
}

CExportDlg* GetExportDlg() { return ExportDialog().get(); }

void SetExportProgressHook(ExportProgressHook hook) { SetExportProgressHookState(hook); }
