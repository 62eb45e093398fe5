/*
 * Builds, indexes, copies and frees multi-dimensional arrays kept as one flat block of equal-sized
 * elements. Creation checks the total size with ArrayBytes, then fills a SAFEARRAY that owns its
 * block or, through SafeArrayCreateOver, shares one. Element access turns an index list into a
 * byte offset with OffsetOf and copies by element type, so strings, variants and interfaces in the
 * array have their own copy or reference. SafeArrayDestroy gives these up through FreeElements,
 * and refuses while the lock count is above zero.
 */
#include "platform/automation/safearray.h"

#include <cstdlib>
#include <cstring>

#include "platform/automation/bstr.h"
#include "platform/automation/unknown.h"
#include "platform/automation/variant.h"

namespace {

// Largest block in bytes, 2^31 - 1.
constexpr uint64_t kMaxBytes = 0x7FFFFFFF;

// False when an index is outside its bounds. The stride is the product of the extents before the
// current one: with 4-byte elements, 3 from 1 and 5 from 0, indices {2, 4} give (2 - 1) * 1 + 4 *
// 3 = 13 elements, so 52 bytes. No index count is passed, so the caller must supply one index per
// dimension.
bool OffsetOf(const SAFEARRAY* psa, const int32_t* indices, uint64_t& offset) {
  uint64_t stride = 1;
  uint64_t index = 0;
  for (size_t d = 0; d < psa->bounds.size(); ++d) {
    const auto& b = psa->bounds[d];
    // 64-bit arithmetic keeps a large index minus a negative lower bound from overflowing.
    const int64_t rel = static_cast<int64_t>(indices[d]) - b.lLbound;
    if (rel < 0 || rel >= static_cast<int64_t>(b.cElements)) return false;
    index += static_cast<uint64_t>(rel) * stride;
    stride *= b.cElements;
  }
  offset = index * psa->cbElements;
  return true;
}

// Releases what the elements own but not the block; the slots keep stale values, so the block must
// be dropped right after.
void FreeElements(SAFEARRAY* psa) {
  const uint64_t count = SafeArrayElementCount(psa);
  auto* base = static_cast<unsigned char*>(psa->pvData);
  for (uint64_t i = 0; i < count; ++i) {
    void* at = base + i * psa->cbElements;
    switch (psa->vt) {
      case VT_BSTR:
        SysFreeString(*static_cast<BSTR*>(at));
        break;
      case VT_VARIANT:
        VariantClear(static_cast<VARIANT*>(at));
        break;
      case VT_DISPATCH:
      case VT_UNKNOWN:
        if (auto* unk = *static_cast<IUnknown**>(at)) unk->Release();
        break;
      default:
        return;  // plain data: nothing to free
    }
  }
}

}  // namespace

// A result of 0 also makes ArrayBytes refuse creation and VariantCopyInd refuse a by-reference
// value.
uint32_t SafeArrayElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return 8;
    case VT_BSTR:
      return sizeof(BSTR);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return sizeof(IUnknown*);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}

