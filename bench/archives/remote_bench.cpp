// Reading every item of a 50 MB archive over loopback HTTP through the archive set, beside
// reading the same archive from disk through it, and beside fetching the same byte ranges
// with plain libcurl on one reused connection. The server is in this program and serves
// from memory. Counters of BM_RemoteRatios: "remote_to_curl" (the remote road's time over
// plain libcurl's; target at most 1.2) and "remote_to_disk" (its time over the disk road's).
// Run alone with --benchmark_filter=Remote. The server's threads work for both roads, so
// the times are the process's processor time (client and server), each counter the median
// of the rounds' ratios, the passes taking turns at going first; "remote_to_curl_wall" is the
// same median over elapsed time. The program ends with a summary line.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "platform/wininet/local_server.h"
#include "tests/framework/archives/bag_writer.h"

namespace {

constexpr int32_t kChunk = 64 * 1024;
constexpr int kItems = 200;
constexpr std::size_t kItemSize = 256 * 1024;  // 200 items: a little over 50 MB

struct RemoteFixture {
  std::filesystem::path folder;
  std::string archive;  // the bytes the server serves
  std::string path;     // the same on disk
  std::vector<std::string> names;
  std::vector<uint64_t> offsets;
  std::vector<uint32_t> sizes;
  uint64_t total = 0;
  LocalServer server;
  std::string url;

