// The server does only what a request names, whatever another local user placed under the
// names it is given, and a client that damages the channel or sends names that would
// exhaust it gets an error, never a server that dies. Run as the administrator, the files
// of "the other user" are made by a process running as nobody.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "framework/setupchannel/datablock.h"
#include "gantry_process.h"
#include "platform/automation/safearray.h"
#include "platform/win/kernelobject.h"
#include "platform/win/namedevent.h"
#include "platform/win/registry.h"
#include "platform/win/volumes.h"
#include "second_user.h"
#include "setupserver/wideregistry.h"
#include "tests/support/channel_objects.h"
#include "tests/support/temp_folder.h"

namespace gantrytest {
namespace {

namespace fs = std::filesystem;

class RootHelper : public testing::Test {
 protected:
  void SetUp() override {
    gantry_ = std::make_unique<GantryProcess>();
    gantry_->Configure(client_);
    server_ = GetSetServer(client_);
    ASSERT_TRUE(server_);
    files_ = gantry_->Scratch() / "files";
    // What only the administrator may read or change.
    decoy_ = gantry_->Scratch() / "decoy";
    std::ofstream(decoy_) << "secret";
    fs::permissions(decoy_, fs::perms::owner_read | fs::perms::owner_write);
  }
  void TearDown() override {
    if (!server_) return;
    server_.Reset();
    client_.Disconnect();
    EXPECT_EQ(gantry_->WaitExit(), 0);
  }
  std::u16string W(const fs::path& path) const { return gantry_->Wide(path); }
  void ExpectServing() {
    WideString name;
    EXPECT_EQ(server_->GetUserName(name), S_OK);
  }

