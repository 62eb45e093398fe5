#pragma once
// Member tables whose rows carry their call. One row per member of a dual interface:
//
//   DispMethod<&ISetStream::Read>(201, u"Read", DISPATCH_METHOD, {VT_I4}, VT_VARIANT),
//
// states the dispid, the name, the invoke kind and the types the arguments and the result
// travel as, and binds the C++ member that answers it. The row is checked when it is
// compiled: the member's parameters must fit the listed types one by one, and its last
// parameter, when it is a non-const reference, is the result and must fit the result type
// (VT_EMPTY when there is none). A row that does not fit does not compile.
//
// The same row serves both sides. A served object answers Invoke with DispInvoke(table,
// object, ...), which calls the row; a client calls through a remote IDispatch with
// DispRemoteCall<&I::Member>(remote, table, arguments...), which finds the row of that
// member and converts its arguments and result.
//
// C++ types and the types they travel as:
//   WideString VT_BSTR   VARIANT_BOOL VT_BOOL   int32_t, uint32_t VT_I4 (unsigned as I4)
//   uint16_t VT_I4 or VT_VARIANT   double VT_R8 or VT_DATE   CY VT_CY
//   OleVariant VT_VARIANT (passed on without a copy)   ComPtr<I> VT_DISPATCH (results)
// An interface result reaches a client through RemoteInterface<I>::Wrap, which the
// client's side defines for each interface it receives.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/automation/dispatch.h"
#include "platform/automation/errorinfo.h"
#include "platform/automation/variant.h"
#include "platform/rtl/types.h"

// The client's typed object for a remote object that is an I.
template <class I>
struct RemoteInterface;  // static ComPtr<I> Wrap(IDispatch* remote);

namespace automation_detail {

template <class T>
struct IsComPtr : std::false_type {};
template <class I>
struct IsComPtr<ComPtr<I>> : std::true_type {};

template <class T>
inline constexpr bool kIsOut =
    std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;

// Whether a C++ parameter or result type can travel as vt.
template <class T>
consteval bool Fits(VARTYPE vt) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, WideString>)
    return vt == VT_BSTR;
  else if constexpr (std::is_same_v<U, VARIANT_BOOL>)
    return vt == VT_BOOL;
  else if constexpr (std::is_same_v<U, int32_t> || std::is_same_v<U, uint32_t>)
    return vt == VT_I4;
  else if constexpr (std::is_same_v<U, uint16_t>)
    return vt == VT_I4 || vt == VT_VARIANT;
  else if constexpr (std::is_same_v<U, double>)
    return vt == VT_R8 || vt == VT_DATE;
  else if constexpr (std::is_same_v<U, CY>)
    return vt == VT_CY;
  else if constexpr (std::is_same_v<U, OleVariant>)
    return vt == VT_VARIANT;
  else if constexpr (IsComPtr<U>::value)
    return vt == VT_DISPATCH;
  else
    static_assert(sizeof(U) == 0, "no automation type for this C++ type");
}

// Reached only while compiling a row that does not fit its member: the error names it.
void TheRowDoesNotFitItsMember();

template <class Method>
struct MethodTraits;

template <class C, class... A>
struct MethodTraits<HRESULT (C::*)(A...)> {
  using Class = C;
  using All = std::tuple<A...>;
  // The last parameter, or void when there is none.
  using Last = std::tuple_element_t<sizeof...(A), std::tuple<void, A...>>;
  static constexpr bool kHasOut = kIsOut<Last>;
  static constexpr std::size_t kIn = sizeof...(A) - (kHasOut ? 1 : 0);
  template <std::size_t I>
  using In = std::tuple_element_t<I, All>;
  using Out = std::remove_reference_t<Last>;

  template <std::size_t... I>
  static consteval bool InFit(const std::array<VARTYPE, 4>& params, std::index_sequence<I...>) {
    return (Fits<In<I>>(params[I]) && ...);
  }
  static consteval bool FitsRow(const std::array<VARTYPE, 4>& params, int count, VARTYPE result) {
    if (count != static_cast<int>(kIn)) return false;
    if (!InFit(params, std::make_index_sequence<kIn>())) return false;
    if constexpr (kHasOut)
      return Fits<Out>(result);
    else
      return result == VT_EMPTY;
  }
};

