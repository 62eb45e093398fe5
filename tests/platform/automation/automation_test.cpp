/*
 * Exercises the automation types from the bottom up: counted strings, GUID text, arrays, variants,
 * then calls through a dispatch table and the passing on of errors. For the calls, Invoke packs
 * its arguments into DISPPARAMS, DispInvoke checks and converts them against kTable, and a lambda
 * hands them to Served::Call, whose result or exception comes back as an HRESULT with a VARIANT or
 * EXCEPINFO. Raw strings and arrays have to be freed by the test that made them, while OleVariant
 * looks after its own content. The class table and the error information outlive a single call, so
 * the tests that use them also check that they are emptied again.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/automation/bstr.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/errorinfo.h"
#include "platform/automation/guid.h"
#include "platform/automation/safearray.h"
#include "platform/automation/variant.h"

namespace {

TEST(Bstr, KeepsItsLengthAndEmbeddedZeros) {
  const char16_t text[] = {u'a', 0, u'b'};
  // The length is passed explicitly because the zero in the middle would end a text that is
  // measured by its terminator.
  BSTR b = SysAllocStringLen(text, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(b[3], 0) << "terminated";
  EXPECT_EQ(BstrToWide(b), std::u16string(text, 3));
  SysFreeString(b);
  // A null BSTR counts as an empty string, so callers need no separate test for it.
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(BstrToWide(nullptr), u"");
  // At two bytes a character this would need almost 4 GiB.
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x7FFFFFFF), nullptr) << "absurd length refused";
}

TEST(Guid, TextFormRoundTripsAndMalformedTextIsRefused) {
  const std::u16string text = u"{30153EB6-1AA3-40E6-8027-25570CEEB182}";
  const GUID g = MakeGUID(text);
  EXPECT_EQ(g.Data1, 0x30153EB6u);
  EXPECT_EQ(g.Data4[7], 0x82);
  EXPECT_EQ(GUIDToString(g), text);
  EXPECT_EQ(StringToGUID(u"{30153eb6-1aa3-40e6-8027-25570ceeb182}"), g) << "either case";
  // In turn: empty, one digit short, a G that is no hex digit, no braces, and a plus sign where a
  // hyphen belongs.
  for (const char16_t* bad :
       {u"", u"{30153EB6-1AA3-40E6-8027-25570CEEB18}", u"{30153EB6-1AA3-40E6-8027-25570CEEB18G}",
        u"30153EB6-1AA3-40E6-8027-25570CEEB1822", u"{30153EB6+1AA3-40E6-8027-25570CEEB182}"})
    EXPECT_FALSE(StringToGUID(bad).has_value());
}

TEST(Guid, ClassTableResolvesRegisteredNamesOnly) {
  const GUID g = MakeGUID(u"{B990B2A6-281C-48BE-91C0-A9FA68AE3770}");
  CLSID out{};
  EXPECT_EQ(CLSIDFromString(u"Test.Thing", &out), REGDB_E_CLASSNOTREG);
  RegisterProgID(u"Test.Thing", g);
  EXPECT_EQ(CLSIDFromString(u"test.thing", &out), S_OK);
  EXPECT_EQ(out, g);
  // A text in braces is read as a GUID directly, without a name in the table. If it is malformed,
  // the result is CO_E_CLASSSTRING and not the code for an unregistered name.
  EXPECT_EQ(CLSIDFromString(u"{B990B2A6-281C-48BE-91C0-A9FA68AE3770}", &out), S_OK);
  EXPECT_EQ(CLSIDFromString(u"{nonsense}", &out), CO_E_CLASSSTRING);
  // The registration is not bound to this test, so it is taken back here; the look-up that follows
  // shows that the name is gone.
  UnregisterProgID(u"Test.Thing");
  EXPECT_EQ(CLSIDFromProgID(u"Test.Thing", &out), REGDB_E_CLASSNOTREG);
}

TEST(SafeArray, BoundsElementsAndIndexChecks) {
  // Each bound is a count and a lower limit: dimension 1 has 2 elements, 1 to 2, and dimension 2
  // has 3, -1 to 1.
  const SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, -1}};
  SAFEARRAY* a = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(SafeArrayGetDim(a), 2u);
  EXPECT_EQ(SafeArrayGetElemsize(a), 4u);
  int32_t lo = 0, hi = 0;
  EXPECT_EQ(SafeArrayGetLBound(a, 2, &lo), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(a, 2, &hi), S_OK);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 1);
  // Dimensions are numbered from 1, so 3 is the first one outside this array.
  EXPECT_EQ(SafeArrayGetUBound(a, 3, &hi), DISP_E_BADINDEX);
  const int32_t at[2] = {2, 1};
  const int32_t value = 77;
  EXPECT_EQ(SafeArrayPutElement(a, at, &value), S_OK);
  int32_t out = 0;
  EXPECT_EQ(SafeArrayGetElement(a, at, &out), S_OK);
  EXPECT_EQ(out, 77);
  // Element (2, 1) lies 1 step into dimension 1 and 2 steps into dimension 2, each of those 2
  // elements long: 1 + 2 * 2 = 5.
  EXPECT_EQ(static_cast<int32_t*>(a->pvData)[5], 77) << "dimension 1 varies fastest";
  // Each pair breaks one limit by one: 0 and 3 miss the range 1 to 2, while 2 and -2 miss -1 to 1.
  for (const auto& bad : {std::array<int32_t, 2>{0, 0}, std::array<int32_t, 2>{3, 0},
                          std::array<int32_t, 2>{1, 2}, std::array<int32_t, 2>{1, -2}})
    EXPECT_EQ(SafeArrayGetElement(a, bad.data(), &out), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayLock(a), S_OK);
  // A locked array may have its data in use, so destroying it is refused and the array stays
  // valid. Locks and unlocks must pair up; the surplus unlock is reported.
  EXPECT_EQ(SafeArrayDestroy(a), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(SafeArrayUnlock(a), S_OK);
  EXPECT_EQ(SafeArrayUnlock(a), E_UNEXPECTED);
  EXPECT_EQ(SafeArrayDestroy(a), S_OK);
  EXPECT_EQ(SafeArrayCreate(VT_EMPTY, 1, bounds), nullptr);
  // 0x40000000 elements of 8 bytes are 8 GiB.
  const SAFEARRAYBOUND huge{0x40000000, 0};
  EXPECT_EQ(SafeArrayCreate(VT_R8, 1, &huge), nullptr) << "over 2 GiB";
}

TEST(SafeArray, CopyIsDeepForStringsAndVariants) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_BSTR, 0, 2);
  const int32_t i0 = 0;
  const OleVariant text(u"one");
  // For strings the BSTR itself is passed, not its address as with the integer above. The array
  // stores a copy, so the variant keeps its own text.
  SafeArrayPutElement(a, &i0, text.get().bstrVal);
  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(a, &copy), S_OK);
  BSTR original = *static_cast<BSTR*>(a->pvData);
  BSTR copied = *static_cast<BSTR*>(copy->pvData);
  EXPECT_NE(original, copied);
  EXPECT_EQ(BstrToWide(copied), u"one");
  SafeArrayDestroy(a);
  EXPECT_EQ(BstrToWide(copied), u"one") << "survives the original";
  SafeArrayDestroy(copy);
}

// An array over memory it shares keeps that memory alive until it is destroyed, and never
// frees its elements' address on its own (it lies inside the memory, not at its start).
TEST(SafeArray, ArrayOverSharedMemoryHoldsItAndRefusesWhatItCannotShare) {
  auto memory = std::make_shared<std::vector<int32_t>>(64, 7);
  std::weak_ptr<std::vector<int32_t>> watch = memory;
  // The elements start 4 integers into the vector. With 8 elements numbered from 1, index 8 reads
  // integer 11 of the 64.
  void* data = memory->data() + 4;
  const SAFEARRAYBOUND bound{8, 1};
  SAFEARRAY* over = SafeArrayCreateOver(VT_I4, 1, &bound, data, memory);
  ASSERT_NE(over, nullptr);
  // From here on the array is the only owner, so the weak pointer shows exactly when it lets go.
  memory.reset();
  EXPECT_FALSE(watch.expired()) << "the array holds the memory";
  EXPECT_EQ(over->pvData, data);
  int32_t value = 0;
  const int32_t at = 8;
  EXPECT_EQ(SafeArrayGetElement(over, &at, &value), S_OK);
  EXPECT_EQ(value, 7);
  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(over, &copy), S_OK);
  EXPECT_EQ(copy->storage, nullptr) << "a copy owns its elements";
  EXPECT_EQ(SafeArrayDestroy(over), S_OK);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(SafeArrayGetElement(copy, &at, &value), S_OK);
  EXPECT_EQ(value, 7);
  SafeArrayDestroy(copy);

  auto bytes = std::make_shared<std::vector<char>>(64);
  // True when no array is made. The 64 bytes are enough for 8 integers of 4 bytes, so the integer
  // cases are not refused for lack of room.
  const auto refused = [&](VARTYPE vt, void* where) {
    return SafeArrayCreateOver(vt, 1, &bound, where, bytes) == nullptr;
  };
  EXPECT_TRUE(refused(VT_BSTR, bytes->data())) << "strings";
  EXPECT_TRUE(refused(VT_VARIANT, bytes->data())) << "variants";
  EXPECT_TRUE(refused(VT_I4, bytes->data() + 2)) << "not aligned";
  EXPECT_TRUE(refused(VT_I4, nullptr)) << "no data";
  EXPECT_EQ(SafeArrayCreateOver(VT_I4, 1, &bound, bytes->data(), nullptr), nullptr) << "no hold";
}

TEST(SafeArray, CreatedForOverwriteHoldsOnlyEmptyReferencesAndCopiesStayWhole) {
  const SAFEARRAYBOUND bounds[2] = {{300, 0}, {200, -5}};
  // Elements of these types hold pointers that destroying the array would release, so they must
  // start out as zeros even though the caller promises to overwrite them.
  for (const VARTYPE vt : {VT_BSTR, VT_VARIANT, VT_DISPATCH}) {
    SAFEARRAY* a = SafeArrayCreateForOverwrite(vt, 2, bounds);
    ASSERT_NE(a, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(a->pvData);
    const size_t size = SafeArrayElementCount(a) * a->cbElements;
    EXPECT_EQ(std::count(bytes, bytes + size, 0), static_cast<std::ptrdiff_t>(size))
        << "element type " << vt << ": destroyable before anything is written";
    EXPECT_EQ(SafeArrayDestroy(a), S_OK);
  }
  const SAFEARRAYBOUND huge{0x40000000, 0};
  EXPECT_EQ(SafeArrayCreateForOverwrite(VT_R8, 1, &huge), nullptr) << "over 2 GiB";

  SAFEARRAY* numbers = SafeArrayCreateForOverwrite(VT_I2, 2, bounds);
  ASSERT_NE(numbers, nullptr);
  auto* items = static_cast<int16_t*>(numbers->pvData);
  // The products go far beyond 16 bits and wrap in the cast, which gives a varied pattern in which
  // a misplaced or missing block would show.
  for (uint64_t i = 0; i < SafeArrayElementCount(numbers); ++i)
    items[i] = static_cast<int16_t>(i * 31);
  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(numbers, &copy), S_OK);
  EXPECT_EQ(std::memcmp(copy->pvData, numbers->pvData, SafeArrayElementCount(numbers) * 2), 0);
  EXPECT_EQ(copy->bounds[1].lLbound, -5);
  SafeArrayDestroy(numbers);
  SafeArrayDestroy(copy);

  SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 3);
  const int32_t last = 2;
  const OleVariant text(u"two");
  SafeArrayPutElement(variants, &last, &text.get());
  ASSERT_EQ(SafeArrayCopy(variants, &copy), S_OK);
  // Elements 0 and 1 were never put. They must arrive in the copy as valid empty variants, since
  // destroying the copy clears them too.
  EXPECT_EQ(static_cast<VARIANT*>(copy->pvData)[0].vt, VT_EMPTY) << "unset stays empty";
  EXPECT_EQ(BstrToWide(static_cast<VARIANT*>(copy->pvData)[2].bstrVal), u"two");
  SafeArrayDestroy(variants);
  SafeArrayDestroy(copy);
}

TEST(Variant, ChangeTypeConvertsAndReportsOverflowAndMismatch) {
  struct Case {
    const char* label;
    OleVariant from;
    VARTYPE to;
    HRESULT hr;
    double expect;  // numeric value of the result when it succeeds
  };
  // The limits sit just beyond the target's range: 256 is one more than a UI1 holds, and -1 has no
  // unsigned form. Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Blanks around
  // a number are skipped. True is -1 in automation, which is why 7 becomes -1 as a BOOL.
  const Case cases[] = {
      {"I4 to UI1", OleVariant(200), VT_UI1, S_OK, 200},
      {"I4 to UI1 overflow", OleVariant(256), VT_UI1, DISP_E_OVERFLOW, 0},
      {"negative to UI4", OleVariant(-1), VT_UI4, DISP_E_OVERFLOW, 0},
      {"R8 2.5 rounds to even", OleVariant(2.5), VT_I4, S_OK, 2},
      {"R8 3.5 rounds to even", OleVariant(3.5), VT_I4, S_OK, 4},
      {"string to I4", OleVariant(u" 12 "), VT_I4, S_OK, 12},
      {"text to I4", OleVariant(u"twelve"), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {"true to I4", OleVariant(true), VT_I4, S_OK, -1},
      {"I4 to BOOL", OleVariant(7), VT_BOOL, S_OK, -1},
      {"empty to I2", OleVariant(), VT_I2, S_OK, 0},
      {"null to I4", OleVariant::Null(), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {"R8 to CY", OleVariant(1.5), VT_CY, S_OK, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    OleVariant out;
    EXPECT_EQ(VariantChangeType(out.ptr(), &c.from.get(), 0, c.to), c.hr);
    // After a failure only the code is checked; the expected number of such a row is a filler.
    if (c.hr == S_OK) {
      EXPECT_EQ(out.vt(), c.to);
      EXPECT_DOUBLE_EQ(out.AsDouble(), c.expect);
    }
  }
  OleVariant text;
  ASSERT_EQ(VariantChangeType(text.ptr(), &OleVariant(42).get(), 0, VT_BSTR), S_OK);
  EXPECT_EQ(text.AsString(), u"42");
}

TEST(Variant, ChangeTypeFollowsReferences) {
  int16_t small = 5;
  VARIANT ref;
  VariantInit(&ref);
  // With VT_BYREF the variant holds the address of small and not a value, so the conversion has to
  // read through the pointer. The variant owns nothing and needs no clearing.
  ref.vt = VT_I2 | VT_BYREF;
  ref.piVal = &small;
  OleVariant out;
  ASSERT_EQ(VariantChangeType(out.ptr(), &ref, 0, VT_I4), S_OK);
  EXPECT_EQ(out.AsInteger(), 5);
}

TEST(Variant, CopiesOwnTheirStringsAndCountReferences) {
  OleVariant a(u"text");
  OleVariant b = a;
  EXPECT_NE(a.get().bstrVal, b.get().bstrVal);
  // Replacing the content of a gives up its text; b must not notice, because it has its own
  // string.
  a = OleVariant(1);
  EXPECT_EQ(b.AsString(), u"text");
  OleVariant moved = std::move(b);
  // The standard leaves most moved-from objects unspecified, but here the source is required to be
  // empty, so that the string has a single owner.
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(moved.AsString(), u"text");
}

// A served object through the standard dispatcher.
const DispMember kMembers[] = {
    {1, u"Add", DISPATCH_METHOD, {VT_I4, VT_I4}, VT_I4},
    {2, u"Fail", DISPATCH_METHOD, {}, VT_EMPTY},
    {3, u"Value", DISPATCH_PROPERTYGET, {}, VT_BSTR},
    {3, u"Value", DISPATCH_PROPERTYPUT, {VT_BSTR}, VT_EMPTY},
};
const IID kIid = MakeGUID(u"{11111111-2222-3333-4444-555555555555}");
// Value stands in the table twice under dispid 3, once to read and once to write, so a member is
// found by its dispid together with the kind of call.
const DispInterface kTable{u"ITest", kIid, kMembers};

// The object behind the table. Its arguments arrive in declared order and already converted, so
// lVal and bstrVal can be read without looking at the type.
struct Served {
  std::u16string value = u"start";
  HRESULT Call(const DispMember& m, std::span<VARIANT> a, VARIANT& r) {
    switch (m.dispid) {
      case 1:
        // Detach hands the content over to r; otherwise the temporary would clear it at the end of
        // the statement.
        r = OleVariant(a[0].lVal + a[1].lVal).Detach();
        return S_OK;
      case 2:
        throw EOleSysError(u"It failed", E_FAIL);
      case 3:
        if (m.kind & DISPATCH_PROPERTYPUT)
          value = BstrToWide(a[0].bstrVal);
        else
          r = OleVariant(std::u16string_view(value)).Detach();
        return S_OK;
    }
    return E_UNEXPECTED;
  }
};

// Calls one member as an automation client would. The arguments are given last first, the order
// DISPPARAMS uses, and named lists the dispids of those passed by name.
HRESULT Invoke(Served& s, DISPID id, uint16_t flags, std::vector<OleVariant> argsLastFirst,
               std::vector<DISPID> named, OleVariant* result, EXCEPINFO* excep,
               uint32_t* argErr = nullptr) {
  std::vector<VARIANT> raw;
  // These are shallow copies: the strings still belong to argsLastFirst, which lives until the
  // call returns, so raw must not be cleared.
  for (auto& v : argsLastFirst) raw.push_back(v.get());
  DISPPARAMS p;
  p.rgvarg = raw.data();
  p.cArgs = static_cast<uint32_t>(raw.size());
  p.rgdispidNamedArgs = named.data();
  p.cNamedArgs = static_cast<uint32_t>(named.size());
  return DispInvoke(
      kTable, id, flags, &p, result ? result->ptr() : nullptr, excep, argErr,
      [&](const DispMember& m, std::span<VARIANT> a, VARIANT& r) { return s.Call(m, a, r); });
}

TEST(DispInvoke, ChecksMembersCountsNamesAndTypes) {
  Served s;
  OleVariant r;
  EXCEPINFO e;
  // Last first means the first argument is 40 and the second is "2", which becomes the number 2
  // before the member adds them.
  EXPECT_EQ(Invoke(s, 1, DISPATCH_METHOD, {OleVariant(u"2"), OleVariant(40)}, {}, &r, &e), S_OK);
  EXPECT_EQ(r.AsInteger(), 42) << "arguments converted to their declared types";
  EXPECT_EQ(Invoke(s, 9, DISPATCH_METHOD, {}, {}, &r, &e), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Invoke(s, 1, DISPATCH_METHOD, {OleVariant(1)}, {}, &r, &e), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(Invoke(s, 1, DISPATCH_METHOD, {OleVariant(1), OleVariant(2)}, {7}, &r, &e),
            DISP_E_NONAMEDARGS);
  uint32_t bad = 99;
  EXPECT_EQ(Invoke(s, 1, DISPATCH_METHOD, {OleVariant(1), OleVariant(u"x")}, {}, &r, &e, &bad),
            DISP_E_TYPEMISMATCH);
  // The "x" is the first declared argument but has index 1 in the reversed array, and it is this
  // array index that is reported. The 99 set before shows that the call wrote it.
  EXPECT_EQ(bad, 1u) << "index in the argument array";
  EXPECT_EQ(Invoke(s, 3, DISPATCH_PROPERTYPUT, {OleVariant(u"new")}, {}, nullptr, &e),
            DISP_E_PARAMNOTFOUND)
      << "a put needs its value named";
  // The new value of a property is passed as an argument named DISPID_PROPERTYPUT. Reading the
  // property back proves that the put reached the object.
  EXPECT_EQ(
      Invoke(s, 3, DISPATCH_PROPERTYPUT, {OleVariant(u"new")}, {DISPID_PROPERTYPUT}, nullptr, &e),
      S_OK);
  EXPECT_EQ(Invoke(s, 3, DISPATCH_PROPERTYGET, {}, {}, &r, &e), S_OK);
  EXPECT_EQ(r.AsString(), u"new");
}

TEST(DispInvoke, FailedMemberBecomesDispException) {
  Served s;
  EXCEPINFO e;
  EXPECT_EQ(Invoke(s, 2, DISPATCH_METHOD, {}, {}, nullptr, &e), DISP_E_EXCEPTION);
  EXPECT_EQ(e.scode, E_FAIL) << "the OLE code the error carries";
  EXPECT_EQ(BstrToWide(e.bstrDescription), u"It failed");
  // The description is a string handed to the caller, who has to free it.
  ClearExcepInfo(e);
}

TEST(DispInvoke, NamesResolveCaseInsensitively) {
  const OLECHAR* names[2] = {u"vALUE", u"Other"};
  DISPID ids[2] = {};
  EXPECT_EQ(DispGetIDsOfNames(kTable, names, 1, ids), S_OK);
  EXPECT_EQ(ids[0], 3);
  // One unknown name makes the whole call fail, and its entry is marked so that the caller can
  // tell which name it was.
  EXPECT_EQ(DispGetIDsOfNames(kTable, names, 2, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

TEST(ErrorInfo, SafeCallTurnsErrorsIntoResultsWithInformation) {
  struct Case {
    std::exception_ptr error;
    HRESULT hr;
    std::u16string text;
  };
  // An EOleSysError passes on its own code only if that is a failure. The 5 is positive, which a
  // caller would take for success, so it becomes E_UNEXPECTED like the errors that carry no code.
  const Case cases[] = {
      {std::make_exception_ptr(Exception("plain")), E_UNEXPECTED, u"plain"},
      {std::make_exception_ptr(EOleSysError(u"ole", DISP_E_OVERFLOW)), DISP_E_OVERFLOW, u"ole"},
      {std::make_exception_ptr(EOleSysError(u"positive", 5)), E_UNEXPECTED, u"positive"},
      {std::make_exception_ptr(std::runtime_error("std")), E_UNEXPECTED, u"std"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HandleSafeCallException(c.error, kIid), c.hr);
    // The handler leaves the text and the interface id for GetErrorInfo to fetch. Fetching removes
    // them, so one case cannot pass on what the case before it left.
    const auto info = GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, c.text);
    EXPECT_EQ(info->guid, kIid);
    EXPECT_FALSE(GetErrorInfo()) << "taken once";
  }
}

}  // namespace
