#include "shell/import/importhook.h"

#include <atomic>

namespace {
std::atomic<ImportProgressHook> g_hook{nullptr};
}  // namespace

void SetImportProgressHookState(ImportProgressHook hook) { g_hook.store(hook); }
ImportProgressHook GetImportProgressHookState() { return g_hook.load(); }