namespace {

// Elements the array frees when destroyed: they must be valid (zero) from the start.
bool HoldsReferences(VARTYPE vt) {
  // Must name the types FreeElements releases: one missing here would start with indeterminate
  // pointers in SafeArrayCreateForOverwrite.
  return vt == VT_BSTR || vt == VT_VARIANT || vt == VT_DISPATCH || vt == VT_UNKNOWN;
}

// The bytes an array of these bounds takes; false for what no array can hold.
bool ArrayBytes(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds, uint64_t& bytes) {
  const uint32_t size = SafeArrayElementSize(vt);
  if (size == 0 || dims == 0 || bounds == nullptr) return false;
  bytes = size;
  for (uint32_t d = 0; d < dims; ++d) {
    // bytes is at most kMaxBytes here and the extent is below 2^32, so the product fits in 64
    // bits. A zero extent makes it 0 for good, and the empty array is accepted.
    bytes *= bounds[d].cElements;
    if (bytes > kMaxBytes) return false;
  }
  return true;
}

// nullptr stands for refused bounds and for a failed allocation alike.
SAFEARRAY* CreateArray(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds, bool zeroed) {
  uint64_t bytes = 0;
  if (!ArrayBytes(vt, dims, bounds, bytes)) return nullptr;
  const uint32_t size = SafeArrayElementSize(vt);
  // An empty array still gets one byte, because an allocation of size 0 may return null and would
  // pass for a failure.
  const size_t allocated = bytes == 0 ? 1 : bytes;
  // Zero is a valid empty element.
  void* data = zeroed ? std::calloc(allocated, 1) : std::malloc(allocated);
  if (data == nullptr) return nullptr;
  auto* psa = new SAFEARRAY;
  psa->vt = vt;
  psa->cbElements = size;
  psa->pvData = data;
  psa->bounds.assign(bounds, bounds + dims);
  return psa;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds) {
  return CreateArray(vt, dims, bounds, true);
}

SAFEARRAY* SafeArrayCreateForOverwrite(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds) {
  return CreateArray(vt, dims, bounds, HoldsReferences(vt));
}

SAFEARRAY* SafeArrayCreateOver(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds, void* data,
                               std::shared_ptr<void> storage) {
  uint64_t bytes = 0;
  // Owning types are refused because FreeElements would release elements in memory the array
  // merely shares. storage is required since its presence tells SafeArrayDestroy to leave pvData
  // alone.
  if (HoldsReferences(vt) || !ArrayBytes(vt, dims, bounds, bytes) || data == nullptr || !storage)
    return nullptr;
  const uint32_t size = SafeArrayElementSize(vt);
  // The sizes left here are 1, 2, 4 and 8: an address that is 4 past a multiple of 8 suits VT_I4
  // but not VT_R8.
  if (reinterpret_cast<std::uintptr_t>(data) % size != 0) return nullptr;
  auto* psa = new SAFEARRAY;
  psa->vt = vt;
  psa->cbElements = size;
  psa->pvData = data;
  psa->bounds.assign(bounds, bounds + dims);
  psa->storage = std::move(storage);
  return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t low, uint32_t count) {
  // The count comes first in the bound: low 1 and count 3 give indices 1 to 3.
  const SAFEARRAYBOUND bound{count, low};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (psa == nullptr) return S_OK;
  // Tested before anything is freed, so a refused call leaves the array intact and still owned by
  // the caller.
  if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  FreeElements(psa);
  // Shared memory is let go when delete destroys storage.
  if (!psa->storage) std::free(psa->pvData);
  delete psa;
  return S_OK;
}

uint32_t SafeArrayGetDim(const SAFEARRAY* psa) {
  return psa == nullptr ? 0 : static_cast<uint32_t>(psa->bounds.size());
}

uint32_t SafeArrayGetElemsize(const SAFEARRAY* psa) { return psa == nullptr ? 0 : psa->cbElements; }

HRESULT SafeArrayGetVartype(const SAFEARRAY* psa, VARTYPE* vt) {
  if (psa == nullptr || vt == nullptr) return E_INVALIDARG;
  *vt = psa->vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* psa, uint32_t dim, int32_t* bound) {
  if (psa == nullptr || bound == nullptr) return E_INVALIDARG;
  // Refusing 0 keeps dim - 1 from wrapping around.
  if (dim == 0 || dim > psa->bounds.size()) return DISP_E_BADINDEX;
  *bound = psa->bounds[dim - 1].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* psa, uint32_t dim, int32_t* bound) {
  if (psa == nullptr || bound == nullptr) return E_INVALIDARG;
  if (dim == 0 || dim > psa->bounds.size()) return DISP_E_BADINDEX;
  // 5 elements from -2 end at -2 + 5 - 1 = 2.
  const auto& b = psa->bounds[dim - 1];
  *bound = static_cast<int32_t>(static_cast<int64_t>(b.lLbound) + b.cElements - 1);
  return S_OK;
}

uint64_t SafeArrayElementCount(const SAFEARRAY* psa) {
  if (psa == nullptr || psa->bounds.empty()) return 0;
  uint64_t count = 1;
  for (const auto& b : psa->bounds) count *= b.cElements;
  return count;
}

// Locks nest, and each needs its own SafeArrayUnlock. Reading and writing elements does not look
// at the count.
HRESULT SafeArrayLock(SAFEARRAY* psa) {
  if (psa == nullptr) return E_INVALIDARG;
  ++psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  if (psa == nullptr) return E_INVALIDARG;
  // Without this test an unmatched unlock would wrap the count to 2^32 - 1 and block
  // SafeArrayDestroy.
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

// Takes a lock along with the pointer, so the block cannot be destroyed until
// SafeArrayUnaccessData.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** data) {
  if (psa == nullptr || data == nullptr) return E_INVALIDARG;
  ++psa->cLocks;
  *data = psa->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

// The caller owns what it receives. A former BSTR or interface pointer in out is overwritten
// without being released, while VariantCopy clears a former variant.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const int32_t* indices, void* out) {
  if (psa == nullptr || indices == nullptr || out == nullptr) return E_INVALIDARG;
  uint64_t offset = 0;
  if (!OffsetOf(psa, indices, offset)) return DISP_E_BADINDEX;
  void* at = static_cast<unsigned char*>(psa->pvData) + offset;
  switch (psa->vt) {
    case VT_BSTR: {
      BSTR source = *static_cast<BSTR*>(at);
      BSTR copy = source == nullptr ? nullptr : SysAllocStringLen(source, SysStringLen(source));
      if (source != nullptr && copy == nullptr) return E_OUTOFMEMORY;
      *static_cast<BSTR*>(out) = copy;
      return S_OK;
    }
    case VT_VARIANT:
      return VariantCopy(static_cast<VARIANT*>(out), static_cast<VARIANT*>(at));
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      IUnknown* unk = *static_cast<IUnknown**>(at);
      if (unk) unk->AddRef();
      *static_cast<IUnknown**>(out) = unk;
      return S_OK;
    }
    default:
      std::memcpy(out, at, psa->cbElements);
      return S_OK;
  }
}

