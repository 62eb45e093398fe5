/*
 * Runs a command through the object's message map, packing id and code into wParam as a window's
 * WM_COMMAND would.
 */
#include "platform/classlib/ccmdtarget.h"

BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
  const msgmap::Entry* entry = msgmap::FindCommand(GetMessageMap(), id, static_cast<UINT>(code));
  LRESULT ignored = 0;
  return entry ? entry->invoke(*this, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0,
                               &ignored)
               : FALSE;
}
