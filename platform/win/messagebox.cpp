/*
 * Passes message boxes to one process-wide handler and lets other threads alter a box before the
 * handler sees it. A call copies the handler, then parks its request in a shared OpenBox while
 * watches registered for the calling thread hold it. Those watches edit the button texts and let
 * go; the last release wakes the caller, which passes the finished request to the handler. The
 * handler has its own lock, while one lock and one condition variable guard the watches and their
 * boxes.
 */
#include "platform/win/messagebox.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/win/codepage.h"

namespace win {

namespace {

std::mutex& HandlerLock() {
  static std::mutex lock;
  return lock;
}

MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

}  // namespace

// Named, not anonymous: MessageBoxWatch::State, which the header declares, holds one.
namespace boxwatch {

// A box being opened, while its thread's watches hold it.
struct OpenBox {
  std::thread::id thread;
  MessageBoxRequest request;
  // Watches that have not let go yet; the box goes on to the handler at 0. Guarded by the lock in
  // Watches.
  int holders = 0;
};

}  // namespace boxwatch

using boxwatch::OpenBox;

namespace {

struct Watches {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::shared_ptr<MessageBoxWatch::State>> live;
};

Watches& AllWatches() {
  static Watches watches;
  return watches;
}

}  // namespace

struct MessageBoxWatch::State {
  std::thread::id owner;
  std::shared_ptr<OpenBox> box;
  bool released = false;
  bool cancelled = false;
};

namespace {

// Lets go of the box a watch holds; call with the lock held.
void ReleaseLocked(MessageBoxWatch::State& watch) {
  // Release and Cancel may both come here, so the flag keeps holders from being decremented twice
  // for one watch.
  if (watch.released) return;
  watch.released = true;
  if (watch.box) --watch.box->holders;
  AllWatches().changed.notify_all();
}

// Shows the box to the watches of the calling thread and waits until they let it go.
MessageBoxRequest HoldForWatches(MessageBoxRequest request) {
  Watches& watches = AllWatches();
  std::unique_lock guard(watches.lock);
  auto box = std::make_shared<OpenBox>(OpenBox{std::this_thread::get_id(), std::move(request), 0});
  for (const auto& watch : watches.live) {
    // A watch that already has a box is skipped, so it serves one box only. One released before
    // any box opened is used up too.
    if (watch->owner == box->thread && !watch->box && !watch->released && !watch->cancelled) {
      watch->box = box;
      ++box->holders;
    }
  }
  if (box->holders > 0) {
    watches.changed.notify_all();
    // With two watches holders goes 2, 1, 0, and only the last release ends the wait. It must come
    // from another thread, as this one is blocked here.
    watches.changed.wait(guard, [&] { return box->holders == 0; });
  }
  return box->request;
}

}  // namespace

MessageBoxWatch::MessageBoxWatch(std::thread::id owner) : state_(std::make_shared<State>()) {
  state_->owner = owner;
  std::lock_guard guard(AllWatches().lock);
  AllWatches().live.push_back(state_);
}

MessageBoxWatch::~MessageBoxWatch() {
  // Cancel takes the same non-recursive lock, so it has to finish before the guard below.
  Cancel();
  std::lock_guard guard(AllWatches().lock);
  std::erase(AllWatches().live, state_);
}

bool MessageBoxWatch::WaitForBox() {
  std::unique_lock guard(AllWatches().lock);
  AllWatches().changed.wait(guard, [&] { return state_->box || state_->cancelled; });
  return state_->box && !state_->cancelled;
}

unsigned MessageBoxWatch::BoxType() const {
  std::lock_guard guard(AllWatches().lock);
  return state_->box ? state_->box->request.type : 0;
}

void MessageBoxWatch::SetButtonText(int id, std::u16string text) {
  std::lock_guard guard(AllWatches().lock);
  // Ignored before a box is held and after release, when the opening thread may already have
  // copied the request.
  if (state_->box && !state_->released) state_->box->request.buttonTexts[id] = std::move(text);
}

void MessageBoxWatch::Release() {
  std::lock_guard guard(AllWatches().lock);
  ReleaseLocked(*state_);
}

void MessageBoxWatch::Cancel() {
  std::lock_guard guard(AllWatches().lock);
  state_->cancelled = true;
  if (state_->box) ReleaseLocked(*state_);
  // Also wakes a WaitForBox that has no box yet, which ReleaseLocked was not called for.
  AllWatches().changed.notify_all();
}

int MessageBoxW(void* owner, const std::u16string& text, const std::u16string& caption,
                unsigned type) {
  return MessageBoxW(owner, text, caption, type, {});
}

int MessageBoxW(void* owner, const std::u16string& text, const std::u16string& caption,
                unsigned type, std::map<int, std::u16string> buttonTexts) {
  MessageBoxHandler handler;
  {
    // Only the copy is made under the lock, so a running handler can itself install another or
    // open a box.
    std::lock_guard<std::mutex> guard(HandlerLock());
    handler = Handler();
  }
  if (!handler)
    throw MessageBoxUnanswered("message box [" + Utf16ToUtf8(caption) + "] " + Utf16ToUtf8(text) +
                               ": nobody is there to answer it");
  return handler(
      HoldForWatches(MessageBoxRequest{owner, text, caption, type, std::move(buttonTexts)}));
}

int MessageBoxA(void* owner, std::string_view text, std::string_view caption, unsigned type) {
  return MessageBoxW(owner, Cp1252ToUtf16(text), Cp1252ToUtf16(caption), type);
}

int MessageBoxA(void* owner, std::string_view text, std::string_view caption, unsigned type,
                const std::map<int, std::string>& buttonTexts) {
  std::map<int, std::u16string> wide;
  for (const auto& [id, label] : buttonTexts) wide.emplace(id, Cp1252ToUtf16(label));
  return MessageBoxW(owner, Cp1252ToUtf16(text), Cp1252ToUtf16(caption), type, std::move(wide));
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> guard(HandlerLock());
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace win
