/*
 * Keeps the process-wide settings through which a host follows and steers an import: the progress
 * hook, the line and list hooks with their contexts, and the encoding for word lists. The progress
 * hook is a lone pointer and sits in an atomic; the rest share one mutex, so a getter never pairs
 * a hook with another's context. The getters hand out copies, and the lock is released before a
 * caller can run the hook.
 */
#include "shell/import/importhook.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<ImportProgressHook> g_hook{nullptr};

// Each hook and its context change together.
struct LineHook {
  std::mutex mutex;
  ImportLineHook hook = nullptr;
  void* context = nullptr;
  ImportListHook listHook = nullptr;
  void* listContext = nullptr;
  ImportListEncoding encoding = ImportListEncoding::Detect;
};
// Built on first use, which C++ makes thread-safe, so it does not depend on the order in which
// static objects are initialised.
LineHook& TheLineHook() {
  static LineHook state;
  return state;
}
}  // namespace

void SetImportProgressHookState(ImportProgressHook hook) { g_hook.store(hook); }
ImportProgressHook GetImportProgressHookState() { return g_hook.load(); }

void SetImportLineHookState(ImportLineHook hook, void* context) {
  LineHook& state = TheLineHook();
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.hook = hook;
  state.context = context;
}

ImportLineHook GetImportLineHookState(void** context) {
  LineHook& state = TheLineHook();
  const std::lock_guard<std::mutex> lock(state.mutex);
  // A caller that needs only the hook may pass null.
  if (context != nullptr) *context = state.context;
  return state.hook;
}

void SetImportListHookState(ImportListHook hook, void* context) {
  LineHook& state = TheLineHook();
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.listHook = hook;
  state.listContext = context;
}

ImportListHook GetImportListHookState(void** context) {
  LineHook& state = TheLineHook();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (context != nullptr) *context = state.listContext;
  return state.listHook;
}

void SetImportListEncodingState(ImportListEncoding encoding) {
  LineHook& state = TheLineHook();
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.encoding = encoding;
}

ImportListEncoding GetImportListEncodingState() {
  LineHook& state = TheLineHook();
  const std::lock_guard<std::mutex> lock(state.mutex);
  return state.encoding;
}
