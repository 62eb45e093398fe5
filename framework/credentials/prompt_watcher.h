#pragma once
// TCredUIPromptThread: watches for the credentials prompt of the owner thread, the first
// dialog that comes up visible, enabled, with a modal frame and of the dialog class
// "#32770", and calls the handler with the prompt's window on the owner thread while the
// prompt is up, before the person acts. Then it ends; other dialogs are let go unseen.

#include <atomic>
#include <functional>
#include <thread>

#include "platform/classlib/modalwatch.h"
#include "platform/rtl/threads.h"

namespace credentials {

// The test the watcher makes of each dialog that comes up.
bool IsCredentialsPrompt(const ShownWindow& window);

class TCredUIPromptThread : public TThread {
 public:
  TCredUIPromptThread(std::thread::id Owner, std::function<void(HWND)> OnShowDialog);
  ~TCredUIPromptThread() override;       // stops it
  void Stop();                           // terminates it and waits for it
  HWND Found() const { return found_; }  // the prompt's window once found, else nullptr

 protected:
  void Execute() override;

 private:
  ModalWindowWatch watch_;
  std::function<void(HWND)> onShowDialog_;
  std::atomic<HWND> found_{nullptr};
};

}  // namespace credentials
