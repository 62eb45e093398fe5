#pragma once
// Safe arrays: multi-dimensional arrays of one element type with their own bounds. Index
// lists name dimension 1 first; the elements are stored with dimension 1 varying fastest.
// An array holds strings, variants and interfaces by value: it frees them when destroyed.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/automation/types.h"

struct SAFEARRAYBOUND {
  uint32_t cElements;
  int32_t lLbound;
};

struct SAFEARRAY {
  VARTYPE vt = VT_EMPTY;  // element type
  uint32_t cbElements = 0;
  uint32_t cLocks = 0;
  void* pvData = nullptr;
  std::vector<SAFEARRAYBOUND> bounds;  // dimension 1 first
  // Set for an array whose elements lie in memory it shares (SafeArrayCreateOver): it
  // keeps that memory alive, and pvData is not freed on its own.
  std::shared_ptr<void> storage;
};

// The stored size of one element of type vt; 0 for types an array cannot hold.
uint32_t SafeArrayElementSize(VARTYPE vt);
// nullptr for an element type arrays cannot hold, no dimensions, or more than 2^31 bytes.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds);
// SafeArrayCreate for a caller that writes every element right after: elements of plain
// data are not zeroed first. Strings, variants and interfaces are zeroed all the same, so
// that the array can be destroyed at any moment.
SAFEARRAY* SafeArrayCreateForOverwrite(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds);
// An array of plain-data elements (no strings, variants or interfaces) that stay where they
// are: at `data`, inside the memory `storage` keeps alive, which the array holds until it
// is destroyed. Nothing is copied. nullptr where SafeArrayCreate gives none, for other
// element types, and for data not aligned for its element type.
SAFEARRAY* SafeArrayCreateOver(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds, void* data,
                               std::shared_ptr<void> storage);
// One dimension with bounds low..high (high = low - 1 gives an empty array).
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t low, uint32_t count);
HRESULT SafeArrayDestroy(SAFEARRAY* psa);  // DISP_E_ARRAYISLOCKED while locked
uint32_t SafeArrayGetDim(const SAFEARRAY* psa);
uint32_t SafeArrayGetElemsize(const SAFEARRAY* psa);
HRESULT SafeArrayGetVartype(const SAFEARRAY* psa, VARTYPE* vt);
HRESULT SafeArrayGetLBound(const SAFEARRAY* psa, uint32_t dim, int32_t* bound);  // dim from 1
HRESULT SafeArrayGetUBound(const SAFEARRAY* psa, uint32_t dim, int32_t* bound);
// The number of elements of all dimensions together.
uint64_t SafeArrayElementCount(const SAFEARRAY* psa);
HRESULT SafeArrayLock(SAFEARRAY* psa);
HRESULT SafeArrayUnlock(SAFEARRAY* psa);
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
// Copies the element out: a string as a new BSTR into *(BSTR*)out, a variant with
// VariantCopy into *(VARIANT*)out (which must be initialised), an interface with a new
// reference, other types byte for byte.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const int32_t* indices, void* out);
// Stores a copy: `in` is the BSTR itself, a VARIANT*, the interface pointer itself, or the
// address of the raw value.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const int32_t* indices, const void* in);
HRESULT SafeArrayCopy(const SAFEARRAY* psa, SAFEARRAY** out);
