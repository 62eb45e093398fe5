/*
 * Runs a maker under ptrace, finds each name its system calls make and asks a probe about it
 * before the calling thread goes on. WatchMaking and WatchProgramMaking fork the child and wait
 * for its first stop; Follow then resumes and waits in a loop, pairing each call's entry with its
 * exit. The remaining functions supply settings and a probe: PrepareFolder acts on the folder
 * beforehand, EnterSetting belongs in the maker's setup, and StrangerWrites can serve as the
 * probe.
 */
#include "tests/support/made_at_once.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "tests/support/acl_bytes.h"
#include "tests/support/other_user.h"

namespace testsupport {
namespace {

// What a stop at a system call's entry said of it, kept for its return.
struct Entry {
  // -1 is no system call's number, so an entry never filled in would make no name.
  long nr = -1;
  unsigned long long args[6] = {};
};

std::string ReadLink(const std::string& path) {
  char buffer[PATH_MAX + 1];
  // readlink adds no NUL, so the string is built from the returned length. A failed call gives "".
  const ssize_t length = ::readlink(path.c_str(), buffer, PATH_MAX);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

// A text of the traced process's memory, up to its NUL.
std::string ReadText(pid_t pid, unsigned long long at) {
  std::string text;
  char chunk[256];
  // Each read starts where the text so far ends, and the first NUL or a failed read stops it. What
  // was read before a failure is still returned.
  while (text.size() < PATH_MAX) {
    iovec local{chunk, sizeof chunk};
    iovec remote{reinterpret_cast<void*>(at + text.size()), sizeof chunk};
    const ssize_t got = ::process_vm_readv(pid, &local, 1, &remote, 1, 0);
    if (got <= 0) break;
    const std::size_t size = static_cast<std::size_t>(got);
    const char* end = static_cast<const char*>(std::memchr(chunk, '\0', size));
    text.append(chunk, end != nullptr ? static_cast<std::size_t>(end - chunk) : size);
    if (end != nullptr) break;
  }
  return text;
}

// A path given to a call relative to the folder descriptor `at`, made whole.
std::string Whole(pid_t pid, long long at, const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  const std::string base =
      at == AT_FDCWD ? ReadLink("/proc/" + std::to_string(pid) + "/cwd")
                     : ReadLink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(at));
  // The root is the one base that already ends in a slash: "/" and "a" give "/a", "/srv" and "a"
  // give "/srv/a".
  return base == "/" ? base + path : base + "/" + path;
}

// True for an open that may create a named file. The flags don't tell whether the file was there
// before, so opening an existing file with O_CREAT counts as well.
bool Creates(long long flags) {
  return (flags & O_CREAT) != 0 && (flags & __O_TMPFILE) != __O_TMPFILE;
}

// The name a returning call made, or "" (folder set for mkdir).
std::string MadeBy(pid_t pid, const Entry& entry, long long result, bool& folder) {
  folder = false;
  const auto* a = entry.args;
  const auto descriptorPath = [&] {
    const std::string path =
        ReadLink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(result));
    // The kernel adds this ending to the link of a descriptor whose name has been removed. No name
    // is left to probe then, so the answer is "".
    const std::string deleted = " (deleted)";
    if (path.size() >= deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
      return std::string();
    return path;
  };
  switch (entry.nr) {
#ifdef SYS_open
    case SYS_open:
      return result >= 0 && Creates(static_cast<long long>(a[1])) ? descriptorPath() : "";
#endif
#ifdef SYS_creat
    case SYS_creat:
      return result >= 0 ? descriptorPath() : "";
#endif
    case SYS_openat:
      return result >= 0 && Creates(static_cast<long long>(a[2])) ? descriptorPath() : "";
#ifdef SYS_mkdir
    case SYS_mkdir:
      folder = true;
      return result == 0 ? Whole(pid, AT_FDCWD, ReadText(pid, a[0])) : "";
#endif
    case SYS_mkdirat:
      folder = true;
      // The argument arrives as 64 bits and may hold a 32-bit AT_FDCWD (-100) as 4294967196. The
      // cast to int makes it -100 again, which Whole compares with.
      return result == 0 ? Whole(pid, static_cast<int>(a[0]), ReadText(pid, a[1])) : "";
#ifdef SYS_link
    case SYS_link:
      return result == 0 ? Whole(pid, AT_FDCWD, ReadText(pid, a[1])) : "";
#endif
    case SYS_linkat:
      // The new name is in the last two path arguments, a[2] and a[3]; the old one in a[0] and
      // a[1] is of no interest. An unnamed file gets its name through this call.
      return result == 0 ? Whole(pid, static_cast<int>(a[2]), ReadText(pid, a[3])) : "";
    default:
      return "";
  }
}

// Kills first and reaps after, until waitpid finds no child left. __WALL makes it wait for threads
// made by clone too.
void KillAll(const std::set<pid_t>& traced) {
  for (const pid_t pid : traced) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(-1, &status, __WALL) > 0 || errno == EINTR) {
  }
}

// Follows the traced child `pid`, stopped at its start, and every thread and child it makes.
MadeRun Follow(pid_t pid, const MadeProbe& probe) {
  MadeRun run;
  run.traced = true;
  std::set<pid_t> traced{pid};
  std::map<pid_t, Entry> entries;
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
           reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE |
                                   PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK));
  // next is the thread to resume at the top of the loop, 0 when none is stopped.
  pid_t next = pid;
  int deliver = 0;
  for (;;) {
    // ESRCH means the thread was killed while it stood; its end is reported by waitpid below, so
    // it is no failure.
    if (next > 0 &&
        ::ptrace(PTRACE_SYSCALL, next, nullptr,
                 reinterpret_cast<void*>(static_cast<long>(deliver))) != 0 &&
        errno != ESRCH) {
      run.why = std::string("ptrace: ") + std::strerror(errno);
      KillAll(traced);
      return run;
    }
    deliver = 0;
    int status = 0;
    const pid_t stopped = ::waitpid(-1, &status, __WALL);
    if (stopped < 0) {
      if (errno == EINTR) {
        next = 0;
        continue;
      }
      if (errno == ECHILD) return run;
      run.why = std::string("waitpid: ") + std::strerror(errno);
      return run;
    }
    next = stopped;
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      // Only the first child's status is kept, but the run goes on until the last traced thread or
      // child has ended.
      if (stopped == pid) run.status = status;
      traced.erase(stopped);
      entries.erase(stopped);
      next = 0;
      if (traced.empty()) return run;
      continue;
    }
    if (!WIFSTOPPED(status)) continue;
    traced.insert(stopped);
    const int signal = WSTOPSIG(status);
    if (signal != (SIGTRAP | 0x80)) {
      // A new thread's first stop, an event of the tracer's own: no signal for the child.
      if (signal != SIGTRAP && signal != SIGSTOP) deliver = signal;
      continue;
    }
    struct __ptrace_syscall_info info {};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, stopped, sizeof info, &info) <= 0) continue;
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      // Kept by thread, since calls of several threads overlap while one thread is in only one
      // call at a time.
      Entry& entry = entries[stopped];
      entry.nr = static_cast<long>(info.entry.nr);
      for (int i = 0; i < 6; ++i) entry.args[i] = info.entry.args[i];
      continue;
    }
    if (info.op != PTRACE_SYSCALL_INFO_EXIT) continue;
    const auto found = entries.find(stopped);
    // A thread first seen inside a call can return from it without a recorded entry; such a return
    // is passed over.
    if (found == entries.end()) continue;
    const Entry entry = found->second;
    entries.erase(found);
    MadeName made;
    made.path = MadeBy(stopped, entry, info.exit.rval, made.folder);
    if (made.path.empty()) continue;
    struct stat status_ {};
    // lstat looks at the name itself, not at a link's target. 07777 keeps the set-id and sticky
    // bits beside the permissions; mode stays 0 if the name is already gone.
    if (::lstat(made.path.c_str(), &status_) == 0) made.mode = status_.st_mode & 07777;
    // The thread that made the name is resumed only at the next turn of the loop, so it can't
    // narrow the mode first. A probe that forks must reap its child itself, as AsOtherUser does,
    // or waitpid(-1) would collect it.
    made.probed = probe(made);
    run.made.push_back(std::move(made));
  }
}

