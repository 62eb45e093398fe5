// One client at a time, and what a session leaves when it ends: a client that dies has what
// it held closed with the server's end, a second client of the channel is refused while one
// is served, and a server ended by a stop signal removes the channel objects it created.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gantry_process.h"
#include "platform/win/kernelobject.h"
#include "platform/win/namedevent.h"
#include "platform/win/namedmutex.h"
#include "platform/win/namedpresence.h"
#include "second_user.h"
#include "tests/support/channel_objects.h"

namespace gantrytest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The descriptors a process holds now.
int OpenDescriptors(pid_t pid) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
    ++count;
  return count;
}

// Waits (up to 20 s) until the server holds its presence mark: it has made its objects.
// The mark is opened only once the server made it: a watcher that made it would remove it
// when it goes, under the server.
bool ServerPresent(const GantryProcess& gantry) {
  const std::string name = "hvSetServerPresence" + gantry.Suffix();
  const fs::path file = testsupport::ChannelObjectFile(name, win::ChannelUserId());
  for (int i = 0; i < 2000; ++i) {
    if (fs::exists(file)) {
      win::NamedPresence watcher(name, win::ChannelUserId());
      if (watcher.Query() == win::PresenceState::Present) return true;
    }
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Reads one byte; 0 when the pipe ended.
char ReadByte(int fd) {
  char c = 0;
  return read(fd, &c, 1) == 1 ? c : 0;
}

// A client in a process of its own that opens `streams` streams, tells `ready`, and then
// waits to be killed.
pid_t HoldingClient(const GantryProcess& gantry, int streams, int ready) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  alarm(60);
  try {
    TSharedMemoryConnection client;
    gantry.Configure(client);
    ComPtr<ISetServer> server = GetSetServer(client);
    std::vector<ComPtr<ISetStream>> held(static_cast<size_t>(streams));
    for (int i = 0; i < streams; ++i) {
      const auto file = gantry.Scratch() / "files" / ("held" + std::to_string(i));
      if (!server || server->CreateFileStream(gantry.Wide(file), 0xFFFF, 0, held[i]) != S_OK)
        _exit(3);
    }
    (void)!write(ready, "r", 1);
    for (;;) pause();
  } catch (const std::exception&) {
    _exit(4);
  }
}

// The client dies holding 300 streams: the server closes them, ends with the error line,
// and leaves none of the objects it created.
TEST(GantrySession, AClientThatDiesHasWhatItHeldClosed) {
  GantryProcess gantry;
  ASSERT_TRUE(ServerPresent(gantry));
  const int before = OpenDescriptors(gantry.Pid());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t client = HoldingClient(gantry, 300, ready[1]);
  close(ready[1]);
  ASSERT_EQ(ReadByte(ready[0]), 'r');
  close(ready[0]);
  EXPECT_GE(OpenDescriptors(gantry.Pid()), before + 300);
  kill(client, SIGKILL);
  waitpid(client, nullptr, 0);
  EXPECT_EQ(gantry.WaitExit(), 1);
  EXPECT_EQ(gantry.Output(), "[EChannelError] The setup client has gone away\n");
  EXPECT_EQ(gantry.ObjectFiles(), std::vector<std::string>{});
}

// A client that leaves without freeing its objects (its connection dropped, its proxies
// detached) ends the session the same way.
TEST(GantrySession, AClientThatLeavesHoldingObjectsEndsTheSession) {
  GantryProcess gantry;
  {
    TSharedMemoryConnection client;
    gantry.Configure(client);
    ComPtr<ISetServer> server = GetSetServer(client);
    ASSERT_TRUE(server);
    ComPtr<ISetStream> stream;
    ASSERT_EQ(server->CreateFileStream(gantry.Wide(gantry.Scratch() / "files" / "kept"), 0xFFFF, 0,
                                       stream),
              S_OK);
    OleVariant created;  // held past the connection's end: never freed
    client.Interpreter()->CallCreateObject(kSetServerClassId, created);
    client.Disconnect();
  }
  EXPECT_EQ(gantry.WaitExit(), 1);
  EXPECT_EQ(gantry.Output(), "[EChannelError] The setup client has gone away\n");
}

// Twelve clients of one user start together: one is served, the others are refused at
// once with an error they catch; the one served writes only its own file, whole.
TEST(GantrySession, OneClientIsServedTheOthersAreRefused) {
  constexpr int kClients = 12;
  GantryProcess gantry;
  int results[2], go[2];
  ASSERT_EQ(pipe(results), 0);
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> clients;
  for (int i = 0; i < kClients; ++i) {
    const pid_t pid = fork();
    if (pid != 0) {
      clients.push_back(pid);
      continue;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(60);
    close(results[0]);
    close(go[1]);
    int code = 0;
    try {
      TSharedMemoryConnection client;
      gantry.Configure(client);
      try {
        client.Connect();
      } catch (const EChannelError&) {
        (void)!write(results[1], "R", 1);
        _exit(3);
      }
      (void)!write(results[1], "C", 1);
      if (ReadByte(go[0]) != 'g') _exit(5);
      ComPtr<ISetServer> server = GetSetServer(client);
      const std::string text(100000, static_cast<char>('a' + i));
      ComPtr<ISetStream> stream;
      int32_t written = 0;
      if (!server ||
          server->CreateFileStream(
              gantry.Wide(gantry.Scratch() / "files" / ("c" + std::to_string(i))), 0xFFFF, 0,
              stream) != S_OK ||
          stream->Write(Bytes(text), written) != S_OK || written != int32_t(text.size()))
        code = 6;
    } catch (const std::exception&) {
      code = 4;
    }
    _exit(code);
  }
  close(results[1]);
  close(go[0]);
  std::string seen;
  for (int i = 0; i < kClients; ++i) seen += ReadByte(results[0]);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 'C'), 1) << seen;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 'R'), kClients - 1) << seen;
  EXPECT_EQ(write(go[1], "g", 1), 1);
  close(go[1]);
  int served = -1, refused = 0;
  for (int i = 0; i < kClients; ++i) {
    int status = 0;
    waitpid(clients[i], &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "client " << i << " ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 0) served = i;
    if (WEXITSTATUS(status) == 3) ++refused;
  }
  close(results[0]);
  EXPECT_EQ(refused, kClients - 1);
  ASSERT_GE(served, 0);
  EXPECT_EQ(gantry.WaitExit(), 0) << gantry.Output();
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(gantry.Scratch() / "files"))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"c" + std::to_string(served)});
  EXPECT_EQ(ReadAll(gantry.Scratch() / "files" / ("c" + std::to_string(served))),
            std::string(100000, static_cast<char>('a' + served)));
}

