// The cost of the one rule for a folder its group may write (0775): who is in the group is
// what decides. "OneGroup" judges it as the walks do (the group asked for alone, then kept
// for the run); "WholeAccountList" reads the group's members as the rule did before, the
// whole account list for every judgement. Also a plain 0755 folder, and one with a default
// ACL, for the cost of reading the default ACL on every folder judged.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

#include "platform/files/foldercontrol.h"
#include "platform/files/groups.h"
#include "tests/support/acl_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr win::UserId kTrusted = 1000;

struct Folder {
  explicit Folder(mode_t mode, bool defaultAcl = false) : temp("rulebench") {
    ::chmod(temp.Native().c_str(), mode);
    if (defaultAcl) {
      const std::string acl =
          testsupport::AclBytes({{testsupport::kAclUserObj, 7, testsupport::kAclNoId},
                                 {testsupport::kAclGroupObj, 5, testsupport::kAclNoId},
                                 {testsupport::kAclOther, 5, testsupport::kAclNoId}});
      ::setxattr(temp.Native().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0);
    }
    fd = ::open(temp.Native().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::fstat(fd, &status);
  }
  ~Folder() { ::close(fd); }
  testsupport::TempFolder temp;
  int fd = -1;
  struct stat status {};
};

void BM_GroupWritable_OneGroup(benchmark::State& state) {
  const Folder folder(0775);
  for (auto _ : state)
    benchmark::DoNotOptimize(win::StrangerControls(folder.fd, folder.status, kTrusted));
}
BENCHMARK(BM_GroupWritable_OneGroup);

void BM_GroupWritable_WholeAccountList(benchmark::State& state) {
  const Folder folder(0775);
  for (auto _ : state) benchmark::DoNotOptimize(win::GroupMemberIds(folder.status.st_gid));
}
BENCHMARK(BM_GroupWritable_WholeAccountList);

void BM_Plain0755(benchmark::State& state) {
  const Folder folder(0755);
  for (auto _ : state)
    benchmark::DoNotOptimize(win::StrangerControls(folder.fd, folder.status, kTrusted));
}
BENCHMARK(BM_Plain0755);

void BM_Plain0755WithDefaultAcl(benchmark::State& state) {
  const Folder folder(0755, true);
  for (auto _ : state)
    benchmark::DoNotOptimize(win::StrangerControls(folder.fd, folder.status, kTrusted));
}
BENCHMARK(BM_Plain0755WithDefaultAcl);

}  // namespace

BENCHMARK_MAIN();
