/*
 * Simulates the cursor and keyboard with one process-wide InputState. Cursor handles point into a
 * constant table, so they need no release. The cursor and key functions that touch the state take
 * its mutex, so they may be called from different threads.
 */
#include "platform/classlib/cursors.h"

#include <array>
#include <mutex>

struct CursorShape {
  UINT_PTR number;
};

namespace {

constexpr std::array<CursorShape, 2> kShapes = {{{kCursorArrow}, {kCursorHand}}};

struct InputState {
  std::mutex mutex;
  HCURSOR shown = &kShapes[0];
  std::array<bool, 256> down{};
  std::array<bool, 256> pressedSinceQuery{};
};

InputState& Input() {
  // Built on first use and then shared by all callers.
  static InputState state;
  return state;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name) {
  if (instance != nullptr) return nullptr;
  const auto number = reinterpret_cast<UINT_PTR>(name);
  for (const CursorShape& shape : kShapes) {
    if (shape.number == number) return &shape;
  }
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  InputState& s = Input();
  std::lock_guard lock(s.mutex);
  const HCURSOR before = s.shown;
  s.shown = cursor;
  return before;
}

HCURSOR GetCursor() {
  InputState& s = Input();
  std::lock_guard lock(s.mutex);
  return s.shown;
}

UINT_PTR CursorNumber(HCURSOR cursor) { return cursor != nullptr ? cursor->number : 0; }

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  InputState& s = Input();
  std::lock_guard lock(s.mutex);
  return s.down[static_cast<size_t>(virtualKey)] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  InputState& s = Input();
  std::lock_guard lock(s.mutex);
  const auto key = static_cast<size_t>(virtualKey);
  SHORT state = s.down[key] ? static_cast<SHORT>(0x8000) : 0;
  // Press and release a key, then query: bit 15 is clear but bit 0 is set, giving 1. The next
  // query gives 0, because reading clears the mark.
  if (s.pressedSinceQuery[key]) state = static_cast<SHORT>(state | 1);
  s.pressedSinceQuery[key] = false;
  return state;
}

void SetKeyState(int virtualKey, bool down) {
  if (virtualKey < 0 || virtualKey > 255) return;
  InputState& s = Input();
  std::lock_guard lock(s.mutex);
  const auto key = static_cast<size_t>(virtualKey);
  // Only the change from up to down counts as a press; repeating down for a held key does not set
  // the mark again.
  if (down && !s.down[key]) s.pressedSinceQuery[key] = true;
  s.down[key] = down;
}
