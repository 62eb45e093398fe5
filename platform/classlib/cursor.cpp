/*
 * Uses the system cursor's number itself as the handle value, so no cursor objects exist or need
 * freeing.
 */
#include "platform/classlib/cursor.h"

namespace {
HCURSOR& Current() {
  // Each thread has its own current cursor, starting as null.
  thread_local HCURSOR current = nullptr;
  return current;
}
}  // namespace

HCURSOR LoadCursor(HINSTANCE module, LPCTSTR name) {
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  if (module || (id != 32512 && id != 32514)) return nullptr;
  return reinterpret_cast<HCURSOR>(id);  // a system cursor's handle is its number here
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR before = Current();
  Current() = cursor;
  return before;
}

UINT CurrentCursorId() { return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(Current())); }
