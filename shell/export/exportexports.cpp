#include "shell/export/exportexports.h"

#include <array>
#include <memory>

#include "editing/messagebox.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/windowpos.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/commonsetup.h"
#include "shell/exportboundary.h"
#include "shell/windowlife.h"

namespace {

constexpr UINT kNoActiveDictionary = 399;

// The library's one export dialog, deleted by StopExportDlg only: a host that never stops
// it leaves it to the process's end.
WindowRecord<CExportDlg>& ExportDialog() { return ProcessLifetime<WindowRecord<CExportDlg>>(); }

CExportDlg* VisibleDialog() {
  CExportDlg* dialog = ExportDialog().Get();
  return dialog && dialog->IsWindowVisible() ? dialog : nullptr;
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
    WindowRecord<CExportDlg>& record = ExportDialog();
    // A dialog destroyed with its owner is dropped here and made again.
    CExportDlg* dialog = record.Get();
    if (dialog) {
      dialog->Reset();
      dialog->SetLanguagePair(options.languagePair);
    } else {
      auto made =
          std::make_unique<CExportDlg>(CExportDlg::kTemplate + offset, CWnd::FromHandle(owner),
                                       callback, 0, instance, options.languagePair, offset);
      if (!made->Create(CExportDlg::kTemplate + offset, CWnd::FromHandle(owner))) return 0;
      dialog = record.Hold(std::move(made));
    }
    dialog->ShowWindow(SW_SHOW);
    dialog->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // to the top
    return 0;
  });
}

int StopExportDlg(int) {
  return UnderLibraryState(0, [] {
    WindowRecord<CExportDlg>& record = ExportDialog();
    CExportDlg* dialog = record.Held();
    if (!dialog) return 0;
    // Stopped from inside a running export (the host's handler reached through the export's
    // own message pumping): the export ends without asking anything, the dialog goes when
    // its loop has returned.
    dialog->Abort();
    record.End();
    return 1;
  });
}

int IsExportDlg() { return VisibleDialog() ? 1 : 0; }

int ExportIsAborted() {
  const CExportDlg* dialog = VisibleDialog();
  return dialog ? dialog->IsAborted() : 0;
}

void ExportSetStatus(int entry, int) {
  UnderLibraryState(0, [&] {
    if (CExportDlg* dialog = VisibleDialog()) dialog->SetStatus(entry);
    return 0;
  });
}

CExportDlg* GetExportDlg() { return ExportDialog().Get(); }

void SetExportProgressHook(ExportProgressHook hook) { SetExportProgressHookState(hook); }
