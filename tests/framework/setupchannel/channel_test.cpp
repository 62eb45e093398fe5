// Client and server in two processes over the real named objects.

#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "fakeserver.h"
#include "framework/setupchannel/connection.h"
#include "framework/setupchannel/gantry_tlb.h"
#include "platform/automation/errorinfo.h"
#include "platform/automation/safearray.h"
#include "platform/win/filemapping.h"
#include "platform/win/kernelobject.h"
#include "platform/win/namedevent.h"
#include "platform/win/namedpresence.h"
#include "platform/win/objectfolder.h"
#include "tests/support/channel_objects.h"

namespace channeltest {
namespace {

using namespace std::chrono_literals;

class Channel : public testing::Test {
 protected:
  void SetUp() override {
    suffix_ = "-t" + std::to_string(getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
    alarm(60);  // bounds every wait below: a hung channel ends the test process
  }
  void TearDown() override {
    alarm(0);
    if (server_ > 0) {
      kill(server_, SIGKILL);
      waitpid(server_, nullptr, 0);
    }
    RemoveNames();
  }

  // A killed creator leaves its names behind.
  void RemoveNames() const { testsupport::RemoveChannelObjects(suffix_, win::ChannelUserId()); }

  void Configure(TSharedMemoryConnection& c) {
    c.SetNameSuffix(suffix_);
    c.SetPollInterval(20ms);
  }

  // Forks the serving process; it exits 0 when its loop ends normally.
  void StartServer(std::chrono::milliseconds startDelay = 0ms) {
    const pid_t parent = getpid();
    server_ = fork();
    if (server_ != 0) return;
    // The server never outlives the test, whatever ends it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(2);
    alarm(60);
    std::this_thread::sleep_for(startDelay);
    int code = 0;
    try {
      TSharedMemoryConnection connection;
      Configure(connection);
      connection.SetObjectCreator(FakeObjectCreator());
      connection.RunServer();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[server] %s\n", e.what());
      code = 1;
    }
    _exit(code);
  }

  // The server's exit code; a server still running after 20 s is killed (code 137).
  int WaitServerExit() {
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 2000 && !ended; ++i) {
      ended = waitpid(server_, &status, WNOHANG) == server_;
      if (!ended) std::this_thread::sleep_for(10ms);
    }
    if (!ended) {
      kill(server_, SIGKILL);
      waitpid(server_, &status, 0);
    }
    server_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string suffix_;
  pid_t server_ = 0;
};

TEST_F(Channel, CreateInvokeErrorReplyAndTheFreeThatEndsTheServer) {
  StartServer();
  {
    TSharedMemoryConnection client;
    Configure(client);
    ComPtr<ISetServer> server = GetSetServer(client);
    ASSERT_TRUE(server);
    WideString name;
    ASSERT_EQ(server->GetUserName(name), S_OK);
    EXPECT_EQ(name, u"channel-tester");

    // A member that raises on the server: the client's call fails with the message.
    VARIANT_BOOL deleted = VARIANT_TRUE;
    EXPECT_EQ(server->DeleteFile(u"/nope", deleted), E_UNEXPECTED);
    auto info = GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, u"Cannot delete /nope");

    // An error reply ($DB01) is raised in the client with the server's message.
    OleVariant none;
    try {
      client.Interpreter()->CallCreateObject(u"{00000000-0000-0000-0000-000000000000}", none);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Object not available: {00000000-0000-0000-0000-000000000000}");
    }

    // Freeing one of two objects keeps the server serving; the last free ends it.
    ComPtr<ISetStream> stream;
    ASSERT_EQ(server->CreateFileStream(u"/tmp/x", 0xFFFF, 0, stream), S_OK);
    server.Reset();  // the connection still holds the server object
    EXPECT_EQ(client.GetServer().AsDispatch(), client.GetServer().AsDispatch()) << "created once";
    stream.Reset();
    EXPECT_EQ(waitpid(server_, nullptr, WNOHANG), 0) << "still serving";
    client.Disconnect();  // frees the cached server object, the last one
  }
  EXPECT_EQ(WaitServerExit(), 0);
}

TEST_F(Channel, ServerEndsWithCodeZeroWhenTheClientFreesEverything) {
  StartServer();
  {
    TSharedMemoryConnection client;
    Configure(client);
    ComPtr<ISetServer> server = GetSetServer(client);
    ComPtr<ISetRegistry> registry;
    ASSERT_EQ(server->CreateRegistry(0x80000001u, 0x20019, registry), S_OK);
    ASSERT_EQ(registry->WriteString(u"Name", u"V\u00e4lue"), S_OK);
    WideString value;
    ASSERT_EQ(registry->ReadString(u"Name", value), S_OK);
    EXPECT_EQ(value, u"V\u00e4lue");
    OleVariant names;
    ASSERT_EQ(registry->GetValueNames(names), S_OK);
    EXPECT_EQ(names.vt(), VT_ARRAY | VT_BSTR);
    EXPECT_EQ(registry->ReadString(u"Missing", value), E_UNEXPECTED);
    server.Reset();
    registry.Reset();  // frees the registry; the cached server object remains
  }                    // the connection's destruction frees the server object, the last one
  EXPECT_EQ(WaitServerExit(), 0);
}

// Byte arrays near the mapping's size, both ways and twice, so that the second round
// reuses every block the first one filled.
TEST_F(Channel, LargeStreamBytesTravelWholeBothWays) {
  StartServer();
  TSharedMemoryConnection client;
  Configure(client);
  ComPtr<ISetServer> server = GetSetServer(client);
  ComPtr<ISetStream> stream;
  ASSERT_EQ(server->CreateFileStream(u"big", 0, 0, stream), S_OK);
  constexpr uint32_t kCount = 900 * 1024;
  for (const uint8_t seed : {uint8_t{7}, uint8_t{101}}) {
    SAFEARRAY* sent = SafeArrayCreateVector(VT_UI1, 0, kCount);
    auto* bytes = static_cast<uint8_t*>(sent->pvData);
    for (uint32_t i = 0; i < kCount; ++i) bytes[i] = static_cast<uint8_t>(i * seed + i / 251);
    const OleVariant data = OleVariant::Array(sent);
    int32_t written = 0;
    ASSERT_EQ(stream->Write(data, written), S_OK);
    EXPECT_EQ(written, static_cast<int32_t>(kCount));
    int32_t position = -1;
    ASSERT_EQ(stream->Seek(0, 0, position), S_OK);
    OleVariant back;
    ASSERT_EQ(stream->Read(kCount + 10, back), S_OK);
    ASSERT_EQ(back.vt(), VT_ARRAY | VT_UI1);
    ASSERT_EQ(SafeArrayElementCount(back.get().parray), kCount);
    EXPECT_EQ(std::memcmp(back.get().parray->pvData, bytes, kCount), 0) << "seed " << int{seed};
    ASSERT_EQ(stream->Seek(0, 0, position), S_OK);
  }
}

// Every request is answered, the free included: the client waits for that answer (so the
// next request cannot overwrite it) but does not read it.
TEST_F(Channel, FreeWaitsForItsAnswerWithoutReadingIt) {
  StartServer();
  TSharedMemoryConnection client;
  Configure(client);
  ComPtr<ISetServer> server = GetSetServer(client);
  ASSERT_TRUE(server);
  ComPtr<ISetStream> stream;
  ASSERT_EQ(server->CreateFileStream(u"/tmp/x", 0, 0, stream), S_OK);
  stream.Reset();  // the free of object 1

  const uid_t user = win::ChannelUserId();
  win::NamedFileMapping peer("hvSetMemory" + suffix_, kChannelMappingSize, user);
  const uint8_t freeReply[8] = {0x05, 0xDB, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(peer.View().data(), freeReply, 8), 0) << "the answer is in the mapping";
  win::NamedEvent response("hvSetResponseEvent" + suffix_, user);
  EXPECT_FALSE(response.TryWait()) << "its signal was taken by the client";

  WideString name;
  EXPECT_EQ(server->GetUserName(name), S_OK) << "the next exchange keeps in step";
  EXPECT_EQ(name, u"channel-tester");
  server.Reset();
  client.Disconnect();
  EXPECT_EQ(WaitServerExit(), 0);
}

TEST_F(Channel, ClientMayConnectBeforeTheServerStarts) {
  StartServer(300ms);
  TSharedMemoryConnection client;
  Configure(client);
  ComPtr<ISetServer> server = GetSetServer(client);  // waits until the server serves it
  ASSERT_TRUE(server);
  WideString name;
  EXPECT_EQ(server->GetUserName(name), S_OK);
  server.Reset();
  client.Disconnect();
  EXPECT_EQ(WaitServerExit(), 0);
}

TEST_F(Channel, ServerKilledMidCallEndsTheCallWithAClearError) {
  StartServer();
  TSharedMemoryConnection client;
  Configure(client);
  ComPtr<ISetServer> server = GetSetServer(client);
  ASSERT_TRUE(server);
  const pid_t victim = server_;
  std::thread killer([victim] {
    std::this_thread::sleep_for(200ms);
    kill(victim, SIGKILL);
  });
  VARIANT_BOOL removed = VARIANT_FALSE;
  const auto start = std::chrono::steady_clock::now();
  const HRESULT hr = server->RemoveDir(u"/d", VARIANT_TRUE, 60000, removed);  // server sleeps
  killer.join();
  EXPECT_EQ(hr, E_UNEXPECTED);
  auto info = GetErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->description, u"The setup server has gone away");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  WaitServerExit();
  server.Reset();  // its free fails quietly
}

TEST_F(Channel, OversizedBlockIsRefusedBeforeTheMappingIsTouched) {
  TSharedMemoryConnection client;
  Configure(client);
  client.Connect();
  ComPtr<IDataBlock> block = TDataBlock::Create();
  block->WriteSignature(0xDA02);
  block->SetPayloadSize(kMaxPayloadSize + 1);
  EXPECT_THROW(client.WriteDataBlock(block.Get()), EInterpreterError);
  block->SetPayloadSize(kMaxPayloadSize);
  client.WriteDataBlock(block.Get());  // exactly the mapping
  ComPtr<IDataBlock> back = client.ReadDataBlock();
  EXPECT_EQ(back->PayloadSize(), kMaxPayloadSize);
}

TEST_F(Channel, HostileSizeFieldInTheMappingIsRefused) {
  TSharedMemoryConnection client;
  Configure(client);
  client.Connect();
  win::NamedFileMapping peer("hvSetMemory" + suffix_, kChannelMappingSize, win::ChannelUserId());
  for (uint32_t size : {0x7FFFFFFFu, 0x80000000u, uint32_t(kMaxPayloadSize + 1)}) {
    const uint32_t header[2] = {0xDA02, size};
    std::memcpy(peer.View().data(), header, 8);
    try {
      client.ReadDataBlock();
      ADD_FAILURE() << "accepted " << size;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Invalid data packet (size)");
    }
  }
  const uint32_t header[2] = {0xDC02, 0};
  std::memcpy(peer.View().data(), header, 8);
  EXPECT_THROW(client.ReadDataBlock(), Exception);
  // The mutex was given back after each failure.
  const uint32_t good[2] = {0xDB05, 0};
  std::memcpy(peer.View().data(), good, 8);
  EXPECT_EQ(client.ReadDataBlock()->ReadSignature(), 0xDB05u);
}

// A large array read from a reply is the client's own: the bytes it copied out of the
// shared memory stay as they were when the peer rewrites the memory and the next replies
// come. A reply cut short under the copy is an error, not a crash.
TEST_F(Channel, ArrayFromAReplyIsTheClientsOwnAndACutReplyIsAnError) {
  TSharedMemoryConnection client;
  Configure(client);
  client.Connect();
  const std::string name = "hvSetMemory" + suffix_;
  win::NamedFileMapping peer(name, kChannelMappingSize, win::ChannelUserId());
  constexpr uint32_t kCount = 900 * 1024;
  const auto putReply = [&](uint8_t fill) {
    const uint32_t head[7] = {0xDB02, 20 + kCount, VT_ARRAY | VT_UI1, 1, 0, kCount - 1, kCount};
    std::memcpy(peer.View().data(), head, sizeof head);
    std::memset(peer.View().data() + sizeof head, fill, kCount);
  };
  const auto readArray = [&] {
    ComPtr<IDataBlock> reply = client.ReadDataBlock();
    OleVariant value;
    bool ref = false, refVariant = false;
    client.Interpreter()->ReadValue(reply.Get(), value, ref, refVariant);
    return value;
  };
  const auto filledWith = [&](const OleVariant& value, uint8_t fill) {
    const SAFEARRAY* array = value.get().parray;
    if (value.vt() != (VT_ARRAY | VT_UI1) || SafeArrayElementCount(array) != kCount) return false;
    const auto* bytes = static_cast<const uint8_t*>(array->pvData);
    return std::all_of(bytes, bytes + kCount, [fill](uint8_t b) { return b == fill; });
  };

  putReply(0x11);
  const OleVariant first = readArray();
  putReply(0x22);
  EXPECT_TRUE(filledWith(first, 0x11)) << "changed with the shared memory";
  const OleVariant second = readArray();
  EXPECT_TRUE(filledWith(second, 0x22));
  EXPECT_TRUE(filledWith(first, 0x11)) << "changed by the next reply";

  putReply(0x33);
  const int fd = open(win::ObjectFilePath(name, win::ChannelUserId()).c_str(), O_RDWR | O_NOFOLLOW);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 4096), 0);
  close(fd);
  try {
    readArray();
    ADD_FAILURE() << "a reply cut short was read";
  } catch (const EChannelError& e) {
    EXPECT_STREQ(e.what(), "The setup channel's shared memory was cut short");
  }
  EXPECT_TRUE(filledWith(first, 0x11));
  EXPECT_TRUE(filledWith(second, 0x22));
}

