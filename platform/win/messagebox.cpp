#include "platform/win/messagebox.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/win/codepage.h"

namespace win {

namespace {

std::mutex& HandlerLock() {
  static std::mutex lock;
  return lock;
}

MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

}  // namespace

int MessageBoxW(void* /*owner*/, const std::u16string& text, const std::u16string& caption,
                unsigned type) {
  MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> guard(HandlerLock());
    handler = Handler();
  }
  if (handler) return handler(text, caption, type);
  std::fprintf(stderr, "[%s] %s\n", Utf16ToUtf8(caption).c_str(), Utf16ToUtf8(text).c_str());
  const unsigned buttons = type & 0x0F;
  return (buttons == MB_OKCANCEL || buttons == MB_RETRYCANCEL) ? IDCANCEL : IDOK;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> guard(HandlerLock());
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace win
