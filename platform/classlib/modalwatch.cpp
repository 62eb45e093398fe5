/*
 * Lets helper threads meet a dialog's thread at one shared mutex and condition.
 * HoldForModalWatches, on the dialog's thread, marks the dialog as held in each waiting watch of
 * that thread and then blocks. WaitForWindow wakes with the description, RunOnOwner hands a call
 * to the blocked thread, and Release or Cancel clears the hold so that the thread can go on. The
 * registry has only weak references, so it does not keep a watch's state alive.
 */
#include "platform/classlib/modalwatch.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/winstyles.h"

// One lock and one condition for every watch: dialogs are rare and short-lived events.
struct ModalWindowWatch::State {
  std::thread::id owner;
  bool cancelled = false;
  std::optional<ShownWindow> held;  // the dialog this watch holds
  // Points at the caller's own function object, not a copy. A non-null call with callDone false is
  // the request that the dialog's thread looks for.
  const std::function<void()>* call = nullptr;
  bool callDone = false;
  std::exception_ptr callError;
};

namespace {

struct Watches {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::weak_ptr<ModalWindowWatch::State>> all;
};

Watches& TheWatches() {
  static Watches watches;
  return watches;
}

ShownWindow Describe(HWND dialog) {
  ShownWindow shown;
  shown.hwnd = dialog;
  // A handle without window state keeps the defaults: empty class name, not visible, not enabled.
  if (const wndlayer::WindowState* s = wndlayer::Find(dialog)) {
    shown.className = s->className;
    shown.style = s->style;
    shown.visible = (s->style & WS_VISIBLE) != 0;
    shown.enabled = (s->style & WS_DISABLED) == 0;
  }
  return shown;
}

}  // namespace

ModalWindowWatch::ModalWindowWatch(std::thread::id owner) : state_(std::make_shared<State>()) {
  state_->owner = owner;
  Watches& w = TheWatches();
  std::lock_guard lock(w.mutex);
  // States of destroyed watches are swept out only here; until then HoldForModalWatches skips them
  // because their lock() gives null.
  std::erase_if(w.all, [](const auto& weak) { return weak.expired(); });
  w.all.push_back(state_);
}

ModalWindowWatch::~ModalWindowWatch() { Cancel(); }

std::optional<ShownWindow> ModalWindowWatch::WaitForWindow() {
  Watches& w = TheWatches();
  std::unique_lock lock(w.mutex);
  // The condition is shared by all watches, so a wake-up may be meant for another one; the
  // predicate also catches a dialog that was held before this call.
  w.changed.wait(lock, [&] { return state_->cancelled || state_->held.has_value(); });
  if (state_->cancelled) return std::nullopt;
  // The hold is not used up: a second call before Release answers the same dialog at once.
  return state_->held;
}

bool ModalWindowWatch::RunOnOwner(const std::function<void()>& call) {
  Watches& w = TheWatches();
  std::unique_lock lock(w.mutex);
  if (state_->cancelled || !state_->held) return false;
  state_->call = &call;
  state_->callDone = false;
  state_->callError = nullptr;
  w.changed.notify_all();
  w.changed.wait(lock, [&] { return state_->callDone || state_->cancelled; });
  const bool ran = state_->callDone;
  state_->call = nullptr;
  state_->callDone = false;
  if (const std::exception_ptr error = std::exchange(state_->callError, nullptr))
    std::rethrow_exception(error);
  return ran;
}

void ModalWindowWatch::Release() {
  Watches& w = TheWatches();
  std::lock_guard lock(w.mutex);
  state_->held.reset();
  w.changed.notify_all();
}

void ModalWindowWatch::Cancel() {
  Watches& w = TheWatches();
  std::lock_guard lock(w.mutex);
  state_->cancelled = true;
  state_->held.reset();
  w.changed.notify_all();
}

void HoldForModalWatches(HWND dialog) {
  const ShownWindow shown = Describe(dialog);
  Watches& w = TheWatches();
  std::unique_lock lock(w.mutex);
  // Strong references, so the states outlive watches that are destroyed while this thread is
  // blocked.
  std::vector<std::shared_ptr<ModalWindowWatch::State>> holding;
  for (const auto& weak : w.all) {
    const auto state = weak.lock();
    // A watch that already holds a dialog is passed over. So a box shown by a RunOnOwner call is
    // not held by the same watch, whose helper is still waiting for that call and could not
    // release it.
    if (state && state->owner == std::this_thread::get_id() && !state->cancelled && !state->held) {
      state->held = shown;
      holding.push_back(state);
    }
  }
  if (holding.empty()) return;
  w.changed.notify_all();
  for (;;) {
    // Wakes for two reasons: every watch has let go, or one of them has a call to run.
    w.changed.wait(lock, [&] {
      return std::all_of(holding.begin(), holding.end(),
                         [](const auto& s) { return !s->held || s->cancelled; }) ||
             std::any_of(holding.begin(), holding.end(),
                         [](const auto& s) { return s->call && !s->callDone; });
    });
    const auto asking = std::find_if(holding.begin(), holding.end(),
                                     [](const auto& s) { return s->call && !s->callDone; });
    // No call is pending, so the wait ended because every watch has let go.
    if (asking == holding.end()) return;
    // The call runs here, on the dialog's thread, without the lock: it may use windows,
    // show boxes or end the dialog.
    const std::shared_ptr<ModalWindowWatch::State> state = *asking;
    const std::function<void()>* const call = state->call;
    lock.unlock();
    std::exception_ptr error;
    try {
      (*call)();
    } catch (...) {
      // Kept from unwinding into the dialog's code; RunOnOwner rethrows it on the helper's thread.
      error = std::current_exception();
    }
    lock.lock();
    state->callError = error;
    state->callDone = true;
    w.changed.notify_all();
  }
}
