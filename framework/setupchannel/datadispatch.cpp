/*
 * Passes late-bound calls on one remote object to the interpreter, adding index_ to say which
 * object is meant. Exceptions stop here and become HRESULTs. Once the interpreter has detached,
 * interpreter_ is null: look-ups and calls return E_UNEXPECTED, and destruction sends nothing.
 */
#include "framework/setupchannel/datadispatch.h"

#include "framework/setupchannel/interpreter.h"
#include "platform/automation/errorinfo.h"

TDataDispatch::TDataDispatch(TCustomDataBlockInterpreter* interpreter, int32_t index)
    : index_(index), interpreter_(interpreter) {
  // Registering lets the interpreter reach this proxy to detach it; otherwise interpreter_ could
  // dangle.
  if (interpreter_) interpreter_->RegisterProxy(this);
}

TDataDispatch::~TDataDispatch() {
  if (interpreter_ == nullptr) return;
  // A destructor cannot report: a free that fails (the server went away) is dropped.
  try {
    interpreter_->CallFreeObject(index_);
  } catch (...) {
  }
  // Runs even after a failed free, so the interpreter keeps no pointer to a destroyed proxy.
  interpreter_->UnregisterProxy(this);
}

HRESULT TDataDispatch::GetTypeInfoCount(uint32_t* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT TDataDispatch::GetTypeInfo(uint32_t, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT TDataDispatch::GetIDsOfNames(const IID& iid, const OLECHAR* const* names, uint32_t count,
                                     LCID lcid, DISPID* dispids) {
  if (interpreter_ == nullptr) return E_UNEXPECTED;
  try {
    return interpreter_->CallGetIDsOfNames(index_, iid, names, count, lcid, dispids);
  } catch (...) {
    return HandleSafeCallException(std::current_exception(), IID_IDispatch);
  }
}

HRESULT TDataDispatch::Invoke(DISPID dispid, const IID& iid, LCID lcid, uint16_t flags,
                              DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                              uint32_t* argErr) {
  if (interpreter_ == nullptr) return E_UNEXPECTED;
  try {
    return interpreter_->CallInvoke(index_, dispid, iid, lcid, flags, params, result, excepInfo,
                                    argErr);
  } catch (...) {
    // A transport or error-reply failure: hand its message to the caller like a failed
    // member, so late-bound callers see the server's text.
    const HRESULT hr = HandleSafeCallException(std::current_exception(), IID_IDispatch);
    // Without excepInfo the text has nowhere to go, so the caller gets the plain code;
    // DISP_E_EXCEPTION would point it to a structure it never passed.
    if (excepInfo == nullptr) return hr;
    const auto info = GetErrorInfo();
    ClearExcepInfo(*excepInfo);
    excepInfo->bstrDescription = SysAllocWide(info ? info->description : HResultMessage(hr));
    excepInfo->scode = hr;
    return DISP_E_EXCEPTION;
  }
}
