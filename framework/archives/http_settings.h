#pragma once
// The values, hooks and shared state of the remote reader (THttpStream): one internet
// session for the process, the diagnostic hooks, and the totals of all remote reads.

#include <atomic>
#include <cstdint>

#include "platform/rtl/types.h"
#include "platform/wininet/wininet.h"

// Each starts with its default; hosts and tests may change them before reading.
extern AnsiString HttpVersion;      // "HTTP/1.1"
extern bool HttpNoCache;            // range requests add Cache-Control: "no-cache"
extern int32_t HttpChunkSize;       // non-zero: receive in blocks of this size
extern bool HttpReadInThread;       // each read runs on a THttpReadThread
extern AnsiString HttpAgentPrefix;  // put before the agent name with a "."

// How long a request may go without progress. The session's own time-outs are never 0
// ("wait forever"): a server that stops answering fails the read instead of hanging it.
extern uint32_t HttpTimeoutMs;

using TBaggageLogProc = void (*)(const AnsiString& Text);
// Request and response headers of every request; credentials and cookies are masked.
extern TBaggageLogProc BaggageHttpLog;
// The timing lines of remote streams.
extern TBaggageLogProc BaggageTimingLog;
void LogTiming(const AnsiString& Text);  // nothing unless a receiver is set

// Totals over all remote reads (statistics, updated without a lock).
struct THttpTotals {
  std::atomic<int64_t> Milliseconds{0};
  std::atomic<int64_t> Bytes{0};
  std::atomic<int64_t> Reads{0};
};
THttpTotals& HttpTotals();

// The process's internet session, opened on first use with the agent
// "[prefix.]Baggage.Executable" (or ".Library"); raises EWinInetBaggage naming
// "InternetOpen" when it cannot be opened.
wininet::HINTERNET GetInternetHandle();
void CloseInternetHandle();
// The unit's end, for the host's shut-down while the internet layer still stands (not left
// to static destruction, whose order is unknown): the totals' timing line, then the
// session is closed.
void FinalizeHttpStreams();
