#pragma once
// Wiping secrets: the bytes are overwritten through a volatile view, so the compiler cannot
// drop the stores as dead, before the memory is given up.

#include <cstddef>
#include <string>

namespace credentials {

void WipeBytes(void* data, std::size_t size);
// Overwrites every byte the string holds (its whole capacity) with zeros, then empties it.
void WipeString(std::string& text);

}  // namespace credentials
