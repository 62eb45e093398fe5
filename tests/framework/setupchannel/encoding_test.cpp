/*
 * Pins the wire encoding of variant values byte for byte, in both directions, along with the error
 * text for values and payloads that are refused. The helpers turn a value into its payload bytes,
 * or wrap hand-written bytes in a block. The tests then run these through an interpreter's
 * WriteValue and ReadValue, mostly one built without a transport, because encoding alone sends
 * nothing. A value is a little-endian type dword followed by its data, and reads continue where
 * the last one stopped, so a value of the wrong length would spoil those behind it. The last tests
 * cover StoreByReference, which puts a returned value into the caller's variable.
 */
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "framework/setupchannel/interpreter.h"
#include "loopback.h"
#include "platform/automation/safearray.h"

namespace channeltest {
namespace {

// Encodes v into a fresh block and drops the first 8 bytes, the signature and payload size dwords
// that PayloadBlock writes by hand. What remains is comparable with Le(...) literals.
Bytes Payload(TDataBlockInterpreter& in, const VARIANT& v) {
  ComPtr<IDataBlock> block = TDataBlock::Create();
  in.WriteValue(v, block.Get());
  Bytes all = BlockBytes(block.Get());
  return Bytes(all.begin() + 8, all.end());
}

Bytes Le(std::initializer_list<uint32_t> dwords) {
  Bytes out;
  for (uint32_t d : dwords) Put32(out, d);
  return out;
}

// The reverse of Payload: puts the 8-byte header, signature 0xDA02 and the payload's size, in
// front of the bytes so that ReadValue starts at the first type dword. The size is taken from the
// bytes given, so a truncated value is a header that tells the truth about too little data.
ComPtr<IDataBlock> PayloadBlock(const Bytes& payload) {
  Bytes all;
  Put32(all, 0xDA02);
  Put32(all, static_cast<uint32_t>(payload.size()));
  return BlockFrom(all + payload);
}

// The returned variant owns the array. An empty list makes an array with bounds low..low-1 and
// skips the memcpy, as there is nothing to copy.
OleVariant ByteArray(int32_t low, std::initializer_list<uint8_t> bytes) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, low, static_cast<uint32_t>(bytes.size()));
  if (bytes.size() > 0) std::memcpy(a->pvData, bytes.begin(), bytes.size());
  return OleVariant::Array(a);
}

// Each element is put as a copy of the string, which is why s may free its own at the end of every
// pass.
OleVariant StringArray(std::initializer_list<std::u16string_view> texts) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_BSTR, 0, static_cast<uint32_t>(texts.size()));
  int32_t i = 0;
  for (auto t : texts) {
    const OleVariant s(t);
    SafeArrayPutElement(a, &i, s.get().bstrVal);
    ++i;
  }
  return OleVariant::Array(a);
}

struct EncodingCase {
  const char* label;
  OleVariant value;
  Bytes bytes;
};