// ---- the served side: VARIANT arguments to C++ values, C++ results to VARIANT -----------

// An OleVariant over a borrowed value: the callee reads it; it is never freed here.
class BorrowedVariant {
 public:
  explicit BorrowedVariant(const VARIANT& v) : bits_(v), held_(OleVariant::Attach(bits_)) {}
  ~BorrowedVariant() { held_.Detach(); }
  BorrowedVariant(const BorrowedVariant&) = delete;
  BorrowedVariant& operator=(const BorrowedVariant&) = delete;
  operator const OleVariant&() const { return held_; }

 private:
  VARIANT bits_;
  OleVariant held_;
};

template <class T>
decltype(auto) FromArgument(const VARIANT& v) {
  using U = std::remove_cvref_t<T>;
  // The dispatcher converted every argument to its declared type; a VT_VARIANT one comes as
  // the caller sent it.
  if constexpr (std::is_same_v<U, OleVariant>) {
    return BorrowedVariant(v);
  } else if constexpr (std::is_same_v<U, WideString>) {
    return v.vt == VT_BSTR ? BstrToWide(v.bstrVal) : OleVariant(v).AsString();
  } else if constexpr (std::is_same_v<U, VARIANT_BOOL>) {
    return v.vt == VT_BOOL ? v.boolVal : OleVariant(v).AsBool() ? VARIANT_TRUE : VARIANT_FALSE;
  } else if constexpr (std::is_same_v<U, double>) {
    return v.vt == VT_DATE ? v.date : v.vt == VT_R8 ? v.dblVal : OleVariant(v).AsDouble();
  } else if constexpr (std::is_same_v<U, CY>) {
    return v.cyVal;
  } else {
    static_assert(std::is_integral_v<U>);
    return static_cast<U>(v.vt == VT_I4 ? v.lVal : OleVariant(v).AsInteger());
  }
}

template <class T>
OleVariant ToResult(T& value, VARTYPE declared) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, OleVariant>)
    return std::move(value);
  else if constexpr (std::is_same_v<U, WideString>)
    return OleVariant(std::u16string_view(value));
  else if constexpr (std::is_same_v<U, VARIANT_BOOL>)
    return OleVariant(value != 0);
  else if constexpr (std::is_same_v<U, double>)
    return declared == VT_DATE ? OleVariant::Date(value) : OleVariant(value);
  else if constexpr (std::is_same_v<U, CY>)
    return OleVariant::Currency(value);
  else if constexpr (IsComPtr<U>::value)
    return OleVariant(static_cast<IDispatch*>(value.Get()));
  else
    return OleVariant(static_cast<int32_t>(value));
}

template <auto Method, std::size_t... I>
HRESULT CallServed(IDispatch& object, const DispMember& member, std::span<VARIANT> args,
                   VARIANT& result, std::index_sequence<I...>) {
  using Traits = MethodTraits<decltype(Method)>;
  auto& self = static_cast<typename Traits::Class&>(object);
  if constexpr (Traits::kHasOut) {
    typename Traits::Out out{};
    const HRESULT hr =
        (self.*Method)(FromArgument<typename Traits::template In<I>>(args[I])..., out);
    if (SUCCEEDED(hr)) result = ToResult(out, member.result).Detach();
    return hr;
  } else {
    return (self.*Method)(FromArgument<typename Traits::template In<I>>(args[I])...);
  }
}

template <auto Method>
HRESULT Served(IDispatch& object, const DispMember& member, std::span<VARIANT> args,
               VARIANT& result) {
  using Traits = MethodTraits<decltype(Method)>;
  if (args.size() != Traits::kIn) return DISP_E_BADPARAMCOUNT;
  return CallServed<Method>(object, member, args, result, std::make_index_sequence<Traits::kIn>());
}

// The identity of a C++ member in the rows.
template <auto Method>
inline constexpr char kMethodTag = 0;

// ---- the client side: C++ arguments to VARIANT, the result back -------------------------

