/*
 * Copies, frees and converts tagged values, and wraps them in OleVariant, which holds one VARIANT.
 * Conversion resolves references with VariantCopyInd into a private copy, passes numbers through a
 * double to StoreNumber, and replaces the destination once the result is complete. A value without
 * VT_BYREF owns its string, array or interface reference, while one with it merely points at
 * storage elsewhere. A VARIANT must be initialised before it is cleared or copied into, because
 * VariantClear acts on whatever vt says.
 */
#include "platform/automation/variant.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/automation/errorinfo.h"
#include "platform/automation/safearray.h"
#include "platform/automation/unknown.h"

namespace {

// Lists the types VariantChangeType passes through a double. NumberOf and StoreNumber need a case
// for each: one missing there would read as 0 or be refused.
bool IsNumeric(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BOOL:
    case VT_ERROR:
      return true;
    default:
      return false;
  }
}

// Decides which targets StoreNumber rounds to whole numbers and which values NumberText prints
// without a fraction.
bool IsInteger(VARTYPE vt) {
  return vt == VT_I1 || vt == VT_UI1 || vt == VT_I2 || vt == VT_UI2 || vt == VT_I4 ||
         vt == VT_UI4 || vt == VT_ERROR;
}

// The numeric value of a plain (not by-reference) numeric variant.
double NumberOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1:
      return v.cVal;
    case VT_UI1:
      return v.bVal;
    case VT_I2:
      return v.iVal;
    case VT_UI2:
      return v.uiVal;
    case VT_I4:
      return v.lVal;
    case VT_ERROR:
      return v.scode;
    case VT_UI4:
      return v.ulVal;
    case VT_R4:
      return v.fltVal;
    case VT_R8:
      return v.dblVal;
    case VT_DATE:
      return v.date;
    case VT_CY:
      // Stored in ten-thousandths: 12500 reads as 1.25.
      return static_cast<double>(v.cyVal.int64) / 10000.0;
    case VT_BOOL:
      return v.boolVal != 0 ? -1 : 0;
    default:
      return 0;
  }
}

// Integers round half to even, as automation conversions do.
HRESULT StoreNumber(double x, VARTYPE vt, VARIANT& out) {
  // NaN has no integer, currency or Boolean form; the floating types keep it.
  if (std::isnan(x) && vt != VT_R4 && vt != VT_R8 && vt != VT_DATE) return DISP_E_OVERFLOW;
  // Tests the unrounded x against a range half a unit wider. For VT_UI1, -0.5 rounds to 0 and
  // passes, while 255.5 would round to 256 and is refused. This also keeps the integer casts below
  // in range.
  auto fits = [&](double lo, double hi) { return x >= lo - 0.5 && x < hi + 0.5; };
  const double r = IsInteger(vt) ? std::nearbyint(x) : x;
  out.llVal = 0;
  switch (vt) {
    case VT_I1:
      if (!fits(-128, 127)) return DISP_E_OVERFLOW;
      out.cVal = static_cast<int8_t>(r);
      break;
    case VT_UI1:
      if (!fits(0, 255)) return DISP_E_OVERFLOW;
      out.bVal = static_cast<uint8_t>(r);
      break;
    case VT_I2:
      if (!fits(-32768, 32767)) return DISP_E_OVERFLOW;
      out.iVal = static_cast<int16_t>(r);
      break;
    case VT_UI2:
      if (!fits(0, 65535)) return DISP_E_OVERFLOW;
      out.uiVal = static_cast<uint16_t>(r);
      break;
    case VT_I4:
    case VT_ERROR:
      if (!fits(-2147483648.0, 2147483647.0)) return DISP_E_OVERFLOW;
      out.lVal = static_cast<int32_t>(r);
      break;
    case VT_UI4:
      if (!fits(0, 4294967295.0)) return DISP_E_OVERFLOW;
      out.ulVal = static_cast<uint32_t>(r);
      break;
    case VT_R4:
      // A finite value beyond the float range is refused, but infinity passes.
      if (std::isfinite(x) && std::fabs(x) > std::numeric_limits<float>::max())
        return DISP_E_OVERFLOW;
      out.fltVal = static_cast<float>(x);
      break;
    case VT_R8:
      out.dblVal = x;
      break;
    case VT_DATE:
      out.date = x;
      break;
    case VT_CY: {
      // 1.23456 becomes 12345.6 and rounds to 12346, that is 1.2346. The limits lie just inside
      // the int64_t range, so the cast cannot overflow.
      const double scaled = std::nearbyint(x * 10000.0);
      if (!(scaled >= -9.2e18 && scaled <= 9.2e18)) return DISP_E_OVERFLOW;
      out.cyVal.int64 = static_cast<int64_t>(scaled);
      break;
    }
    case VT_BOOL:
      out.boolVal = x != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    default:
      return DISP_E_TYPEMISMATCH;
  }
  // Set last: after a failure out keeps its former type, VT_EMPTY in VariantChangeType, and
  // clearing it frees nothing.
  out.vt = vt;
  return S_OK;
}

