/*
 * Checks two bases for objects with COM interfaces: ComObject, which counts references and deletes
 * itself at zero, and OwnedComObject, which answers queries but leaves its lifetime to its owner.
 * The ComInterface specialisations give each test interface its IID and its base, and so form the
 * chain from ICircle over IShape to IDispatch that QueryInterface has to follow. Circle counts its
 * destructions in gDeleted, so a test can see the moment of deletion.
 */
#include "platform/automation/comobject.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr IID IID_IShape{0x1F0C3A10, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr IID IID_ICircle{0x1F0C3A10, 0x0001, 0x0003, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr IID IID_INothing{0x1F0C3A10, 0x0001, 0x0004, {1, 2, 3, 4, 5, 6, 7, 8}};

struct IShape : IDispatch {
  virtual int Corners() = 0;
};
struct ICircle : IShape {
  virtual int Radius() = 0;
};

}  // namespace

// The specialisations stand outside the unnamed namespace because a template can only be
// specialised in a namespace that encloses it, and before Circle because its base already needs
// them.
template <>
struct ComInterface<IShape> {
  static constexpr const IID& kIid = IID_IShape;
  using Base = IDispatch;
};
template <>
struct ComInterface<ICircle> {
  static constexpr const IID& kIid = IID_ICircle;
  using Base = IShape;
};

namespace {

std::atomic<int> gDeleted{0};

class Circle final : public ComObject<ICircle, ISupportErrorInfo> {
 public:
  ~Circle() override { ++gDeleted; }
  int Corners() override { return 0; }
  int Radius() override { return 7; }
  HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(const IID&, const OLECHAR* const*, uint32_t, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT Invoke(DISPID, const IID&, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                 uint32_t*) override {
    return E_NOTIMPL;
  }
  HRESULT InterfaceSupportsErrorInfo(const IID&) override { return S_OK; }
};

TEST(ComObject, AnswersListedInterfacesTheirBasesAndOneIdentity) {
  const ComPtr<ICircle> circle(new Circle);
  struct Case {
    const IID* iid;
    void* expected;
  };
  ICircle* c = circle.Get();
  // The expected addresses come from casts, not from the object's start: ISupportErrorInfo is a
  // second base with an address of its own. ICircle is unrelated to it, so that cast goes through
  // Circle.
  const Case cases[] = {
      {&IID_ICircle, c},
      {&IID_IShape, static_cast<IShape*>(c)},
      {&IID_IDispatch, static_cast<IDispatch*>(c)},
      {&IID_IUnknown, static_cast<IUnknown*>(c)},
      {&IID_ISupportErrorInfo, static_cast<ISupportErrorInfo*>(static_cast<Circle*>(c))},
  };
  for (const Case& k : cases) {
    void* got = nullptr;
    ASSERT_EQ(c->QueryInterface(*k.iid, &got), S_OK);
    EXPECT_EQ(got, k.expected);
    // A successful query has added a reference, which is given back here.
    static_cast<IUnknown*>(got)->Release();
  }
  // IUnknown from the second interface is the same object as from the first.
  ComPtr<ISupportErrorInfo> errors = circle.As<ISupportErrorInfo>(IID_ISupportErrorInfo);
  ASSERT_TRUE(errors);
  void* identity = nullptr;
  ASSERT_EQ(errors->QueryInterface(IID_IUnknown, &identity), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(c));
  static_cast<IUnknown*>(identity)->Release();

  // Starts non-null, so the check below proves that a failed query clears the pointer.
  void* none = &none;
  EXPECT_EQ(c->QueryInterface(IID_INothing, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(c->QueryInterface(IID_ICircle, nullptr), E_POINTER);
}

TEST(ComObject, CountsAcrossThreadsAndDeletesAtZero) {
  // The counter is shared by the tests and already raised by the Circle of the one before.
  gDeleted = 0;
  auto* circle = new Circle;
  // A new object starts at zero references. This first one keeps the count above zero while the
  // threads run their balanced pairs.
  EXPECT_EQ(circle->AddRef(), 1u);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([circle] {
      for (int i = 0; i < 10000; ++i) {
        circle->AddRef();
        circle->Release();
      }
    });
  for (auto& t : threads) t.join();
  void* again = nullptr;
  ASSERT_EQ(circle->QueryInterface(IID_IShape, &again), S_OK);
  // The count was 2, one from AddRef and one from the query.
  EXPECT_EQ(circle->Release(), 1u) << "the answer of QueryInterface holds a reference";
  EXPECT_EQ(gDeleted, 0);
  EXPECT_EQ(circle->Release(), 0u);
  EXPECT_EQ(gDeleted, 1);
}

class Fixed final : public OwnedComObject<IShape> {
 public:
  int Corners() override { return 4; }
  HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(const IID&, const OLECHAR* const*, uint32_t, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT Invoke(DISPID, const IID&, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                 uint32_t*) override {
    return E_NOTIMPL;
  }
};

TEST(OwnedComObject, AnswersButLeavesTheLifetimeToItsOwner) {
  Fixed fixed;
  {
    // The temporary ComPtr ends with this statement and held at the closing brace, so no reference
    // is left when Corners is called. Deleting at zero would be fatal here, as fixed lives on the
    // stack.
    ComPtr<IDispatch> held = ComPtr<IShape>(&fixed).As<IDispatch>(IID_IDispatch);
    EXPECT_EQ(held.Get(), static_cast<IDispatch*>(&fixed));
    void* none = nullptr;
    EXPECT_EQ(fixed.QueryInterface(IID_ICircle, &none), E_NOINTERFACE);
  }
  EXPECT_EQ(fixed.Corners(), 4) << "still alive after its last reference went";
}

}  // namespace
