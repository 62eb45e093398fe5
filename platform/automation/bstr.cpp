/*
 * Keeps each string in one malloc block of prefix, characters and terminator, and hands out a
 * pointer to the characters. Length and release both step back from that pointer, so they work
 * only on strings allocated here.
 */
#include "platform/automation/bstr.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kMaxLength = 1u << 30;

// The length prefix sits in the 4 bytes before the characters (8 reserved for alignment).
constexpr size_t kPrefix = 8;

uint32_t* LengthSlot(BSTR text) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(text) - sizeof(uint32_t));
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length) {
  if (length > kMaxLength) return nullptr;
  // The terminator is added to the length: 3 characters take 8 + 4 * 2 = 16 bytes.
  const size_t bytes = kPrefix + (static_cast<size_t>(length) + 1) * sizeof(OLECHAR);
  char* block = static_cast<char*>(std::malloc(bytes));
  if (block == nullptr) return nullptr;
  BSTR chars = reinterpret_cast<BSTR>(block + kPrefix);
  *LengthSlot(chars) = length;
  if (text != nullptr)
    std::memcpy(chars, text, length * sizeof(OLECHAR));
  else
    std::memset(chars, 0, length * sizeof(OLECHAR));
  chars[length] = 0;
  return chars;
}

// The length ends at the first zero, unlike SysAllocStringLen, which keeps embedded zeros.
BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) return nullptr;
  return SysAllocStringLen(text, static_cast<uint32_t>(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(reinterpret_cast<char*>(text) - kPrefix);
}

uint32_t SysStringLen(BSTR text) { return text == nullptr ? 0 : *LengthSlot(text); }

BSTR SysAllocWide(std::u16string_view text) {
  return SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}

std::u16string BstrToWide(BSTR text) { return std::u16string(text, SysStringLen(text)); }
