/*
 * Opens the translation-list popup for the host and keeps one current popup per process. The
 * record from ThePopup owns the dialog object: a start first retires the popup held there, then
 * builds a new one and hands it over once its window exists.
 */
#include "shell/lookup/tranlistexport.h"

#include <memory>

#include "platform/classlib/sizing.h"
#include "shell/commonsetup.h"
#include "shell/exportboundary.h"
#include "shell/lookup/tranlistdlg.h"
#include "shell/windowlife.h"

namespace {

WindowRecord<CTranListDlg>& ThePopup() { return ProcessLifetime<WindowRecord<CTranListDlg>>(); }

// A popup replaced while its "Dictionary entry" runs closes as the user's close would (the
// host hears of it); its object waits for that call to return.
void Replace(WindowRecord<CTranListDlg>& record) {
  CTranListDlg* popup = record.Get();
  // Sent, not posted, so the close has been handled before End runs. A popup with no handler on
  // the stack goes straight to End.
  if (popup && wndlayer::InDispatch(popup->GetSafeHwnd())) popup->SendMessage(WM_CLOSE);
  record.End();
}

}  // namespace

extern "C" int StartTranListDlg(int dictionaryHandle, HWND parent, HWND notify, char* word,
                                POINT* position, unsigned iconId) {
  return UnderLibraryState(-1, [&] {
    const SetUpOptions options = CommonSetUp(setup_rows::kStartTranListDlg,
                                             static_cast<TransHandleType>(dictionaryHandle), 0);
    WindowRecord<CTranListDlg>& record = ThePopup();
    Replace(record);
    auto popup = std::make_unique<CTranListDlg>(parent, dictionaryHandle, options.languagePair,
                                                CString(word ? word : ""), position, notify,
                                                options.interfaceLanguage, iconId);
    // On failure the unique_ptr still owns the object and deletes it on return; the previous popup
    // has been retired by then.
    if (!popup->Create(137, CWnd::FromHandle(parent))) return -1;
    CTranListDlg* shown = record.Hold(std::move(popup));
    shown->ShowWindow(SW_SHOWNORMAL);
    BringWindowToTop(shown->GetSafeHwnd());
    return 0;
  });
}
