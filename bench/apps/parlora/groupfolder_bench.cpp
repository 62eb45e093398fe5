// `parlora look Haus` (German-French) as a new process with 200,000 accounts on the system: the
// user dictionary in a folder its owner's private group may write (0775) beside one in a 0755
// folder, looked up by the owner and by root. The CPU time of the child (user and system,
// from wait4), median of 20 runs, and the ratio of the group-writable folder to the 0755 one.
// The accounts live in a copy of the account and group files bind-mounted over the system's in
// a mount namespace of the benchmark's own (root only), so the machine's files never change.
// WF_GROUP_BENCH_ACCOUNTS sets how many accounts are added.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/childruns.h"
#include "bench/support/spread.h"

namespace {

constexpr int kRuns = 20;
constexpr int kOwner = 60000;  // the owner's user id, its private group's number too

int Accounts() {
  const char* text = std::getenv("WF_GROUP_BENCH_ACCOUNTS");
  const int n = text != nullptr ? std::atoi(text) : 200000;
  return n > 0 ? n : 200000;
}

std::string Contents(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The system's account and group files with the owner, its private group and `accounts` more
// accounts (each with a primary group of its own number that the group file does not list),
// bind-mounted over the system's in this process's own mount namespace. False when it cannot.
bool ManyAccounts(const std::filesystem::path& folder, int accounts) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const std::filesystem::path passwd = folder / "passwd";
  const std::filesystem::path group = folder / "group";
  {
    std::ofstream out(passwd, std::ios::binary);
    // The owner before the accounts made after it.
    out << Contents("/etc/passwd");
    out << "benchowner:x:" << kOwner << ":" << kOwner << "::/nonexistent:/usr/sbin/nologin\n";
    for (int i = 0; i < accounts; ++i) {
      const int id = 100000 + i;
      out << "bu" << id << ":x:" << id << ":" << id << "::/nonexistent:/usr/sbin/nologin\n";
    }
  }
  std::ofstream(group, std::ios::binary)
      << Contents("/etc/group") << "benchowner:x:" << kOwner << ":\n";
  for (const auto& [made, system] : {std::pair{passwd, "/etc/passwd"}, {group, "/etc/group"}}) {
    ::chmod(made.c_str(), 0644);
    if (::mount(made.c_str(), system, nullptr, MS_BIND, nullptr) != 0) return false;
  }
  return true;
}

// Median CPU milliseconds of kRuns runs of args; negative when a run failed.
double MedianMs(const std::vector<std::string>& args, char** env) {
  return benchsupport::MedianCpuMs(args, env, kRuns);
}

std::vector<std::string> AsOwner(std::vector<std::string> args) {
  const std::string id = std::to_string(kOwner);
  args.insert(args.begin(),
              {"/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"});
  return args;
}

}  // namespace

int main() {
  if (::geteuid() != 0) {
    std::printf("groupfolder_bench: skipped: adding accounts in a mount namespace needs root\n");
    return 0;
  }
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path() /
                                     ("parlora-groupfolder-bench-" + std::to_string(random()));
  std::filesystem::create_directories(base);
  ::chmod(base.c_str(), 0755);
  const int accounts = Accounts();
  if (!ManyAccounts(base, accounts)) {
    std::printf("groupfolder_bench: skipped: no mount namespace of its own here\n");
    std::filesystem::remove_all(base);
    return 0;
  }
  const std::filesystem::path config = base / "config";
  std::filesystem::create_directories(config);
  ::chown(config.c_str(), kOwner, kOwner);
  benchsupport::PrivateConfigEnvironment env(config);
  const std::filesystem::path list = base / "list.txt";
  std::ofstream(list, std::ios::binary) << "Haus@@@maison@@@n\n";
  ::chmod(list.c_str(), 0644);
  struct Folder {
    const char* name;
    mode_t mode;
    double owner = -1, root = -1;
  } folders[] = {{"plain 0755", 0755}, {"group-writable 0775", 0775}};
  int index = 0;
  for (Folder& folder : folders) {
    const std::filesystem::path place = base / std::to_string(index++);
    std::filesystem::create_directories(place);
    ::chown(place.c_str(), kOwner, kOwner);
    ::chmod(place.c_str(), folder.mode);
    // Not the demo's pair: the demo dictionary is read alongside German-English only.
    const std::vector<std::string> look = {
        PARLORA_PROGRAM, "--user-dict", (place / "user.df").string(), "--pair", "de-fr",
        "look",          "Haus"};
    // The owner makes the dictionary, with the word, and the options file.
    const std::vector<std::string> import = {
        PARLORA_PROGRAM, "--user-dict", (place / "own.df").string(), "--pair", "de-fr", "import",
        list.string(),   "--dict",      (place / "user").string(),   "--run"};
    if (!benchsupport::RunChild(AsOwner(import), env.get()).ok ||
        !benchsupport::RunChild(AsOwner(look), env.get()).ok)
      break;
    folder.owner = MedianMs(AsOwner(look), env.get());
    folder.root = MedianMs(look, env.get());
  }
  std::error_code ignored;
  std::filesystem::remove_all(base, ignored);
  std::printf("parlora look Haus with %d accounts more: CPU time of the child, median of %d\n",
              accounts, kRuns);
  for (const Folder& folder : folders)
    std::printf("%-20s owner %7.2f ms   root %7.2f ms\n", folder.name, folder.owner, folder.root);
  const Folder& plain = folders[0];
  const Folder& shared = folders[1];
  if (plain.owner <= 0 || plain.root <= 0 || shared.owner <= 0 || shared.root <= 0) {
    std::fprintf(stderr, "groupfolder_bench: a run failed\n");
    return 1;
  }
  std::printf("ratio group-writable / 0755: owner %.2f, root %.2f\n", shared.owner / plain.owner,
              shared.root / plain.root);
  return 0;
}
