/*
 * Checks an account's logon, then opens or tests a plain file for it. The existence test and the
 * opening by name and password both go through LogOnImpersonated before they touch the file, and
 * then ask win::CanActAsOtherUser whose rights apply. Both ways of opening end in OpenAs, which
 * puts the file into one of the two owners of an Opened. The private constructor gives that file's
 * handle to THandleStream and keeps the owner for the stream's lifetime. A win::SystemError caught
 * on the way leaves as EOSError.
 */
#include "framework/archives/impersonation.h"

#include <cerrno>
#include <string>

#include "framework/credentials/logoncheck.h"
#include "framework/credentials/wipe.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/codepage.h"
#include "platform/win/error.h"
#include "platform/win/volumes.h"

namespace {

// A narrow copy of the password that is wiped when it goes.
class NarrowSecret {
 public:
  explicit NarrowSecret(const WideString& text) : text_(win::Utf16ToUtf8(text)) {}
  ~NarrowSecret() { credentials::WipeString(text_); }
  NarrowSecret(const NarrowSecret&) = delete;
  NarrowSecret& operator=(const NarrowSecret&) = delete;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

std::string AccountName(const TImpersonation& Account) {
  return win::Utf16ToUtf8(Account.UserName);
}

// The system's failure as the class library raises it.
[[noreturn]] void RaiseSystemError(const win::SystemError& failure) {
  throw EOSError(failure.code().value(), u"System Error.  Code: " +
                                             AnsiToWide(std::to_string(failure.code().value())) +
                                             u".\r\n" + Utf8ToWide(failure.what()));
}

}  // namespace

void LogOnImpersonated(const TImpersonation& Account) {
  const std::string domain =
      Account.Domain == u"." ? std::string() : win::Utf16ToUtf8(Account.Domain);
  // Being a local object, the copy is wiped by its destructor on the throw below as well as on a
  // normal return.
  const NarrowSecret password(Account.Password);
  if (!credentials::CheckCredentials(domain, AccountName(Account), password.Text(),
                                     Account.LogonCheck)) {
    throw EOSError(
        EACCES, u"System Error.  Code: 13.\r\nLogon failure: unknown user name or bad password.");
  }
}

bool ImpersonatedFileExists(const TImpersonation& Account, const WideString& FileName) {
  LogOnImpersonated(Account);
  if (!win::CanActAsOtherUser()) return WideFileExists(FileName);
  const std::string native = win::NativeFileName(FileName);
  // A name without a native form counts as a missing file here, while OpenAs turns the same case
  // into an ENOENT open error.
  if (native.empty()) return false;
  try {
    return win::FileExistsAsUser(AccountName(Account), native);
  } catch (const win::SystemError& failure) {
    RaiseSystemError(failure);
  }
}

// OpenAs fills just one of the two owners, so a null ownRights means the handle is in otherRights.
int TImpersonationFileStream::Opened::Handle() const {
  return ownRights ? ownRights->Handle() : otherRights.Get();
}

TImpersonationFileStream::Opened TImpersonationFileStream::Open(const WideString& FileName,
                                                                const TImpersonation& Account,
                                                                uint16_t Mode) {
  LogOnImpersonated(Account);
  if (!win::CanActAsOtherUser()) return OpenAs(FileName, nullptr, Mode);
  win::UserToken token;
  try {
    token = win::UserToken::ForAccount(AccountName(Account));
  } catch (const win::SystemError& failure) {
    RaiseSystemError(failure);
  }
  return OpenAs(FileName, &token, Mode);
}

TImpersonationFileStream::Opened TImpersonationFileStream::OpenAs(const WideString& FileName,
                                                                  const win::UserToken* Token,
                                                                  uint16_t Mode) {
  Opened opened;
  // The low two bits choose the access. Mode 0x21 gives access 1, and the own-rights branch adds
  // the 0x20 back for TFileStream; the token branch only asks whether access differs from
  // fmOpenRead.
  const uint16_t access = Mode == fmCreate ? fmOpenReadWrite : (Mode & 3);
  if (Token == nullptr) {
    // Never creates: the account's file must be there already.
    opened.ownRights =
        std::make_unique<TFileStream>(FileName, static_cast<uint16_t>(access | (Mode & 0xF0)));
    return opened;
  }
  const std::string native = win::NativeFileName(FileName);
  win::UserFileOpen file;
  if (native.empty()) {
    // Joins the path of a failed open, so the caller gets the same EFOpenError for both.
    file.error = ENOENT;
  } else {
    try {
      file = win::OpenFileAsUser(*Token, native, access != fmOpenRead);
    } catch (const win::SystemError& failure) {
      RaiseSystemError(failure);
    }
  }
  if (file.error != 0) {
    throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + SysErrorMessage(file.error));
  }
  opened.otherRights = std::move(file.file);
  return opened;
}

TImpersonationFileStream::TImpersonationFileStream(const WideString& FileName,
                                                   const WideString& Password,
                                                   const WideString& Domain,
                                                   const WideString& UserName, uint16_t Mode,
                                                   credentials::Authenticator* LogonCheck)
    : TImpersonationFileStream(
          Open(FileName, TImpersonation{UserName, Domain, Password, LogonCheck}, Mode), FileName) {}

TImpersonationFileStream::TImpersonationFileStream(const WideString& FileName,
                                                   const win::UserToken& Token, uint16_t Mode)
    : TImpersonationFileStream(
          [&] {
            // Tested before the rights are chosen, so a closed token raises even in a process that
            // would go on with its own rights and ignore it.
            if (!Token.Valid()) RaiseSystemError(win::SystemError(EBADF, "The token is closed."));
            return OpenAs(FileName, win::CanActAsOtherUser() ? &Token : nullptr, Mode);
          }(),
          FileName) {}

// The base class is initialised before the members, so Handle() is read while Source still owns
// the file; only then does source_ take it over. Reading the handle after the move would find an
// emptied Opened.
TImpersonationFileStream::TImpersonationFileStream(Opened Source, const WideString& FileName)
    : THandleStream(Source.Handle()), fileName_(FileName), source_(std::move(Source)) {}

TImpersonationFileStream::~TImpersonationFileStream() = default;