// A stop signal ends the serving as a normal end would: the objects the server created are
// removed, its client's next call gets an error, and the exit code names the signal. The
// shipped program where the test may start it, and the test server.
TEST(GantrySession, AStopSignalRemovesTheChannelObjects) {
  for (const bool shipped : {false, true}) {
    if (shipped && geteuid() != 0) continue;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(shipped ? "gantry, " : "test server, ") + strsignal(signal));
      GantryProcess gantry(Started{.noAdminCheck = !shipped});
      ASSERT_TRUE(ServerPresent(gantry));
      TSharedMemoryConnection client;
      gantry.Configure(client);
      ComPtr<ISetServer> server = GetSetServer(client);
      ASSERT_TRUE(server);
      WideString name;
      ASSERT_EQ(server->GetUserName(name), S_OK);
      ASSERT_FALSE(gantry.ObjectFiles().empty());
      ASSERT_EQ(kill(gantry.Pid(), signal), 0);
      EXPECT_EQ(gantry.WaitExit(), 128 + signal) << gantry.Output();
      EXPECT_EQ(gantry.Output(), "");
      EXPECT_NE(server->GetUserName(name), S_OK);
      client.Disconnect();
      server.Reset();
      EXPECT_EQ(gantry.ObjectFiles(), std::vector<std::string>{});
    }
  }
}

