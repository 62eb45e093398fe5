// The value encoding of the data blocks (see interpreter.h for the byte layout).

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/setupchannel/blockio.h"
#include "framework/setupchannel/datadispatch.h"
#include "framework/setupchannel/interpreter.h"
#include "platform/automation/errorinfo.h"
#include "platform/automation/safearray.h"
#include "platform/automation/unknown.h"

using setupchannel::ReadBytes;
using setupchannel::ReadDword;
using setupchannel::WriteBorrowedBytes;
using setupchannel::WriteBytes;
using setupchannel::WriteDword;

namespace {

// Payload sizes of the base types 0-19; 0 where a type has its own rule or is not carried.
constexpr uint8_t kValueSize[20] = {0, 0, 2, 4, 4, 8, 8, 8, 0, 0, 4, 2, 0, 0, 0, 0, 1, 1, 2, 4};

// Arrays within variants within arrays: deeper than this is not something this system
// sends, and a hostile block must not exhaust the stack.
constexpr int kMaxDepth = 8;
constexpr uint32_t kMaxDimensions = 64;
// Below this, copying an array's bytes into or out of a block costs less than keeping
// their address or sharing the block's memory.
constexpr uint64_t kBorrowFrom = 16 * 1024;

uint32_t FixedSize(VARTYPE base) { return base < 20 ? kValueSize[base] : 0; }

// Element types that travel as one raw byte run.
bool IsRawElement(VARTYPE base) {
  return (base >= VT_I2 && base <= VT_DATE) || base == VT_BOOL || (base >= VT_I1 && base <= VT_UI4);
}

// Element types that travel element by element.
bool IsElementFormElement(VARTYPE base) {
  return base == VT_BSTR || base == VT_DISPATCH || base == VT_ERROR || base == VT_VARIANT;
}

[[noreturn]] void Unsupported(uint32_t varType) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", varType);
  throw EInterpreterError(std::string("Unsupported variant type: ") + text);
}

[[noreturn]] void Malformed(const char* what) {
  throw EInterpreterError(std::string("Invalid data packet (") + what + ")");
}

// Steps an index set: last dimension fastest. False once every index has been visited.
bool NextIndex(std::vector<int32_t>& index, const std::vector<int32_t>& low,
               const std::vector<int32_t>& high) {
  for (size_t d = index.size(); d-- > 0;) {
    if (index[d] < high[d]) {
      ++index[d];
      return true;
    }
    index[d] = low[d];
  }
  return false;
}

void WriteText(IDataBlock* block, BSTR text) {
  const uint32_t length = SysStringLen(text);
  WriteDword(block, length);
  WriteBytes(block, text, static_cast<int64_t>(length) * 2);
}

}  // namespace

void TDataBlockInterpreter::WriteValue(const VARIANT& value, IDataBlock* block) {
  WriteValueAt(value, block, 0);
}

void TDataBlockInterpreter::WriteValueAt(const VARIANT& value, IDataBlock* block, int depth) {
  const VARTYPE t = value.vt;
  if (depth > kMaxDepth) throw EInterpreterError("Value nested too deeply");
  if ((t & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) != 0) Unsupported(t);
  if (t & VT_ARRAY) {
    WriteArrayValue(value, block);
    return;
  }
  const bool byRef = (t & VT_BYREF) != 0;
  const VARTYPE base = t & VT_TYPEMASK;
  if (byRef && value.byref == nullptr && base != VT_EMPTY && base != VT_NULL) Unsupported(t);
  // An empty value by reference would be the bare $4000 marker of a variant reference,
  // and the reader would take the next value for its target.
  if (t == VT_BYREF) Unsupported(t);
  switch (base) {
    case VT_EMPTY:
    case VT_NULL:
      WriteDword(block, t);
      return;
    case VT_BSTR:
      WriteDword(block, t);
      WriteText(block, byRef ? *value.pbstrVal : value.bstrVal);
      return;
    case VT_DISPATCH: {
      if (byRef) Unsupported(t);
      const int32_t index = AddObject(value);
      WriteDword(block, VT_DISPATCH);
      WriteDword(block, static_cast<uint32_t>(index));
      return;
    }
    case VT_VARIANT:
      // A reference to a reference is not carried: the reader could not rebuild it.
      if (!byRef || (value.pvarVal->vt == (VT_VARIANT | VT_BYREF))) Unsupported(t);
      WriteDword(block, VT_BYREF);
      WriteValueAt(*value.pvarVal, block, depth + 1);
      return;
    default: {
      const uint32_t size = FixedSize(base);
      if (size == 0) Unsupported(t);
      WriteDword(block, t);
      WriteBytes(block, byRef ? value.byref : &value.llVal, size);
    }
  }
}

