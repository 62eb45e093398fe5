#pragma once
// Opening and testing files with the rights of another local account.
//
// Only the administrator (effective user 0) can take on another account here. Then a
// short-lived child process takes on the account (its groups, group and user id, in that
// order, so no right of the caller is left) and opens or tests the file; an opened file
// travels back to the caller over a socket pair. The caller then reads and writes the file
// it got, whose rights were settled when the account opened it, as a handle opened while
// impersonating stays usable after the impersonation ends.
//
// Any other caller cannot take on an account: these functions refuse with EPERM, and the
// caller falls back to its own rights.
//
// Failures to take on the account raise SystemError: ENOENT for an account the system does
// not know, EPERM as said, the child's own errno for a failed switch, ECHILD when the child
// ends without an answer, ETIMEDOUT when it does not answer within 30 seconds. What the
// account itself may not do is an answer, not a failure.

#include <cstdint>
#include <string>
#include <vector>

namespace win {

// An open file descriptor, closed when the object goes.
class OwnedFile {
 public:
  OwnedFile() = default;
  explicit OwnedFile(int descriptor) : descriptor_(descriptor) {}
  ~OwnedFile();
  OwnedFile(OwnedFile&& other) noexcept : descriptor_(other.Release()) {}
  OwnedFile& operator=(OwnedFile&& other) noexcept;
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;

  int Get() const { return descriptor_; }
  int Release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
  }
  bool Valid() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

// True when the calling process can take on other accounts.
bool CanActAsOtherUser();

// The identity of a local account as a process takes it on to act as the account: its
// user and group ids and its groups, looked up once when the token is made. The logon
// check hands one out for the account it let in, so what is then done as the account is
// done as the identity that logged on. Owned by whoever holds it; a token made empty or
// closed names nobody, and acting with it fails with EBADF.
class UserToken {
 public:
  UserToken() = default;
  // SystemError ENOENT for an account the system does not know.
  static UserToken ForAccount(const std::string& user);

  bool Valid() const { return valid_; }
  const std::string& User() const { return user_; }
  std::uint32_t UserId() const { return uid_; }
  std::uint32_t GroupId() const { return gid_; }
  const std::vector<std::uint32_t>& Groups() const { return groups_; }
  void Close();

 private:
  bool valid_ = false;
  std::string user_;
  std::uint32_t uid_ = 0;
  std::uint32_t gid_ = 0;
  std::vector<std::uint32_t> groups_;
};

// Opens an existing file (native path) as `user`, read-only or read-write. When the account
// cannot open it, `file` stays invalid and `error` holds why (EACCES, ENOENT, EISDIR for a
// folder ...).
struct UserFileOpen {
  OwnedFile file;
  int error = 0;
};
UserFileOpen OpenFileAsUser(const std::string& user, const std::string& nativePath, bool write);
UserFileOpen OpenFileAsUser(const UserToken& token, const std::string& nativePath, bool write);

// Whether `user` sees a file (not a folder) at the native path.
bool FileExistsAsUser(const std::string& user, const std::string& nativePath);
bool FileExistsAsUser(const UserToken& token, const std::string& nativePath);

}  // namespace win
