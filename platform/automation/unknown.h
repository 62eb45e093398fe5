#pragma once
// The object model: IUnknown reference counting, IDispatch late binding, ISupportErrorInfo,
// the call records of Invoke, and ComPtr, the reference-holding pointer.

#include <cstdint>
#include <utility>

#include "platform/automation/bstr.h"
#include "platform/automation/guid.h"
#include "platform/automation/types.h"

struct VARIANT;
using VARIANTARG = VARIANT;
struct ITypeInfo;

inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_ISupportErrorInfo{
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ITypeInfo{0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IUnknown {
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;  // objects go through Release
};

// Arguments of one Invoke: rgvarg holds the arguments last first; the first cNamedArgs
// of them are named by rgdispidNamedArgs.
struct DISPPARAMS {
  VARIANTARG* rgvarg = nullptr;
  DISPID* rgdispidNamedArgs = nullptr;
  uint32_t cArgs = 0;
  uint32_t cNamedArgs = 0;
};

struct EXCEPINFO {
  uint16_t wCode = 0;
  uint16_t wReserved = 0;
  BSTR bstrSource = nullptr;
  BSTR bstrDescription = nullptr;
  BSTR bstrHelpFile = nullptr;
  uint32_t dwHelpContext = 0;
  void* pvReserved = nullptr;
  void* pfnDeferredFillIn = nullptr;
  SCODE scode = 0;
};
// Frees the strings of an EXCEPINFO and zeroes it.
void ClearExcepInfo(EXCEPINFO& info);

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
  virtual HRESULT GetTypeInfo(uint32_t index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, uint32_t count,
                                LCID lcid, DISPID* dispids) = 0;
  virtual HRESULT Invoke(DISPID dispid, const IID& iid, LCID lcid, uint16_t flags,
                         DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                         uint32_t* argErr) = 0;
};

struct ISupportErrorInfo : IUnknown {
  virtual HRESULT InterfaceSupportsErrorInfo(const IID& iid) = 0;
};

// Holds one reference to an interface.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a new reference.
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  // Takes over a reference the caller already holds.
  static ComPtr Adopt(T* p) {
    ComPtr c;
    c.p_ = p;
    return c;
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Gives up the reference to the caller.
  T* Detach() { return std::exchange(p_, nullptr); }
  // For out parameters: releases the old reference, returns the slot.
  T** Put() {
    Reset();
    return &p_;
  }

  // QueryInterface for another interface; empty when the object does not answer it.
  template <class U>
  ComPtr<U> As(const IID& iid) const {
    ComPtr<U> out;
    if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(out.Put()));
    return out;
  }

 private:
  T* p_ = nullptr;
};

// The IID of an interface and the interface it derives from, declared beside the
// interface; ComObject (comobject.h) answers QueryInterface from them.
template <class Interface>
struct ComInterface;

template <>
struct ComInterface<IDispatch> {
  static constexpr const IID& kIid = IID_IDispatch;
  using Base = IUnknown;
};
template <>
struct ComInterface<ISupportErrorInfo> {
  static constexpr const IID& kIid = IID_ISupportErrorInfo;
  using Base = IUnknown;
};
template <>
struct ComInterface<ITypeInfo> {
  static constexpr const IID& kIid = IID_ITypeInfo;
  using Base = IUnknown;
};
