#include "platform/win/messagebox.h"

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

int MessageBoxW(void* owner, const std::u16string& text, const std::u16string& caption,
                unsigned type) {
  MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> guard(HandlerLock());
    handler = Handler();
  }
  if (!handler)
    throw MessageBoxUnanswered("message box [" + Utf16ToUtf8(caption) + "] " + Utf16ToUtf8(text) +
                               ": nobody is there to answer it");
  return handler(MessageBoxRequest{owner, text, caption, type});
}

int MessageBoxA(void* owner, std::string_view text, std::string_view caption, unsigned type) {
  return MessageBoxW(owner, Cp1252ToUtf16(text), Cp1252ToUtf16(caption), type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> guard(HandlerLock());
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace win
