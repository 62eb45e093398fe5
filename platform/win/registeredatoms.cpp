/*
 * Both kinds of registration share one table under one mutex, so the same name gets the same
 * number as a clipboard format and as a window message.
 */
#include "platform/win/registeredatoms.h"

#include <map>
#include <mutex>

namespace win {

namespace {

unsigned Register(const std::u16string& name) {
  if (name.empty()) return 0;
  static std::mutex lock;
  static std::map<std::u16string, unsigned> numbers;  // by the name in upper case (ASCII)
  std::u16string key = name;
  for (char16_t& c : key) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  std::lock_guard guard(lock);
  if (const auto it = numbers.find(key); it != numbers.end()) return it->second;
  // Names are not removed, so the size gives the next number: 0xC000 first, 0xC002 third, and the
  // 16385th is refused.
  const unsigned next = 0xC000 + static_cast<unsigned>(numbers.size());
  if (next > 0xFFFF) return 0;
  numbers.emplace(std::move(key), next);
  return next;
}

}  // namespace

unsigned RegisterClipboardFormatW(const std::u16string& name) { return Register(name); }
unsigned RegisterWindowMessageW(const std::u16string& name) { return Register(name); }

}  // namespace win