std::u16string NumberText(const VARIANT& v) {
  std::string text;
  if (v.vt == VT_BOOL) return v.boolVal ? u"True" : u"False";
  if (IsInteger(v.vt)) {
    text = std::to_string(static_cast<int64_t>(NumberOf(v)));
  } else {
    char buf[64];
    // 15 significant digits drop the binary tail of a double, so 0.1 prints as 0.1. Dates come out
    // as plain numbers too.
    std::snprintf(buf, sizeof buf, "%.15g", NumberOf(v));
    text = buf;
  }
  return std::u16string(text.begin(), text.end());
}

// Takes an ASCII number with spaces around it, or True and False in two spellings as -1 and 0.
// Blank text fails.
bool ParseNumber(std::u16string_view text, double& out) {
  std::string narrow;
  for (char16_t c : text) {
    if (c > 0x7F) return false;
    narrow += static_cast<char>(c);
  }
  while (!narrow.empty() && narrow.back() == ' ') narrow.pop_back();
  size_t start = narrow.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  narrow.erase(0, start);
  if (narrow == "True" || narrow == "true") {
    out = -1;
    return true;
  }
  if (narrow == "False" || narrow == "false") {
    out = 0;
    return true;
  }
  char* end = nullptr;
  out = std::strtod(narrow.c_str(), &end);
  // strtod must reach the end of the text: 12 passes, while 12abc stops at the a and fails.
  return end != nullptr && *end == '\0';
}

}  // namespace

void VariantInit(VARIANT* v) {
  std::memset(v, 0, sizeof(VARIANT));
  v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
  if (v == nullptr) return E_INVALIDARG;
  // Storage behind a reference belongs to someone else, so the variant is just reset.
  if ((v->vt & VT_BYREF) == 0) {
    if (v->vt & VT_ARRAY) {
      if (v->parray != nullptr) {
        // A locked array makes the call fail with v unchanged and still owning it.
        const HRESULT hr = SafeArrayDestroy(v->parray);
        if (FAILED(hr)) return hr;
      }
    } else {
      switch (v->vt) {
        case VT_BSTR:
          SysFreeString(v->bstrVal);
          break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
          if (v->punkVal) v->punkVal->Release();
          break;
        default:
          break;
      }
    }
  }
  VariantInit(v);
  return S_OK;
}

// Builds the whole copy before clearing dest, so dest survives a failed copy and src may lie
// inside something dest owns.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (dest == nullptr || src == nullptr) return E_INVALIDARG;
  if (dest == src) return S_OK;
  VARIANT copy = *src;
  // A by-reference value is copied as a bare pointer: both variants then refer to the same
  // storage, which must outlive them.
  if ((src->vt & VT_BYREF) == 0) {
    if (src->vt & VT_ARRAY) {
      const HRESULT hr = SafeArrayCopy(src->parray, &copy.parray);
      if (FAILED(hr)) return hr;
    } else if (src->vt == VT_BSTR && src->bstrVal != nullptr) {
      copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
      if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
    } else if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal) {
      src->punkVal->AddRef();
    }
  }
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

// The result carries no VT_BYREF: a VT_BYREF | VT_I4 that points at 7 becomes a VT_I4 holding 7.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src) {
  if (dest == nullptr || src == nullptr) return E_INVALIDARG;
  if ((src->vt & VT_BYREF) == 0) return VariantCopy(dest, src);
  if (src->byref == nullptr) return E_INVALIDARG;
  const VARTYPE vt = src->vt & ~VT_BYREF;
  // The referenced variant may itself be a reference, so the call repeats until it meets a plain
  // value.
  if (vt == VT_VARIANT) return VariantCopyInd(dest, src->pvarVal);
  VARIANT plain;
  VariantInit(&plain);
  plain.vt = vt;
  if (vt & VT_ARRAY) {
    plain.parray = *src->pparray;
  } else {
    switch (vt) {
      case VT_BSTR:
        plain.bstrVal = *src->pbstrVal;
        break;
      case VT_DISPATCH:
      case VT_UNKNOWN:
        plain.punkVal = *src->ppunkVal;
        break;
      default: {
        const uint32_t size = SafeArrayElementSize(vt);
        // The value has to fit the 8 bytes of llVal; types without an element size are refused as
        // well.
        if (size == 0 || size > 8) return DISP_E_BADVARTYPE;
        std::memcpy(&plain.llVal, src->byref, size);
      }
    }
  }
  // plain borrows the referenced storage; VariantCopy makes the owned copy.
  VARIANT result;
  VariantInit(&result);
  const HRESULT hr = VariantCopy(&result, &plain);
  if (FAILED(hr)) return hr;
  // Cleared after src has been read, so a reference can be resolved in place with dest equal to
  // src.
  VariantClear(dest);
  *dest = result;
  return S_OK;
}

