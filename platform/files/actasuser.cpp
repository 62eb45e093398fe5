#include "platform/files/actasuser.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/win/error.h"

namespace win {

OwnedFile::~OwnedFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

OwnedFile& OwnedFile::operator=(OwnedFile&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = other.Release();
  }
  return *this;
}

bool CanActAsOtherUser() { return ::geteuid() == 0; }

namespace {

// How long the child may take: an open on a stalled network mount must not hang the caller.
constexpr int kChildAnswerMs = 30000;

struct Account {
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;
};

// Everything the child needs is taken from the token before the fork: after it, the child
// may only make plain system calls.
Account AccountOf(const UserToken& token) {
  if (!token.Valid()) ThrowSystemError(EBADF, "Cannot act as a closed token");
  Account account;
  account.uid = static_cast<uid_t>(token.UserId());
  account.gid = static_cast<gid_t>(token.GroupId());
  for (const std::uint32_t group : token.Groups())
    account.groups.push_back(static_cast<gid_t>(group));
  return account;
}

struct Answer {
  int switchError = 0;  // errno of the child's switch to the account
  int error = 0;        // errno of the action
  int exists = 0;       // FileExistsAsUser's answer
};

enum class Action { Open, OpenForWriting, Exists };

// The child: take on the account, act, send the answer (with the descriptor of an opened
// file), end. Only async-signal-safe calls: the parent may have other threads.
[[noreturn]] void RunChild(int channel, const Account& account, const char* path, Action action) {
  Answer answer;
  int opened = -1;
  // Groups first, then the group, then the user: each step needs the rights the next
  // one gives up. Raw calls: they change this one thread, which is all the child has.
  if (::syscall(SYS_setgroups, account.groups.size(), account.groups.data()) != 0 ||
      ::syscall(SYS_setresgid, account.gid, account.gid, account.gid) != 0 ||
      ::syscall(SYS_setresuid, account.uid, account.uid, account.uid) != 0) {
    answer.switchError = errno;
  } else if (action == Action::Exists) {
    struct stat st {};
    answer.exists = ::stat(path, &st) == 0 && !S_ISDIR(st.st_mode) ? 1 : 0;
  } else {
    // Without waiting for a writer, should the path name a pipe.
    opened = ::open(path, (action == Action::Open ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    if (opened < 0) {
      answer.error = errno;
    } else if (::fstat(opened, &st) != 0 || S_ISDIR(st.st_mode)) {
      answer.error = S_ISDIR(st.st_mode) ? EISDIR : errno;
      ::close(opened);
      opened = -1;
    } else {
      ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
    }
  }
  iovec part{&answer, sizeof answer};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (opened >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &opened, sizeof(int));
  }
  const bool sent = ::sendmsg(channel, &message, MSG_NOSIGNAL) == sizeof answer;
  ::_exit(sent ? 0 : 1);
}

// Runs the action in a child as the account; answers the child's answer and, for an
// opened file, the descriptor.
Answer RunAsUser(const UserToken& token, const std::string& path, Action action,
                 OwnedFile* opened) {
  const std::string& user = token.User();
  if (!CanActAsOtherUser()) ThrowSystemError(EPERM, "Cannot act as " + user);
  const Account account = AccountOf(token);
  int channel[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
    ThrowSystemError(errno, "Cannot act as " + user);
  OwnedFile ours(channel[0]);
  OwnedFile theirs(channel[1]);
  const pid_t child = ::fork();
  if (child < 0) ThrowSystemError(errno, "Cannot act as " + user);
  if (child == 0) {
    ::close(channel[0]);
    RunChild(channel[1], account, path.c_str(), action);
  }
  theirs = OwnedFile();  // the channel ends when the child does

  Answer answer;
  int error = 0;
  pollfd ready{ours.Get(), POLLIN, 0};
  int polled;
  do {
    polled = ::poll(&ready, 1, kChildAnswerMs);
  } while (polled < 0 && errno == EINTR);
  if (polled <= 0) {
    error = polled == 0 ? ETIMEDOUT : errno;
    ::kill(child, SIGKILL);
  } else {
    iovec part{&answer, sizeof answer};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do {
      got = ::recvmsg(ours.Get(), &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof answer)) error = got < 0 ? errno : ECHILD;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
      if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS) {
        int descriptor = -1;
        std::memcpy(&descriptor, CMSG_DATA(header), sizeof(int));
        OwnedFile received(descriptor);
        if (opened != nullptr && error == 0) *opened = std::move(received);
      }
    }
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (error != 0) ThrowSystemError(error, "No answer from the process acting as " + user);
  if (answer.switchError != 0) ThrowSystemError(answer.switchError, "Cannot act as " + user);
  return answer;
}

}  // namespace

UserToken UserToken::ForAccount(const std::string& user) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  const int error = ::getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found);
  if (error != 0) ThrowSystemError(error, "Cannot look up account " + user);
  if (found == nullptr) ThrowSystemError(ENOENT, "Unknown account " + user);
  std::vector<gid_t> groups;
  int count = 32;
  for (;;) {
    groups.resize(static_cast<std::size_t>(count));
    const int previous = count;
    if (::getgrouplist(user.c_str(), entry.pw_gid, groups.data(), &count) >= 0) break;
    if (count <= previous) count = previous * 2;
  }
  groups.resize(static_cast<std::size_t>(count));
  UserToken token;
  token.valid_ = true;
  token.user_ = user;
  token.uid_ = entry.pw_uid;
  token.gid_ = entry.pw_gid;
  token.groups_.assign(groups.begin(), groups.end());
  return token;
}

void UserToken::Close() { *this = UserToken(); }

UserFileOpen OpenFileAsUser(const UserToken& token, const std::string& nativePath, bool write) {
  UserFileOpen result;
  const Answer answer =
      RunAsUser(token, nativePath, write ? Action::OpenForWriting : Action::Open, &result.file);
  result.error = answer.error;
  if (result.error == 0 && !result.file.Valid())
    ThrowSystemError(ECHILD, "No file from the process acting as " + token.User());
  return result;
}

bool FileExistsAsUser(const UserToken& token, const std::string& nativePath) {
  return RunAsUser(token, nativePath, Action::Exists, nullptr).exists != 0;
}

UserFileOpen OpenFileAsUser(const std::string& user, const std::string& nativePath, bool write) {
  if (!CanActAsOtherUser()) ThrowSystemError(EPERM, "Cannot act as " + user);
  return OpenFileAsUser(UserToken::ForAccount(user), nativePath, write);
}

bool FileExistsAsUser(const std::string& user, const std::string& nativePath) {
  if (!CanActAsOtherUser()) ThrowSystemError(EPERM, "Cannot act as " + user);
  return FileExistsAsUser(UserToken::ForAccount(user), nativePath);
}

}  // namespace win
