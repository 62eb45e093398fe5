// The data archive a course asks for (LocalBaggage): one that does not arrive whole, from a
// local file or from a web server, ends the launch with its cause and changes nothing in
// the target folder; its items replace the older copies only all together.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive_server.h"
#include "course_fixture.h"
#include "folder_state.h"
#include "framework/archives/http_settings.h"
#include "framework/launch/launch_messages.h"
#include "platform/wininet/urlcache.h"
#include "tests/platform/wininet/nginx_server.h"

using launchtest::LaunchFixture;

namespace {

namespace fs = std::filesystem;

constexpr int64_t kNewer = launchtest::kItemTime + 7200;

// Sets a field the archive states for the item Name, in its local header (at Local) and in
// the central directory (at Central).
void SetItemField(std::string& zip, const std::string& name, size_t local, size_t central,
                  uint32_t value) {
  const auto put = [&zip, value](size_t at) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  int patched = 0;
  for (size_t at = zip.find("PK"); at != std::string::npos; at = zip.find("PK", at + 1)) {
    if (zip.compare(at, 4, "PK\x03\x04") == 0 && zip.compare(at + 30, name.size(), name) == 0) {
      put(at + local);
      ++patched;
    } else if (zip.compare(at, 4, "PK\x01\x02") == 0 &&
               zip.compare(at + 46, name.size(), name) == 0) {
      put(at + central);
      ++patched;
    }
  }
  ASSERT_EQ(patched, 2);
}

void SetItemCrc(std::string& zip, const std::string& name, uint32_t crc) {
  SetItemField(zip, name, 14, 16, crc);
}
void SetItemSize(std::string& zip, const std::string& name, uint32_t size) {
  SetItemField(zip, name, 22, 24, size);
}

// Three items, the last large enough to be read in several blocks.
std::string DataZip() {
  return BuildZipArchive({{"d1.txt", "one, new", kNewer},
                          {"d2.txt", "two, new", kNewer},
                          {"d3.bin", std::string(300000, 'z'), kNewer}});
}

class LaunchData : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    wininet::SetUrlCacheFolder(tmp.Native("urlcache"));
    OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  }
  void TearDown() override {
    wininet::SetUrlCacheFolder(std::nullopt);
    LaunchFixture::TearDown();
  }

  // The target folder with the course program and older copies of two data items.
  void FreshTarget() {
    fs::remove_all(TargetNative());
    TLaunchControl control;
    ASSERT_EQ(Launch(control, ""), 1) << control.Log().Text();
    bagtest::WriteBytes(TargetNative("d1.txt"), "one, old");
    bagtest::WriteBytes(TargetNative("d2.txt"), "two, old");
  }

  // Launches a course that ends at once with the data archive at Location.
  int Launch(TLaunchControl& control, const std::string& location) {
    Prepare(control);
    control.Params[0] = "/ExitNow";
    control.DontWait = true;
    control.LocalBaggage = location;
    const int result = control.Perform(kLaunchMessage);
    if (result == 1) {
      EXPECT_TRUE(PumpUntil([&] { return !control.Running(); }));
    }
    return result;
  }

  std::vector<std::string> TargetFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(TargetNative()))
      names.push_back(entry.path().lexically_relative(TargetNative()).string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(LaunchData, ADataArchiveThatFailsEndsTheLaunchWithItsCauseAndChangesNothing) {
  std::string wrongCrc = DataZip();
  SetItemCrc(wrongCrc, "d3.bin", 0x12345678);
  const std::string whole = DataZip();
  const std::string truncated = whole.substr(0, whole.size() / 2);
  std::string oversized = DataZip();  // the last item holds more than the archive states
  SetItemSize(oversized, "d3.bin", 1000);

  bagtest::WriteBytes(tmp.Native("wrongcrc.zip"), wrongCrc);
  bagtest::WriteBytes(tmp.Native("truncated.zip"), truncated);
  bagtest::WriteBytes(tmp.Native("oversized.zip"), oversized);
  ArchiveServer server;
  server.Put("/short.zip", whole, Serve::Short);
  server.Put("/notfound.zip", whole, Serve::NotFound);
  server.Put("/wrongcrc.zip", wrongCrc);
  server.Put("/stalled.zip", whole, Serve::Stall);

  struct Case {
    std::string label;
    std::string location;
  };
  std::vector<Case> cases = {
      {"wrong CRC of the third item, local", WideToAnsi(tmp.Windows("wrongcrc.zip"))},
      {"truncated, local", WideToAnsi(tmp.Windows("truncated.zip"))},
      {"missing, local", WideToAnsi(tmp.Windows("missing.zip"))},
      {"an item larger than stated, local", WideToAnsi(tmp.Windows("oversized.zip"))},
      {"wrong CRC of the third item, remote", server.Url("/wrongcrc.zip")},
      {"body cut short", server.Url("/short.zip")},
      {"404 with a page", server.Url("/notfound.zip")},
      {"stalled past the receive time-out", server.Url("/stalled.zip")},
  };
  // A web server we did not write: its 404, its redirect of a folder, a truncated file.
  fs::create_directories(tmp.Native("nginx/www/folder"));
  bagtest::WriteBytes(tmp.Native("nginx/www/folder/data.zip"), whole);
  bagtest::WriteBytes(tmp.Native("nginx/www/truncated.zip"), truncated);
  bagtest::WriteBytes(tmp.Native("nginx/www/wrongcrc.zip"), wrongCrc);
  NginxServer nginx;
  std::string why;
  if (nginx.Start(tmp.Native("nginx"), &why)) {
    const std::string base = "http://127.0.0.1:" + std::to_string(nginx.port());
    cases.push_back({"nginx: 404", base + "/missing.zip"});
    cases.push_back({"nginx: redirect", base + "/folder"});
    cases.push_back({"nginx: truncated", base + "/truncated.zip"});
    cases.push_back({"nginx: wrong CRC", base + "/wrongcrc.zip"});
  } else {
    ADD_FAILURE() << "nginx cannot start here: " << why;
  }

  // A server that stops sending is given up after this long (it pauses 3 s).
  const uint32_t timeout = HttpTimeoutMs;
  HttpTimeoutMs = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FreshTarget();
    const std::vector<std::string> before = TargetFiles();
    TLaunchControl control;
    EXPECT_EQ(Launch(control, c.location), 0) << control.Log().Text();
    EXPECT_EQ(control.StatusText(), "Error!");
    EXPECT_TRUE(Logged(control, "Cannot update local baggage!")) << control.Log().Text();
    // The cause is named on one line: the location and a reason in parentheses, whatever
    // page the server sent with it.
    const std::string failed = "Local baggage " + c.location + " failed (";
    bool named = false;
    for (int i = 0; i < control.Log().Count(); ++i) {
      const std::string& line = control.Log()[i];
      if (line.rfind(failed, 0) != 0) continue;
      named = line.size() > failed.size() + 3;
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
    EXPECT_TRUE(named) << control.Log().Text();
    EXPECT_FALSE(Logged(control, "Executing...")) << control.Log().Text();
    // Nothing replaced, nothing added, no temporary left.
    EXPECT_EQ(TargetFiles(), before);
    EXPECT_EQ(launchtest::ReadBytes(TargetNative("d1.txt")), "one, old");
    EXPECT_EQ(launchtest::ReadBytes(TargetNative("d2.txt")), "two, old");
  }
  HttpTimeoutMs = timeout;

  // The whole archive replaces the older copies and the course starts.
  FreshTarget();
  bagtest::WriteBytes(tmp.Native("whole.zip"), whole);
  TLaunchControl control;
  EXPECT_EQ(Launch(control, WideToAnsi(tmp.Windows("whole.zip"))), 1) << control.Log().Text();
  EXPECT_EQ(launchtest::ReadBytes(TargetNative("d1.txt")), "one, new");
  EXPECT_EQ(launchtest::ReadBytes(TargetNative("d2.txt")), "two, new");
  EXPECT_EQ(launchtest::ReadBytes(TargetNative("d3.bin")), std::string(300000, 'z'));
}

// A data archive whose items cannot all be put in place changes nothing: an item whose
// place holds a folder, first or last, or one file under two names; the launch ends with
// the cause and the target folder is as it was, to the byte and the permission.
TEST_F(LaunchData, ADataArchiveThatCannotBePutInPlaceChangesNothing) {
  struct Case {
    std::string label;
    std::vector<TPackItem> items;
    std::string logged;
  };
  const TPackItem d1{"d1.txt", "one, new", kNewer};
  const TPackItem d2{"d2.txt", "two, new", kNewer};
  const TPackItem folder{"sub/c.txt", "c", kNewer};
  const Case cases[] = {
      {"a folder at the last item", {d1, d2, folder}, "Cannot replace "},
      {"a folder at the first item", {folder, d1, d2}, "Cannot replace "},
      {"a name twice",
       {d1, {"sub\\d.txt", "x", kNewer}, d2, {"sub/d.txt", "y", kNewer}},
       "Refused archive item sub/d.txt (held twice)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FreshTarget();
    fs::create_directories(TargetNative("sub/c.txt"));
    bagtest::WriteBytes(TargetNative("sub/c.txt/inside"), "inside");
    fs::permissions(TargetNative("d2.txt"), fs::perms(0604));
    const std::vector<std::string> before = launchtest::FolderState(TargetNative());
    bagtest::WriteBytes(tmp.Native("data.zip"), BuildZipArchive(c.items));
    TLaunchControl control;
    EXPECT_EQ(Launch(control, WideToAnsi(tmp.Windows("data.zip"))), 0) << control.Log().Text();
    EXPECT_TRUE(LoggedStart(control, c.logged)) << control.Log().Text();
    EXPECT_FALSE(Logged(control, "Executing...")) << control.Log().Text();
    EXPECT_EQ(launchtest::FolderState(TargetNative()), before);
  }
}

}  // namespace