// The expected bytes are written out by hand rather than produced by the encoder, so a change of
// format on both the writing and the reading side still fails. Callers elsewhere in the channel
// rely on these exact layouts.
std::vector<EncodingCase> EncodingCases() {
  std::vector<EncodingCase> cases;
  cases.push_back({"empty", OleVariant(), Le({0})});
  cases.push_back({"null", OleVariant::Null(), Le({1})});
  // Values narrower than a dword are not padded: the type takes four bytes and -2 follows as FE
  // FF, six bytes in all. Anything that adds padding here moves every later value in the block.
  cases.push_back({"I2 -2", OleVariant::Typed(VT_I2, 0xFFFE), Le({2}) + Bytes{0xFE, 0xFF}});
  cases.push_back({"I4 5", OleVariant(5), Le({3, 5})});
  cases.push_back({"R4 1", OleVariant::Typed(VT_R4, 0x3F800000), Le({4, 0x3F800000})});
  cases.push_back({"R8 1", OleVariant(1.0), Le({5, 0, 0x3FF00000})});
  // A currency is a 64-bit count of ten-thousandths, so 1 travels as 10000, low dword first.
  cases.push_back({"CY 1", OleVariant::Currency(CY{10000}), Le({6, 10000, 0})});
  cases.push_back({"DATE 2.5", OleVariant::Date(2.5), Le({7, 0, 0x40040000})});
  cases.push_back({"empty string", OleVariant(u""), Le({8, 0})});
  {
    // The length counts UTF-16 units, not bytes: two characters give a count of 2 and four bytes
    // of text, with no terminator.
    Bytes b = Le({8, 2});
    PutText(b, u"a\u00e4");
    cases.push_back({"string", OleVariant(u"a\u00e4"), b});
  }
  cases.push_back({"ERROR", OleVariant::Typed(VT_ERROR, 0x80004005), Le({10, 0x80004005})});
  cases.push_back({"BOOL true", OleVariant(true), Le({11}) + Bytes{0xFF, 0xFF}});
  cases.push_back({"BOOL false", OleVariant(false), Le({11}) + Bytes{0, 0}});
  cases.push_back({"I1 -1", OleVariant::Typed(VT_I1, 0xFF), Le({16}) + Bytes{0xFF}});
  cases.push_back({"UI1 200", OleVariant::Typed(VT_UI1, 200), Le({17}) + Bytes{200}});
  cases.push_back({"UI2", OleVariant::Typed(VT_UI2, 0xBEEF), Le({18}) + Bytes{0xEF, 0xBE}});
  cases.push_back({"UI4", OleVariant::Typed(VT_UI4, 0xCAFEBABE), Le({19, 0xCAFEBABE})});
  cases.push_back(
      {"byte array 0..2", ByteArray(0, {1, 2, 3}), Le({0x2011, 1, 0, 2, 3}) + Bytes{1, 2, 3}});
  // The array header is type, dimension count, low bound, high bound and, for raw elements, the
  // byte count. No elements means a high bound of -1 (0xFFFFFFFF) and a count of 0.
  cases.push_back({"empty byte array", ByteArray(0, {}), Le({0x2011, 1, 0, 0xFFFFFFFF, 0})});
  {
    // Strings are not raw data, so there is no byte count after the bounds. Each element is
    // written as a full value with its own type dword, here 8, length 3 and the text.
    Bytes b = Le({0x2008, 1, 0, 0, 8, 3});
    PutText(b, u"abc");
    cases.push_back({"string array 0..0", StringArray({u"abc"}), b});
  }
  {
    SAFEARRAY* a = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    int32_t i = 0;
    const OleVariant one(1), x(u"x");
    SafeArrayPutElement(a, &i, &one.get());
    i = 1;
    SafeArrayPutElement(a, &i, &x.get());
    // Elements of a variant array bring their own types: after the bounds 0..1 come 3, 1 for the
    // integer and 8, 1 for the one-character string.
    Bytes b = Le({0x200C, 1, 0, 1, 3, 1, 8, 1});
    PutText(b, u"x");
    cases.push_back({"variant array", OleVariant::Array(a), b});
  }
  return cases;
}

TEST(ValueEncoding, WritesEveryCarriedTypeByteForByteAndReadsItBack) {
  TDataBlockInterpreter in(nullptr);
  for (const EncodingCase& c : EncodingCases()) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Payload(in, c.value.get()), c.bytes);
    // Reads from the literal bytes and not from the writer's output, so the reader is checked on
    // its own.
    ComPtr<IDataBlock> block = PayloadBlock(c.bytes);
    OleVariant back;
    bool ref = false, refVariant = false;
    in.ReadValue(block.Get(), back, ref, refVariant);
    EXPECT_FALSE(ref);
    EXPECT_EQ(back.vt(), c.value.vt());
    // Encoding the value again compares contents for every type at once, nested arrays included,
    // without a comparison per type.
    EXPECT_EQ(Payload(in, back.get()), c.bytes) << "read back differently";
    // Nothing may be left over: a reader that stopped short would take the rest for the next
    // value.
    EXPECT_EQ(block->ReadRemaining(), 0);
  }
}