// The value to send; `holder` keeps a converted one alive, an OleVariant is lent as it is.
template <class T>
VARIANT ToArgument(const T& value, VARTYPE declared, OleVariant& holder) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, OleVariant>)
    return value.get();
  else if constexpr (std::is_same_v<U, WideString>)
    holder = OleVariant(std::u16string_view(value));
  else if constexpr (std::is_same_v<U, VARIANT_BOOL>)
    holder = OleVariant(value != 0);
  else if constexpr (std::is_same_v<U, double>)
    holder = declared == VT_DATE ? OleVariant::Date(value) : OleVariant(value);
  else if constexpr (std::is_same_v<U, CY>)
    holder = OleVariant::Currency(value);
  else
    holder = OleVariant(static_cast<int32_t>(value));
  return holder.get();
}

OleVariant ChangeType(const OleVariant& value, VARTYPE vt);

template <class T>
void FromResult(OleVariant& result, VARTYPE declared, T& out) {
  if constexpr (std::is_same_v<T, OleVariant>)
    out = std::move(result);
  else if constexpr (std::is_same_v<T, WideString>)
    out = result.AsString();
  else if constexpr (std::is_same_v<T, VARIANT_BOOL>)
    out = result.AsBool() ? VARIANT_TRUE : VARIANT_FALSE;
  else if constexpr (std::is_same_v<T, double>)
    out = declared == VT_DATE ? ChangeType(result, VT_DATE).get().date : result.AsDouble();
  else if constexpr (std::is_same_v<T, CY>)
    out = ChangeType(result, VT_CY).get().cyVal;
  else if constexpr (IsComPtr<T>::value) {
    using I = std::remove_reference_t<decltype(*out.Get())>;
    IDispatch* remote = result.AsDispatch();
    if (remote == nullptr) throw EOleSysError(WideString(), E_POINTER);
    out = RemoteInterface<I>::Wrap(remote);
  } else
    out = static_cast<T>(result.AsInteger());
}

const DispMember& RowOf(const DispInterface& table, const void* method);

template <auto Method, class... A, std::size_t... I>
void CallRemote(IDispatch* remote, const DispInterface& table, std::index_sequence<I...>,
                A&... given) {
  using Traits = MethodTraits<decltype(Method)>;
  const DispMember& member = RowOf(table, &kMethodTag<Method>);
  auto all = std::forward_as_tuple(given...);
  std::array<OleVariant, Traits::kIn + 1> holders;  // + 1: never a zero-sized array
  std::array<VARIANT, Traits::kIn + 1> args{};
  ((args[I] = ToArgument(std::get<I>(all), member.params[I], holders[I])), ...);
  OleVariant result =
      DispatchCall(remote, member, std::span<const VARIANT>(args.data(), Traits::kIn));
  if constexpr (Traits::kHasOut) FromResult(result, member.result, std::get<Traits::kIn>(all));
}

}  // namespace automation_detail

// One row of a member table (see above); compiled only when the member fits the types.
template <auto Method>
consteval DispMember DispMethod(DISPID dispid, std::u16string_view name, uint16_t kind,
                                std::initializer_list<VARTYPE> params, VARTYPE result) {
  using Traits = automation_detail::MethodTraits<decltype(Method)>;
  std::array<VARTYPE, 4> types{};
  if (params.size() > types.size()) automation_detail::TheRowDoesNotFitItsMember();
  std::size_t i = 0;
  for (VARTYPE t : params) types[i++] = t;
  if (!Traits::FitsRow(types, static_cast<int>(params.size()), result))
    automation_detail::TheRowDoesNotFitItsMember();
  return DispMember{dispid,
                    name,
                    kind,
                    types,
                    result,
                    &automation_detail::Served<Method>,
                    &automation_detail::kMethodTag<Method>};
}

// Calls Method's row through a remote object: `arguments` are Method's own parameters
// (the result reference last). Failures raise as DispatchCall's do; a table without a row
// for Method raises std::logic_error.
template <auto Method, class... A>
void DispRemoteCall(IDispatch* remote, const DispInterface& table, A&... arguments) {
  using Traits = automation_detail::MethodTraits<decltype(Method)>;
  automation_detail::CallRemote<Method>(remote, table, std::make_index_sequence<Traits::kIn>(),
                                        arguments...);
}