// The new value is copied or referenced before the old one is given up, so a failed copy leaves
// the element as it was, and an element's own value can be stored back.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const int32_t* indices, const void* in) {
  if (psa == nullptr || indices == nullptr) return E_INVALIDARG;
  uint64_t offset = 0;
  if (!OffsetOf(psa, indices, offset)) return DISP_E_BADINDEX;
  void* at = static_cast<unsigned char*>(psa->pvData) + offset;
  switch (psa->vt) {
    case VT_BSTR: {
      auto source = static_cast<BSTR>(const_cast<void*>(in));
      BSTR copy = source == nullptr ? nullptr : SysAllocStringLen(source, SysStringLen(source));
      if (source != nullptr && copy == nullptr) return E_OUTOFMEMORY;
      SysFreeString(*static_cast<BSTR*>(at));
      *static_cast<BSTR*>(at) = copy;
      return S_OK;
    }
    case VT_VARIANT:
      // Null is refused here, but for strings and interfaces it is a value of its own.
      if (in == nullptr) return E_INVALIDARG;
      return VariantCopy(static_cast<VARIANT*>(at), static_cast<const VARIANT*>(in));
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      auto* unk = static_cast<IUnknown*>(const_cast<void*>(in));
      if (unk) unk->AddRef();
      if (auto* old = *static_cast<IUnknown**>(at)) old->Release();
      *static_cast<IUnknown**>(at) = unk;
      return S_OK;
    }
    default:
      if (in == nullptr) return E_INVALIDARG;
      std::memcpy(at, in, psa->cbElements);
      return S_OK;
  }
}

// A null source gives a null copy and S_OK. The copy owns its block even when the source shares
// its memory.
HRESULT SafeArrayCopy(const SAFEARRAY* psa, SAFEARRAY** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (psa == nullptr) return S_OK;
  // Owning elements start as zero, so when one fails halfway SafeArrayDestroy meets just finished
  // or empty slots.
  SAFEARRAY* copy = SafeArrayCreateForOverwrite(psa->vt, static_cast<uint32_t>(psa->bounds.size()),
                                                psa->bounds.data());
  if (copy == nullptr) return E_OUTOFMEMORY;
  const uint64_t count = SafeArrayElementCount(psa);
  const auto* from = static_cast<const unsigned char*>(psa->pvData);
  auto* to = static_cast<unsigned char*>(copy->pvData);
  for (uint64_t i = 0; i < count; ++i) {
    const void* src = from + i * psa->cbElements;
    void* dst = to + i * psa->cbElements;
    HRESULT hr = S_OK;
    switch (psa->vt) {
      case VT_BSTR: {
        BSTR s = *static_cast<const BSTR*>(src);
        if (s != nullptr) {
          *static_cast<BSTR*>(dst) = SysAllocStringLen(s, SysStringLen(s));
          if (*static_cast<BSTR*>(dst) == nullptr) hr = E_OUTOFMEMORY;
        }
        break;
      }
      case VT_VARIANT:
        hr = VariantCopy(static_cast<VARIANT*>(dst), static_cast<const VARIANT*>(src));
        break;
      case VT_DISPATCH:
      case VT_UNKNOWN: {
        IUnknown* unk = *static_cast<IUnknown* const*>(src);
        if (unk) unk->AddRef();
        *static_cast<IUnknown**>(dst) = unk;
        break;
      }
      default:
        // Plain data goes over in one piece on the first pass; setting i to count then ends the
        // loop.
        std::memcpy(dst, src, static_cast<size_t>(count * psa->cbElements));
        i = count;
        break;
    }
    if (FAILED(hr)) {
      SafeArrayDestroy(copy);
      return hr;
    }
  }
  *out = copy;
  return S_OK;
}