// The flags argument is unnamed and has no effect. Pairs without a branch here give
// DISP_E_TYPEMISMATCH, as does VT_NULL to another type, and a failure leaves dest unchanged.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, uint16_t, VARTYPE vt) {
  if (dest == nullptr || src == nullptr) return E_INVALIDARG;
  VARIANT value;
  VariantInit(&value);
  HRESULT hr = VariantCopyInd(&value, src);
  if (FAILED(hr)) return hr;
  VARIANT out;
  VariantInit(&out);
  if (value.vt == vt) {
    out = value;
    // out now holds the value, so value is emptied to keep the VariantClear below from freeing it.
    VariantInit(&value);
  } else if (vt == VT_BSTR) {
    if (value.vt == VT_EMPTY) {
      // An empty variant becomes an empty string, held as a null BSTR.
      out.vt = VT_BSTR;
    } else if (IsNumeric(value.vt)) {
      out.vt = VT_BSTR;
      out.bstrVal = SysAllocWide(NumberText(value));
    } else {
      hr = DISP_E_TYPEMISMATCH;
    }
  } else if (IsNumeric(vt)) {
    double x = 0;
    if (value.vt == VT_EMPTY) {
      x = 0;
    } else if (IsNumeric(value.vt)) {
      x = NumberOf(value);
    } else if (value.vt == VT_BSTR) {
      // The text 2.5 gives x = 2.5, which StoreNumber rounds to 2 for VT_I4.
      if (!ParseNumber(BstrToWide(value.bstrVal), x)) hr = DISP_E_TYPEMISMATCH;
    } else {
      hr = DISP_E_TYPEMISMATCH;
    }
    if (SUCCEEDED(hr)) hr = StoreNumber(x, vt, out);
  } else if (vt == VT_DISPATCH && value.vt == VT_UNKNOWN) {
    // QueryInterface hands out a new reference, which out keeps; the one in value is released
    // below.
    IDispatch* disp = nullptr;
    if (value.punkVal == nullptr ||
        FAILED(value.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp)))) {
      hr = DISP_E_TYPEMISMATCH;
    } else {
      out.vt = VT_DISPATCH;
      out.pdispVal = disp;
    }
  } else if (vt == VT_UNKNOWN && value.vt == VT_DISPATCH) {
    out.vt = VT_UNKNOWN;
    out.punkVal = value.punkVal;
    // value gives up its reference below, so out needs one of its own.
    if (out.punkVal) out.punkVal->AddRef();
  } else {
    hr = DISP_E_TYPEMISMATCH;
  }
  VariantClear(&value);
  if (FAILED(hr)) {
    VariantClear(&out);
    return hr;
  }
  VariantClear(dest);
  *dest = out;
  return S_OK;
}

void* VariantDataAddress(VARIANT* v) { return &v->llVal; }

// OleVariant

OleVariant::OleVariant(const OleVariant& other) {
  // VariantCopy clears its destination, so v_ must hold a valid type beforehand.
  VariantInit(&v_);
  OleCheck(VariantCopy(&v_, &other.v_));
}

// Takes the raw bits and empties other, which leaves the value with one owner.
OleVariant::OleVariant(OleVariant&& other) noexcept : v_(other.v_) { VariantInit(&other.v_); }

OleVariant& OleVariant::operator=(const OleVariant& other) {
  if (this != &other) OleCheck(VariantCopy(&v_, &other.v_));
  return *this;
}

OleVariant& OleVariant::operator=(OleVariant&& other) noexcept {
  // On a self-move, clearing v_ would destroy the value being moved.
  if (this != &other) {
    VariantClear(&v_);
    v_ = other.v_;
    VariantInit(&other.v_);
  }
  return *this;
}

