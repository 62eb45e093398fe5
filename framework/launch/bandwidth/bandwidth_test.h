#pragma once
// The bandwidth test of the launch control: how fast does the product's remote archive
// answer? It opens the remote archive, opens one item, times a 1-byte read (the latency)
// and a block read of at most 1 MB (the data rate, in KB/s), logs every step in English
// and posts "email=<e-mail>&latency=<ms>&bandwidth=<KB/s>" to the maker's logging script.
//
// What it promises:
// - The program's own archive set is left alone: the test reads through an archive set of
//   its own, which it closes at its end.
// - A block read that takes no measurable time gives no data rate: the test ends with
//   "Aborted!" and posts nothing.
// - The e-mail address is form-encoded, so it cannot add fields to the report.
// - Every network wait is bounded by the remote reader's time-outs.
// Failures to open the archive or the item end the test with "Error!"; any failure while
// reading the block (an abort by the person included) ends it with "Aborted!". A failed
// post does not end it badly: its outcome is only logged as the post's result.

#include <cstdint>
#include <functional>

#include "platform/rtl/types.h"

// Where the launch control sees the test: its log, its status line and its progress bar.
class TBandwidthHost {
 public:
  virtual ~TBandwidthHost() = default;
  virtual void Log(const AnsiString& Line) = 0;  // an empty line adds an empty line
  virtual void ShowStatus(const AnsiString& Text) = 0;
  virtual void SetProgress(int64_t Position, int64_t Max) = 0;
  // Asked while the block is read; true ends the read (the person pressed Escape).
  virtual bool AbortRequested() { return false; }
};

struct TBandwidthSettings {
  AnsiString RemoteBaggage;  // an "http://" address of a ".BAG" file, percent escapes allowed
  AnsiString BaggageItem = "_EX.ADB";
  AnsiString EMail;
  AnsiString PostURL;
};

// wParam of the launch control's message $0401.
enum class TBandwidthMode { PlainHttp = 0, BaggageServer = 1 };

enum class TBandwidthOutcome { Completed, Error, Aborted };

struct TBandwidthResult {
  TBandwidthOutcome Outcome = TBandwidthOutcome::Error;
  int Latency = 0;       // ms
  int DataRate = 0;      // KB/s
  int BlockSize = 0;     // bytes
  AnsiString PostReply;  // PostData's text; empty when nothing was posted
};

// The system's millisecond timer; tests hand in their own.
using TMillisecondClock = std::function<uint32_t()>;

inline constexpr int kBandwidthBlockSize = 1048576;
// The message the launch control handles the test with, and the one that tells it its
// monitor window was closed.
inline constexpr unsigned kMsgTestBandwidth = 0x0401;
inline constexpr unsigned kMsgMonitorClosed = 0x0402;

// Runs the test to its end on the calling (UI) thread.
TBandwidthResult TestBandwidth(TBandwidthHost& Host, const TBandwidthSettings& Settings,
                               TBandwidthMode Mode, TMillisecondClock Clock = nullptr);

// The address the test opens: percent escapes decoded, and for the archive server the
// first "http://" (any case) turned into "httpbag://".
AnsiString BandwidthTestAddress(const AnsiString& RemoteBaggage, TBandwidthMode Mode);
