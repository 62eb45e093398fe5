/*
 * Keeps the remote reader's adjustable values, its running totals and the one internet session
 * that the process shares. GetInternetHandle opens that session on first use and gives later
 * callers the same handle, with a mutex guarding both opening and closing. FinalizeHttpStreams
 * writes the totals to the timing log before it closes the session.
 */
#include "framework/archives/http_settings.h"

#include <mutex>

#include "framework/archives/baggage_mmio.h"
#include "framework/archives/wininet_check.h"
#include "framework/base/fileutils.h"

AnsiString HttpVersion = "HTTP/1.1";
bool HttpNoCache = false;
int32_t HttpChunkSize = 0;
bool HttpReadInThread = false;
AnsiString HttpAgentPrefix;
uint32_t HttpTimeoutMs = wininet::kDefaultReceiveTimeoutMs;
TBaggageLogProc BaggageHttpLog = nullptr;
TBaggageLogProc BaggageTimingLog = nullptr;

namespace {

std::mutex sessionMutex;
wininet::HINTERNET session = nullptr;

}  // namespace

void LogTiming(const AnsiString& Text) {
  if (BaggageTimingLog != nullptr) BaggageTimingLog(Text);
}

THttpTotals& HttpTotals() {
  static THttpTotals totals;
  return totals;
}

wininet::HINTERNET GetInternetHandle() {
  // Read-ahead threads may be the first users, so the session is made under a lock.
  std::lock_guard lock(sessionMutex);
  if (session == nullptr) {
    // With the prefix "Game" an executable announces itself as "Game.Baggage.Executable". Prefix
    // and time-out are read only while opening, so a later change has no effect until the session
    // is closed and opened again.
    AnsiString agent = AnsiString("Baggage.") + (IsLibrary() ? "Library" : "Executable");
    if (!HttpAgentPrefix.empty()) agent = HttpAgentPrefix + "." + agent;
    session = wininet::InternetOpenA(agent.c_str(), wininet::INTERNET_OPEN_TYPE_PRECONFIG, nullptr,
                                     nullptr, 0);
    if (session != nullptr) {
      const wininet::DWORD timeout = HttpTimeoutMs;
      wininet::InternetSetOptionA(session, wininet::INTERNET_OPTION_CONTROL_SEND_TIMEOUT, &timeout,
                                  sizeof timeout);
      wininet::InternetSetOptionA(session, wininet::INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT,
                                  &timeout, sizeof timeout);
    }
  }
  // A failed open leaves session null, so the next call tries again.
  CheckWinInet(reinterpret_cast<intptr_t>(session), "InternetOpen");
  return session;
}

void CloseInternetHandle() {
  std::lock_guard lock(sessionMutex);
  if (session != nullptr) wininet::InternetCloseHandle(session);
  session = nullptr;
}

void FinalizeHttpStreams() {
  const THttpTotals& totals = HttpTotals();
  // Loaded once so that the number and its plural suffix agree.
  const int64_t reads = totals.Reads;
  LogTiming("THttpStream: " + std::to_string(totals.Bytes.load()) + " bytes, " +
            std::to_string(totals.Milliseconds.load()) + " ms, " + std::to_string(reads) + " read" +
            PluralSuffix(static_cast<int>(reads), false));
  CloseInternetHandle();
}
