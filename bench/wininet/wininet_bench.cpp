// Reading every byte range of a 50 MB file over loopback HTTP through the internet layer,
// beside plain libcurl fetching the same ranges on one reused easy handle. The counter
// "slowdown" is the layer's time over plain libcurl's (target: at most 1.2).

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/wininet/local_server.h"
#include "platform/wininet/wininet.h"

using namespace wininet;

namespace {

// 52,428,800 bytes, an exact multiple of both range sizes registered below: one pass makes 800
// requests at 64 KiB or 50 at 1 MiB, with no shorter range at the end.
constexpr std::size_t kFileSize = 50u * 1024 * 1024;

// Members are destroyed in reverse order, so the server goes before the bytes it serves.
struct Fixture {
  std::string file = Payload(kFileSize);
  LocalServer server;
};
Fixture* gFixture = nullptr;

// Both ends are inclusive, as HTTP ranges are: the second 64 KiB range is "bytes=65536-131071",
// which is why callers pass from + count - 1.
std::string RangeHeader(std::size_t first, std::size_t last) {
  return "Range: bytes=" + std::to_string(first) + "-" + std::to_string(last);
}

// All ranges of rangeSize through the layer, in the calls its callers make; the bytes land
// in out. Answers the bytes received.
std::size_t LayerPass(HINTERNET connection, std::size_t rangeSize, std::vector<char>& out) {
  std::size_t total = 0;
  const char* accept[] = {"*/*", nullptr};
  for (std::size_t from = 0; from < kFileSize; from += rangeSize) {
    // A last range that would run past the file is cut to what remains, so a range size that
    // doesn't divide the file still fits out.
    const std::size_t count = std::min(rangeSize, kFileSize - from);
    // Each range takes a new request handle on the one connection; the keep-connection flag asks
    // for the same socket to serve the next range. Both ways out of the loop body close the
    // handle.
    HINTERNET request =
        HttpOpenRequestA(connection, "GET", "/file", "HTTP/1.1", nullptr, accept,
                         INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION, 0);
    const std::string range = RangeHeader(from, from + count - 1);
    DWORD status = 0;
    DWORD length = sizeof status;
    // A header length of -1 says the string is null-terminated. Only 206 counts as success: a 200
    // would carry the whole file instead of the range. The early return leaves the total short,
    // which the benchmarks report as an error.
    if (!HttpSendRequestA(request, range.c_str(), static_cast<DWORD>(-1), nullptr, 0) ||
        !HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length,
                        nullptr) ||
        status != 206) {
      InternetCloseHandle(request);
      return total;
    }
    std::size_t received = 0;
    for (;;) {
      DWORD available = 0;
      if (!InternetQueryDataAvailable(request, &available, 0, 0) || available == 0) break;
      // The read is capped at what the range still lacks, so the bytes stay within this range's
      // slot in out. With 65,536 wanted and 60,000 received, at most 5,536 are asked for.
      available = static_cast<DWORD>(std::min<std::size_t>(available, count - received));
      DWORD read = 0;
      if (!InternetReadFile(request, out.data() + from + received, available, &read) || read == 0) {
        break;
      }
      received += read;
      if (received == count) break;
    }
    total += received;
    InternetCloseHandle(request);
  }
  return total;
}

struct Sink {
  char* at;
  std::size_t left;
};

// libcurl aborts a transfer when the callback returns a number other than the bytes it was handed,
// so the full size is returned even if the sink had room for less.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto& sink = *static_cast<Sink*>(user);
  const std::size_t n = std::min(size * count, sink.left);
  std::memcpy(sink.at, data, n);
  sink.at += n;
  sink.left -= n;
  return size * count;
}

