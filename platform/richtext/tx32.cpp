/*
 * Creates control windows and keeps the error code and version that callers query afterwards. The
 * state is per thread, so a failure must be queried on the thread that made the attempt.
 * Tx32CreationRefused runs before a window is made and clears the previous error when it finds no
 * obstacle; later steps then record their own failures.
 */
#include "platform/richtext/tx32.h"

#include "platform/classlib/cwnd.h"
#include "platform/classlib/winstyles.h"
#include "platform/classlib/wndclass.h"
#include "platform/richtext/control.h"

namespace richtext {
namespace {

struct Tx32State {
  DWORD lastError = 0;
  int failures = 0;
  DWORD version = kTxVersion;
};

Tx32State& State() {
  thread_local Tx32State state;
  return state;
}

void SetError(DWORD number) {
  // Error 1001 is stored as 0x010203E9: group 1, module 2, number 0x3E9. Zero stays plain 0,
  // without group or module bits.
  State().lastError = number ? (kTxGroupWindow << 24) | (kTxModule << 16) | number : 0;
}

}  // namespace

void FailNextCreationsForTesting(int count) { State().failures = count; }
void SetVersionForTesting(DWORD version) { State().version = version; }
void ResetTx32ForTesting() { State() = Tx32State{}; }

bool Tx32CreationRefused(HWND parent) {
  RegisterControlClass();
  if (State().failures > 0) {
    --State().failures;
    SetError(kErrCreateRefused);
    return true;
  }
  // Null passes this test; Tx32CreateControl rejects it separately.
  if (parent && !IsWindow(parent)) {
    SetError(kErrNoParent);
    return true;
  }
  SetError(0);
  return false;
}

}  // namespace richtext

HWND Tx32CreateControl(HWND parent, UINT id, const RECT& rect, const richtext::TxFontDesc* font) {
  if (richtext::Tx32CreationRefused(parent)) return nullptr;
  if (!parent) {
    // Must follow the refusal check, which has just reset the error to 0.
    richtext::SetError(richtext::kErrNoParent);
    return nullptr;
  }
  const HWND hwnd =
      CreateWindowEx(0, richtext::kControlClass, "", WS_CHILD | WS_TABSTOP, rect, parent,
                     static_cast<int>(id), const_cast<richtext::TxFontDesc*>(font));
  if (!hwnd) richtext::SetError(richtext::kErrCreateRefused);
  return hwnd;
}

long Tx32GetErrorNumber() { return static_cast<long>(richtext::State().lastError & 0xFFFF); }
DWORD Tx32GetVersion() { return richtext::State().version; }
DWORD Tx32GetLastError() { return richtext::State().lastError; }