pid_t WaitForStart(pid_t pid, MadeRun& run) {
  int status = 0;
  while (::waitpid(pid, &status, __WALL) < 0 && errno == EINTR) {
  }
  if (WIFSTOPPED(status)) return pid;
  // A child that ended before its SIGSTOP, such as one whose setup failed, leaves its exit status
  // here, and traced stays false.
  run.status = status;
  run.why = "the child did not stop to be traced";
  return -1;
}

}  // namespace

MadeRun WatchMaking(const std::function<void()>& setup, const std::function<void()>& act,
                    const MadeProbe& probe) {
  const pid_t pid = ::fork();
  if (pid < 0) return {false, -1, std::strerror(errno), {}};
  if (pid == 0) {
    // Runs before PTRACE_TRACEME, so names made by setup are not recorded.
    setup();
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
    ::raise(SIGSTOP);
    act();
    ::_exit(0);
  }
  MadeRun run;
  if (WaitForStart(pid, run) < 0) return run;
  return Follow(pid, probe);
}

MadeRun WatchProgramMaking(const std::vector<std::string>& argv, const std::string& folder,
                           const std::vector<std::string>& environment, const std::string& input,
                           const std::function<void()>& setup, const MadeProbe& probe) {
  std::vector<char*> args;
  // The pointers refer to argv's own strings, which must stay unchanged until execv; the null
  // pointer added below ends the list.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return {false, -1, std::strerror(errno), {}};
  if (pid == 0) {
    // Done first, so that input, the output files and a relative argv[0] are all looked up in
    // folder.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    // putenv keeps the pointer and not a copy; the strings live in the child's memory until execv
    // takes them over.
    for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
    const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // Comes after the output files are opened, so a umask or group set here has no effect on them.
    setup();
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  MadeRun run;
  if (WaitForStart(pid, run) < 0) return run;
  return Follow(pid, probe);
}

std::vector<MakerSetting> MakerSettings() {
  // A file asked for with 0666 stays 0666 under umask 000 and becomes 0664 under 002, which the
  // stranger's group may write. In a folder with a default ACL the umask is not applied, so 022
  // takes nothing away.
  return {{"umask 000", 0, false, false},
          {"umask 002, the maker's group the stranger's", 002, true, false},
          {"a default ACL giving the stranger write", 022, false, true}};
}

void EnterSetting(const MakerSetting& setting) {
  ::umask(setting.umask);
  // The user stays the same and only the groups change, so what the maker creates normally belongs
  // to the stranger's group. On failure the process ends with 125, before it makes anything under
  // the wrong group.
  if (setting.strangersGroup) {
    const gid_t group = kOtherGroup;
    if (::setgroups(1, &group) != 0 || ::setresgid(group, group, group) != 0) ::_exit(125);
  }
}

std::string PrepareFolder(const MakerSetting& setting, const std::string& folder) {
  if (!setting.defaultAcl) return "";
  // The mask of 7 lets the stranger's entry count in full. A new file's mask is narrowed by the
  // group bits of the mode it is made with: 0666 leaves the stranger read and write, 0644 only
  // read, 0600 nothing.
  const std::string acl = AclBytes({{kAclUserObj, 7, kAclNoId},
                                    {kAclUser, 7, kOtherUser},
                                    {kAclGroupObj, 5, kAclNoId},
                                    {kAclMask, 7, kAclNoId},
                                    {kAclOther, 5, kAclNoId}});
  if (::setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
    return std::string("no default ACL here: ") + std::strerror(errno);
  return "";
}

std::string StrangerWrites(const MadeName& made) {
  const int answer = AsOtherUser([&] {
    if (made.folder) {
      const std::string planted = made.path + "/.planted-by-a-stranger";
      // A folder can't be opened for writing, so making a name in it is the test. O_EXCL makes
      // sure the name is new, and it is removed again.
      const int fd = ::open(planted.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0) return 0;
      ::close(fd);
      ::unlink(planted.c_str());
      return 2;
    }
    // O_NONBLOCK keeps a FIFO without a reader from blocking the probe while the maker stands
    // still. O_NOFOLLOW counts a symbolic link as refused, and without O_TRUNC the file's content
    // is left alone.
    const int fd =
        ::open(made.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return 0;
    ::close(fd);
    return 1;
  });
  if (answer == 120) return "(could not act as the other user)";
  return answer == 1 ? "opened for writing" : answer == 2 ? "made a name in" : "";
}

}  // namespace testsupport
