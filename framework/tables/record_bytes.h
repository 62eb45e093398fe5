#pragma once
// Reading values out of a record's bytes and ordering them, shared by key search and by
// keeping a keyed table in order. Records are byte arrays with no alignment, so values are
// copied out rather than read through a cast pointer.

#include <cstdint>
#include <cstring>

namespace tablebytes {

template <class T>
T LoadAt(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// -1, 0 or 1; compares instead of subtracting, so values far apart cannot overflow.
template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace tablebytes
