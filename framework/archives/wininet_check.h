#pragma once
// Failures of internet calls as exceptions with the platform's error text.

#include <cstdint>

#include "framework/archives/baggage_error.h"
#include "platform/rtl/types.h"

// A failed internet call of the archive reader.
class EWinInetBaggage : public EBaggage {
 public:
  using EBaggage::EBaggage;
};
// The same for callers outside the archive reader (the bandwidth report).
class EWinInet : public Exception {
 public:
  using Exception::Exception;
};

// Result non-zero: empty text, ErrorCode 0. Otherwise the calling thread's last error is
// taken (and reset) and the message is "%s: %s (%d)!" with Name, the error's text and its
// number. With ErrorCode the number is stored and nothing raised; without it a non-zero
// number raises EWinInetBaggage (WinInetCheck: EWinInet) with the message.
AnsiString CheckWinInet(intptr_t Result, const char* Name, uint32_t* ErrorCode = nullptr);
AnsiString WinInetCheck(intptr_t Result, const char* Name, uint32_t* ErrorCode = nullptr);
