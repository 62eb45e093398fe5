/*
 * Checks late-bound calls from end to end, with one table of rows used on both sides. SampleClient
 * turns each of ISample's own methods into a DispRemoteCall by that method's row in kSample, and
 * Sample, a DispatchObject over the same table, receives it as a typed C++ call. Results come back
 * through the last reference parameter. A failure reaches the client as an EOleSysError, which
 * becomes an HRESULT and a stored message.
 */
#include "platform/automation/dispmethod.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/automation/dispatchobject.h"
#include "platform/automation/safearray.h"

namespace {

constexpr IID IID_ISample{0x5A3E0C11, 0x0002, 0x0001, {1, 2, 3, 4, 5, 6, 7, 8}};

// Inputs come first and a result last, as a non-const reference. The parameter types include some
// whose variant form differs from the C++ type, such as the unsigned Mask, which is listed as
// VT_I4.
struct ISample : IDispatch {
  virtual HRESULT Repeat(const WideString& Text, int32_t Count, WideString& Result) = 0;
  virtual HRESULT Mix(VARIANT_BOOL Flag, uint32_t Mask, uint16_t Mode, int32_t& Result) = 0;
  virtual HRESULT Later(DATE When, double Days, CY Money, DATE& Result) = 0;
  virtual HRESULT Pass(const OleVariant& Data, OleVariant& Result) = 0;
  virtual HRESULT Child(ComPtr<ISample>& Result) = 0;
  virtual HRESULT Fail() = 0;
  virtual HRESULT Get_Value(int32_t& Value) = 0;
  virtual HRESULT Set_Value(int32_t Value) = 0;
};

}  // namespace

template <>
struct ComInterface<ISample> {
  static constexpr const IID& kIid = IID_ISample;
  using Base = IDispatch;
};

namespace {

constexpr uint16_t M = DISPATCH_METHOD;

// The listed types leave out the result reference: Repeat has three C++ parameters, but two types
// in braces and VT_BSTR as its result. Members that give nothing back use VT_EMPTY. The two Value
// rows share dispid 7 and differ only in the kind of access, method and types. A test reads Mix by
// its index 1, so the order matters.
const DispMember kSampleMembers[] = {
    DispMethod<&ISample::Repeat>(1, u"Repeat", M, {VT_BSTR, VT_I4}, VT_BSTR),
    DispMethod<&ISample::Mix>(2, u"Mix", M, {VT_BOOL, VT_I4, VT_VARIANT}, VT_I4),
    DispMethod<&ISample::Later>(3, u"Later", M, {VT_DATE, VT_R8, VT_CY}, VT_DATE),
    DispMethod<&ISample::Pass>(4, u"Pass", M, {VT_VARIANT}, VT_VARIANT),
    DispMethod<&ISample::Child>(5, u"Child", M, {}, VT_DISPATCH),
    DispMethod<&ISample::Fail>(6, u"Fail", M, {}, VT_EMPTY),
    DispMethod<&ISample::Get_Value>(7, u"Value", DISPATCH_PROPERTYGET, {}, VT_I4),
    DispMethod<&ISample::Set_Value>(7, u"Value", DISPATCH_PROPERTYPUT, {VT_I4}, VT_EMPTY),
};
// Client and server both use this object, and a test compares its address, so it must not be
// copied.
const DispInterface kSample{u"ISample", IID_ISample, kSampleMembers};

// The served object.
class Sample final : public DispatchObject<ISample> {
 public:
  Sample() : Sample(kSample) {}
  // Lets a test pass a table of its own. The base throws std::logic_error when the table is for
  // another interface.
  explicit Sample(const DispInterface& table) : DispatchObject(table) {}
  HRESULT Repeat(const WideString& Text, int32_t Count, WideString& Result) override {
    // Text is appended, so Result has to arrive empty. A Count of zero or less adds nothing.
    for (int32_t i = 0; i < Count; ++i) Result += Text;
    return S_OK;
  }
  HRESULT Mix(VARIANT_BOOL Flag, uint32_t Mask, uint16_t Mode, int32_t& Result) override {
    // Folds all three arguments into one number, so a lost or swapped one shows. With a true flag,
    // mask 0xFFFFFFFE and mode 7 this is 1000000 + 65534 * 10 + 7 = 1655347. Cutting the mask to
    // 16 bits keeps the sum within int32_t.
    Result = static_cast<int32_t>((Flag ? 1000000u : 0u) + (Mask & 0xFFFFu) * 10u + Mode);
    // Result shows only the low half of the mask, so the whole value is kept for the test.
    seenMask = Mask;
    return S_OK;
  }
  HRESULT Later(DATE When, double Days, CY Money, DATE& Result) override {
    // CY counts ten-thousandths, so 20000 stands for 2.0, and 45000.5 + 1.25 + 2.0 gives 45003.75.
    Result = When + Days + static_cast<double>(Money.int64) / 10000;
    return S_OK;
  }
  HRESULT Pass(const OleVariant& Data, OleVariant& Result) override {
    // Only the address is noted, to be compared later. The array is not owned and must not be read
    // through this pointer after the call.
    seenArray = Data.vt() & VT_ARRAY ? Data.get().parray : nullptr;
    Result = Data;
    return S_OK;
  }
  HRESULT Child(ComPtr<ISample>& Result) override {
    Result = ComPtr<ISample>(new Sample);
    return S_OK;
  }
  HRESULT Fail() override {
    // Safe turns the exception into a failure code, so nothing is thrown across the interface. The
    // client sees E_UNEXPECTED and the text.
    return Safe([] { throw Exception("Sample failure"); });
  }
  HRESULT Get_Value(int32_t& Value) override {
    Value = value;
    return S_OK;
  }
  HRESULT Set_Value(int32_t Value) override {
    value = Value;
    return S_OK;
  }