// A server may leave without answering: an error the interpreter does not answer (here a
// request with action 1) ends its loop. The client's wait must end with a clear error,
// also when the server came and went before the client looked for it even once.
TEST_F(Channel, ServerLeavingWithoutAnswerEndsTheWait) {
  const std::string base = suffix_;
  for (const bool clientFirst : {false, true}) {
    SCOPED_TRACE(clientFirst ? "client connected first" : "server present first");
    RemoveNames();
    suffix_ = base + (clientFirst ? "-c" : "-s");
    win::NamedPresence watcher("hvSetServerPresence" + suffix_, win::ChannelUserId());
    TSharedMemoryConnection client;
    Configure(client);
    client.SetPollInterval(500ms);  // the server is long gone before the first look
    if (clientFirst) client.Connect();
    StartServer();
    for (int i = 0; i < 1000 && watcher.HoldCount() == 0; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(watcher.HoldCount(), 1u);
    if (!clientFirst) client.Connect();

    ComPtr<IDataBlock> request = TDataBlock::Create();
    request->WriteSignature(0xDA01);
    client.Interpreter()->WriteValue(OleVariant(u"not a request").get(), request.Get());
    try {
      client.Send(request.Get(), true);
      ADD_FAILURE() << "answered";
    } catch (const EChannelError& e) {
      EXPECT_STREQ(e.what(), "The setup server has gone away");
    }
    EXPECT_EQ(WaitServerExit(), 1);
  }
}

// Two clients of one channel would take each other's replies and address each other's
// objects: a second is refused while one is connected, whichever side came first, and
// connects once the first has gone.
TEST_F(Channel, SecondClientIsRefusedWhileOneIsConnected) {
  for (const bool serverFirst : {false, true}) {
    SCOPED_TRACE(serverFirst ? "server first" : "clients first");
    RemoveNames();
    if (serverFirst) StartServer();
    TSharedMemoryConnection first, second;
    Configure(first);
    Configure(second);
    first.Connect();
    try {
      second.Connect();
      ADD_FAILURE() << "a second client connected";
    } catch (const EChannelError& e) {
      EXPECT_STREQ(e.what(), "Another client is connected to the setup channel");
    }
    EXPECT_FALSE(second.Connected());
    if (!serverFirst) StartServer();
    ComPtr<ISetServer> server = GetSetServer(first);
    ASSERT_TRUE(server);
    WideString name;
    EXPECT_EQ(server->GetUserName(name), S_OK);
    server.Reset();
    first.Disconnect();  // frees the last object: the server ends
    EXPECT_EQ(WaitServerExit(), 0);
    EXPECT_NO_THROW(second.Connect());
    EXPECT_TRUE(second.Connected());
  }
}

TEST_F(Channel, SecondServerOnTheSameChannelIsRefused) {
  StartServer();
  // Kept open while the second server connects: it must find the same presence object.
  win::NamedPresence watcher("hvSetServerPresence" + suffix_, win::ChannelUserId());
  for (int i = 0; i < 1000 && watcher.Query() != win::PresenceState::Present; ++i)
    std::this_thread::sleep_for(10ms);
  ASSERT_EQ(watcher.Query(), win::PresenceState::Present);
  TSharedMemoryConnection second;
  Configure(second);
  second.SetObjectCreator(FakeObjectCreator());
  EXPECT_THROW(second.RunServer(), EChannelError);
}

}  // namespace
}  // namespace channeltest
