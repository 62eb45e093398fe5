// The served file stream and the file and folder operations through the channel proxies.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "gantry_process.h"
#include "platform/automation/safearray.h"
#include "platform/win/registry.h"
#include "setupserver/wideregistry.h"

namespace gantrytest {
namespace {

namespace fs = std::filesystem;

OleVariant ByteArray(const std::string& bytes, int32_t low) {
  SAFEARRAYBOUND bound{static_cast<uint32_t>(bytes.size()), low};
  SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
  std::memcpy(array->pvData, bytes.data(), bytes.size());
  return OleVariant::Array(array);
}

std::string TextOf(const OleVariant& value) {
  EXPECT_EQ(value.vt(), VT_ARRAY | VT_UI1);
  const SAFEARRAY* array = value.get().parray;
  int32_t low = -1;
  SafeArrayGetLBound(array, 1, &low);
  EXPECT_EQ(low, 0);
  const auto* data = static_cast<const char*>(array->pvData);
  return std::string(data, data + SafeArrayElementCount(array));
}

void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

class ServedFiles : public testing::Test {
 protected:
  void SetUp() override {
    gantry_ = std::make_unique<GantryProcess>();
    gantry_->Configure(client_);
    server_ = GetSetServer(client_);
    ASSERT_TRUE(server_);
    files_ = gantry_->Scratch() / "files";
  }
  void TearDown() override {
    server_.Reset();
    client_.Disconnect();
    EXPECT_EQ(gantry_->WaitExit(), 0);
  }
  std::u16string W(const fs::path& path) const { return gantry_->Wide(path); }
  // By reference: the result is read after the call, whatever order the arguments run in.
  bool Call(HRESULT hr, const VARIANT_BOOL& result) {
    EXPECT_EQ(hr, S_OK);
    return result != 0;
  }