void TDataBlockInterpreter::ReadValue(IDataBlock* block, OleVariant& value, bool& byReference,
                                      bool& byReferenceVariant) {
  ReadValueAt(block, value, byReference, byReferenceVariant, 0);
}

void TDataBlockInterpreter::ReadValueAt(IDataBlock* block, OleVariant& value, bool& byReference,
                                        bool& byReferenceVariant, int depth) {
  if (depth > kMaxDepth) Malformed("value nested too deeply");
  const uint32_t raw = ReadDword(block);
  if (raw & VT_BYREF) byReference = true;
  if (raw == VT_BYREF) {
    byReferenceVariant = true;
    // The referenced variant's own by-reference flag is dropped; a second variant marker
    // inside is not something a writer produces.
    bool innerRef = false;
    bool innerVariant = false;
    ReadValueAt(block, value, innerRef, innerVariant, depth + 1);
    if (innerVariant) Malformed("reference to a reference");
    return;
  }
  const uint32_t t = raw & ~static_cast<uint32_t>(VT_BYREF);
  if ((t & ~static_cast<uint32_t>(VT_TYPEMASK | VT_ARRAY)) != 0) Unsupported(raw);
  if (t & VT_ARRAY) {
    ReadArrayAt(static_cast<VARTYPE>(t), block, value, depth + 1);
    return;
  }
  const auto base = static_cast<VARTYPE>(t);
  switch (base) {
    case VT_EMPTY:
      value = OleVariant();
      return;
    case VT_NULL:
      value = OleVariant::Null();
      return;
    case VT_BSTR: {
      const uint32_t length = ReadDword(block);
      if (static_cast<int64_t>(length) * 2 > block->ReadRemaining()) Malformed("read beyond end");
      std::u16string text(length, u'\0');
      ReadBytes(block, text.data(), static_cast<int64_t>(length) * 2);
      value = OleVariant(std::u16string_view(text));
      return;
    }
    case VT_DISPATCH: {
      // The client serves no objects: a reference that claims to be one of its objects
      // is forged and would make this side send requests instead of replies.
      if (Serving()) Unsupported(raw);
      const auto index = static_cast<int32_t>(ReadDword(block));
      ComPtr<IDispatch> proxy(new TDataDispatch(this, index));
      value = OleVariant(proxy.Get());
      return;
    }
    default: {
      const uint32_t size = FixedSize(base);
      if (size == 0) Unsupported(raw);
      int64_t bits = 0;
      ReadBytes(block, &bits, size);
      value = OleVariant::Typed(base, bits);
    }
  }
}

