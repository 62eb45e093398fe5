#pragma once
// Acting as another user for plain files: the archive set's `Impersonate` with its user
// name, domain and password.
//
// Every use logs the account on first, through the same logon check as the credentials
// prompt (an account that does not log on raises EOSError with the logon failure). Then:
// - a process that can take on other accounts (the administrator) opens or tests the file
//   with that account's rights, in a short-lived child process (platform/files/actasuser.h);
// - any other process cannot take on an account: it opens or tests the file with its own
//   rights, so a file it cannot read is refused like any unreadable file.
// The domain "." and the empty domain name the local machine. Texts reach the system as
// UTF-8; the copies of the password made on the way are wiped.

#include <memory>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "platform/files/actasuser.h"

namespace credentials {
class Authenticator;
}

// Refers to the caller's texts, so the password is not copied on the way.
struct TImpersonation {
  const WideString& UserName;
  const WideString& Domain;
  const WideString& Password;
  // Asks whether the account logs on; nullptr: the system's own check.
  credentials::Authenticator* LogonCheck = nullptr;
};

// Raises EOSError "System Error.  Code: 13.\r\nLogon failure: unknown user name or bad
// password." unless the account logs on.
void LogOnImpersonated(const TImpersonation& Account);

// Whether the plain file exists for the account. Logon and switching failures raise
// EOSError.
bool ImpersonatedFileExists(const TImpersonation& Account, const WideString& FileName);

// A file opened as the account (see above). Modes as TFileStream's for existing files:
// read-only, or read-write for fmOpenWrite and fmOpenReadWrite. Logon and switching
// failures raise EOSError; a file the account cannot open raises EFOpenError
// 'Cannot open file "%s". %s'.
class TImpersonationFileStream : public THandleStream {
 public:
  TImpersonationFileStream(const WideString& FileName, const WideString& Password,
                           const WideString& Domain, const WideString& UserName, uint16_t Mode,
                           credentials::Authenticator* LogonCheck = nullptr);
  // A file opened as the identity a logon check handed out (credentials::CheckCredentials
  // with a token), without logging on again; as above otherwise. A closed token raises
  // EOSError.
  TImpersonationFileStream(const WideString& FileName, const win::UserToken& Token, uint16_t Mode);
  ~TImpersonationFileStream() override;
  const WideString& FileName() const { return fileName_; }

 private:
  struct Opened {
    std::unique_ptr<TFileStream> ownRights;
    win::OwnedFile otherRights;
    int Handle() const;
  };
  TImpersonationFileStream(Opened Source, const WideString& FileName);
  static Opened Open(const WideString& FileName, const TImpersonation& Account, uint16_t Mode);
  // As the token's identity; nullptr: with the caller's own rights.
  static Opened OpenAs(const WideString& FileName, const win::UserToken* Token, uint16_t Mode);

  WideString fileName_;
  Opened source_;
};