TEST(ValueEncoding, ByReferenceValuesTravelWithTheirMarker) {
  TDataBlockInterpreter in(nullptr);
  OleVariant five(5);
  VARIANT refVariant;
  VariantInit(&refVariant);
  refVariant.vt = VT_VARIANT | VT_BYREF;
  refVariant.pvarVal = five.ptr();
  // A variant reference is the bare marker 0x4000 followed by the whole inner value, while a typed
  // reference such as 0x4003 merges the flag with the type and carries only the data.
  EXPECT_EQ(Payload(in, refVariant), Le({0x4000, 3, 5}));

  int32_t seven = 7;
  VARIANT refInt;
  VariantInit(&refInt);
  refInt.vt = VT_I4 | VT_BYREF;
  refInt.plVal = &seven;
  EXPECT_EQ(Payload(in, refInt), Le({0x4003, 7}));

  // A variant reference whose variant is itself a reference: the inner flag is dropped.
  VARIANT refToRef;
  VariantInit(&refToRef);
  refToRef.vt = VT_VARIANT | VT_BYREF;
  refToRef.pvarVal = &refInt;
  EXPECT_EQ(Payload(in, refToRef), Le({0x4000, 0x4003, 7}));
  {
    // On the way in both markers collapse: 0x4000, 0x4003, 7 comes back as a plain I4 of 7, with
    // ref and isVariant telling the caller what kind of reference to rebuild.
    ComPtr<IDataBlock> nested = PayloadBlock(Le({0x4000, 0x4003, 7}));
    OleVariant v;
    bool ref = false, isVariant = false;
    in.ReadValue(nested.Get(), v, ref, isVariant);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(isVariant);
    EXPECT_EQ(v.vt(), VT_I4);
    EXPECT_EQ(v.AsInteger(), 7);
  }

  ComPtr<IDataBlock> block = PayloadBlock(Le({0x4000, 3, 5, 0x4003, 7}));
  OleVariant v;
  bool ref = false, isVariant = false;
  in.ReadValue(block.Get(), v, ref, isVariant);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(isVariant);
  EXPECT_EQ(v.AsInteger(), 5);
  // Cleared so that a true seen after the second read cannot be left over from the first.
  ref = isVariant = false;
  in.ReadValue(block.Get(), v, ref, isVariant);
  EXPECT_TRUE(ref);
  EXPECT_FALSE(isVariant);
  EXPECT_EQ(v.vt(), VT_I4);
  EXPECT_EQ(v.AsInteger(), 7);
}

TEST(ValueEncoding, MultiDimensionalArraysRoundTrip) {
  TDataBlockInterpreter in(nullptr);
  // A bound is an element count and then a low bound. Two different sizes and a negative low bound
  // expose swapped dimensions and unsigned arithmetic.
  const SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, -1}};  // 1..2 x -1..1
  SAFEARRAY* raw = SafeArrayCreate(VT_I2, 2, bounds);
  SAFEARRAY* text = SafeArrayCreate(VT_BSTR, 2, bounds);
  for (int32_t i = 1; i <= 2; ++i)
    for (int32_t j = -1; j <= 1; ++j) {
      const int32_t idx[2] = {i, j};
      // Gives 9, 10, 11, 19, 20 and 21, all different, so an element stored at the wrong index
      // changes the bytes. The string array uses the same numbers as letters, j to l and t to v.
      const int16_t n = static_cast<int16_t>(i * 10 + j);
      SafeArrayPutElement(raw, idx, &n);
      const OleVariant s(std::u16string(1, static_cast<char16_t>(u'a' + n)));
      SafeArrayPutElement(text, idx, s.get().bstrVal);
    }
  // One array of each form: I2 travels as a raw run of bytes, BSTR element by element.
  for (SAFEARRAY* a : {raw, text}) {
    OleVariant value = OleVariant::Array(a);
    const Bytes bytes = Payload(in, value.get());
    ComPtr<IDataBlock> block = PayloadBlock(bytes);
    OleVariant back;
    bool ref = false, refVariant = false;
    in.ReadValue(block.Get(), back, ref, refVariant);
    ASSERT_EQ(back.vt(), value.vt());
    SAFEARRAY* b = back.get().parray;
    ASSERT_EQ(SafeArrayGetDim(b), 2u);
    int32_t lo = 0, hi = 0;
    // Dimensions are numbered from 1 here, so 2 is the second entry of bounds, -1..1.
    SafeArrayGetLBound(b, 2, &lo);
    SafeArrayGetUBound(b, 2, &hi);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 1);
    EXPECT_EQ(Payload(in, back.get()), bytes);
  }
}

