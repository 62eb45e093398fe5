#pragma once
// Watching for the modal dialogs a thread shows, as a helper thread watches the screen for
// a window that some library puts up: the helper waits for the next modal dialog of the
// owner thread, looks at it, and may have calls run on the owner thread while the dialog
// is up, the way the system's message loop runs a helper's synchronised calls.
//
// A dialog that comes up while watches of its thread wait is held on the screen before the
// person acts (its thread blocked, not spinning, except to run those calls) until every
// such watch has released it or was cancelled. A released watch waits for the next dialog,
// so a helper that stops looking cancels its watch (or lets it go out of scope).
// Windows belong to their thread, so the helper sees what it needs of the window as it was
// when it came up.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/classlib/wintypes.h"

struct ShownWindow {
  HWND hwnd = nullptr;
  std::string className;
  DWORD style = 0;
  bool visible = false;
  bool enabled = false;
};

class ModalWindowWatch {
 public:
  explicit ModalWindowWatch(std::thread::id owner);
  ~ModalWindowWatch();  // cancels
  ModalWindowWatch(const ModalWindowWatch&) = delete;
  ModalWindowWatch& operator=(const ModalWindowWatch&) = delete;

  // Blocks until a modal dialog of the owner thread is up (its description) or Cancel was
  // called (nothing).
  std::optional<ShownWindow> WaitForWindow();
  // While a dialog is held: runs `call` on the owner thread and waits for it; what the call
  // throws is thrown here. False (nothing run) when no dialog is held or the watch was
  // cancelled.
  bool RunOnOwner(const std::function<void()>& call);
  // Lets the dialog go on; the watch then waits for the next one.
  void Release();
  // From any thread: WaitForWindow answers nothing, a dialog held is let go, for good.
  void Cancel();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// Called by the window layer on the dialog's thread once a modal dialog is up.
void HoldForModalWatches(HWND dialog);
