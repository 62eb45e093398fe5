// Setup-channel calls between two processes, each beside its baseline in the same run:
//
//   invoke round trip   a call without payload against waking another process and being
//                       woken by it (two POSIX semaphores in shared memory, ping-pong)
//   stream Write / Read a call carrying n bytes to the server, or returning n bytes from
//                       it, against the same job done by hand: the same two wake-ups, one
//                       copy of the n bytes into shared memory and one copy out of it into
//                       a buffer the receiver owns
//
// The copy out belongs to the job. A server running as root must not act on bytes the
// client can still change in the shared memory, so it copies them out before it looks at
// them; and a read hands its caller bytes of its own, not a view of memory the peer
// writes. A baseline whose receiver never touched the bytes would time half a transfer.
// The receiver keeps its buffer from call to call, as a careful program would.
//
// The server serves streams of the benchmark's own (keptstream.h): a Write keeps the array
// the channel hands it and a Read hands out bytes the stream already holds, so that the
// served object does no more with the bytes than the baseline's receiver does. A stream
// that copied them once more into storage of its own would time a third copy the
// baseline never makes.
//
// The payload benchmarks time a channel call and a baseline transfer in turn, so that the
// load of the machine weighs on both alike, and report both with their ratio (channel over
// baseline): what the channel adds in encoding, copies, allocation and dispatch, less
// what it saves where the baseline sleeps: the channel's client looks for the reply for a
// short while before it sleeps, so a reply that comes by then costs no wake-up through the
// kernel on either side, while the baseline's two sleeping waits are the plain form. The time
// per iteration includes the untimed round trips between them; the counters are the ones
// to read. On a busy machine read the medians: a transfer that loses its processor to
// another program weighs on the mean of its side alone.
//
// Where the processes run weighs on both sides more than anything either does: a peer
// woken on the processor of the process that woke it finds the bytes in that processor's
// cache and costs no cross-processor wake-up, and whether the scheduler does that for one
// peer and not the other changes a ratio by half. With two processors or more to run on,
// the client side keeps to the first and both peers to the second, so that every transfer
// crosses between the same two processors.

#include <sched.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/setupchannel/connection.h"
#include "framework/setupchannel/gantry_tlb.h"
#include "keptstream.h"
#include "platform/automation/safearray.h"

