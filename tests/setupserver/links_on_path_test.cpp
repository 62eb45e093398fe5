// The shipped server, run as the administrator, against names that pass through a link
// another local user placed: in a shared folder (mode 1777, as a system's temporary
// folder) that user owns "setup-work" and links names in it to folders only the
// administrator may touch, or to "/". Nothing there is deleted, replaced, written, made or
// removed, and each call says it failed. Links of the administrator (the client's own user
// here) keep working.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "gantry_process.h"
#include "second_user.h"

namespace gantrytest {
namespace {

namespace fs = std::filesystem;

fs::perms Permissions(const fs::path& path) { return fs::status(path).permissions(); }

class LinksOnThePath : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs the administrator and a second user";
    gantry_ = std::make_unique<GantryProcess>(Started{.noAdminCheck = false});
    gantry_->Configure(client_);
    server_ = GetSetServer(client_);
    ASSERT_TRUE(server_);
    // The administrator's own folder and what is in it.
    guarded_ = gantry_->Scratch() / "guarded";
    fs::create_directories(guarded_ / "tree" / "a" / "b");
    for (const char* name : {"delete.me", "replace.me", "append.me"}) {
      std::ofstream(guarded_ / name) << "secret";
      fs::permissions(guarded_ / name, fs::perms::owner_read | fs::perms::owner_write);
    }
    fs::permissions(guarded_, fs::perms::owner_all);
    // The shared folder, and the other user's folder and links in it.
    const fs::path shared = gantry_->Scratch() / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    work_ = shared / "setup-work";
    ASSERT_TRUE(AsOtherUser([&] { return fs::create_directory(work_); }));
    ASSERT_TRUE(OtherUsersLink(guarded_, work_ / "app"));
    ASSERT_TRUE(OtherUsersLink("/", work_ / "top"));
  }
  void TearDown() override {
    if (!server_) return;
    server_.Reset();
    client_.Disconnect();
    EXPECT_EQ(gantry_->WaitExit(), 0) << gantry_->Output();
  }
  std::u16string W(const fs::path& path) const { return gantry_->Wide(path); }
  bool GuardedUntouched() const {
    bool whole = fs::is_directory(guarded_ / "tree" / "a" / "b") &&
                 !fs::exists(guarded_ / "made") && !fs::exists(guarded_ / "new.txt");
    for (const char* name : {"delete.me", "replace.me", "append.me"})
      whole = whole && ReadAll(guarded_ / name) == "secret" &&
              Permissions(guarded_ / name) == (fs::perms::owner_read | fs::perms::owner_write);
    return whole;
  }
  // Opens the file (mode 0xFFFF creates) and writes to it; the call's result.
  HRESULT WriteTo(const fs::path& file, uint16_t mode) {
    ComPtr<ISetStream> stream;
    const HRESULT opened = server_->CreateFileStream(W(file), mode, 0, stream);
    if (opened != S_OK) return opened;
    int32_t position = 0;
    int32_t written = 0;
    EXPECT_EQ(stream->Seek(0, 2, position), S_OK);
    EXPECT_EQ(stream->Write(Bytes("client"), written), S_OK);
    return written == 6 ? S_OK : E_FAIL;
  }

  std::unique_ptr<GantryProcess> gantry_;
  TSharedMemoryConnection client_;
  ComPtr<ISetServer> server_;
  fs::path guarded_;
  fs::path work_;
};

