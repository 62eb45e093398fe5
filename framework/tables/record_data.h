#pragma once
// The bytes of a writable table's records, all of them. Growing the array leaves its new
// bytes uncleared: the table reads the records over them at once, so clearing megabytes
// first would only double the work of opening.

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
class TUnclearedAllocator : public std::allocator<T> {
 public:
  template <class U>
  struct rebind {
    using other = TUnclearedAllocator<U>;
  };
  TUnclearedAllocator() = default;
  template <class U>
  explicit TUnclearedAllocator(const TUnclearedAllocator<U>&) noexcept {}

  // Value-less construction leaves the value as it is; every other form is the usual one.
  template <class U>
  void construct(U* Where) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(Where)) U;
  }
  template <class U, class... Args>
  void construct(U* Where, Args&&... Values) {
    ::new (static_cast<void*>(Where)) U(std::forward<Args>(Values)...);
  }
};

using TRecordData = std::vector<uint8_t, TUnclearedAllocator<uint8_t>>;
