#include "framework/credentials/wipe.h"

namespace credentials {

void WipeBytes(void* data, std::size_t size) {
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
  while (size-- > 0) *bytes++ = 0;
}

void WipeString(std::string& text) {
  // Wipe the full capacity: a shorter value may have been assigned over a longer secret.
  text.resize(text.capacity());
  WipeBytes(text.data(), text.size());
  text.clear();
}

}  // namespace credentials