// A large raw array read from a block keeps its bytes where the block holds them instead of
// copying them; small ones, ones not aligned for their type and ones that would keep far
// more memory alive than they fill are copied. Either way the array is the reader's: the
// block's next messages and the block's end leave it as it was.
TEST(ValueEncoding, LargeArraysShareTheBlocksBytesAndKeepThemThroughItsNextMessages) {
  struct Case {
    const char* label;
    VARTYPE element;
    uint32_t count;
    Bytes before;         // values ahead of the array, which move it in the block
    uint32_t bigger = 0;  // the block held a message of this many bytes before
    // Whether the array is expected to point into the block's memory, seen as a non-null storage
    // member.
    bool shared;
  };
  // For the doubles the position decides. The message header takes 8 bytes and the array header
  // 20, so the data starts at byte 28, no multiple of 8. The empty value put ahead adds 4 and
  // moves it to 32, where it can be shared.
  const Case cases[] = {
      {"900 KiB of bytes", VT_UI1, 900 * 1024, {}, 0, true},
      {"16 KiB of bytes after an I4", VT_UI1, 16 * 1024, Le({3, 7}), 0, true},
      {"a few bytes", VT_UI1, 100, {}, 0, false},
      {"doubles aligned", VT_R8, 4096, Le({0}), 0, true},
      {"doubles not aligned", VT_R8, 4096, {}, 0, false},
      {"in a block that held ten times more", VT_UI1, 64 * 1024, {}, 640 * 1024, false},
  };
  TDataBlockInterpreter in(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const uint32_t bytes = c.count * SafeArrayElementSize(c.element);
    Bytes payload =
        c.before + Le({static_cast<uint32_t>(VT_ARRAY | c.element), 1, 0, c.count - 1, bytes});
    // The i / 253 term keeps the pattern from repeating every 256 bytes, so data taken from a
    // place 256 bytes off is noticed too.
    for (uint32_t i = 0; i < bytes; ++i) payload.push_back(static_cast<uint8_t>(i * 7 + i / 253));
    const Bytes data(payload.end() - bytes, payload.end());
    ComPtr<IDataBlock> block = TDataBlock::Create();
    // Makes the block hold a long message first, so that the 64 KiB array read later fills only a
    // tenth of what the block once held.
    if (c.bigger > 0) block->Write(Bytes(c.bigger, 1).data(), static_cast<int32_t>(c.bigger));
    Bytes message;
    Put32(message, 0xDA02);
    Put32(message, static_cast<uint32_t>(payload.size()));
    message = message + payload;
    block->LoadFrom(message.data(), static_cast<int32_t>(message.size()), true);

    OleVariant ahead, array;
    bool ref = false, refVariant = false;
    // Values are read in order, so the one ahead has to be consumed before the array can be
    // reached.
    if (!c.before.empty()) in.ReadValue(block.Get(), ahead, ref, refVariant);
    in.ReadValue(block.Get(), array, ref, refVariant);
    ASSERT_EQ(array.vt(), VT_ARRAY | c.element);
    const SAFEARRAY* psa = array.get().parray;
    EXPECT_EQ(psa->storage != nullptr, c.shared);
    ASSERT_EQ(SafeArrayElementCount(psa), c.count);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(psa->pvData) % psa->cbElements, 0u);

    // The next messages go where the last one was: written over without a clear, cleared
    // and rewritten, received whole.
    block->Write(Bytes(bytes + 64, 0xDD).data(), static_cast<int32_t>(bytes + 64));
    ASSERT_EQ(std::memcmp(psa->pvData, data.data(), bytes), 0) << "written over";
    block->Clear();
    // The extra 64 bytes outweigh everything that can stand before the array's data, at most 36
    // here (8 of header, 8 for the I4, 20 of array header), so the fill reaches the array's old
    // place to its end. 0xEE differs from the earlier 0xDD.
    block->Write(Bytes(bytes + 64, 0xEE).data(), static_cast<int32_t>(bytes + 64));
    block->LoadFrom(message.data(), static_cast<int32_t>(message.size()), true);
    ASSERT_EQ(std::memcmp(psa->pvData, data.data(), bytes), 0) << "changed by the block";
    block.Reset();
    EXPECT_EQ(std::memcmp(psa->pvData, data.data(), bytes), 0) << "gone with the block";
    // The copy must not depend on the variant it was made from: its bytes are compared after that
    // one is cleared, when the block is gone as well.
    OleVariant copy;
    ASSERT_EQ(VariantCopy(copy.ptr(), &array.get()), S_OK);
    array.Clear();
    EXPECT_EQ(std::memcmp(copy.get().parray->pvData, data.data(), bytes), 0);
  }
}

