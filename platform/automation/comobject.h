#pragma once
// IUnknown written once. A class lists the interfaces it implements and gets
// QueryInterface, AddRef and Release for them:
//
//   class TStreamWrapper final : public ComObject<ISetStream, ISupportErrorInfo> { ... };
//
// QueryInterface answers every listed interface and each interface it derives from, up
// to IUnknown (answered through the first listed interface, so an object has one
// identity). An interface names its IID and its base through ComInterface, next to its
// declaration; a class listing an interface without one does not compile.
//
// ComObject counts references atomically (objects may be released on any thread) and
// deletes itself when the count returns to zero. A new object has count 0 until its first
// AddRef, usually by the ComPtr that takes it. OwnedComObject answers QueryInterface the
// same way but is not counted: its owner frees it (a component, a member of another
// object).

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "platform/automation/unknown.h"

namespace automation_detail {

// The address of the listed interface's part of `self` when iid names the interface or
// one of its bases; nullptr otherwise.
template <class Interface, class Self>
void* FindIn(Self* self, const IID& iid) {
  if constexpr (std::is_same_v<Interface, IUnknown>) {
    return nullptr;  // IUnknown is answered once, by the first interface
  } else {
    if (iid == ComInterface<Interface>::kIid) return static_cast<Interface*>(self);
    using Base = typename ComInterface<Interface>::Base;
    static_assert(std::is_base_of_v<Base, Interface>, "ComInterface names a wrong base");
    return FindIn<Base>(static_cast<Interface*>(self), iid);
  }
}

template <class First, class... Rest, class Self>
void* Find(Self* self, const IID& iid) {
  if (iid == IID_IUnknown) return static_cast<IUnknown*>(static_cast<First*>(self));
  void* found = FindIn<First>(self, iid);
  (void)(found != nullptr || (((found = FindIn<Rest>(self, iid)) != nullptr) || ...));
  return found;
}

}  // namespace automation_detail

template <class... Interfaces>
class ComObject : public Interfaces... {
  static_assert(sizeof...(Interfaces) > 0, "a COM object implements an interface");

 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = automation_detail::Find<Interfaces...>(this, iid);
    if (*object == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() override {
    // acq_rel: everything done through other references happens before the delete.
    const uint32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;  // through Release only

 private:
  std::atomic<uint32_t> count_{0};
};

template <class... Interfaces>
class OwnedComObject : public Interfaces... {
  static_assert(sizeof...(Interfaces) > 0, "a COM object implements an interface");

 public:
  OwnedComObject(const OwnedComObject&) = delete;
  OwnedComObject& operator=(const OwnedComObject&) = delete;

  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = automation_detail::Find<Interfaces...>(this, iid);
    return *object == nullptr ? E_NOINTERFACE : S_OK;
  }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }

 protected:
  OwnedComObject() = default;
  ~OwnedComObject() = default;
};
