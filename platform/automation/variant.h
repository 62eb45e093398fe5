#pragma once
// VARIANT: one self-describing automation value, and OleVariant, its owning wrapper.
// A by-reference variant (VT_BYREF) points at storage it does not own.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/bstr.h"
#include "platform/automation/types.h"

struct IUnknown;
struct IDispatch;
struct SAFEARRAY;

struct VARIANT {
  VARTYPE vt;
  uint16_t wReserved1;
  uint16_t wReserved2;
  uint16_t wReserved3;
  union {
    int64_t llVal;
    int32_t lVal;
    uint8_t bVal;
    int16_t iVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    CY cyVal;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    int8_t cVal;
    uint16_t uiVal;
    uint32_t ulVal;
    uint8_t* pbVal;
    int16_t* piVal;
    int32_t* plVal;
    float* pfltVal;
    double* pdblVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    CY* pcyVal;
    DATE* pdate;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    void* byref;
  };
};

void VariantInit(VARIANT* v);
// Frees what the variant owns (string, interface reference, array) and makes it empty.
HRESULT VariantClear(VARIANT* v);
// Deep copy; a by-reference source is copied as the same reference.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Deep copy of the value a by-reference source points at.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src);
// Converts src (followed through a reference) to type vt. Numbers convert between each
// other (DISP_E_OVERFLOW when out of range), to and from booleans and strings; empty gives
// zero or the empty string; anything else DISP_E_TYPEMISMATCH. dest may equal src.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, uint16_t flags, VARTYPE vt);

// The address of the data of a variant's value: where a by-reference argument points.
void* VariantDataAddress(VARIANT* v);

class OleVariant {
 public:
  OleVariant() { VariantInit(&v_); }
  OleVariant(const OleVariant& other);
  OleVariant(OleVariant&& other) noexcept;
  OleVariant& operator=(const OleVariant& other);
  OleVariant& operator=(OleVariant&& other) noexcept;
  ~OleVariant() { VariantClear(&v_); }
  // A copy of a raw variant (strings duplicated, references counted).
  explicit OleVariant(const VARIANT& v);

  OleVariant(int32_t value);
  OleVariant(bool value);
  OleVariant(double value);
  OleVariant(std::u16string_view text);
  OleVariant(const char16_t* text) : OleVariant(std::u16string_view(text)) {}
  // Holds its own reference to the object.
  OleVariant(IDispatch* object);

  static OleVariant Null();
  static OleVariant Typed(VARTYPE vt, int64_t bits);  // fixed-size types from their bytes
  static OleVariant Currency(CY value);
  static OleVariant Date(DATE value);
  // Takes ownership of the array.
  static OleVariant Array(SAFEARRAY* array);
  // Takes ownership of a variant (the caller's copy is left empty).
  static OleVariant Attach(VARIANT& v);

  VARTYPE vt() const { return v_.vt; }
  bool IsEmpty() const { return v_.vt == VT_EMPTY; }
  const VARIANT& get() const { return v_; }
  VARIANT* ptr() { return &v_; }
  // Empties this and returns the value; the caller owns it.
  VARIANT Detach();
  void Clear() { VariantClear(&v_); }

  // Conversions through VariantChangeType; a failure raises EOleSysError.
  int32_t AsInteger() const;
  bool AsBool() const;
  double AsDouble() const;
  std::u16string AsString() const;
  // The object without a new reference; nullptr for an empty or null value.
  IDispatch* AsDispatch() const;

 private:
  VARIANT v_;
};
