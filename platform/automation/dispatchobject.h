#pragma once
// DispatchObject: the served side of a dual interface I, answered from I's member table
// (rows written with DispMethod). It gives the object IUnknown (ComObject, also answering
// ISupportErrorInfo and any further listed interfaces), type information from the table,
// name look-up and Invoke through the rows; the class itself implements I's members.
//
//   class TStream final : public DispatchObject<ISetStream> {
//    public:
//     TStream() : DispatchObject(ISetStreamDisp()) {}
//     HRESULT Read(int32_t Count, OleVariant& Result) override { ... }
//     ...
//   };

#include <stdexcept>

#include "platform/automation/comobject.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/errorinfo.h"

template <class I, class... More>
class DispatchObject : public ComObject<I, ISupportErrorInfo, More...> {
 public:
  // The table must be I's: its rows call I's members on this object.
  explicit DispatchObject(const DispInterface& table) : table_(table) {
    if (table.iid != ComInterface<I>::kIid)
      throw std::logic_error("The member table belongs to another interface");
  }

  HRESULT GetTypeInfoCount(uint32_t* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(uint32_t index, LCID, ITypeInfo** info) override {
    if (info == nullptr) return E_POINTER;
    if (index != 0) return DISP_E_BADINDEX;
    *info = CreateDispTypeInfo(table_).Detach();
    return S_OK;
  }
  HRESULT GetIDsOfNames(const IID&, const OLECHAR* const* names, uint32_t count, LCID,
                        DISPID* dispids) override {
    return DispGetIDsOfNames(table_, names, count, dispids);
  }
  HRESULT Invoke(DISPID dispid, const IID&, LCID, uint16_t flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override {
    return DispInvoke(table_, static_cast<I&>(*this), dispid, flags, params, result, excepInfo,
                      argErr);
  }
  HRESULT InterfaceSupportsErrorInfo(const IID& iid) override {
    return iid == ComInterface<I>::kIid ? S_OK : S_FALSE;
  }

 protected:
  // Runs a member body; an exception becomes the member's result, with error information
  // carrying its message.
  template <class F>
  HRESULT Safe(F&& body) {
    try {
      body();
      return S_OK;
    } catch (...) {
      return HandleSafeCallException(std::current_exception(), ComInterface<I>::kIid);
    }
  }

 private:
  const DispInterface& table_;
};
