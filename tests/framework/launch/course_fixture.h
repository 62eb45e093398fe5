#pragma once
// Course deliveries for the launcher's tests, built from the test course program: the
// program file (header, native program, appended archive, checksum), the ZIP archive that
// holds it as "COURSE.exe", and the baggage archive that holds that as "COURSE.ZIP". A
// fixture maps drive C: into a fresh folder, so the learning-platform folder
// ("C:\wytlms\") and the default target lie there too. The temporary folder, where the
// launch log goes, is the fixture's own as well: tests running side by side in other
// processes must not write, read or delete each other's log.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "framework/archives/baggage.h"
#include "framework/launch/course_pack.h"
#include "framework/launch/launch_control.h"
#include "framework/launch/launch_log.h"
#include "framework/launch/program_file.h"
#include "platform/rtl/threads.h"
#include "platform/win/shellfolders.h"
#include "platform/win/volumes.h"
#include "tests/framework/archives/bag_writer.h"
#include "tests/support/temp_folder.h"

namespace launchtest {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The test course program as a program file.
inline std::string CourseProgramFile() {
  const std::string native = ReadBytes(WF_TEST_COURSE);
  const std::string archive =
      bagtest::BuildArchive({{"README.TXT", "a course"}}, {}, ProgramArchiveStart(native.size()));
  const std::vector<uint8_t> file = BuildProgramFile(AsBytes(native), AsBytes(archive));
  return std::string(file.begin(), file.end());
}

constexpr int64_t kItemTime = 1700000000;  // an even second: DOS times count in steps of 2

inline std::string CourseZip(const std::string& programFile, std::vector<TPackItem> extra = {}) {
  std::vector<TPackItem> items = {{"COURSE.exe", programFile, kItemTime}};
  for (TPackItem& item : extra) items.push_back(std::move(item));
  return BuildZipArchive(items);
}

class LaunchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(tmp.path() / "c");
    win::SetVolumes({{u'C', tmp.Native("c"), win::DriveType::Fixed, u"System"},
                     {u'Z', "/", win::DriveType::Fixed, u""}});
    Baggage().Clear();
    std::filesystem::create_directories(tmp.path() / "temp");
    win::SetTempFolder(tmp.Windows("temp"));
  }
  void TearDown() override {
    Baggage().Clear();
    SetLaunchFileLogging(false);
    win::SetTempFolder(std::nullopt);
    win::ResetVolumes();
  }

  // Puts the ZIP archive into a baggage archive and opens that in the archive set.
  void OpenCourseBag(const std::string& zip) {
    bagtest::WriteBytes(tmp.Native("course.bag"), bagtest::BuildArchive({{"COURSE.ZIP", zip}}, {}));
    Baggage().Open(tmp.Windows("course.bag"));
  }

  std::string TargetNative(const std::string& name = "") const {
    return tmp.Native("target") + (name.empty() ? "" : "/" + name);
  }

  void Prepare(TLaunchControl& control) const {
    control.SetExecutable("COURSE.ZIP");
    control.TargetDir = WideToAnsi(tmp.Windows("target"));
  }

  // Serves the main thread's queue until done() holds or the time is up.
  static bool PumpUntil(const std::function<bool()>& done, int ms = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      CheckSynchronize(20);
    }
    return true;
  }

  static bool Logged(TLaunchControl& control, const std::string& line) {
    for (int i = 0; i < control.Log().Count(); ++i) {
      if (control.Log()[i] == line) return true;
    }
    return false;
  }
  static bool LoggedStart(TLaunchControl& control, const std::string& start) {
    for (int i = 0; i < control.Log().Count(); ++i) {
      if (control.Log()[i].rfind(start, 0) == 0) return true;
    }
    return false;
  }

  testsupport::TempFolder tmp{"launch"};
};

}  // namespace launchtest