void TDataBlockInterpreter::WriteArrayValue(const VARIANT& value, IDataBlock* block) {
  const VARTYPE t = value.vt;
  const bool byRef = (t & VT_BYREF) != 0;
  if (byRef && value.pparray == nullptr) Unsupported(t);
  SAFEARRAY* psa = byRef ? *value.pparray : value.parray;
  const VARTYPE element = t & VT_TYPEMASK;
  if (psa == nullptr || psa->vt != element || psa->bounds.empty()) Unsupported(t);
  const bool raw = IsRawElement(element);
  if (!raw && !IsElementFormElement(element)) Unsupported(t);
  const uint32_t dims = SafeArrayGetDim(psa);
  std::vector<int32_t> low(dims), high(dims);
  for (uint32_t d = 0; d < dims; ++d) {
    SafeArrayGetLBound(psa, d + 1, &low[d]);
    SafeArrayGetUBound(psa, d + 1, &high[d]);
  }
  const uint64_t count = SafeArrayElementCount(psa);
  // The reader cannot rebuild an element-form array without elements; refuse it here
  // rather than send a block the peer must reject.
  if (!raw && count == 0) throw EInterpreterError("An empty array of this type cannot be sent");

  WriteDword(block, t);
  WriteDword(block, dims);
  for (uint32_t d = 0; d < dims; ++d) WriteDword(block, static_cast<uint32_t>(low[d]));
  for (uint32_t d = 0; d < dims; ++d) WriteDword(block, static_cast<uint32_t>(high[d]));

  if (raw) {
    const uint64_t bytes = count * psa->cbElements;
    void* data = nullptr;
    OleCheck(SafeArrayAccessData(psa, &data));
    try {
      WriteDword(block, static_cast<uint32_t>(bytes));
      if (borrowArrays_ && bytes >= kBorrowFrom)
        WriteBorrowedBytes(block, data, static_cast<int64_t>(bytes));
      else
        WriteBytes(block, data, static_cast<int64_t>(bytes));
    } catch (...) {
      SafeArrayUnaccessData(psa);
      throw;
    }
    SafeArrayUnaccessData(psa);
    return;
  }
  std::vector<int32_t> index = low;
  do {
    OleVariant item;
    if (element == VT_VARIANT) {
      OleCheck(SafeArrayGetElement(psa, index.data(), item.ptr()));
    } else {
      VARIANT raw;
      VariantInit(&raw);
      OleCheck(SafeArrayGetElement(psa, index.data(), &raw.llVal));
      raw.vt = element;
      item = OleVariant::Attach(raw);
    }
    WriteValueAt(item.get(), block, 1);
  } while (NextIndex(index, low, high));
}

void TDataBlockInterpreter::ReadArrayValue(VARTYPE varType, IDataBlock* block, OleVariant& value) {
  ReadArrayAt(varType, block, value, 1);
}

void TDataBlockInterpreter::ReadArrayAt(VARTYPE varType, IDataBlock* block, OleVariant& value,
                                        int depth) {
  if (depth > kMaxDepth) Malformed("value nested too deeply");
  const VARTYPE element = varType & VT_TYPEMASK;
  const bool raw = IsRawElement(element);
  if (!raw && !IsElementFormElement(element)) Unsupported(varType);
  if (element == VT_DISPATCH && Serving()) Unsupported(varType);

  const uint32_t dims = ReadDword(block);
  if (dims == 0 || dims > kMaxDimensions || int64_t{dims} * 8 > block->ReadRemaining())
    Malformed("array dimensions");
  std::vector<int32_t> low(dims), high(dims);
  for (auto& l : low) l = static_cast<int32_t>(ReadDword(block));
  for (auto& h : high) h = static_cast<int32_t>(ReadDword(block));
  std::vector<SAFEARRAYBOUND> bounds(dims);
  // Every element takes at least one byte (raw) or one dword (element form) of the
  // payload, so the count is bounded by what is left before anything is allocated.
  const int64_t left = block->ReadRemaining();
  const uint32_t elementBytes = raw ? SafeArrayElementSize(element) : 4;
  int64_t total = 1;
  for (uint32_t d = 0; d < dims; ++d) {
    const int64_t n = int64_t{high[d]} - low[d] + 1;
    if (n < 0) Malformed("array bounds");
    bounds[d] = {static_cast<uint32_t>(n), low[d]};
    total *= n;
    if (total * elementBytes > left) Malformed("array larger than the data");
  }

  if (raw) {
    const uint32_t bytes = ReadDword(block);
    if (bytes != total * elementBytes) Malformed("array size mismatch");
    if (bytes > static_cast<uint32_t>(block->ReadRemaining())) Malformed("read beyond end");
    // A large array keeps its bytes where the block received them: the block's own copy
    // (out of the shared memory, for a server) becomes the array's, no second copy.
    if (bytes >= kBorrowFrom) {
      std::shared_ptr<void> hold;
      void* data =
          block->ReadShared(static_cast<int32_t>(bytes), static_cast<int32_t>(elementBytes), hold);
      if (data != nullptr) {
        SAFEARRAY* psa = SafeArrayCreateOver(element, dims, bounds.data(), data, std::move(hold));
        if (psa == nullptr) Malformed("array too large");
        value = OleVariant::Array(psa);
        return;
      }
    }
    // Every byte comes from the block, or the array is dropped.
    SAFEARRAY* psa = SafeArrayCreateForOverwrite(element, dims, bounds.data());
    if (psa == nullptr) Malformed("array too large");
    OleVariant holder = OleVariant::Array(psa);
    ReadBytes(block, psa->pvData, bytes);
    value = std::move(holder);
    return;
  }
  if (total == 0) Malformed("empty array");
  SAFEARRAY* psa = SafeArrayCreate(element, dims, bounds.data());
  if (psa == nullptr) Malformed("array too large");
  OleVariant holder = OleVariant::Array(psa);
  std::vector<int32_t> index = low;
  do {
    OleVariant item;
    bool itemRef = false;
    bool itemRefVariant = false;
    ReadValueAt(block, item, itemRef, itemRefVariant, depth + 1);
    if (itemRef) Malformed("reference inside an array");
    if (element == VT_VARIANT) {
      OleCheck(SafeArrayPutElement(psa, index.data(), &item.get()));
      continue;
    }
    if (item.vt() != element) Malformed("array element of another type");
    VARIANT& v = *item.ptr();
    const void* in = element == VT_BSTR       ? static_cast<const void*>(v.bstrVal)
                     : element == VT_DISPATCH ? static_cast<const void*>(v.pdispVal)
                                              : static_cast<const void*>(&v.llVal);
    OleCheck(SafeArrayPutElement(psa, index.data(), in));
  } while (NextIndex(index, low, high));
  value = std::move(holder);
}

