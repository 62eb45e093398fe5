/*
 * Measures a remote archive by timing three steps in turn: opening it, reading one byte and
 * reading a block. Each step needs the one before, reports to the host and fills the same result.
 * A standard exception while opening leaves through the fail lambda as Error, while one from the
 * first read onwards lands in the last catch as Aborted. The report is posted only once latency
 * and data rate are both known.
 */
#include "framework/launch/bandwidth/bandwidth_test.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/archives/page_cache.h"
#include "framework/base/paths.h"
#include "framework/launch/bandwidth/post_data.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"

namespace {

AnsiString MessageOf(const std::exception& failure) {
  if (const auto* own = dynamic_cast<const Exception*>(&failure)) return own->MessageAnsi();
  return failure.what();
}

AnsiString Format(const char* text, int value) {
  // Replaces the first "%d" only. The text must contain one, since replace throws out_of_range
  // when find gives npos.
  return AnsiString(text).replace(AnsiString(text).find("%d"), 2, std::to_string(value));
}

AnsiString Format(const char* text, int first, int second) {
  // The inner call uses up the first "%d", so the second number lands in the one that remains.
  return Format(Format(text, first).c_str(), second);
}

// From 0xFFFFFFF0 to 0x10 the difference is 32 ms. The cap keeps a huge span from turning negative
// as an int.
int Elapsed(uint32_t from, uint32_t to) {
  // The timer wraps after 49 days; unsigned subtraction still gives the span.
  return static_cast<int>(std::min<uint32_t>(to - from, 0x7FFFFFFF));
}

}  // namespace

AnsiString BandwidthTestAddress(const AnsiString& RemoteBaggage, TBandwidthMode Mode) {
  // Decoding comes first, so a scheme written with escapes, such as "http%3A//", is found by the
  // search below.
  AnsiString address = UnescapePercentA(RemoteBaggage);
  if (Mode != TBandwidthMode::BaggageServer) return address;
  const std::size_t at = LowerCase(address).find("http://");
  if (at != AnsiString::npos) address.replace(at, 7, "httpbag://");
  return address;
}

TBandwidthResult TestBandwidth(TBandwidthHost& Host, const TBandwidthSettings& Settings,
                               TBandwidthMode Mode, TMillisecondClock Clock) {
  if (!Clock) Clock = BagTickCount;
  TBandwidthResult result;
  // Shared ending for failures before the first read. The text must contain "%s", which receives
  // the failure's message.
  auto fail = [&](const char* text, const std::exception& failure) {
    AnsiString line = text;
    line.replace(line.find("%s"), 2, MessageOf(failure));
    Host.Log(line);
    Host.ShowStatus("Error!");
    result.Outcome = TBandwidthOutcome::Error;
    return result;
  };

  Host.Log("Testing bandwidth...");
  Host.ShowStatus("Testing bandwidth...");
  Host.SetProgress(0, 100);

  // A set of the test's own: the program's archives stay open while the test runs.
  TBaggage archives;
  Host.Log("Initialize...");
  const AnsiString address = BandwidthTestAddress(Settings.RemoteBaggage, Mode);
  if (Mode == TBandwidthMode::BaggageServer) Host.Log("Using baggage server");
  uint32_t started = Clock();
  try {
    archives.Open(TBaggage::ExtractLocation(u"/BAG=" + AnsiToWide(address)));
  } catch (const std::exception& failure) {
    return fail("Cannot initialize baggage (%s)!", failure);
  }
  Host.Log(Format("Initialized in %d ms.", Elapsed(started, Clock())));
  Host.Log("");

  Host.Log("Open stream...");
  std::unique_ptr<TBaggageStream> stream;
  started = Clock();
  try {
    stream = archives.CreateStream(AnsiToWide(Settings.BaggageItem), 0);
  } catch (const std::exception& failure) {
    return fail("Cannot create baggage stream (%s)!", failure);
  }
  Host.Log(Format("Stream opened in %d ms.", Elapsed(started, Clock())));
  Host.Log("");

  try {
    Host.Log("Read 1 byte from stream...");
    char first = 0;
    started = Clock();
    stream->Read(&first, 1);
    result.Latency = Elapsed(started, Clock());
    Host.Log(Format("Read 1 byte from stream in %d ms.", result.Latency));
    Host.Log("");

    // Back to the start, so that the block read begins with the first byte again. The progress
    // callback is set only now, so the latency read neither moves the bar nor asks for an abort.
    stream->SeekTo(0);
    stream->OnProgress = [&Host](int32_t Total, int32_t Done, bool& Abort) {
      Host.SetProgress(Done, Total);
      if (Host.AbortRequested()) Abort = true;
    };
    // The minimum is taken in 64 bits before the cast, so a large item cannot overflow the int. An
    // item shorter than the block is read whole.
    result.BlockSize = static_cast<int>(std::min<int64_t>(kBandwidthBlockSize, stream->Size()));
    Host.SetProgress(0, result.BlockSize);
    Host.Log(Format("Read %d bytes from stream...", result.BlockSize));
    std::vector<char> block(static_cast<std::size_t>(result.BlockSize));
    started = Clock();
    stream->ReadBuffer(block.data(), result.BlockSize);
    const int took = Elapsed(started, Clock());
    Host.Log(Format("Read %d bytes from stream in %d ms.", result.BlockSize, took));
    // No millisecond passed: there is no rate to tell.
    if (took == 0) throw Exception("The block was read in 0 ms.");
    // Multiplying before dividing keeps the precision: 1048576 bytes in 250 ms give 4194304 bytes
    // per second, then 4096 KB/s. The throw above keeps took from being 0 here.
    result.DataRate = static_cast<int>(static_cast<int64_t>(result.BlockSize) * 1000 / took / 1024);
    Host.Log("");
    Host.Log(Format("Latency %d ms.", result.Latency));
    Host.Log(Format("Data rate %d KB/s.", result.DataRate));
    Host.Log("");
    Host.Log("Test completed successfully.");
    Host.ShowStatus("Test completed successfully.");

    const AnsiString body = "email=" + FormEncode(Settings.EMail) +
                            "&latency=" + std::to_string(result.Latency) +
                            "&bandwidth=" + std::to_string(result.DataRate);
    // PostData returns standard exceptions as text instead of raising them, so a failed post still
    // reaches Completed.
    result.PostReply = PostData(Settings.PostURL, "POST", body);
    result.Outcome = TBandwidthOutcome::Completed;
  } catch (const std::exception&) {
    // Values measured before the failure stay in the result, so Latency may be set although the
    // outcome is Aborted.
    Host.Log("Aborted!");
    Host.ShowStatus("Aborted!");
    result.Outcome = TBandwidthOutcome::Aborted;
  }
  return result;
}
