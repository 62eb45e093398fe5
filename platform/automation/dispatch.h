#pragma once
// Late binding by tables: each dual interface is described by a table of its members
// (dispid, name, invoke kind, parameter types, result type) in place of a type library.
// Servers answer Invoke through the standard dispatcher DispInvoke; clients call members
// by dispid through DispatchCall.

#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/automation/unknown.h"
#include "platform/automation/variant.h"

struct DispMember;

// The call of one member on a served object: args are the arguments converted to their
// declared types, in declaration order, and borrowed (the callee neither keeps nor frees
// them); result receives a value of the member's result type. `object` is the object the
// member's interface belongs to (see dispmethod.h, which writes these).
using DispCall = HRESULT (*)(IDispatch& object, const DispMember& member, std::span<VARIANT> args,
                             VARIANT& result);

struct DispMember {
  DISPID dispid;
  std::u16string_view name;
  // The invoke flags a caller uses: 1 method, 2 property get, 3 method without arguments
  // that returns a value, 4 property put (its value named DISPID_PROPERTYPUT).
  uint16_t kind;
  // Parameter types in declaration order, ended by the first VT_EMPTY; VT_VARIANT takes
  // any value.
  std::array<VARTYPE, 4> params;
  VARTYPE result;  // VT_EMPTY: no result; VT_DISPATCH for interface results
  // Rows written with DispMethod (dispmethod.h) carry the call and the identity of the C++
  // member they stand for; plain rows only describe.
  DispCall call = nullptr;
  const void* method = nullptr;

  int ParamCount() const;
};

struct DispInterface {
  std::u16string_view name;
  IID iid;
  std::span<const DispMember> members;

  // The member with this dispid that answers these invoke flags; nullptr when none.
  const DispMember* Find(DISPID dispid, uint16_t flags) const;
  // Case-insensitive; the first member of that name.
  const DispMember* FindByName(std::u16string_view name) const;
  // The row written for this C++ member; nullptr when none.
  const DispMember* FindByMethod(const void* method) const;
};

struct CoClassInfo {
  std::u16string_view name;
  CLSID clsid;
  const DispInterface* defaultInterface;
};

struct TypeLibraryInfo {
  std::u16string_view name;
  GUID libid;
  std::span<const DispInterface* const> interfaces;
  std::span<const CoClassInfo> coclasses;

  const DispInterface* FindInterface(const IID& iid) const;
  const CoClassInfo* FindCoClass(const CLSID& clsid) const;
};

// The type information of one interface, as GetTypeInfo hands it out.
struct ITypeInfo : IUnknown {
  virtual const DispInterface& Interface() const = 0;
};
ComPtr<ITypeInfo> CreateDispTypeInfo(const DispInterface& iface);

// The standard name look-up: DISP_E_UNKNOWNNAME (with DISPID_UNKNOWN) for a name that
// is not a member; further names (parameter names) are not known either.
HRESULT DispGetIDsOfNames(const DispInterface& iface, const OLECHAR* const* names, uint32_t count,
                          DISPID* dispids);

// What a served object does for one member, as DispCall.
using DispMemberCall =
    std::function<HRESULT(const DispMember& member, std::span<VARIANT> args, VARIANT& result)>;

// The standard dispatcher: finds the member, checks the argument count and named
// arguments, converts each argument to its declared type (argErr gets the index of one
// that fails), calls, and turns a failed member into DISP_E_EXCEPTION with excepInfo
// filled from the thread's error information.
HRESULT DispInvoke(const DispInterface& iface, DISPID dispid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr,
                   const DispMemberCall& call);
// The same through the rows' own calls on `object`; a row without one is not found.
HRESULT DispInvoke(const DispInterface& iface, IDispatch& object, DISPID dispid, uint16_t flags,
                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr);

// A late-bound call of a member by its table entry, arguments in declaration order and
// passed by value. A failure raises EOleException with the EXCEPINFO description when the
// callee sent one, else EOleSysError with the system's text for the result code.
OleVariant DispatchCall(IDispatch* object, const DispMember& member,
                        std::initializer_list<OleVariant> args = {});
// The same with borrowed arguments (nothing is copied).
OleVariant DispatchCall(IDispatch* object, const DispMember& member, std::span<const VARIANT> args);