OleVariant::OleVariant(const VARIANT& v) {
  VariantInit(&v_);
  OleCheck(VariantCopy(&v_, &v));
}

OleVariant::OleVariant(int32_t value) {
  VariantInit(&v_);
  v_.vt = VT_I4;
  v_.lVal = value;
}

OleVariant::OleVariant(bool value) {
  VariantInit(&v_);
  v_.vt = VT_BOOL;
  v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

OleVariant::OleVariant(double value) {
  VariantInit(&v_);
  v_.vt = VT_R8;
  v_.dblVal = value;
}

OleVariant::OleVariant(std::u16string_view text) {
  VariantInit(&v_);
  BSTR b = SysAllocWide(text);
  if (b == nullptr) OleCheck(E_OUTOFMEMORY);
  v_.vt = VT_BSTR;
  v_.bstrVal = b;
}

// Adds a reference of its own; the caller keeps the one it had. A null object still gives
// VT_DISPATCH.
OleVariant::OleVariant(IDispatch* object) {
  VariantInit(&v_);
  v_.vt = VT_DISPATCH;
  v_.pdispVal = object;
  if (object) object->AddRef();
}

OleVariant OleVariant::Null() {
  OleVariant v;
  v.v_.vt = VT_NULL;
  return v;
}

// Stores bits as the raw payload with no conversion or check against vt, so a VT_R8 needs the bit
// pattern of the double, not its value.
OleVariant OleVariant::Typed(VARTYPE vt, int64_t bits) {
  OleVariant v;
  v.v_.vt = vt;
  v.v_.llVal = bits;
  return v;
}

OleVariant OleVariant::Currency(CY value) {
  OleVariant v;
  v.v_.vt = VT_CY;
  v.v_.cyVal = value;
  return v;
}

OleVariant OleVariant::Date(DATE value) {
  OleVariant v;
  v.v_.vt = VT_DATE;
  v.v_.date = value;
  return v;
}

// Takes over array without copying it, so the caller must not destroy it afterwards. Null gives a
// default-constructed variant.
OleVariant OleVariant::Array(SAFEARRAY* array) {
  OleVariant v;
  if (array == nullptr) return v;
  v.v_.vt = static_cast<VARTYPE>(VT_ARRAY | array->vt);
  v.v_.parray = array;
  return v;
}

// Moves the value out of raw, which is left VT_EMPTY, so clearing raw later frees nothing.
OleVariant OleVariant::Attach(VARIANT& raw) {
  OleVariant v;
  v.v_ = raw;
  VariantInit(&raw);
  return v;
}

// The caller now owns the value and must clear it.
VARIANT OleVariant::Detach() {
  VARIANT out = v_;
  VariantInit(&v_);
  return out;
}

// Rounds half to even: 2.5 gives 2 and 3.5 gives 4. A VT_I4 owns nothing, so out needs no
// clearing.
int32_t OleVariant::AsInteger() const {
  VARIANT out;
  VariantInit(&out);
  OleCheck(VariantChangeType(&out, &v_, 0, VT_I4));
  return out.lVal;
}

// An empty variant is false; text must be a number or one of the words ParseNumber knows.
bool OleVariant::AsBool() const {
  VARIANT out;
  VariantInit(&out);
  OleCheck(VariantChangeType(&out, &v_, 0, VT_BOOL));
  return out.boolVal != 0;
}

double OleVariant::AsDouble() const {
  VARIANT out;
  VariantInit(&out);
  OleCheck(VariantChangeType(&out, &v_, 0, VT_R8));
  return out.dblVal;
}

std::u16string OleVariant::AsString() const {
  VARIANT out;
  VariantInit(&out);
  OleCheck(VariantChangeType(&out, &v_, 0, VT_BSTR));
  // The text is copied out before the converted BSTR is freed.
  std::u16string text = BstrToWide(out.bstrVal);
  VariantClear(&out);
  return text;
}

// Returns a borrowed pointer without AddRef, so a caller that keeps it must add its own reference.
// A VT_UNKNOWN value is not queried for IDispatch but reported as a type mismatch.
IDispatch* OleVariant::AsDispatch() const {
  const VARIANT* v = &v_;
  // Follows one level of variant reference, not a chain as VariantCopyInd does.
  if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
  if (v->vt == VT_DISPATCH) return v->pdispVal;
  if (v->vt == (VT_DISPATCH | VT_BYREF) && v->ppdispVal) return *v->ppdispVal;
  if (v->vt == VT_EMPTY || v->vt == VT_NULL) return nullptr;
  OleCheck(DISP_E_TYPEMISMATCH);
  return nullptr;
}