TEST_F(LinksOnThePath, NoOperationPassesThroughAnotherUsersLink) {
  const fs::path app = work_ / "app";
  struct Case {
    const char* what;
    std::function<bool()> succeeded;  // what the server answered
  };
  const auto flag = [](VARIANT_BOOL result) { return result != VARIANT_FALSE; };
  const std::vector<Case> cases = {
      {"delete a file",
       [&] {
         VARIANT_BOOL result = VARIANT_TRUE;
         return server_->DeleteFile(W(app / "delete.me"), result) != S_OK || flag(result);
       }},
      {"create over a file", [&] { return WriteTo(app / "replace.me", 0xFFFF) == S_OK; }},
      {"create a new file", [&] { return WriteTo(app / "new.txt", 0xFFFF) == S_OK; }},
      {"open for writing", [&] { return WriteTo(app / "append.me", 1) == S_OK; }},
      {"open for reading and writing", [&] { return WriteTo(app / "append.me", 2) == S_OK; }},
      {"open for writing, others may read",
       [&] { return WriteTo(app / "append.me", 0x22) == S_OK; }},
      {"remove a folder tree",
       [&] {
         VARIANT_BOOL result = VARIANT_TRUE;
         return server_->RemoveDirTree(W(app / "tree"), result) != S_OK || flag(result);
       }},
      {"remove an empty folder",
       [&] {
         VARIANT_BOOL result = VARIANT_TRUE;
         return server_->RemoveDir(W(app / "tree" / "a" / "b"), VARIANT_FALSE, 0, result) != S_OK ||
                flag(result);
       }},
      {"make folders",
       [&] {
         VARIANT_BOOL result = VARIANT_TRUE;
         return server_->ForceDirectories(W(app / "made" / "deeper"), result) != S_OK ||
                flag(result);
       }},
      {"clean up a tree",
       [&] {
         EXPECT_EQ(server_->CleanupDirTree(W(app / "tree" / "a" / "b")), S_OK);
         return !fs::is_directory(guarded_ / "tree" / "a" / "b");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.succeeded());
    EXPECT_TRUE(GuardedUntouched());
  }
  EXPECT_TRUE(fs::is_symlink(app));
}

// A link to "/" must not carry the clean-up walk to a folder of the top level.
TEST_F(LinksOnThePath, CleanupDoesNotReachTheTopLevelThroughALink) {
  const fs::path topLevel = "/gantry-links-" + std::to_string(getpid());
  fs::create_directories(topLevel / "inner");
  ASSERT_EQ(server_->CleanupDirTree(W(work_ / "top" / topLevel.filename() / "inner")), S_OK);
  ASSERT_EQ(server_->CleanupDirTree(W(work_ / "top" / topLevel.filename())), S_OK);
  EXPECT_TRUE(fs::is_directory(topLevel / "inner"));
  fs::remove_all(topLevel);
}

// The administrator's own link in the administrator's folder is the client's: it is followed.
TEST_F(LinksOnThePath, TheClientsOwnLinksKeepWorking) {
  const fs::path mine = gantry_->Scratch() / "mine";
  fs::create_directory_symlink(guarded_, mine);
  EXPECT_EQ(WriteTo(mine / "new.txt", 0xFFFF), S_OK);
  EXPECT_EQ(ReadAll(guarded_ / "new.txt"), "client");
  EXPECT_EQ(WriteTo(mine / "append.me", 2), S_OK);
  EXPECT_EQ(ReadAll(guarded_ / "append.me"), "secretclient");
  VARIANT_BOOL result = VARIANT_FALSE;
  ASSERT_EQ(server_->ForceDirectories(W(mine / "made" / "deeper"), result), S_OK);
  EXPECT_NE(result, VARIANT_FALSE);
  EXPECT_TRUE(fs::is_directory(guarded_ / "made" / "deeper"));
  ASSERT_EQ(server_->RemoveDirTree(W(mine / "made"), result), S_OK);
  EXPECT_NE(result, VARIANT_FALSE);
  EXPECT_FALSE(fs::exists(guarded_ / "made"));
  ASSERT_EQ(server_->DeleteFile(W(mine / "delete.me"), result), S_OK);
  EXPECT_NE(result, VARIANT_FALSE);
  EXPECT_FALSE(fs::exists(guarded_ / "delete.me"));
}

// Opening an existing file for writing where another user put a link at the name: the
// administrator's file is not written, whatever the access and sharing bits.
TEST_F(LinksOnThePath, OpeningForWritingRefusesAnotherUsersLinkAtTheName) {
  const fs::path decoy = gantry_->Scratch() / "decoy";
  std::ofstream(decoy) << "secret";
  fs::permissions(decoy, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path inTheirFolder = work_ / "setup.log";
  const fs::path inTheSharedFolder = work_.parent_path() / "setup.log";
  ASSERT_TRUE(OtherUsersLink(decoy, inTheirFolder));
  ASSERT_TRUE(OtherUsersLink(decoy, inTheSharedFolder));
  for (const fs::path& log : {inTheirFolder, inTheSharedFolder}) {
    for (const uint16_t mode : {uint16_t{1}, uint16_t{2}, uint16_t{0x22}, uint16_t{0x41}}) {
      SCOPED_TRACE(log.string() + " mode " + std::to_string(mode));
      EXPECT_EQ(WriteTo(log, mode), E_UNEXPECTED);
      EXPECT_EQ(LastErrorText().rfind(u"Cannot open file \"" + W(log) + u"\". ", 0), 0u)
          << WideToUtf8(LastErrorText());
      EXPECT_EQ(ReadAll(decoy), "secret");
    }
  }
}

}  // namespace
}  // namespace gantrytest
