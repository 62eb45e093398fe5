/*
 * Opens the merge dialog for the host under the library's state and passes the host's progress
 * hook on to the shared slot.
 */
#include "shell/merge/mergeexports.h"

#include <array>

#include "editing/messagebox.h"
#include "platform/classlib/cwnd.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/commonsetup.h"
#include "shell/exportboundary.h"
#include "shell/merge/mergedlg.h"

namespace {
constexpr UINT kNoActive = 399;
}  // namespace

void SetMergeProgressHook(MergeProgressHook hook) { SetMergeProgressHookState(hook); }

int StartMergeDlg(int handle, HWND owner) {
  return UnderLibraryState(0, [&] {
    const SetUpOptions options = CommonSetUp(setup_rows::kStartMergeDlg, handle, 0);
    // Interface language 0 keeps the base resource numbers; any other adds 10000, so message 399
    // becomes 10399.
    const int offset = options.interfaceLanguage == 0 ? 0 : 10000;
    // Zeroed first, so entry 0 counts as absent unless the engine fills it in.
    std::array<DictListEntry, LEX_DICT_COUNT> list{};
    DictGetDictList(handle, list.data());
    if (list[0].present == 0) {
      ShowMessageEx(owner, kNoActive + offset, MB_ICONERROR);
      return 0;
    }
    CMergeDlg dialog(CMergeDlg::kTemplate + offset, CWnd::FromHandle(owner), CString(),
                     options.languagePair, offset);
    dialog.DoModal();
    return 0;
  });
}
