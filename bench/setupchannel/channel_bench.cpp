// One invoke round trip between two processes over the setup channel, beside the bare
// cost of waking another process and being woken by it (two named events, ping-pong).
// The ratio of the two is what the channel adds: copies, encoding, dispatch.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include <benchmark/benchmark.h>

#include "framework/setupchannel/connection.h"
#include "framework/setupchannel/fakeserver.h"
#include "framework/setupchannel/gantry_tlb.h"
#include "platform/win/filemapping.h"
#include "platform/win/kernelobject.h"
#include "platform/win/namedevent.h"

namespace {

std::string Suffix(const char* what) {
  static int run = 0;
  return std::string("-bench-") + what + std::to_string(getpid()) + "-" + std::to_string(++run);
}

void BM_InvokeRoundTrip(benchmark::State& state) {
  const std::string suffix = Suffix("invoke");
  const pid_t server = fork();
  if (server == 0) {
    int code = 0;
    try {
      TSharedMemoryConnection connection;
      connection.SetNameSuffix(suffix);
      connection.SetObjectCreator(channeltest::FakeObjectCreator());
      connection.RunServer();
    } catch (...) {
      code = 1;
    }
    _exit(code);
  }
  {
    TSharedMemoryConnection client;
    client.SetNameSuffix(suffix);
    ComPtr<ISetServer> setServer = GetSetServer(client);
    if (!setServer) {
      state.SkipWithError("no server object");
      kill(server, SIGKILL);
    }
    WideString name;
    for (auto _ : state) {
      if (!setServer) break;
      if (setServer->GetUserName(name) != S_OK) state.SkipWithError("call failed");
      benchmark::DoNotOptimize(name);
    }
  }  // the last free ends the server
  waitpid(server, nullptr, 0);
}
BENCHMARK(BM_InvokeRoundTrip)->UseRealTime();

void BM_SemaphorePingPong(benchmark::State& state) {
  const std::string suffix = Suffix("ping");
  const uid_t user = win::ChannelUserId();
  win::NamedFileMapping control("stop" + suffix, 4096, user);
  win::NamedEvent ping("ping" + suffix, user);
  win::NamedEvent pong("pong" + suffix, user);
  auto* stop = reinterpret_cast<std::atomic<int>*>(control.View().data());
  stop->store(0);
  const pid_t peer = fork();
  if (peer == 0) {
    win::NamedEvent in("ping" + suffix, user);
    win::NamedEvent out("pong" + suffix, user);
    for (;;) {
      in.Wait();
      if (stop->load() != 0) _exit(0);
      out.Set();
    }
  }
  for (auto _ : state) {
    ping.Set();
    pong.Wait();
  }
  stop->store(1);
  ping.Set();
  waitpid(peer, nullptr, 0);
}
BENCHMARK(BM_SemaphorePingPong)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
