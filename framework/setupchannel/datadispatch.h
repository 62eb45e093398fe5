#pragma once
// TDataDispatch: the client's IDispatch of one object that lives in the setup server. Name
// look-ups and calls go to the interpreter with the object's index; releasing the last
// reference frees the remote object (one free request).

#include <cstdint>

#include "platform/automation/comobject.h"

class TCustomDataBlockInterpreter;

class TDataDispatch final : public ComObject<IDispatch> {
 public:
  // Registers with the interpreter. The count is 0 until the first AddRef.
  TDataDispatch(TCustomDataBlockInterpreter* interpreter, int32_t index);
  TDataDispatch(const TDataDispatch&) = delete;
  TDataDispatch& operator=(const TDataDispatch&) = delete;

  HRESULT GetTypeInfoCount(uint32_t* count) override;
  HRESULT GetTypeInfo(uint32_t index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, uint32_t count, LCID lcid,
                        DISPID* dispids) override;
  HRESULT Invoke(DISPID dispid, const IID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;

  int32_t ObjectIndex() const { return index_; }
  // Called by the interpreter when it goes: the proxy then sends nothing more.
  void DetachInterpreter() { interpreter_ = nullptr; }

 private:
  ~TDataDispatch() override;  // through Release only

  int32_t index_;
  TCustomDataBlockInterpreter* interpreter_;  // not owned
};
