/*
 * Serves late-bound calls from tables of interface members and makes such calls on other objects.
 * On the serving side, a member is found by dispid and flags, its arguments are put in order and
 * converted, and the call's failure or exception is turned into an EXCEPINFO. On the calling side,
 * DispatchCall packs the arguments the way Invoke expects them and turns a failed result back into
 * a C++ exception. Both sides rely on the same convention: arguments travel last first, and a
 * property's new value is a named argument.
 */
#include "platform/automation/dispatch.h"

#include <vector>

#include "platform/automation/comobject.h"
#include "platform/automation/errorinfo.h"

namespace {

// Folds only the letters a to z, so names with other letters must match exactly.
char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// Holds a reference to the table, not a copy, so the table must outlive this object.
class DispTypeInfo final : public ComObject<ITypeInfo> {
 public:
  explicit DispTypeInfo(const DispInterface& iface) : iface_(iface) {}

  const DispInterface& Interface() const override { return iface_; }

 private:
  const DispInterface& iface_;
};

}  // namespace

// The first VT_EMPTY ends the list: VT_I4, VT_BSTR, VT_EMPTY counts as 2.
int DispMember::ParamCount() const {
  int n = 0;
  while (n < static_cast<int>(params.size()) && params[n] != VT_EMPTY) ++n;
  return n;
}