TEST(ValueEncoding, RefusesValuesTheEncodingDoesNotCarry) {
  struct Case {
    const char* label;
    VARTYPE vt;
    const char* message;
  };
  const Case cases[] = {
      {"interface", VT_UNKNOWN, "Unsupported variant type: 000D"},
      {"dispatch by reference", VT_DISPATCH | VT_BYREF, "Unsupported variant type: 4009"},
      {"variant by value", VT_VARIANT, "Unsupported variant type: 000C"},
      {"decimal", VT_DECIMAL, "Unsupported variant type: 000E"},
      {"type 15", 15, "Unsupported variant type: 000F"},
      {"type 20", 20, "Unsupported variant type: 0014"},
      {"vector flag", 0x1000 | VT_I4, "Unsupported variant type: 1003"},
      {"empty by reference (the variant marker)", VT_EMPTY | VT_BYREF,
       "Unsupported variant type: 4000"},
  };
  TDataBlockInterpreter in(nullptr);
  // Gives the by-reference cases real memory to point at.
  int32_t storage[4] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A bare VARIANT that is deliberately left uncleared: clearing it as VT_UNKNOWN would call
    // Release through storage, which is no object.
    VARIANT v;
    VariantInit(&v);
    v.vt = c.vt;
    v.byref = storage;
    ComPtr<IDataBlock> block = TDataBlock::Create();
    try {
      in.WriteValue(v, block.Get());
      ADD_FAILURE() << "written";
    } catch (const EInterpreterError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// An empty byte array is a legal value, but an empty array of strings is refused when written,
// just as the reader refuses one. Code that has no strings to return must send another value, such
// as an empty variant.
TEST(ValueEncoding, RefusesToSendAnEmptyElementFormArray) {
  TDataBlockInterpreter in(nullptr);
  const OleVariant empty = OleVariant::Array(SafeArrayCreateVector(VT_BSTR, 0, 0));
  ComPtr<IDataBlock> block = TDataBlock::Create();
  EXPECT_THROW(in.WriteValue(empty.get(), block.Get()), EInterpreterError);
}

TEST(ValueEncoding, ABlockNeverGrowsPastTheMapping) {
  TDataBlockInterpreter in(nullptr);
  // One array of half the limit fits. The second would bring the data alone to about the limit,
  // and the two 20-byte array headers push it over.
  const uint32_t half = kMaxPayloadSize / 2;
  const OleVariant big = OleVariant::Array(SafeArrayCreateVector(VT_UI1, 0, half));
  ComPtr<IDataBlock> block = TDataBlock::Create();
  in.WriteValue(big.get(), block.Get());
  const int32_t size = block->PayloadSize();
  EXPECT_THROW(in.WriteValue(big.get(), block.Get()), EInterpreterError);
  EXPECT_LE(block->PayloadSize(), kMaxPayloadSize);
  in.WriteValue(OleVariant(1).get(), block.Get());  // the block stays usable
  // Only growth is checked; the test does not fix how much of the refused value stays in the
  // block.
  EXPECT_GT(block->PayloadSize(), size);
}

// Hostile payloads: each must fail with a clear error, never read outside the block.
TEST(ValueEncoding, RefusesMalformedValues) {
  struct Case {
    const char* label;
    Bytes payload;
    const char* message;
  };
  Bytes deep;
  // Each pass opens another one-element variant array (bounds 0..0) inside the last, twelve levels
  // down to a single I4. It is well formed, so only the depth limit can refuse it.
  for (int i = 0; i < 12; ++i) deep = deep + Le({0x200C, 1, 0, 0});
  deep = deep + Le({3, 1});
  // Several sizes are chosen to catch arithmetic that wraps: a string of 0x80000000 characters
  // needs 2^32 bytes, which is 0 in 32 bits, and bounds 0..0x7FFFFFFE mean 0x7FFFFFFF elements
  // with no data behind them. Bounds 5..2 are an error, unlike the -1 high bound of an empty
  // array.
  const Case cases[] = {
      {"interface", Le({13, 0}), "Unsupported variant type: 000D"},
      {"decimal", Le({14, 0, 0, 0, 0}), "Unsupported variant type: 000E"},
      {"type 15", Le({15}), "Unsupported variant type: 000F"},
      {"type 20", Le({20, 0}), "Unsupported variant type: 0014"},
      {"high bits", Le({0x10003, 0}), "Unsupported variant type: 10003"},
      {"variant by value", Le({12, 3, 1}), "Unsupported variant type: 000C"},
      {"empty-typed array", Le({0x2000, 1, 0, 0}), "Unsupported variant type: 2000"},
      {"truncated I4", Le({3}) + Bytes{1, 2}, "Invalid data packet (read beyond end)"},
      {"no value at all", Bytes{3, 0}, "Invalid data packet (read beyond end)"},
      {"string longer than payload", Le({8, 5}) + Bytes{'a', 0},
       "Invalid data packet (read beyond end)"},
      {"string length overflow", Le({8, 0x80000000}), "Invalid data packet (read beyond end)"},
      {"raw count disagrees with bounds", Le({0x2011, 1, 0, 2, 2}) + Bytes{1, 2, 3},
       "Invalid data packet (array size mismatch)"},
      {"raw data past the end", Le({0x2011, 1, 0, 2, 3}) + Bytes{1, 2},
       "Invalid data packet (read beyond end)"},
      {"raw count past the end", Le({0x2003, 1, 0, 0, 4}), "Invalid data packet (read beyond end)"},
      {"bounds reversed", Le({0x2011, 1, 5, 2, 0}), "Invalid data packet (array bounds)"},
      {"huge bounds", Le({0x2011, 1, 0, 0x7FFFFFFE, 0}),
       "Invalid data packet (array larger than the data)"},
      {"dimension product overflows",
       Le({0x2011, 3, 0, 0, 0, 0x7FFFFFFE, 0x7FFFFFFE, 0x7FFFFFFE, 0}),
       "Invalid data packet (array larger than the data)"},
      {"no dimensions", Le({0x2011, 0, 0}), "Invalid data packet (array dimensions)"},
      {"too many dimensions", Le({0x2011, 0x10000000}), "Invalid data packet (array dimensions)"},
      {"empty element-form array", Le({0x2008, 1, 0, 0xFFFFFFFF}),
       "Invalid data packet (empty array)"},
      {"element of another type", Le({0x2008, 1, 0, 0, 3, 1}),
       "Invalid data packet (array element of another type)"},
      {"reference inside an array", Le({0x200C, 1, 0, 0, 0x4003, 1}),
       "Invalid data packet (reference inside an array)"},
      {"reference to a reference", Le({0x4000, 0x4000, 3, 1}),
       "Invalid data packet (reference to a reference)"},
      {"arrays nested too deeply", deep, "Invalid data packet (value nested too deeply)"},
  };
  TDataBlockInterpreter in(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ComPtr<IDataBlock> block = PayloadBlock(c.payload);
    OleVariant v;
    bool ref = false, refVariant = false;
    try {
      in.ReadValue(block.Get(), v, ref, refVariant);
      ADD_FAILURE() << "accepted";
    } catch (const EInterpreterError& e) {
      // The exact text matters: it shows that the payload was stopped by the check meant for it
      // and not by a later one.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ValueEncoding, ServerRefusesObjectReferencesFromTheClient) {
  Loopback loop;  // its server interpreter serves objects
  // Type 9 is an object reference followed by its index. Inside an array it must be refused as
  // well, since elements are read as values of their own.
  for (const Bytes& payload : {Le({9, 0}), Le({0x2009, 1, 0, 0, 9, 0})}) {
    ComPtr<IDataBlock> block = PayloadBlock(payload);
    OleVariant v;
    bool ref = false, refVariant = false;
    EXPECT_THROW(loop.Server().ReadValue(block.Get(), v, ref, refVariant), EInterpreterError);
  }
  EXPECT_EQ(loop.Client().ProxyCount(), 0);
}

TEST(StoreByReference, StoresIntoTheTargetOfItsOwnType) {
  int32_t number = 1;
  VARIANT target;
  VariantInit(&target);
  target.vt = VT_I4 | VT_BYREF;
  target.plVal = &number;
  TDataBlockInterpreter::StoreByReference(OleVariant(42).get(), target);
  EXPECT_EQ(number, 42);
  // Only the variable pointed to changes; the target variant stays the same reference.
  EXPECT_EQ(target.vt, VT_I4 | VT_BYREF);

  BSTR text = SysAllocWide(u"old");
  target.vt = VT_BSTR | VT_BYREF;
  target.pbstrVal = &text;
  TDataBlockInterpreter::StoreByReference(OleVariant(u"new").get(), target);
  EXPECT_EQ(BstrToWide(text), u"new");
  // text now points to the new string, which belongs to the caller.
  SysFreeString(text);

  // Through a variant reference the type may change, as the whole variant is replaced: a string
  // becomes an I4.
  OleVariant holder(u"was a string");
  target.vt = VT_VARIANT | VT_BYREF;
  target.pvarVal = holder.ptr();
  TDataBlockInterpreter::StoreByReference(OleVariant(7).get(), target);
  EXPECT_EQ(holder.vt(), VT_I4);
  EXPECT_EQ(holder.AsInteger(), 7);

  // A target without VT_BYREF has nothing to point through and receives a copy of the value
  // itself.
  OleVariant plain;
  TDataBlockInterpreter::StoreByReference(OleVariant(u"full copy").get(), *plain.ptr());
  EXPECT_EQ(plain.AsString(), u"full copy");
}

TEST(StoreByReference, RefusesAValueThatWouldOverrunItsTarget) {
  // The variable has room for 2 bytes. A double is 8 and a string is a pointer, so both must be
  // refused before anything is stored, which the final check for 0 confirms.
  int16_t small = 0;
  VARIANT target;
  VariantInit(&target);
  target.vt = VT_I2 | VT_BYREF;
  target.piVal = &small;
  EXPECT_THROW(TDataBlockInterpreter::StoreByReference(OleVariant(1.0).get(), target),
               EInterpreterError);
  EXPECT_THROW(TDataBlockInterpreter::StoreByReference(OleVariant(u"x").get(), target),
               EInterpreterError);
  EXPECT_EQ(small, 0);
}

}  // namespace
}  // namespace channeltest
