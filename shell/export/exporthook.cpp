/*
 * Holds the hook in an atomic pointer, so it can be set and read from different threads.
 */
#include "shell/export/exporthook.h"

#include <atomic>

namespace {
std::atomic<ExportProgressHook> g_hook{nullptr};
}  // namespace

void SetExportProgressHookState(ExportProgressHook hook) { g_hook.store(hook); }
ExportProgressHook GetExportProgressHookState() { return g_hook.load(); }