  std::unique_ptr<GantryProcess> gantry_;
  TSharedMemoryConnection client_;
  ComPtr<ISetServer> server_;
  fs::path files_;
  fs::path decoy_;
};

// app/data is the other user's link to a folder of empty folders: removing the tree
// "app/data" removes nothing of the link's target, and neither does the clean-up walk.
TEST_F(RootHelper, RemoveDirTreeNeverFollowsTheFolderItselfALink) {
  const fs::path target = gantry_->Scratch() / "target";
  fs::create_directories(target / "empty" / "deeper");
  fs::create_directories(target / "another");
  OtherUsersFolder(files_ / "app");
  ASSERT_TRUE(AsOtherUser([&] {
    std::error_code error;
    fs::create_directory_symlink(target, files_ / "app" / "data", error);
    return !error;
  }));
  VARIANT_BOOL result = VARIANT_TRUE;
  ASSERT_EQ(server_->RemoveDirTree(W(files_ / "app" / "data"), result), S_OK);
  EXPECT_EQ(result, VARIANT_FALSE);
  ASSERT_EQ(server_->RemoveDirTree(W(files_ / "app" / "data") + u"\\", result), S_OK);
  EXPECT_EQ(result, VARIANT_FALSE);
  ASSERT_EQ(server_->CleanupDirTree(W(files_ / "app" / "data")), S_OK);
  EXPECT_TRUE(fs::is_directory(target / "empty" / "deeper"));
  EXPECT_TRUE(fs::is_directory(target / "another"));
  EXPECT_TRUE(fs::is_symlink(files_ / "app" / "data"));
}

// shared/ belongs to the other user, who puts a link or a second name of the administrator's
// file under the name the client creates: the create is refused (the folder is theirs), and
// the administrator's file keeps its bytes.
TEST_F(RootHelper, CreatingAFileReplacesWhatIsAtTheNameNeverWritesThroughIt) {
  OtherUsersFolder(files_ / "shared");
  const fs::path log = files_ / "shared" / "setup.log";
  struct Case {
    const char* what;
    std::function<void()> place;
  };
  const std::vector<Case> cases = {
      {"a link to the administrator's file",
       [&] {
         ASSERT_TRUE(AsOtherUser([&] {
           std::error_code error;
           fs::create_symlink(decoy_, log, error);
           return !error;
         }));
       }},
      {"a second name of the administrator's file", [&] { fs::create_hard_link(decoy_, log); }},
      {"a link to a name that is not there yet",
       [&] {
         ASSERT_TRUE(AsOtherUser([&] {
           std::error_code error;
           fs::create_symlink(gantry_->Scratch() / "planted", log, error);
           return !error;
         }));
       }},
      {"an older file of the name", [&] { std::ofstream(log) << "older and longer"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    fs::remove(log, ignored);
    c.place();
    ComPtr<ISetStream> stream;
    EXPECT_NE(server_->CreateFileStream(W(log), 0xFFFF, 0, stream), S_OK);
    EXPECT_NE(
        WideToUtf8(LastErrorText()).find("a folder on the way may be changed by another user"),
        std::string::npos)
        << WideToUtf8(LastErrorText());
    EXPECT_EQ(ReadAll(decoy_), "secret");
    EXPECT_FALSE(fs::exists(gantry_->Scratch() / "planted"));
    std::error_code gone;
    fs::remove(log, gone);
  }
  // A folder under the name stays a folder: the create fails with its message.
  fs::remove(log);
  fs::create_directories(log / "inside");
  ComPtr<ISetStream> stream;
  EXPECT_EQ(server_->CreateFileStream(W(log), 0xFFFF, 0, stream), E_UNEXPECTED);
  EXPECT_EQ(LastErrorText().rfind(u"Cannot create file \"" + W(log) + u"\". ", 0), 0u);
  EXPECT_TRUE(fs::is_directory(log / "inside"));
}

// Names longer than the system takes are refused before any folder is made, however many
// separators they hold; the server goes on serving.
TEST_F(RootHelper, NamesLongerThanThePathLimitAreRefusedBeforeAnyWork) {
  // The drive's root folder exists, as on every machine where the programs ran: a name
  // whose separators collapse onto it is still judged as written.
  const fs::path driveRoot = win::SystemRootFolder();
  fs::create_directories(driveRoot);
  { std::ofstream(driveRoot / "victim") << "kept"; }
  VARIANT_BOOL deleted = VARIANT_TRUE;
  ASSERT_EQ(server_->DeleteFile(u"C:" + std::u16string(20000, u'\\') + u"victim", deleted), S_OK);
  EXPECT_EQ(deleted, VARIANT_FALSE);
  EXPECT_EQ(ReadAll(driveRoot / "victim"), "kept");
  std::u16string nested = W(files_);
  while (nested.size() < 9000) nested += u"\\a";
  const std::vector<std::u16string> names = {
      nested,
      W(files_) + std::u16string(20000, u'\\') + u"x",
      u"C:" + std::u16string(20000, u'\\'),
  };
  for (const std::u16string& name : names) {
    SCOPED_TRACE(name.size());
    VARIANT_BOOL result = VARIANT_TRUE;
    ASSERT_EQ(server_->ForceDirectories(name, result), S_OK);
    EXPECT_EQ(result, VARIANT_FALSE);
    ComPtr<ISetStream> stream;
    EXPECT_EQ(server_->CreateFileStream(name + u"\\file", 0xFFFF, 0, stream), E_UNEXPECTED);
    ExpectServing();
  }
  EXPECT_FALSE(fs::exists(files_ / "a"));
  EXPECT_FALSE(fs::exists(driveRoot / "file"));
  // A name within the limit still gets every folder.
  VARIANT_BOOL result = VARIANT_FALSE;
  ASSERT_EQ(server_->ForceDirectories(W(files_ / "a" / "b" / "c"), result), S_OK);
  EXPECT_EQ(result, VARIANT_TRUE);
  EXPECT_TRUE(fs::is_directory(files_ / "a" / "b" / "c"));
}

// The client's user owns the channel's memory and cuts it short while a request waits: the
// server answers with an error and ends the connection instead of dying on the copy.
TEST_F(RootHelper, AClientThatCutsTheSharedMemoryShortGetsAnErrorReply) {
  const std::string file =
      testsupport::ChannelObjectFile("hvSetMemory" + gantry_->Suffix(), win::ChannelUserId());
  // A request that claims more than what will be left of the memory.
  ComPtr<IDataBlock> request = TDataBlock::Create();
  request->WriteSignature(kSignatureCall | 2);
  const std::vector<uint8_t> payload(4096, 0);
  request->Write(payload.data(), static_cast<int32_t>(payload.size()));
  client_.WriteDataBlock(request.Get());
  const int fd = open(file.c_str(), O_RDWR | O_NOFOLLOW);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 64), 0);
  close(fd);
  win::NamedEvent requestEvent("hvSetRequestEvent" + gantry_->Suffix(), win::ChannelUserId());
  win::NamedEvent responseEvent("hvSetResponseEvent" + gantry_->Suffix(), win::ChannelUserId());
  requestEvent.Set();
  EXPECT_EQ(responseEvent.Wait(std::chrono::milliseconds(10000)), win::WaitResult::Signaled);
  ComPtr<IDataBlock> reply = client_.ReadDataBlock();
  EXPECT_EQ(reply->ReadSignature(), kSignatureResult | 1);
  EXPECT_EQ(gantry_->WaitExit(), 1);
  EXPECT_EQ(gantry_->Output(), "[EChannelError] The setup channel's shared memory was cut short\n");
  // The server has gone: its proxy is let go without a free request.
  client_.Disconnect();
  server_.Reset();
}

// Another user takes every name the channel's objects had among the shared memory names
// before client and server come: that denies them nothing, as the objects live in the
// user's runtime folder, which only the user and the administrator may write.
TEST(RootHelperChannel, NamesAnotherUserTookFirstDenyNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator and a second user";
  const testsupport::TempFolder runtime("runtime");
  ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1), 0);
  std::vector<std::string> taken;
  const auto takeNames = [&taken](const std::string& suffix) {
    const std::string uid = "." + std::to_string(win::ChannelUserId());
    std::vector<std::string> names;
    for (const char* base : {"hvSetMemory", "hvSetServerPresence", "hvSetClientPresence"})
      names.push_back("/dev/shm/" + (base + suffix) + uid);
    for (const char* base : {"hvSetMutex", "hvSetRequestEvent", "hvSetResponseEvent"})
      names.push_back("/dev/shm/sem." + (base + suffix) + uid);
    ASSERT_TRUE(AsOtherUser([&] {
      for (const std::string& name : names) {
        const int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
        if (fd < 0) return false;
        close(fd);
      }
      return true;
    }));
    taken = names;
  };
  {
    GantryProcess gantry(Started{.beforeStart = takeNames});
    TSharedMemoryConnection client;
    gantry.Configure(client);
    ComPtr<ISetServer> server = GetSetServer(client);
    ASSERT_TRUE(server);
    WideString name;
    EXPECT_EQ(server->GetUserName(name), S_OK);
    struct stat st {};
    ASSERT_EQ(stat((runtime.path() / "setup-channel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, win::ChannelUserId());
    EXPECT_TRUE(
        fs::exists(runtime.path() / "setup-channel" /
                   ("hvSetMemory" + gantry.Suffix() + "." + std::to_string(win::ChannelUserId()))));
    server.Reset();
    client.Disconnect();
    EXPECT_EQ(gantry.WaitExit(), 0) << gantry.Output();
  }
  unsetenv("XDG_RUNTIME_DIR");
  for (const std::string& name : taken) unlink(name.c_str());
}

// A user without a runtime folder: the channel's objects live in a folder of the user's own
// among the shared memory names, known by what it is rather than by its name. Another user
// plants first every name it could guess there (the objects' fixed names, the folder's
// fixed and random-looking names, as files, folders of theirs and a link to the
// administrator's folder): that denies nothing, and nothing planted is used or changed.
TEST(RootHelperChannel, WithoutARuntimeFolderNamesAnotherUserPlantsDenyNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator and a second user";
  const std::string uid = std::to_string(win::ChannelUserId());
  if (fs::exists("/run/user/" + uid)) GTEST_SKIP() << "the user has a runtime folder";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string keptRuntime = runtime != nullptr ? runtime : "";
  unsetenv("XDG_RUNTIME_DIR");
  const testsupport::TempFolder vault("vault");
  ASSERT_EQ(chmod(vault.path().c_str(), 0700), 0);
  const fs::path shm = "/dev/shm";
  const std::string folder = "setup-channel." + uid + ".";
  std::vector<fs::path> planted;
  const auto plant = [&](const std::string& suffix) {
    std::vector<fs::path> files = {shm / "setup-channel", shm / ("setup-channel." + uid)};
    for (const std::string& base : testsupport::ChannelObjectNames()) {
      files.push_back(shm / (base + suffix + "." + uid));
      files.push_back(shm / ("sem." + base + suffix + "." + uid));
    }
    const fs::path first = shm / (folder + "0000000000000000");
    const fs::path open = shm / (folder + "0000000000000001");
    const fs::path link = shm / (folder + "0000000000000002");
    ASSERT_TRUE(AsOtherUser([&] {
      for (const fs::path& file : files) {
        const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_NOFOLLOW, 0666);
        if (fd < 0) return false;
        close(fd);
      }
      return (mkdir(first.c_str(), 0700) == 0 || errno == EEXIST) &&
             (mkdir(open.c_str(), 0777) == 0 || errno == EEXIST) &&
             chmod(open.c_str(), 0777) == 0 &&
             (symlink(vault.path().c_str(), link.c_str()) == 0 || errno == EEXIST);
    }));
    planted = files;
    planted.insert(planted.end(), {first, open, link});
  };
  {
    GantryProcess gantry(Started{.beforeStart = plant});
    TSharedMemoryConnection client;
    gantry.Configure(client);
    ComPtr<ISetServer> server = GetSetServer(client);
    ASSERT_TRUE(server);
    WideString name;
    EXPECT_EQ(server->GetUserName(name), S_OK);
    const fs::path memory =
        testsupport::ChannelObjectFile("hvSetMemory" + gantry.Suffix(), win::ChannelUserId());
    EXPECT_TRUE(fs::exists(memory)) << memory;
    struct stat st {};
    ASSERT_EQ(lstat(memory.parent_path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, win::ChannelUserId());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(memory.parent_path().parent_path(), shm);
    server.Reset();
    client.Disconnect();
    EXPECT_EQ(gantry.WaitExit(), 0) << gantry.Output();
  }
  EXPECT_TRUE(fs::is_empty(vault.path()));
  for (const fs::path& file : planted) {
    struct stat st {};
    EXPECT_EQ(lstat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_uid, kOtherUser) << file;
    if (S_ISREG(st.st_mode)) {
      EXPECT_EQ(st.st_size, 0) << file;
    }
    std::error_code ignored;
    fs::remove_all(file, ignored);
  }
  if (!keptRuntime.empty()) setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1);
}

// The other objects of the channel live in the client user's memory too. Cut short, each
// leaves a server that ends with an error line or serves on, never one killed by the fault.
// One that serves on (its reply came after the client had given up on it) ends when the
// client leaves, and says so.
TEST(RootHelperChannel, EveryChannelObjectCutShortLeavesTheServerStanding) {
  for (const std::string object : {"hvSetServerPresence", "hvSetClientPresence", "hvSetMutex",
                                   "hvSetRequestEvent", "hvSetResponseEvent"}) {
    SCOPED_TRACE(object);
    GantryProcess gantry;
    TSharedMemoryConnection client;
    gantry.Configure(client);
    ComPtr<ISetServer> server = GetSetServer(client);
    ASSERT_TRUE(server);
    WideString name;
    ASSERT_EQ(server->GetUserName(name), S_OK);
    const std::string path =
        testsupport::ChannelObjectFile(object + gantry.Suffix(), win::ChannelUserId());
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    // The client goes on as far as the damage lets it (it is guarded the same way) ...
    bool failed = true;
    try {
      failed = server->GetUserName(name) != S_OK;
      if (!failed) {
        server.Reset();  // the last object: a server that can still answer ends with code 0
        client.Disconnect();
      }
    } catch (const std::exception&) {
    }
    // ... and when it could not, another process sets the request event (while the names
    // still stand), which wakes a server still waiting for a request.
    if (failed) {
      try {
        win::NamedEvent poke("hvSetRequestEvent" + gantry.Suffix(), win::ChannelUserId());
        poke.Set();
      } catch (const std::exception&) {
      }
    }
    // The client leaves (its proxies then send nothing more): what a server still serving
    // waits for to end.
    client.Disconnect();
    server.Reset();
    const int code = gantry.WaitExit();
    EXPECT_TRUE(code == 0 || code == 1) << code << gantry.Output();
    if (code == 1) {
      const std::string& said = gantry.Output();
      EXPECT_TRUE(said.find("cut short") != std::string::npos ||
                  said.find("The setup client has gone away") != std::string::npos)
          << said;
    }
  }
}

// A user who elevates the server and keeps their environment (sudo -E) must not point it at
// a hive of theirs: the server started so reads the administrator's own machine hive. The
// test server, which takes its hives from the environment, shows that the planted key is
// there to be found.
TEST(RootHelperElevation, AKeptEnvironmentDoesNotPlaceTheHives) {
  if (geteuid() != 0) GTEST_SKIP() << "the shipped server serves only the administrator";
  for (const bool bySudo : {false, true}) {
    SCOPED_TRACE(bySudo ? "the shipped server through sudo" : "the test server");
    GantryProcess gantry(Started{.noAdminCheck = !bySudo, .bySudo = bySudo});
    win::SetRegistryRoot(gantry.RegistryRoot().string());
    {
      TWideRegistry planter;
      planter.SetRootKey(win::HKEY_LOCAL_MACHINE);
      planter.CreateKey(u"PlantedByTheUser\\Software");
    }
    win::SetRegistryRoot(std::nullopt);
    TSharedMemoryConnection client;
    gantry.Configure(client);
    ComPtr<ISetServer> server = GetSetServer(client);
    ASSERT_TRUE(server);
    ComPtr<ISetRegistry> registry;
    ASSERT_EQ(server->CreateRegistry(win::HKEY_LOCAL_MACHINE, win::KEY_READ, registry), S_OK);
    VARIANT_BOOL exists = VARIANT_FALSE;
    ASSERT_EQ(registry->KeyExists(u"PlantedByTheUser\\Software", exists), S_OK);
    EXPECT_EQ(exists != VARIANT_FALSE, !bySudo);
    registry.Reset();
    server.Reset();
    client.Disconnect();
    EXPECT_EQ(gantry.WaitExit(), 0) << gantry.Output();
  }
}

}  // namespace
}  // namespace gantrytest