namespace {

using Clock = std::chrono::steady_clock;

// The processors this program may run on, in order.
std::vector<int> AllowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

void KeepTo(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// The client side to the first allowed processor, a peer to the second; nothing with one.
// A peer also ends with the benchmark, however that ends: one left waiting would keep the
// benchmark's output open for whoever reads it.
enum class Side { kClient, kPeer };
void Place(Side side) {
  static const std::vector<int> cpus = AllowedCpus();
  if (cpus.size() >= 2) KeepTo(cpus[side == Side::kClient ? 0 : 1]);
  if (side == Side::kPeer) prctl(PR_SET_PDEATHSIG, SIGKILL);
}

std::string Suffix(const char* what) {
  static int run = 0;
  return std::string("-bench-") + what + std::to_string(getpid()) + "-" + std::to_string(++run);
}

// A setup server in a child process serving the benchmark's objects; the client side of it.
class ServerProcess {
 public:
  explicit ServerProcess(const char* what) : suffix_(Suffix(what)) {
    Place(Side::kClient);
    pid_ = fork();
    if (pid_ == 0) {
      Place(Side::kPeer);
      int code = 0;
      try {
        TSharedMemoryConnection connection;
        connection.SetNameSuffix(suffix_);
        connection.SetObjectCreator(channelbench::KeptStreamServerCreator());
        connection.RunServer();
      } catch (...) {
        code = 1;
      }
      _exit(code);
    }
    client_.SetNameSuffix(suffix_);
    try {
      server_ = GetSetServer(client_);
    } catch (...) {
    }
  }
  ~ServerProcess() {
    // The last free ends a server that served; one that never did is stopped.
    if (!server_) kill(pid_, SIGKILL);
    server_ = {};
    client_.Disconnect();
    waitpid(pid_, nullptr, 0);
  }
  ISetServer* Server() const { return server_.Get(); }

 private:
  std::string suffix_;
  pid_t pid_ = -1;
  TSharedMemoryConnection client_;
  ComPtr<ISetServer> server_;
};

// The baseline peer: a child process woken through a plain POSIX semaphore pair in memory
// shared with it. A write copies n bytes into the shared memory and the peer copies them
// out into its own buffer; a read has the peer copy them into the shared memory and copies
// them out here. Two wake-ups, one copy in and one copy out: the least a transfer into
// memory the receiver owns does between two processes.
class BaselinePeer {
 public:
  BaselinePeer() {
    void* shared = mmap(nullptr, kControlBytes + kChannelMappingSize, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) std::abort();
    control_ = new (shared) ControlBlock;
    data_ = static_cast<std::byte*>(shared) + kControlBytes;
    source_.assign(kChannelMappingSize, std::byte{0x5A});
    // Both processes have a buffer of their own, written once so that no call pays for
    // its pages.
    sink_.assign(kChannelMappingSize, std::byte{0});
    if (sem_init(&control_->ping, 1, 0) != 0 || sem_init(&control_->pong, 1, 0) != 0) std::abort();
    Place(Side::kClient);
    pid_ = fork();
    if (pid_ == 0) {
      Place(Side::kPeer);
      Serve();
    }
  }
  ~BaselinePeer() {
    control_->stop.store(1);
    sem_post(&control_->ping);
    waitpid(pid_, nullptr, 0);
    sem_destroy(&control_->ping);
    sem_destroy(&control_->pong);
    munmap(control_, kControlBytes + kChannelMappingSize);
  }

  // One write of n bytes: copied into the shared memory here, the peer woken, copying them
  // out into its own buffer, and waited for.
  void Write(int32_t n) {
    control_->size.store(n);
    control_->read.store(0);
    std::memcpy(data_, source_.data(), static_cast<size_t>(n));
    Exchange();
  }
  // One read of n bytes: the peer copies them into the shared memory, and they are copied
  // out from there into this side's own buffer.
  void Read(int32_t n) {
    control_->size.store(n);
    control_->read.store(1);
    Exchange();
    std::memcpy(sink_.data(), data_, static_cast<size_t>(n));
    benchmark::DoNotOptimize(sink_.data());
  }

 private:
  struct ControlBlock {
    sem_t ping;
    sem_t pong;
    std::atomic<int32_t> stop{0};
    std::atomic<int32_t> size{0};
    std::atomic<int32_t> read{0};
  };
  static constexpr size_t kControlBytes = 4096;
  static_assert(sizeof(ControlBlock) <= kControlBytes);

  void Exchange() {
    sem_post(&control_->ping);
    while (sem_wait(&control_->pong) != 0 && errno == EINTR) {
    }
  }

  [[noreturn]] void Serve() {
    for (;;) {
      while (sem_wait(&control_->ping) != 0 && errno == EINTR) {
      }
      if (control_->stop.load() != 0) _exit(0);
      const auto n = static_cast<size_t>(control_->size.load());
      if (control_->read.load() != 0)
        std::memcpy(data_, source_.data(), n);
      else
        std::memcpy(sink_.data(), data_, n);
      benchmark::DoNotOptimize(data_);
      benchmark::DoNotOptimize(sink_.data());
      sem_post(&control_->pong);
    }
  }

  ControlBlock* control_ = nullptr;
  std::byte* data_ = nullptr;
  std::vector<std::byte> source_;
  std::vector<std::byte> sink_;
  pid_t pid_ = -1;
};

OleVariant Bytes(int32_t n) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<uint32_t>(n));
  if (n > 0) std::memset(array->pvData, 0x5A, static_cast<size_t>(n));
  return OleVariant::Array(array);
}

