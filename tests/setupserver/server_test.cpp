// The gantry program as a separate process: its life, its fatal errors and the requests
// a hostile client may send.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "framework/setupchannel/datablock.h"
#include "framework/setupchannel/dispatchwrappers.h"
#include "framework/setupchannel/interpreter.h"
#include "gantry_process.h"
#include "platform/automation/errorinfo.h"
#include "platform/win/kernelobject.h"
#include "platform/win/namedevent.h"
#include "platform/win/registry.h"
#include "tests/support/channel_objects.h"

namespace gantrytest {
namespace {

using namespace std::chrono_literals;

TEST(GantryProgram, FreeOfTheLastObjectEndsTheServerWithCodeZero) {
  GantryProcess gantry;
  TSharedMemoryConnection client;
  gantry.Configure(client);
  client.Connect();
  // The server object created without the connection's cache, so the test frees it.
  OleVariant created;
  client.Interpreter()->CallCreateObject(kSetServerClassId, created);
  ComPtr<ISetServer> server = CreateDispatchSetServer(created.AsDispatch());
  created.Clear();
  WideString name;
  ASSERT_EQ(server->GetUserName(name), S_OK);
  EXPECT_FALSE(name.empty());
  // A stream held after the server object is freed keeps the program serving.
  ComPtr<ISetStream> stream;
  ASSERT_EQ(
      server->CreateFileStream(gantry.Wide(gantry.Scratch() / "files" / "held"), 0xFFFF, 0, stream),
      S_OK);
  server.Reset();
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(gantry.Running());
  int32_t position = -1;
  EXPECT_EQ(stream->Seek(0, 2, position), S_OK);
  EXPECT_EQ(position, 0);
  stream.Reset();  // the last object
  EXPECT_EQ(gantry.WaitExit(), 0);
  EXPECT_EQ(gantry.Output(), "");
}

TEST(GantryProgram, NotAdministratorIsAFatalErrorLine) {
  if (geteuid() != 0) {
    GantryProcess gantry(Started{.asNobody = false, .noAdminCheck = false});
    EXPECT_EQ(gantry.WaitExit(), 1);
    EXPECT_EQ(gantry.Output(), "[Exception] Not administrator\n");
    return;
  }
  GantryProcess gantry(Started{.asNobody = true, .noAdminCheck = false});
  EXPECT_EQ(gantry.WaitExit(), 1);
  EXPECT_EQ(gantry.Output(), "[Exception] Not administrator\n");
}

// A user id from sudo that names nobody is refused with the fatal line: taken for no user
// at all, it would serve the administrator's own channel.
TEST(GantryProgram, AnInvalidSudoUserIsAFatalErrorLine) {
  if (geteuid() != 0) GTEST_SKIP() << "the shipped server serves only the administrator";
  for (const char* uid : {"abc", "4294967295", "", "1000 ", "-5", "99999999999"}) {
    SCOPED_TRACE(uid);
    GantryProcess gantry(Started{.noAdminCheck = false, .bySudo = true, .sudoUid = uid});
    EXPECT_EQ(gantry.WaitExit(), 1);
    EXPECT_EQ(gantry.Output().rfind("[SystemError] SUDO_UID \"", 0), 0u) << gantry.Output();
    EXPECT_NE(gantry.Output().find("is not a user id"), std::string::npos) << gantry.Output();
  }
}

// The environment of whoever starts a privileged server must not switch its checks off: the
// shipped program carries no such switch at all.
TEST(GantryProgram, ShippedProgramHasNoSwitchForTheAdministratorTest) {
  std::ifstream in(GANTRY_PROGRAM, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("NO_ADMIN_CHECK"), std::string::npos);
}

TEST(GantryProgram, ChannelObjectOpenToOthersIsRefused) {
  GantryProcess gantry(Started{.squatMapping = true});
  EXPECT_EQ(gantry.WaitExit(), 1);
  EXPECT_EQ(gantry.Output().rfind("[EOSError] ", 0), 0u) << gantry.Output();
  EXPECT_NE(gantry.Output().find("hvSetMemory"), std::string::npos) << gantry.Output();
}

// The root helper started for a client (through sudo) finds, at its channel object's name
// in the client's folder, a second name of the administrator's private file, as the client
// can make one where the system lets hard links reach others' files: it refuses to serve,
// and the file is neither grown nor written, whatever protected_hardlinks says.
TEST(GantryProgram, ASecondNameAtTheChannelObjectIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator";
  const win::UserId client = 54321;
  std::string secret;
  const auto plant = [&](const std::string& suffix) {
    const std::string object = testsupport::ChannelObjectFile("hvSetMemory" + suffix, client);
    // The administrator's file on the same file system, above the client's folder.
    secret = object.substr(0, object.rfind('/', object.rfind('/') - 1)) + "/gantry-secret-" +
             std::to_string(getpid());
    std::ofstream(secret) << "secret";
    ::chmod(secret.c_str(), 0600);
    if (::link(secret.c_str(), object.c_str()) != 0)
      throw std::runtime_error("cannot place the second name");
  };
  {
    GantryProcess gantry(
        Started{.noAdminCheck = false, .bySudo = true, .sudoUid = "54321", .beforeStart = plant});
    EXPECT_EQ(gantry.WaitExit(), 1);
    EXPECT_EQ(gantry.Output().rfind("[EOSError] ", 0), 0u) << gantry.Output();
    EXPECT_NE(gantry.Output().find("second name"), std::string::npos) << gantry.Output();
  }
  std::ifstream in(secret, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(text.size(), 6u) << "the administrator's file was grown";
  EXPECT_EQ(text.substr(0, 6), "secret");
  ::unlink(secret.c_str());
}

// A client that dies between its request and the reply leaves that reply unread: a client
// that comes after it still gets the answer to each of its own requests.
TEST(GantryProgram, AReplyLeftByAClientThatDiedIsNotTakenByTheNext) {
  GantryProcess gantry;
  TSharedMemoryConnection client;
  gantry.Configure(client);
  ComPtr<ISetServer> server = GetSetServer(client);
  ASSERT_TRUE(server);
  WideString name;
  ASSERT_EQ(server->GetUserName(name), S_OK);

  // The dead client's request: written and signalled, its reply never taken.
  ComPtr<IDataBlock> request = TDataBlock::Create();
  request->WriteSignature(kSignatureCall | kActionAppServerList);
  client.WriteDataBlock(request.Get());
  win::NamedEvent("hvSetRequestEvent" + gantry.Suffix(), win::ChannelUserId()).Set();
  bool answered = false;
  for (int i = 0; i < 1000 && !answered; ++i) {
    answered = (client.ReadDataBlock()->ReadSignature() & kSignatureKindMask) == kSignatureResult;
    if (!answered) std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(answered);

  for (int call = 0; call < 3; ++call) {
    SCOPED_TRACE(call);
    WideString again;
    EXPECT_EQ(server->GetUserName(again), S_OK) << WideToUtf8(LastErrorText());
    EXPECT_EQ(again, name);
    ComPtr<ISetRegistry> registry;
    EXPECT_EQ(server->CreateRegistry(win::HKEY_CURRENT_USER, win::KEY_READ, registry), S_OK);
    uint32_t access = 0;
    if (registry) {
      EXPECT_EQ(registry->Get_Access(access), S_OK);
    }
    EXPECT_EQ(access, win::KEY_READ);
  }
  server.Reset();
  client.Disconnect();
  EXPECT_EQ(gantry.WaitExit(), 0);
}

// Requests a hostile or broken client may send: each gets an error reply, and the server
// goes on serving the proper requests that follow.
TEST(GantryProgram, HostileRequestsGetErrorReplies) {
  GantryProcess gantry;
  TSharedMemoryConnection client;
  gantry.Configure(client);
  ComPtr<ISetServer> server = GetSetServer(client);
  ASSERT_TRUE(server);

  struct Case {
    const char* what;
    uint32_t signature;
    std::vector<uint8_t> payload;
    const char16_t* message;
  };
  const std::vector<Case> cases = {
      {"an error block from the client",
       0xDA01,
       {8, 0, 0, 0, 1, 0, 0, 0, 'x', 0},
       u"Invalid action received: 1"},
      {"an invoke cut short", 0xDA02, {3, 0}, u"Invalid data packet (read beyond end)"},
      {"an unknown action", 0xDA7F, {}, u"Invalid action received: 127"},
      {"an invoke on an object that was never handed out",
       0xDA02,
       {3, 0,  0, 0, 99, 0,    0,    0, 3, 0, 0, 0, 201, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0,
        0, 11, 0, 0, 0,  0xFF, 0xFF, 3, 0, 0, 0, 0, 0,   0, 0, 3, 0, 0, 0, 0, 0, 0, 0},
       nullptr},
      {"a request to create another class",
       0xDA04,
       {8, 0, 0, 0, 2, 0, 0, 0, 'x', 0, 'y', 0},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IDataBlock> request = TDataBlock::Create();
    request->WriteSignature(c.signature);
    if (!c.payload.empty())
      request->Write(c.payload.data(), static_cast<int32_t>(c.payload.size()));
    try {
      client.Send(request.Get(), true);
      ADD_FAILURE() << "no error reply";
    } catch (const EChannelError& e) {
      FAIL() << "the server went away: " << e.what();
    } catch (const Exception& e) {
      if (c.message != nullptr) {
        EXPECT_EQ(e.Message(), c.message);
      }
    }
    WideString name;
    EXPECT_EQ(server->GetUserName(name), S_OK);  // still serving
  }

  // A Read whose reply could not fit the channel is refused; the stream stays usable.
  ComPtr<ISetStream> stream;
  ASSERT_EQ(
      server->CreateFileStream(gantry.Wide(gantry.Scratch() / "files" / "big"), 0xFFFF, 0, stream),
      S_OK);
  OleVariant data;
  EXPECT_EQ(stream->Read(0x100000, data), E_UNEXPECTED);
  EXPECT_NE(LastErrorText().find(u"out of range"), std::u16string::npos);
  EXPECT_EQ(stream->Read(-1, data), E_UNEXPECTED);
  EXPECT_EQ(stream->Read(16, data), S_OK);
  stream.Reset();
  server.Reset();
  client.Disconnect();
  EXPECT_EQ(gantry.WaitExit(), 0);
}

}  // namespace
}  // namespace gantrytest
