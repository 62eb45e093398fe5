#pragma once
// The control library's functions, which callers reach by ordinal:
//   1 Tx32CreateControl, 2 Tx32GetErrorNumber, 5 Tx32GetVersion, 13 Tx32GetLastError.
// Creating registers the control class (control.h) on first use.
//
// Errors: the last error code holds the error number in bits 0-15, the module (kTxModule)
// in bits 16-23 and the group (kTxGroupWindow) in bits 24-31; the error number is the
// same number on its own. A successful creation sets both to 0.

#include "platform/classlib/wintypes.h"
#include "platform/richtext/txmessages.h"

namespace richtext {

inline constexpr DWORD kTxVersion = 1400;
inline constexpr DWORD kTxModule = 2;
inline constexpr DWORD kTxGroupWindow = 1;
inline constexpr DWORD kErrNoParent = 1001;       // the parent window is not alive
inline constexpr DWORD kErrCreateRefused = 1002;  // the window could not be made

// Test seams: the next `count` creations fail with kErrCreateRefused; the version reported
// (0 as a library that reports none). ResetTx32ForTesting undoes both.
void FailNextCreationsForTesting(int count);
void SetVersionForTesting(DWORD version);
void ResetTx32ForTesting();

// Internal to the library: whether a creation must fail, noting the error when it does.
bool Tx32CreationRefused(HWND parent);

}  // namespace richtext

// Ordinal 1: a control window, child of parent, hidden until shown; nullptr on failure.
HWND Tx32CreateControl(HWND parent, UINT id, const RECT& rect, const richtext::TxFontDesc* font);
// Ordinal 2: the error number of the last failure.
long Tx32GetErrorNumber();
// Ordinal 5: the library version in the low 16 bits.
DWORD Tx32GetVersion();
// Ordinal 13: the last error code.
DWORD Tx32GetLastError();