  RemoteFixture() {
    std::vector<bagtest::BagItem> items;
    for (int i = 0; i < kItems; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "R%07d.DAT", i);
      std::string data(kItemSize + (i % 5) * 1000, '\0');
      for (std::size_t k = 0; k < data.size(); k += 61) data[k] = static_cast<char>(i + k);
      items.push_back({name, std::move(data), false});
    }
    archive = bagtest::BuildArchive(items, {});
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::size_t at = 36 + i * 22;
      names.push_back(items[i].name);
      sizes.push_back(bagtest::GetLE32(archive, at + bagtest::kEntrySize));
      offsets.push_back(bagtest::GetLE32(archive, at + bagtest::kEntryOffset));
      total += sizes.back();
    }
    folder = std::filesystem::temp_directory_path() / ("remote_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    path = (folder / "bench.bag").string();
    bagtest::WriteBytes(path, archive);

    httplib::Server& s = server.server();
    s.set_tcp_nodelay(true);
    s.Get("/bench.bag", [this](const httplib::Request& req, httplib::Response& res) {
      std::size_t first = 0;
      std::size_t count = archive.size();
      if (!req.ranges.empty()) {
        first = static_cast<std::size_t>(req.ranges[0].first);
        const std::size_t last = req.ranges[0].second < 0
                                     ? archive.size() - 1
                                     : static_cast<std::size_t>(req.ranges[0].second);
        count = std::min(last, archive.size() - 1) - first + 1;
        res.status = 206;
        // The reply is cut here; the server's own range handling must not cut it again.
        const_cast<httplib::Request&>(req).ranges.clear();
      }
      const char* const data = archive.data() + first;
      res.set_content_provider(
          count, "application/octet-stream",
          [data, count](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(data + offset, std::min(length, count - offset));
          });
    });
    server.Start();
    url = server.Url("/bench.bag");
  }
  ~RemoteFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

RemoteFixture& Fixture() {
  static RemoteFixture fixture;
  return fixture;
}

uint64_t ArchiveSetPass(TBaggage& set, const std::vector<WideString>& names,
                        std::vector<char>& buffer) {
  uint64_t total = 0;
  for (const WideString& name : names) {
    auto stream = set.CreateStream(name, 0);
    int32_t got = 0;
    while ((got = stream->Read(buffer.data(), kChunk)) > 0) total += got;
  }
  return total;
}

struct Sink {
  char* buffer;
  std::size_t filled;
};

std::size_t WriteToSink(char* data, std::size_t size, std::size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t bytes = size * n;
  const std::size_t room = kChunk - std::min<std::size_t>(kChunk, sink->filled);
  std::memcpy(sink->buffer + sink->filled, data, std::min(bytes, room));
  sink->filled += std::min(bytes, room);
  return bytes;
}

// The same ranges the item streams ask for: each item in blocks of kChunk.
uint64_t CurlPass(CURL* curl, std::vector<char>& buffer) {
  const RemoteFixture& f = Fixture();
  uint64_t total = 0;
  Sink sink{buffer.data(), 0};
  curl_easy_setopt(curl, CURLOPT_URL, f.url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToSink);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  for (std::size_t i = 0; i < f.offsets.size(); ++i) {
    for (uint64_t at = 0; at < f.sizes[i]; at += kChunk) {
      const uint64_t first = f.offsets[i] + at;
      const uint64_t last = first + std::min<uint64_t>(kChunk, f.sizes[i] - at) - 1;
      const std::string range = std::to_string(first) + "-" + std::to_string(last);
      curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
      sink.filled = 0;
      if (curl_easy_perform(curl) != CURLE_OK) return 0;
      total += sink.filled;
    }
  }
  return total;
}

// The same ranges through one remote stream over the whole archive: the remote road
// without its per-item connection and size request.
uint64_t OneStreamPass(TBaggageStream& stream, std::vector<char>& buffer) {
  const RemoteFixture& f = Fixture();
  uint64_t total = 0;
  for (std::size_t i = 0; i < f.offsets.size(); ++i) {
    for (uint64_t at = 0; at < f.sizes[i]; at += kChunk) {
      stream.SeekTo(static_cast<int64_t>(f.offsets[i] + at));
      total += stream.Read(buffer.data(),
                           static_cast<int32_t>(std::min<uint64_t>(kChunk, f.sizes[i] - at)));
    }
  }
  return total;
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

struct RemoteSummary {
  double remote = 0;  // processor seconds per pass, medians
  double curl = 0;
  double ratio = 0;
  bool ran = false;
};
RemoteSummary gRemoteSummary;

// The passes in turn each round, so the machine's load weighs on all alike.
void BM_RemoteRatios(benchmark::State& state) {
  RemoteFixture& f = Fixture();
  TBaggage remote;
  remote.Open(Utf8ToWide(f.url));
  TBaggage disk;
  disk.Open(Utf8ToWide(f.path));
  std::vector<WideString> names;
  for (const std::string& n : f.names) names.push_back(AnsiToWide(n));
  TBaggageStream whole(Utf8ToWide(f.url), bagflags::External, &remote);
  CURL* curl = curl_easy_init();
  std::vector<char> buffer(kChunk);
  using Clock = std::chrono::steady_clock;
  enum { kCurl, kRemote, kDisk, kOneStream, kPasses };
  std::vector<double> cpu[kPasses], toCurl[kPasses], toCurlWall, toDisk;
  int first = 0;
  for (auto _ : state) {
    double seconds[kPasses] = {}, wall[kPasses] = {};
    uint64_t bytes[kPasses] = {};
    for (int step = 0; step < kPasses; ++step) {
      const int pass = (first + step) % kPasses;
      const auto t0 = Clock::now();
      const double c0 = ProcessCpuSeconds();
      switch (pass) {
        case kCurl:
          bytes[pass] = CurlPass(curl, buffer);
          break;
        case kRemote:
          bytes[pass] = ArchiveSetPass(remote, names, buffer);
          break;
        case kDisk:
          bytes[pass] = ArchiveSetPass(disk, names, buffer);
          break;
        default:
          bytes[pass] = OneStreamPass(whole, buffer);
          break;
      }
      seconds[pass] = ProcessCpuSeconds() - c0;
      wall[pass] = std::chrono::duration<double>(Clock::now() - t0).count();
    }
    first = (first + 1) % kPasses;
    for (int pass = 0; pass < kPasses; ++pass) {
      if (bytes[pass] != f.total) state.SkipWithError("short read");
      cpu[pass].push_back(seconds[pass]);
      toCurl[pass].push_back(seconds[pass] / std::max(1e-9, seconds[kCurl]));
    }
    toCurlWall.push_back(wall[kRemote] / std::max(1e-9, wall[kCurl]));
    toDisk.push_back(seconds[kRemote] / std::max(1e-9, seconds[kDisk]));
  }
  curl_easy_cleanup(curl);
  state.counters["remote_to_curl"] = Median(toCurl[kRemote]);
  state.counters["one_stream_to_curl"] = Median(toCurl[kOneStream]);
  state.counters["remote_to_curl_wall"] = Median(toCurlWall);
  state.counters["remote_to_disk"] = Median(toDisk);
  gRemoteSummary = {Median(cpu[kRemote]), Median(cpu[kCurl]), Median(toCurl[kRemote]), true};
}

}  // namespace

BENCHMARK(BM_RemoteRatios)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The summary line of the remote road, when it ran (called from the program's main).
void PrintRemoteSummary() {
  if (!gRemoteSummary.ran) return;
  std::printf(
      "remote archive items: archive set %.3f ms, plain libcurl %.3f ms, ratio %.2f "
      "(process CPU, median of rounds)\n",
      gRemoteSummary.remote * 1e3, gRemoteSummary.curl * 1e3, gRemoteSummary.ratio);
}