void BM_InvokeRoundTrip(benchmark::State& state) {
  ServerProcess server("invoke");
  if (server.Server() == nullptr) {
    state.SkipWithError("no server object");
    return;
  }
  WideString name;
  for (auto _ : state) {
    if (server.Server()->GetUserName(name) != S_OK) state.SkipWithError("call failed");
    benchmark::DoNotOptimize(name);
  }
}
BENCHMARK(BM_InvokeRoundTrip)->UseRealTime();

void BM_SemaphorePingPong(benchmark::State& state) {
  BaselinePeer peer;
  for (auto _ : state) peer.Write(0);
}
BENCHMARK(BM_SemaphorePingPong)->UseRealTime();

enum class Direction { kWrite, kRead };

double Median(std::vector<double>& times) {
  if (times.empty()) return 0;
  const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  return *middle;
}

// One stream call of n bytes and one baseline transfer of n bytes per iteration.
void StreamAgainstBaseline(benchmark::State& state, Direction direction) {
  const auto n = static_cast<int32_t>(state.range(0));
  BaselinePeer peer;
  ServerProcess server("stream");
  ComPtr<ISetStream> stream;
  if (server.Server() == nullptr ||
      server.Server()->CreateFileStream(u"bench", 0, 0, stream) != S_OK || !stream) {
    state.SkipWithError("no stream object");
    return;
  }
  const OleVariant data = Bytes(n);
  // The read side needs n bytes to hand out; every call then seeks back over them.
  int32_t done = 0;
  if (direction == Direction::kRead && stream->Write(data, done) != S_OK)
    state.SkipWithError("fill failed");
  double channelSeconds = 0;
  double baselineSeconds = 0;
  std::vector<double> channelTimes;
  std::vector<double> baselineTimes;
  for (auto _ : state) {
    // Each timed transfer follows an untimed round trip to the same peer, so that neither
    // peer is timed waking from a longer sleep than the other: the stream's seek back to its
    // start (it neither grows nor runs dry) and an empty baseline exchange.
    int32_t position = 0;
    if (stream->Seek(0, 0, position) != S_OK) state.SkipWithError("seek failed");
    const auto t0 = Clock::now();
    HRESULT hr = S_OK;
    if (direction == Direction::kWrite) {
      hr = stream->Write(data, done);
    } else {
      OleVariant got;
      hr = stream->Read(n, got);
      benchmark::DoNotOptimize(got);
    }
    const auto t1 = Clock::now();
    if (hr != S_OK) state.SkipWithError("call failed");
    peer.Write(0);
    const auto t2 = Clock::now();
    if (direction == Direction::kWrite)
      peer.Write(n);
    else
      peer.Read(n);
    const auto t3 = Clock::now();
    channelTimes.push_back(std::chrono::duration<double>(t1 - t0).count());
    baselineTimes.push_back(std::chrono::duration<double>(t3 - t2).count());
    channelSeconds += channelTimes.back();
    baselineSeconds += baselineTimes.back();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["channel_ms"] = channelSeconds * 1e3 / iterations;
  state.counters["baseline_ms"] = baselineSeconds * 1e3 / iterations;
  state.counters["ratio"] = baselineSeconds > 0 ? channelSeconds / baselineSeconds : 0;
  const double channelMedian = Median(channelTimes);
  const double baselineMedian = Median(baselineTimes);
  state.counters["channel_median_ms"] = channelMedian * 1e3;
  state.counters["baseline_median_ms"] = baselineMedian * 1e3;
  state.counters["median_ratio"] = baselineMedian > 0 ? channelMedian / baselineMedian : 0;
}

void BM_StreamWrite(benchmark::State& state) { StreamAgainstBaseline(state, Direction::kWrite); }
void BM_StreamRead(benchmark::State& state) { StreamAgainstBaseline(state, Direction::kRead); }

// 0 bytes, 64 KiB, and 900 KiB: about the largest payload the 1 MiB mapping carries.
BENCHMARK(BM_StreamWrite)->Arg(0)->Arg(64 << 10)->Arg(900 << 10)->UseRealTime();
BENCHMARK(BM_StreamRead)->Arg(0)->Arg(64 << 10)->Arg(900 << 10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
