/*
 * Holds the process's one progress hook in an atomic, null until one is set.
 */
#include "shell/merge/mergehook.h"

#include <atomic>

namespace {
std::atomic<MergeProgressHook> g_hook{nullptr};
}  // namespace

void SetMergeProgressHookState(MergeProgressHook hook) { g_hook.store(hook); }
MergeProgressHook GetMergeProgressHookState() { return g_hook.load(); }