// A property's getter and setter can share a dispid, so the flags decide between them; put and
// putref count as the same here.
const DispMember* DispInterface::Find(DISPID dispid, uint16_t flags) const {
  for (const DispMember& m : members) {
    if (m.dispid != dispid) continue;
    const bool isPut = (m.kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    const bool wantsPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    if (isPut != wantsPut) continue;
    // A property read also reaches a member without parameters that returns a value, whatever its
    // kind.
    if (isPut || (flags & m.kind) != 0 ||
        ((flags & DISPATCH_PROPERTYGET) && m.ParamCount() == 0 && m.result != VT_EMPTY))
      return &m;
  }
  return nullptr;
}

const DispMember* DispInterface::FindByName(std::u16string_view name) const {
  for (const DispMember& m : members)
    if (SameName(m.name, name)) return &m;
  return nullptr;
}

const DispMember* DispInterface::FindByMethod(const void* method) const {
  if (method == nullptr) return nullptr;
  for (const DispMember& m : members)
    if (m.method == method) return &m;
  return nullptr;
}

const DispInterface* TypeLibraryInfo::FindInterface(const IID& iid) const {
  for (const DispInterface* i : interfaces)
    if (i->iid == iid) return i;
  return nullptr;
}

const CoClassInfo* TypeLibraryInfo::FindCoClass(const CLSID& clsid) const {
  for (const CoClassInfo& c : coclasses)
    if (c.clsid == clsid) return &c;
  return nullptr;
}

ComPtr<ITypeInfo> CreateDispTypeInfo(const DispInterface& iface) {
  return ComPtr<ITypeInfo>(new DispTypeInfo(iface));
}

// Only the member name is looked up. Any further names, which stand for parameters, get
// DISPID_UNKNOWN and make the call fail, though the first dispid is still filled in.
HRESULT DispGetIDsOfNames(const DispInterface& iface, const OLECHAR* const* names, uint32_t count,
                          DISPID* dispids) {
  if (names == nullptr || dispids == nullptr) return E_POINTER;
  if (count == 0) return S_OK;
  HRESULT hr = S_OK;
  const OLECHAR* first = names[0];
  const DispMember* m = first == nullptr ? nullptr : iface.FindByName(std::u16string_view(first));
  dispids[0] = m ? m->dispid : DISPID_UNKNOWN;
  if (!m) hr = DISP_E_UNKNOWNNAME;
  for (uint32_t i = 1; i < count; ++i) {
    dispids[i] = DISPID_UNKNOWN;
    hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

// Checks and converts the arguments, then leaves the actual call to the given function.
HRESULT DispInvoke(const DispInterface& iface, DISPID dispid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr,
                   const DispMemberCall& call) {
  const DispMember* member = iface.Find(dispid, flags);
  if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none;
  if (params == nullptr) params = &none;
  if (params->cNamedArgs > params->cArgs) return E_INVALIDARG;
  const bool isPut = (member->kind & DISPATCH_PROPERTYPUT) != 0;
  // A property put must name exactly one argument, the new value; other calls may name none.
  if (isPut) {
    if (params->cNamedArgs != 1 || params->rgdispidNamedArgs == nullptr ||
        params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
      return DISP_E_PARAMNOTFOUND;
  } else if (params->cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  const int count = member->ParamCount();
  if (static_cast<int>(params->cArgs) != count) return DISP_E_BADPARAMCOUNT;
  if (count > 0 && params->rgvarg == nullptr) return E_POINTER;

  // The arguments are borrowed: a value the member takes as it is stays the caller's (an
  // array of 900 KiB is not copied), a converted one is held here.
  std::vector<OleVariant> held(static_cast<size_t>(count));
  std::vector<VARIANT> args(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int slot = count - 1 - i;  // rgvarg holds the last argument first
    const VARIANT& given = params->rgvarg[slot];
    const VARTYPE want = member->params[static_cast<size_t>(i)];
    if (want == VT_VARIANT && (given.vt & VT_BYREF) == 0) {
      args[i] = given;
      continue;
    }
    // A reference passed for a VARIANT parameter is resolved to its value; for other types the
    // argument is converted to the declared type.
    const HRESULT hr = want == VT_VARIANT ? VariantCopyInd(held[i].ptr(), &given)
                                          : VariantChangeType(held[i].ptr(), &given, 0, want);
    if (FAILED(hr)) {
      // The index reported is the one in rgvarg: if the first of 3 arguments fails, it is 2.
      if (argErr) *argErr = static_cast<uint32_t>(slot);
      return hr;
    }
    // This is a plain copy of the value that held owns, so held must live until the call is over.
    args[i] = held[i].get();
  }

  OleVariant out;
  // Error information from an earlier call is dropped, so what is read after a failure does not
  // stem from that call.
  ClearErrorInfo();
  HRESULT hr = E_UNEXPECTED;
  try {
    // Exceptions are turned into an HRESULT here, so they do not leave through the caller's
    // Invoke.
    hr = call(*member, args, *out.ptr());
  } catch (...) {
    hr = HandleSafeCallException(std::current_exception(), iface.iid);
  }
  if (FAILED(hr)) {
    // Without an EXCEPINFO to fill, the caller gets the plain error code instead of
    // DISP_E_EXCEPTION.
    if (excepInfo == nullptr) return hr;
    ClearExcepInfo(*excepInfo);
    const auto info = GetErrorInfo();
    const std::u16string text = info ? info->description : HResultMessage(hr);
    excepInfo->bstrDescription = SysAllocWide(text);
    if (info && !info->source.empty()) excepInfo->bstrSource = SysAllocWide(info->source);
    if (info && !info->helpFile.empty()) excepInfo->bstrHelpFile = SysAllocWide(info->helpFile);
    excepInfo->dwHelpContext = info ? info->helpContext : 0;
    excepInfo->scode = hr;
    return DISP_E_EXCEPTION;
  }
  if (result != nullptr) {
    // The old value is freed first, so the caller must pass an initialised VARIANT; on failure it
    // is left alone.
    VariantClear(result);
    *result = out.Detach();
  }
  return hr;
}

// Uses the function stored in the member's table entry; an entry without one counts as not found.
HRESULT DispInvoke(const DispInterface& iface, IDispatch& object, DISPID dispid, uint16_t flags,
                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) {
  const DispMember* member = iface.Find(dispid, flags);
  if (member == nullptr || member->call == nullptr) return DISP_E_MEMBERNOTFOUND;
  return DispInvoke(iface, dispid, flags, params, result, excepInfo, argErr,
                    [&object](const DispMember& m, std::span<VARIANT> args, VARIANT& r) {
                      return m.call(object, m, args, r);
                    });
}

OleVariant DispatchCall(IDispatch* object, const DispMember& member,
                        std::initializer_list<OleVariant> args) {
  std::vector<VARIANT> raw;
  raw.reserve(args.size());
  // The raw copies own nothing; args keeps the values alive until the call returns.
  for (const OleVariant& a : args) raw.push_back(a.get());
  return DispatchCall(object, member, std::span<const VARIANT>(raw));
}

OleVariant DispatchCall(IDispatch* object, const DispMember& member,
                        std::span<const VARIANT> args) {
  if (object == nullptr) throw EOleSysError(WideString(), E_POINTER);
  // Invoke takes the last argument first, so a, b, c is passed as c, b, a. The new value of a
  // property comes last in args and so lands at index 0, where the single named argument belongs.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID putName = DISPID_PROPERTYPUT;
  DISPPARAMS params;
  params.rgvarg = reversed.empty() ? nullptr : reversed.data();
  params.cArgs = static_cast<uint32_t>(reversed.size());
  if (member.kind & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &putName;
    params.cNamedArgs = 1;
  }
  OleVariant result;
  EXCEPINFO excep;
  const HRESULT hr =
      object->Invoke(member.dispid, IID_NULL, 0, member.kind, &params,
                     member.result != VT_EMPTY ? result.ptr() : nullptr, &excep, nullptr);
  if (FAILED(hr)) {
    if (hr == DISP_E_EXCEPTION && excep.bstrDescription != nullptr) {
      // The texts are copied into the exception before ClearExcepInfo releases them. An scode of 0
      // is replaced by the call's own result.
      EOleException error(BstrToWide(excep.bstrDescription), excep.scode != 0 ? excep.scode : hr,
                          BstrToWide(excep.bstrSource), BstrToWide(excep.bstrHelpFile),
                          excep.dwHelpContext);
      ClearExcepInfo(excep);
      throw error;
    }
    ClearExcepInfo(excep);
    throw EOleSysError(WideString(), hr);
  }
  ClearExcepInfo(excep);
  return result;
}