  uint32_t seenMask = 0;
  const SAFEARRAY* seenArray = nullptr;
  int32_t value = 0;
};

// The client's view of a remote sample: every member one late-bound call by its row.
class SampleClient final : public ComObject<ISample> {
 public:
  explicit SampleClient(IDispatch* remote) : remote_(remote) {}
  HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(const IID&, const OLECHAR* const*, uint32_t, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT Invoke(DISPID, const IID&, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                 uint32_t*) override {
    return E_NOTIMPL;
  }
  HRESULT Repeat(const WideString& Text, int32_t Count, WideString& Result) override {
    return Call<&ISample::Repeat>(Text, Count, Result);
  }
  HRESULT Mix(VARIANT_BOOL Flag, uint32_t Mask, uint16_t Mode, int32_t& Result) override {
    return Call<&ISample::Mix>(Flag, Mask, Mode, Result);
  }
  HRESULT Later(DATE When, double Days, CY Money, DATE& Result) override {
    return Call<&ISample::Later>(When, Days, Money, Result);
  }
  HRESULT Pass(const OleVariant& Data, OleVariant& Result) override {
    return Call<&ISample::Pass>(Data, Result);
  }
  HRESULT Child(ComPtr<ISample>& Result) override { return Call<&ISample::Child>(Result); }
  HRESULT Fail() override { return Call<&ISample::Fail>(); }
  HRESULT Get_Value(int32_t& Value) override { return Call<&ISample::Get_Value>(Value); }
  HRESULT Set_Value(int32_t Value) override { return Call<&ISample::Set_Value>(Value); }

 private:
  // The arguments are taken by reference so that the call can fill in the last one. Method selects
  // the row, so a method without a row in kSample cannot be called this way.
  template <auto Method, class... A>
  HRESULT Call(A&... arguments) {
    try {
      DispRemoteCall<Method>(remote_.Get(), kSample, arguments...);
      return S_OK;
    } catch (const EOleSysError& e) {
      // The HRESULT returned carries only the code, so the text is stored beside it.
      lastError = e.Message();
      return e.ErrorCode();
    }
  }
  ComPtr<IDispatch> remote_;

 public:
  // Set by a failed call and not cleared by a later success, so read it only after a failure.
  WideString lastError;
};

}  // namespace

// Lets a call that returns an interface, such as Child, hand out a typed ISample: the bare
// IDispatch gets a SampleClient of its own.
template <>
struct RemoteInterface<ISample> {
  static ComPtr<ISample> Wrap(IDispatch* remote) {
    return ComPtr<ISample>(new SampleClient(remote));
  }
};

namespace {

TEST(DispMethod, RowsDescribeTheirMembersAndCarryTheirCalls) {
  const DispMember& mix = kSampleMembers[1];
  EXPECT_EQ(mix.ParamCount(), 3);
  EXPECT_EQ(mix.params[2], VT_VARIANT);
  EXPECT_EQ(mix.result, VT_I4);
  for (const DispMember& row : kSampleMembers) {
    EXPECT_NE(row.call, nullptr);
    // The address is compared, because the two Value rows would look alike by dispid and name.
    EXPECT_EQ(kSample.FindByMethod(row.method), &row) << "each row its own member";
  }
  EXPECT_EQ(kSample.FindByMethod(nullptr), nullptr);
}

TEST(DispMethod, ClientCallsReachTheServedMembersWithTheirTypes) {
  const ComPtr<Sample> served(new Sample);
  SampleClient client(served.Get());
  client.AddRef();  // on the stack: never released to zero

  WideString text;
  ASSERT_EQ(client.Repeat(u"ab", 3, text), S_OK);
  EXPECT_EQ(text, u"ababab");

  int32_t mixed = 0;
  // As an I4 this mask is -2, so a conversion that checked the range or lost the top bit would
  // show.
  ASSERT_EQ(client.Mix(VARIANT_TRUE, 0xFFFFFFFEu, 7, mixed), S_OK);
  EXPECT_EQ(served->seenMask, 0xFFFFFFFEu) << "unsigned travels as I4 and comes back whole";
  EXPECT_EQ(mixed, 1000000 + 0xFFFE * 10 + 7);

  DATE later = 0;
  ASSERT_EQ(client.Later(45000.5, 1.25, CY{20000}, later), S_OK);
  EXPECT_DOUBLE_EQ(later, 45003.75);

  ASSERT_EQ(client.Set_Value(41), S_OK);
  int32_t value = 0;
  ASSERT_EQ(client.Get_Value(value), S_OK);
  EXPECT_EQ(value, 41) << "a property's put and get rows share the dispid";

  ComPtr<ISample> child;
  ASSERT_EQ(client.Child(child), S_OK);
  ASSERT_TRUE(child);
  // The assignment empties the old text and yields text itself as the result argument.
  ASSERT_EQ(child->Repeat(u"c", 2, text = u""), S_OK);
  EXPECT_EQ(text, u"cc") << "an interface result is wrapped for its interface";
}

TEST(DispMethod, AVariantArgumentIsLentNotCopied) {
  const ComPtr<Sample> served(new Sample);
  SampleClient client(served.Get());
  client.AddRef();
  SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, 4096);
  const OleVariant data = OleVariant::Array(bytes);
  OleVariant back;
  ASSERT_EQ(client.Pass(data, back), S_OK);
  // Both ends run in one process, so an equal address proves that the 4096 bytes were not copied
  // on the way in.
  EXPECT_EQ(served->seenArray, bytes);
  ASSERT_EQ(back.vt(), VT_ARRAY | VT_UI1);
  EXPECT_NE(back.get().parray, bytes) << "the result is the callee's own copy";
  EXPECT_EQ(SafeArrayElementCount(back.get().parray), 4096u);
}

TEST(DispMethod, AFailedMemberReachesTheClientWithItsMessage) {
  const ComPtr<Sample> served(new Sample);
  SampleClient client(served.Get());
  client.AddRef();
  EXPECT_EQ(client.Fail(), E_UNEXPECTED);
  EXPECT_EQ(client.lastError, u"Sample failure");
}

TEST(DispatchObject, AnswersFromItsTableAndRefusesAnotherInterfacesTable) {
  const ComPtr<Sample> served(new Sample);
  // Lower case on purpose: the row is called Repeat, and names are matched without regard to case.
  const OLECHAR* names[1] = {u"repeat"};
  DISPID id = 0;
  EXPECT_EQ(served->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 1);
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(served->GetTypeInfo(0, 0, info.Put()), S_OK);
  EXPECT_EQ(&info->Interface(), &kSample);
  EXPECT_EQ(served->InterfaceSupportsErrorInfo(IID_ISample), S_OK);
  // Only the table's own interface is reported as supporting error information, not its base.
  EXPECT_EQ(served->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  EXPECT_EQ(served->Invoke(99, IID_NULL, 0, M, nullptr, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);

  // The rows are the right ones, but the IID is not that of ISample, and this alone must make the
  // constructor throw.
  const DispInterface other{u"IOther", IID_IDispatch, kSampleMembers};
  EXPECT_THROW(Sample{other}, std::logic_error) << "its rows would call another interface";
}

TEST(DispInvoke, APlainRowWithoutACallIsNotFound) {
  // Written out by hand instead of through DispMethod, the row has a dispid but a null call, so a
  // lookup succeeds and still finds nothing to run.
  const DispMember plain[] = {{1, u"Plain", M, {}, VT_EMPTY}};
  const DispInterface iface{u"IPlain", IID_ISample, plain};
  const ComPtr<Sample> served(new Sample);
  EXPECT_EQ(DispInvoke(iface, *served.Get(), 1, M, nullptr, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
}

}  // namespace
