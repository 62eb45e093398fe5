#pragma once
// Internal: the main thread's queue shared by TThread::Synchronize and TTimer.

#include <chrono>
#include <cstdint>
#include <functional>

namespace rtl_detail {

using Clock = std::chrono::steady_clock;

// Runs Method on the main thread and waits for it; rethrows what it threw.
void RunOnMainThread(const std::function<void()>& Method);
// Wakes a main thread waiting in CheckSynchronize (e.g. because a thread finished).
void WakeMainThread();

// Timers: a callback fired by CheckSynchronize every IntervalMs while registered.
uint64_t RegisterTimer(int IntervalMs, std::function<void()> Fire);
void UnregisterTimer(uint64_t Id);

}  // namespace rtl_detail
