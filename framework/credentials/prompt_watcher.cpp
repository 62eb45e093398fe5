#include "framework/credentials/prompt_watcher.h"

#include "platform/classlib/winstyles.h"

namespace credentials {

bool IsCredentialsPrompt(const ShownWindow& window) {
  return window.visible && (window.style & DS_MODALFRAME) != 0 && window.enabled &&
         window.className == "#32770";
}

TCredUIPromptThread::TCredUIPromptThread(std::thread::id Owner,
                                         std::function<void(HWND)> OnShowDialog)
    : watch_(Owner), onShowDialog_(std::move(OnShowDialog)) {}

TCredUIPromptThread::~TCredUIPromptThread() { Stop(); }

void TCredUIPromptThread::Stop() {
  Terminate();
  watch_.Cancel();
  WaitFor();
}

void TCredUIPromptThread::Execute() {
  // Blocks until a dialog of the owner is up instead of polling the screen for it.
  while (!Terminated()) {
    const std::optional<ShownWindow> shown = watch_.WaitForWindow();
    if (!shown) return;
    if (IsCredentialsPrompt(*shown)) {
      found_ = shown->hwnd;
      // Released also when the handler throws: the prompt must not stay held.
      struct Releaser {
        ModalWindowWatch& watch;
        ~Releaser() { watch.Release(); }
      } releaser{watch_};
      if (onShowDialog_) watch_.RunOnOwner([&] { onShowDialog_(shown->hwnd); });
      return;
    }
    watch_.Release();
  }
}

}  // namespace credentials
