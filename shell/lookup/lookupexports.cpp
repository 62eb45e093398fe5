// The look-up window's exports and the library's records of its windows.
#include "shell/lookup/lookupexports.h"

#include <memory>
#include <vector>

#include "platform/classlib/sizing.h"
#include "platform/hostlibs/memoview/memoview.h"
#include "platform/hostlibs/phrasebank/phrasebank.h"
#include "shell/commonsetup.h"
#include "shell/exportboundary.h"
#include "shell/lookup/dictdlg.h"
#include "shell/windowlife.h"

namespace {

struct LookupWindows {
  WindowRecord<CDictDlg> modeless;
  // The windows running modally, innermost last: a look-up opened from inside another's
  // modal loop (the popup's "Dictionary entry") must not lose the outer one's record.
  std::vector<CDictDlg*> modal;
};

LookupWindows& Windows() { return ProcessLifetime<LookupWindows>(); }

int OpenLookup(int handle, int value, int modeless, HWND owner, char* word) {
  const SetUpOptions options =
      CommonSetUp(setup_rows::kStartDictDlgExt, static_cast<TransHandleType>(handle), value);
  const int offset = options.InterfaceOffset();
  const UINT templateId = static_cast<UINT>((options.edition == 4 ? 103 : 430) + offset);
  CWnd* ownerWnd = CWnd::FromHandle(owner);  // only for the window's creation
  const CString text = word ? word : "";
  LookupWindows& windows = Windows();
  if (!modeless) {
    auto dialog = std::make_unique<CDictDlg>(templateId, owner, offset, text, 0);
    dialog->SetDictionaryHandle(handle, value);
    windows.modal.push_back(dialog.get());
    struct Unrecord {
      std::vector<CDictDlg*>& stack;
      ~Unrecord() { stack.pop_back(); }
    } unrecord{windows.modal};
    dialog->DoModal();
    return 0;
  }
  // A window destroyed with its owner (a host's document) is dropped here.
  CDictDlg* dialog = windows.modeless.Get();
  if (!dialog) {
    auto made = std::make_unique<CDictDlg>(templateId, owner, offset, text, 1);
    if (!made->Create(templateId, ownerWnd)) return 0;
    // Without an entry display the window is of no use: it goes whole.
    if (!made->HasEntryDisplay()) return 0;
    dialog = windows.modeless.Hold(std::move(made));
  } else {
    if (!text.IsEmpty()) dialog->SearchAgain(text);
    dialog->GetDlgItem(305)->EnableWindow(PHBKIsInUse() != 0);
    dialog->GetDlgItem(34769)->EnableWindow(TranslationMemoryIsUsed() != 0);
  }
  dialog->SetDictionaryHandle(handle, value);
  dialog->ShowWindow(SW_SHOWNORMAL);
  BringWindowToTop(dialog->GetSafeHwnd());
  return 0;
}

}  // namespace

extern "C" {

int StartDictDlg(int dictionaryHandle, int value, int modeless, HWND owner, char* word) {
  return UnderLibraryState(
      0, [&] { return OpenLookup(dictionaryHandle, value, modeless, owner, word); });
}

int StartDictDlgExt(int dictionaryHandle, int value, int modeless, HWND owner, char* word) {
  return Guarded(0, [&] { return OpenLookup(dictionaryHandle, value, modeless, owner, word); });
}

int StopDictDlg(int) {
  return UnderLibraryState(0, [] {
    WindowRecord<CDictDlg>& modeless = Windows().modeless;
    CDictDlg* dialog = modeless.Held();
    if (!dialog) return 0;
    if (::IsWindow(dialog->GetSafeHwnd())) dialog->SavePlacement();
    // Stopped from inside its own command (a host answering while Edit runs its dialog):
    // hidden now, freed when the command returns.
    modeless.End();
    return 1;
  });
}

int StopModelessDictDlg(int) {
  return UnderLibraryState(0, [] {
    std::vector<CDictDlg*>& modal = Windows().modal;
    if (modal.empty()) return 0;
    CDictDlg* innermost = modal.back();
    if (innermost->GetSafeHwnd()) innermost->SavePlacement();
    innermost->Cancel();
    return 1;
  });
}

void SetUserColors(unsigned long listColor, unsigned long fieldColor) {
  UnderLibraryState(0, [&] {
    CDictDlg* dialog = Windows().modeless.Get();
    if (!dialog) return 0;
    dialog->SetColors(static_cast<COLORREF>(listColor), static_cast<COLORREF>(fieldColor));
    dialog->SendMessage(WM_SYSCOLORCHANGE);
    return 0;
  });
}

void SetVisibleState(int visible) {
  UnderLibraryState(0, [&] {
    CDictDlg* dialog = Windows().modeless.Get();
    if (!dialog) return 0;
    if (!visible) {
      if (dialog->IsWindowVisible()) {
        dialog->ShowWindow(SW_HIDE);
        dialog->ShownFlag() = 1;
      }
      return 0;
    }
    if (dialog->IsWindowVisible() || IsIconic(dialog->GetSafeHwnd())) return 0;
    if (dialog->ShownFlag()) dialog->ShowWindow(SW_SHOWNORMAL);
    return 0;
  });
}

}  // extern "C"