  std::unique_ptr<GantryProcess> gantry_;
  TSharedMemoryConnection client_;
  ComPtr<ISetServer> server_;
  fs::path files_;
};

TEST_F(ServedFiles, StreamInAndOut) {
  const fs::path file = files_ / "new" / "folders" / "data.bin";
  ComPtr<ISetStream> stream;
  ASSERT_EQ(server_->CreateFileStream(W(file), 0xFFFF, 0, stream), S_OK);
  int32_t written = 0;
  ASSERT_EQ(stream->Write(ByteArray("abc", 5), written), S_OK);  // bounds 5..7
  EXPECT_EQ(written, 3);
  ASSERT_EQ(stream->Write(OleVariant(u"text"), written), S_OK);
  EXPECT_EQ(written, 0);
  ASSERT_EQ(stream->Write(ByteArray("d", 0), written), S_OK);
  int32_t position = 0;
  ASSERT_EQ(stream->Seek(0, 2, position), S_OK);
  EXPECT_EQ(position, 4);
  ASSERT_EQ(stream->Seek(0, 0, position), S_OK);
  OleVariant data;
  ASSERT_EQ(stream->Read(10, data), S_OK);
  EXPECT_EQ(TextOf(data), "abcd");
  ASSERT_EQ(stream->Read(10, data), S_OK);
  EXPECT_EQ(TextOf(data), "");  // an empty byte array at the end
  EXPECT_EQ(stream->Seek(0, 7, position), E_UNEXPECTED);
  stream.Reset();

  // Opened again for reading: the bytes are on disk; writing is refused.
  ASSERT_EQ(server_->CreateFileStream(W(file), 0x0000, 0, stream), S_OK);
  ASSERT_EQ(stream->Read(2, data), S_OK);
  EXPECT_EQ(TextOf(data), "ab");
  EXPECT_EQ(stream->Write(ByteArray("z", 0), written), E_UNEXPECTED);
  stream.Reset();

  EXPECT_EQ(server_->CreateFileStream(W(files_ / "missing"), 0, 0, stream), E_UNEXPECTED);
  const std::u16string message = LastErrorText();
  EXPECT_EQ(message.rfind(u"Cannot open file \"" + W(files_ / "missing") + u"\". ", 0), 0u);
  EXPECT_EQ(server_->CreateFileStream(u"plain-name", 0xFFFF, 0, stream), E_UNEXPECTED);
  EXPECT_EQ(LastErrorText(), u"Unable to create directory");
}

// Any mode but $FFFF opens an existing file with the access its bits 0-1 name, whatever
// the other bits hold: the file keeps its bytes, and a missing one is not created.
TEST_F(ServedFiles, EveryModeButCreateOpensTheExistingFile) {
  const fs::path file = files_ / "kept";
  struct Case {
    uint16_t mode;
    bool writes;
  };
  for (const Case c :
       {Case{0x0000, false}, Case{0x0002, true}, Case{0x0041, true}, Case{0xFFFE, true},
        Case{0xFFFD, true}, Case{0xFFFC, false}, Case{0x0102, true}}) {
    SCOPED_TRACE(c.mode);
    std::ofstream(file) << "precious";
    ComPtr<ISetStream> stream;
    ASSERT_EQ(server_->CreateFileStream(W(file), c.mode, 0, stream), S_OK)
        << WideToUtf8(LastErrorText());
    int32_t written = 0;
    EXPECT_EQ(stream->Write(ByteArray("P", 0), written), c.writes ? S_OK : E_UNEXPECTED);
    stream.Reset();
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              c.writes ? "Precious" : "precious");
    ASSERT_EQ(server_->CreateFileStream(W(files_ / "missing"), c.mode, 0, stream), E_UNEXPECTED);
    EXPECT_FALSE(fs::exists(files_ / "missing"));
  }
}

// A create replaces a file, never a device or a pipe under the name: it fails, and they stay.
TEST_F(ServedFiles, CreateLeavesADeviceOrAPipeAtTheName) {
  std::vector<fs::path> entries = {files_ / "pipe"};
  ASSERT_EQ(mkfifo(entries[0].c_str(), 0600), 0);
  if (geteuid() == 0) {
    entries.push_back(files_ / "null");
    ASSERT_EQ(mknod(entries[1].c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }
  for (const fs::path& entry : entries) {
    SCOPED_TRACE(entry.filename());
    const fs::file_type type = fs::symlink_status(entry).type();
    ComPtr<ISetStream> stream;
    EXPECT_EQ(server_->CreateFileStream(W(entry), 0xFFFF, 0, stream), E_UNEXPECTED);
    EXPECT_EQ(LastErrorText().rfind(u"Cannot create file \"" + W(entry) + u"\". ", 0), 0u);
    EXPECT_EQ(fs::symlink_status(entry).type(), type);
  }
}

// Half of a surrogate pair names no file: it would reach the file named with U+FFFD.
TEST_F(ServedFiles, ANameWithHalfASurrogatePairNamesNoFile) {
  const fs::path replaced = files_ / "a\xEF\xBF\xBD";  // "a" and U+FFFD
  std::ofstream(replaced) << "kept";
  const std::u16string half = W(files_) + u"\\a\xD800";
  VARIANT_BOOL result = VARIANT_TRUE;
  ASSERT_EQ(server_->DeleteFile(half, result), S_OK);
  EXPECT_EQ(result, VARIANT_FALSE);
  ComPtr<ISetStream> stream;
  EXPECT_EQ(server_->CreateFileStream(half, 0xFFFF, 0, stream), E_UNEXPECTED);
  std::ifstream in(replaced);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

TEST_F(ServedFiles, DeleteFilesAndTrees) {
  Touch(files_ / "doomed");
  VARIANT_BOOL result = VARIANT_FALSE;
  EXPECT_TRUE(Call(server_->DeleteFile(W(files_ / "doomed"), result), result));
  EXPECT_FALSE(fs::exists(files_ / "doomed"));
  EXPECT_FALSE(Call(server_->DeleteFile(W(files_ / "doomed"), result), result));

  // A tree of empty folders goes whole.
  fs::create_directories(files_ / "empty" / "a" / "b");
  fs::create_directories(files_ / "empty" / "c");
  EXPECT_TRUE(Call(server_->RemoveDirTree(W(files_ / "empty"), result), result));
  EXPECT_FALSE(fs::exists(files_ / "empty"));

  // A hidden file keeps its folder; failure is reported.
  fs::create_directories(files_ / "kept" / "deep");
  Touch(files_ / "kept" / "deep" / ".hidden");
  EXPECT_FALSE(Call(server_->RemoveDirTree(W(files_ / "kept"), result), result));
  EXPECT_TRUE(fs::exists(files_ / "kept" / "deep" / ".hidden"));

  // A link to a folder outside the tree is not followed: the outside stays whole.
  const fs::path outside = gantry_->Scratch() / "outside";
  fs::create_directories(outside / "empty-inside");
  fs::create_directories(files_ / "linked");
  fs::create_directory_symlink(outside, files_ / "linked" / "link");
  EXPECT_FALSE(Call(server_->RemoveDirTree(W(files_ / "linked"), result), result));
  EXPECT_TRUE(fs::exists(outside / "empty-inside"));
  server_->CleanupDirTree(W(files_ / "linked" / "link"));
  EXPECT_TRUE(fs::exists(outside / "empty-inside"));

  // RemoveDir: only an empty folder, at once with delay 0.
  fs::create_directories(files_ / "single");
  EXPECT_TRUE(Call(server_->RemoveDir(W(files_ / "single"), VARIANT_TRUE, 0, result), result));
  EXPECT_FALSE(Call(server_->RemoveDir(W(files_ / "kept"), VARIANT_TRUE, 0, result), result));
}

TEST_F(ServedFiles, CleanupWalksUpWhileFoldersHoldNoFiles) {
  // files/a holds a file; files/a/b/c/d is empty; the walk starts below a path that
  // does not exist yet.
  fs::create_directories(files_ / "a" / "b" / "c" / "d");
  fs::create_directories(files_ / "a" / "b" / "sibling");
  Touch(files_ / "a" / "file");
  ASSERT_EQ(server_->CleanupDirTree(W(files_ / "a" / "b" / "c" / "d" / "missing")), S_OK);
  EXPECT_FALSE(fs::exists(files_ / "a" / "b"));
  EXPECT_TRUE(fs::exists(files_ / "a" / "file"));
}

TEST_F(ServedFiles, ForceDirectoriesCreatesEveryParent) {
  VARIANT_BOOL result = VARIANT_FALSE;
  EXPECT_TRUE(Call(server_->ForceDirectories(W(files_ / "x" / "y" / "z"), result), result));
  EXPECT_TRUE(fs::is_directory(files_ / "x" / "y" / "z"));
  EXPECT_TRUE(Call(server_->ForceDirectories(u"C:", result), result));
  EXPECT_EQ(server_->ForceDirectories(u"", result), E_UNEXPECTED);
  EXPECT_EQ(LastErrorText(), u"Unable to create directory");
  Touch(files_ / "plain");
  EXPECT_FALSE(Call(server_->ForceDirectories(W(files_ / "plain" / "under"), result), result));
}

// The machine's list of delayed deletes and renames, each NUL shown as "|".
std::u16string PendingRenames(const fs::path& registryRoot) {
  win::SetRegistryRoot(registryRoot.string());
  TWideRegistry registry(win::KEY_READ);
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  std::u16string list;
  if (registry.OpenKey(u"SYSTEM\\CurrentControlSet\\Control\\Session Manager", false)) {
    const int32_t size = registry.GetDataSize(u"PendingFileRenameOperations");
    std::vector<char16_t> units(size > 0 ? (static_cast<size_t>(size) + 1) / 2 : 0);
    if (size > 0) registry.ReadBinaryData(u"PendingFileRenameOperations", units.data(), size);
    for (const char16_t c : units) list += c == 0 ? u'|' : c;
  }
  win::SetRegistryRoot(std::nullopt);
  return list;
}

TEST_F(ServedFiles, DelayDeleteRecordsOnlyWholeNames) {
  if (geteuid() != 0) GTEST_SKIP() << "the machine hive is written only by the administrator";
  std::u16string split = W(files_ / "a");
  split += u'\0';
  split += u"\\??\\" + W(files_ / "target");  // would read as the destination of "a"
  EXPECT_EQ(server_->DelayDeleteFile(split), S_OK);
  EXPECT_EQ(server_->DelayDeleteFile(u""), S_OK);
  EXPECT_EQ(PendingRenames(gantry_->RegistryRoot()), u"");
  EXPECT_EQ(server_->DelayDeleteFile(W(files_ / "old")), S_OK);
  EXPECT_EQ(server_->DelayDeleteFile(W(files_ / "older")), S_OK);
  EXPECT_EQ(PendingRenames(gantry_->RegistryRoot()),
            u"\\??\\" + W(files_ / "old") + u"||\\??\\" + W(files_ / "older") + u"|||");
}

}  // namespace
}  // namespace gantrytest