std::size_t CurlPass(CURL* easy, std::size_t rangeSize, std::vector<char>& out) {
  std::size_t total = 0;
  for (std::size_t from = 0; from < kFileSize; from += rangeSize) {
    const std::size_t count = std::min(rangeSize, kFileSize - from);
    // CURLOPT_RANGE takes the bare range, such as "0-65535"; libcurl adds the header name and unit
    // itself.
    const std::string range = std::to_string(from) + "-" + std::to_string(from + count - 1);
    Sink sink{out.data() + from, count};
    curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    // libcurl keeps this pointer rather than a copy of the sink, so it is set again for each
    // range's new sink. The range string above is copied by libcurl.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    long status = 0;
    if (curl_easy_perform(easy) != CURLE_OK) return total;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 206) return total;
    // What the sink has left is what didn't arrive, so the difference is the bytes stored.
    total += count - sink.left;
  }
  return total;
}

// Needs gFixture set and its server started, since the URL comes from there. The caller owns the
// handle and must clean it up.
CURL* PlainEasy() {
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, gFixture->server.Url("/file").c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // The receive buffer the layer uses, so that the comparison weighs the layer alone.
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 128L * 1024);
  return easy;
}

// Initialisers run in declaration order, so session must stay above connection, which is opened
// from it. The destructor closes them the other way round.
struct Layer {
  HINTERNET session =
      InternetOpenA("Baggage.Executable", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  HINTERNET connection =
      InternetConnectA(session, "127.0.0.1", static_cast<INTERNET_PORT>(gFixture->server.port()),
                       nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  ~Layer() {
    InternetCloseHandle(connection);
    InternetCloseHandle(session);
  }
};

void BM_Layer(benchmark::State& state) {
  const auto rangeSize = static_cast<std::size_t>(state.range(0));
  Layer layer;
  std::vector<char> out(kFileSize);
  for (auto _ : state) {
    if (LayerPass(layer.connection, rangeSize, out) != kFileSize) state.SkipWithError("short read");
  }
  // Compared once, after the timed loop, so the check costs no measured time. Each pass overwrites
  // out, so this sees the bytes of the last one.
  if (std::memcmp(out.data(), gFixture->file.data(), kFileSize) != 0)
    state.SkipWithError("wrong bytes");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_PlainCurl(benchmark::State& state) {
  const auto rangeSize = static_cast<std::size_t>(state.range(0));
  CURL* easy = PlainEasy();
  std::vector<char> out(kFileSize);
  for (auto _ : state) {
    if (CurlPass(easy, rangeSize, out) != kFileSize) state.SkipWithError("short read");
  }
  curl_easy_cleanup(easy);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

// Both passes in turn, so that the load of the machine weighs on both alike.
void BM_LayerToCurlSlowdown(benchmark::State& state) {
  const auto rangeSize = static_cast<std::size_t>(state.range(0));
  Layer layer;
  CURL* easy = PlainEasy();
  std::vector<char> out(kFileSize);
  double layerSeconds = 0;
  double curlSeconds = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::size_t plain = CurlPass(easy, rangeSize, out);
    const auto t1 = Clock::now();
    const std::size_t ours = LayerPass(layer.connection, rangeSize, out);
    const auto t2 = Clock::now();
    if (plain != kFileSize || ours != kFileSize) state.SkipWithError("short read");
    curlSeconds += std::chrono::duration<double>(t1 - t0).count();
    layerSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  curl_easy_cleanup(easy);
  // A ratio of summed times, so longer rounds weigh more: 2.3 s for the layer against 2.0 s for
  // libcurl gives 1.15. The guard covers a run in which no time was recorded.
  state.counters["slowdown"] = curlSeconds > 0 ? layerSeconds / curlSeconds : 0;
}

BENCHMARK(BM_PlainCurl)->Arg(64 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layer)->Arg(64 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerToCurlSlowdown)
    ->Arg(64 * 1024)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  Fixture fixture;
  // Set before the server starts and the benchmarks run, as the content provider and the
  // benchmarks all reach the fixture through this pointer.
  gFixture = &fixture;
  // The file from memory, range by range, without copying it per request.
  fixture.server.server().Get("/file", [](const httplib::Request&, httplib::Response& res) {
    // The provider may be called several times for one response, each time with an absolute offset
    // into the file and the length wanted.
    res.set_content_provider(kFileSize, "application/octet-stream",
                             [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(gFixture->file.data() + offset, length);
                             });
  });
  if (!fixture.server.Start()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gFixture = nullptr;
  return 0;
}
