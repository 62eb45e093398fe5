/*
 * Supplies the ordering rules of the sorted lists and the path of a window message through the
 * application's hook. CallApplicationMessageHook runs the one installed handler, and
 * TMessageHookDispatch can fan a message out to several until one handles it.
 */
#include "framework/interfaces/vyr_classes.h"

#include <mutex>

#include "platform/rtl/textcase.h"

const THelpTipData* THelpTipList::FindTip(const AnsiString& ClassName) const {
  int index = 0;
  return FindKey(&ClassName, index) ? Items(index) : nullptr;
}

int THelpTipList::Compare(const void* Key, const void* Item) const {
  return AnsiCompareText(*static_cast<const AnsiString*>(Key),
                         static_cast<const THelpTipData*>(Item)->ClassName);
}

// Must point to an AnsiString, because Compare casts its Key to that type.
const void* THelpTipList::KeyOf(const void* Item) const {
  return &static_cast<const THelpTipData*>(Item)->ClassName;
}

TCommentList::TCommentList() {
  SetSorted(true);
  SetDuplicates(dupError);
}

// Key is a whole TPlainTextCacheEntry here, not a bare number. Entry (1, 9) sorts before (2, 0).
// Comparing instead of subtracting avoids overflow with keys far apart.
int TPlainTextCacheList::Compare(const void* Key, const void* Item) const {
  const auto* a = static_cast<const TPlainTextCacheEntry*>(Key);
  const auto* b = static_cast<const TPlainTextCacheEntry*>(Item);
  if (a->Key1 != b->Key1) return a->Key1 < b->Key1 ? -1 : 1;
  if (a->Key2 != b->Key2) return a->Key2 < b->Key2 ? -1 : 1;
  return 0;
}

// The loop fixes the order, which a vector's own destructor does not promise.
TMessageHookDispatch::~TMessageHookDispatch() {
  while (!entries_.empty()) entries_.pop_back();
}

void TMessageHookDispatch::Add(TMessageHandler Handler) {
  entries_.push_back(std::make_shared<TMessageHandler>(std::move(Handler)));
}

void TMessageHookDispatch::Dispatch(TMsg& Msg, bool& Handled) {
  // A handler that calls Add may reallocate entries_; the copied shared pointers keep this loop
  // valid.
  const std::vector<std::shared_ptr<TMessageHandler>> snapshot = entries_;
  for (const auto& entry : snapshot) {
    (*entry)(Msg, Handled);
    if (Handled) return;
  }
}

namespace {
std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}
TMessageHandler& Hook() {
  static TMessageHandler hook;
  return hook;
}
}  // namespace

void SetApplicationMessageHook(TMessageHandler Handler) {
  std::lock_guard guard(HookLock());
  Hook() = std::move(Handler);
}

bool CallApplicationMessageHook(TMsg& Msg) {
  TMessageHandler hook;
  {
    // The hook is copied under the lock and called after its release. A hook that installs another
    // one would otherwise lock the same non-recursive mutex again.
    std::lock_guard guard(HookLock());
    hook = Hook();
  }
  bool handled = false;
  if (hook) hook(Msg, handled);
  return handled;
}