void TDataBlockInterpreter::StoreByReference(const VARIANT& received, VARIANT& target) {
  if (target.vt == (VT_VARIANT | VT_BYREF)) {
    if (target.pvarVal == nullptr) throw EInterpreterError("By-reference argument without target");
    OleCheck(VariantCopy(target.pvarVal, &received));
    return;
  }
  const bool targetByRef = (target.vt & VT_BYREF) != 0;
  if (!targetByRef) {
    OleCheck(VariantCopy(&target, &received));
    return;
  }
  if (target.byref == nullptr) throw EInterpreterError("By-reference argument without target");
  const VARTYPE targetType = target.vt & ~VT_BYREF;
  if (targetType != received.vt) {
    char text[64];
    std::snprintf(text, sizeof text, "Type mismatch in by-reference argument (%04X for %04X)",
                  received.vt, targetType);
    throw EInterpreterError(text);
  }
  if (received.vt & VT_ARRAY) {
    SAFEARRAY* copy = nullptr;
    OleCheck(SafeArrayCopy(received.parray, &copy));
    if (*target.pparray != nullptr) SafeArrayDestroy(*target.pparray);
    *target.pparray = copy;
    return;
  }
  switch (received.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return;
    case VT_BSTR: {
      BSTR copy = SysAllocStringLen(received.bstrVal, SysStringLen(received.bstrVal));
      SysFreeString(*target.pbstrVal);
      *target.pbstrVal = copy;
      return;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
      if (received.punkVal) received.punkVal->AddRef();
      if (*target.ppunkVal) (*target.ppunkVal)->Release();
      *target.ppunkVal = received.punkVal;
      return;
    default: {
      const uint32_t size = FixedSize(received.vt);
      if (size == 0) Unsupported(received.vt);
      std::memcpy(target.byref, &received.llVal, size);
    }
  }
}

void* TDataBlockInterpreter::ValueAddress(VARIANT& value) {
  const VARTYPE base = value.vt & VT_TYPEMASK;
  if ((value.vt & VT_ARRAY) == 0) {
    if (base == VT_EMPTY || base == VT_NULL) return nullptr;
    if (base == VT_VARIANT) return &value;
  }
  // For interfaces too: a by-reference interface argument points at the pointer.
  return VariantDataAddress(&value);
}