// Whether a signal sent to the process waits for it still (its shared pending set).
bool SignalPending(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("ShdPnd:", 0) != 0) continue;
    return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1u;
  }
  return false;
}

// The count word of the channel's request event: 0 once the server took the request.
uint32_t RequestsWaiting(const GantryProcess& gantry) {
  std::ifstream file(
      testsupport::ChannelObjectFile("hvSetRequestEvent" + gantry.Suffix(), win::ChannelUserId()),
      std::ios::binary);
  uint32_t count = 0;
  file.read(reinterpret_cast<char*>(&count), sizeof count);
  return count;
}

// A request that goes on holds the first stop signal until it ends: a folder removal that
// then waits a minute, or a request whose block the client keeps locked. A second one
// hurries the stop, as in every program here: the request's wait ends, and the server
// still ends with its tidy-up (the channel objects removed) and the first signal's exit
// code.
TEST(GantrySession, ASecondStopSignalHurriesTheStop) {
  for (const bool shipped : {false, true}) {
    if (shipped && geteuid() != 0) continue;
    for (const bool locked : {false, true}) {
      SCOPED_TRACE(std::string(shipped ? "gantry" : "test server") +
                   (locked ? ", the channel locked" : ", a removal's delay"));
      GantryProcess gantry(Started{.noAdminCheck = !shipped});
      TSharedMemoryConnection client;
      gantry.Configure(client);
      ComPtr<ISetServer> server = GetSetServer(client);
      ASSERT_TRUE(server);
      const fs::path folder = gantry.Scratch() / "files" / "gone";
      fs::create_directories(folder);
      HRESULT answered = E_FAIL;
      VARIANT_BOOL removed = VARIANT_FALSE;
      std::thread call;
      std::optional<win::NamedMutex> lock;
      if (!locked) {
        call = std::thread([&] {
          answered = server->RemoveDir(gantry.Wide(folder), VARIANT_FALSE, 60000, removed);
        });
        for (int i = 0; i < 2000 && fs::exists(folder); ++i) std::this_thread::sleep_for(10ms);
        EXPECT_FALSE(fs::exists(folder));  // the server is in the request's wait now
      } else {
        // The client holds the lock of the block and says that a request is there.
        lock.emplace("hvSetMutex" + gantry.Suffix(), win::ChannelUserId());
        ASSERT_EQ(lock->Wait(), win::WaitResult::Signaled);
        win::NamedEvent("hvSetRequestEvent" + gantry.Suffix(), win::ChannelUserId()).Set();
        for (int i = 0; i < 2000 && RequestsWaiting(gantry) != 0; ++i)
          std::this_thread::sleep_for(10ms);
        EXPECT_EQ(RequestsWaiting(gantry), 0u);  // the server waits for the lock now
      }
      // The second is sent once the first was taken: the first names the exit code.
      ASSERT_EQ(kill(gantry.Pid(), SIGTERM), 0);
      for (int i = 0; i < 2000 && SignalPending(gantry.Pid(), SIGTERM); ++i)
        std::this_thread::sleep_for(10ms);
      ASSERT_EQ(kill(gantry.Pid(), SIGINT), 0);
      const int code = gantry.WaitExit();
      EXPECT_EQ(code, 128 + SIGTERM) << gantry.Output();
      if (!locked) {
        EXPECT_EQ(gantry.Output(), "");
        call.join();
        EXPECT_EQ(answered, S_OK);
        EXPECT_NE(removed, VARIANT_FALSE);
      } else {
        EXPECT_NE(gantry.Output().find("stayed locked while the server was stopping"),
                  std::string::npos)
            << gantry.Output();
        lock->Release();
      }
      server.Reset();
      client.Disconnect();
      EXPECT_EQ(gantry.ObjectFiles(), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace gantrytest
