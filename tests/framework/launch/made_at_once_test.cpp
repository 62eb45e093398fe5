// What the launcher makes, looked at the moment each name is made (tests/support/
// made_at_once.h: the launcher stands still at each file or folder it makes while the other
// user tries to open it for writing or to make a name in it): a data update's items, the
// program's archive item by item, and the same where the file system makes no unnamed
// files, each under umask 000, under umask 002 with the other user's group as the
// launcher's, and below a default ACL giving the other user write. No name is ever open to
// the other user, not for a moment; the same table for parlora's files is in
// tests/apps/parlora/madeatonce_test.cpp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/launch/course_pack.h"
#include "framework/launch/zip_archive.h"
#include "framework/launch/zip_extract.h"
#include "platform/rtl/streams.h"
#include "tests/support/made_at_once.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace madeatoncetest {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kTime = 1700000000;

#if defined(__x86_64__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t kAuditArch = 0;
#endif

// From now on this process makes no unnamed files (EOPNOTSUPP, as a file system that makes
// none); false when it cannot be refused.
bool RefuseUnnamedFiles() {
  if (kAuditArch == 0) return false;
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 4),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
      BPF_STMT(BPF_ALU | BPF_AND | BPF_K, __O_TMPFILE),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __O_TMPFILE, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

class QuietHost : public TExtractHost {
 public:
  void Log(const AnsiString&) override {}
  void ItemProgress(int) override {}
  bool AbortRequested() override { return false; }
};

enum class Way { AllTogether, OneByOne, OneByOneWithoutUnnamedFiles };

// The update as the launcher runs it, in the traced child: 0, 3 when it was refused (a
// folder on the way another user may change: the default ACL), 4 when unnamed files could
// not be refused.
int Extract(const std::string& archivePath, const std::u16string& target, Way way) {
  if (way == Way::OneByOneWithoutUnnamedFiles && !RefuseUnnamedFiles()) return 4;
  try {
    TFileStream stream(win::WindowsFileName(archivePath), fmOpenRead);
    TZipArchive archive(stream, u"update.zip");
    QuietHost host;
    if (way == Way::AllTogether) {
      ExtractAllItems(archive, target, host);
    } else {
      TLeftoverTemporaries leftovers;
      for (const TZipItem& item : archive.Items())
        if (!item.IsFolder) ExtractItem(archive, item, target, host, leftovers);
    }
  } catch (...) {
    return 3;
  }
  return 0;
}

TEST(LauncherMadeFiles, NoNameIsEverOpenToAnotherUser) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const struct {
    const char* what;
    Way way;
  } rows[] = {
      {"a data update (every item staged, then renamed together)", Way::AllTogether},
      {"the program's archive, item by item", Way::OneByOne},
      {"the program's archive where no unnamed files are made", Way::OneByOneWithoutUnnamedFiles},
  };
  const std::string archive = BuildZipArchive({{"data/one.bin", "one", kTime},
                                               {"data/deeper/two.bin", "two", kTime},
                                               {"three.bin", "three", kTime}});
  for (const auto& row : rows) {
    for (const testsupport::MakerSetting& setting : testsupport::MakerSettings()) {
      SCOPED_TRACE(std::string(row.what) + ", " + setting.what);
      const testsupport::TempFolder tmp("made_at_once");
      ::chmod(tmp.Native().c_str(), 0755);
      std::ofstream(tmp.Native("update.zip"), std::ios::binary) << archive;
      const std::string place = tmp.Native("place");
      fs::create_directories(place);
      if (const std::string why = testsupport::PrepareFolder(setting, place); !why.empty())
        GTEST_SKIP() << why;
      const std::u16string target = tmp.Windows("place/target") + u"\\";
      const testsupport::MadeRun run = testsupport::WatchMaking(
          [&] { testsupport::EnterSetting(setting); },
          [&] { ::_exit(Extract(tmp.Native("update.zip"), target, row.way)); },
          testsupport::StrangerWrites);
      ASSERT_TRUE(run.traced) << run.why;
      ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
      if (WEXITSTATUS(run.status) == 4) GTEST_SKIP() << "system calls cannot be refused here";
      // Below a default ACL that opens what is made to the other user, the target is refused;
      // elsewhere every item lands.
      EXPECT_EQ(WEXITSTATUS(run.status), setting.defaultAcl ? 3 : 0);
      if (!setting.defaultAcl) {
        EXPECT_GE(run.made.size(), 5u) << "the folders and the three items";
        EXPECT_TRUE(fs::exists(tmp.path() / "place" / "target" / "data" / "deeper" / "two.bin"));
      }
      for (const testsupport::MadeName& made : run.made) {
        EXPECT_EQ(made.probed, "") << made.path << " made " << std::oct << made.mode;
        EXPECT_EQ(made.mode & ~(made.folder ? 0755u : 0644u), 0u)
            << made.path << " made " << std::oct << made.mode;
      }
    }
  }
}

}  // namespace
}  // namespace madeatoncetest
