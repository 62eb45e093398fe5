#include "shell/lookup/tranlistexport.h"

#include <memory>
#include <vector>

#include "platform/classlib/sizing.h"
#include "shell/commonsetup.h"
#include "shell/exportboundary.h"
#include "shell/lookup/tranlistdlg.h"

namespace {

struct Popups {
  std::unique_ptr<CTranListDlg> current;
  // Replaced while their own call ran: their windows are gone, the objects wait for the
  // call to return.
  std::vector<std::unique_ptr<CTranListDlg>> retired;
};

// Lives as long as the process and is never destroyed: at exit the window layer (per
// thread) is gone before statics would be, and a popup's destructor would reach into it.
Popups& ThePopups() {
  static Popups& popups = *new Popups;
  return popups;
}

void Retire(Popups& popups) {
  std::erase_if(popups.retired, [](const auto& popup) { return !popup->InCall(); });
  if (!popups.current) return;
  if (!popups.current->InCall()) {
    popups.current.reset();
    return;
  }
  popups.current->SendMessage(WM_CLOSE);
  popups.current->DestroyWindow();
  popups.retired.push_back(std::move(popups.current));
}

}  // namespace

extern "C" int StartTranListDlg(int dictionaryHandle, HWND parent, HWND notify, char* word,
                                POINT* position, unsigned iconId) {
  return UnderLibraryState(-1, [&] {
    const SetUpOptions options = CommonSetUp(setup_rows::kStartTranListDlg,
                                             static_cast<TransHandleType>(dictionaryHandle), 0);
    Popups& popups = ThePopups();
    Retire(popups);
    CWnd* parentWnd = CWnd::FromHandle(parent);
    auto popup = std::make_unique<CTranListDlg>(
        parentWnd, dictionaryHandle, options.languagePair, CString(word ? word : ""), position,
        CWnd::FromHandle(notify), options.interfaceLanguage, iconId);
    if (!popup->Create(137, parentWnd)) return -1;
    popups.current = std::move(popup);
    popups.current->ShowWindow(SW_SHOWNORMAL);
    BringWindowToTop(popups.current->GetSafeHwnd());
    return 0;
  });
}
