// The interface base: callbacks, the records list on close, the global interface list.

#include "framework/interfaces/base_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/tables/table_error.h"
#include "platform/rtl/exceptions.h"

namespace {

struct Call {
  uint8_t code;
  Variant value;
  bool flag;
  WideString text;
};

// An interface that keeps int records, to see the records list handled on Close.
class RecordInterface : public TBaseInterface {
 public:
  RecordInterface() : TBaseInterface("TRecordInterface") {}
  ~RecordInterface() override {
    if (Records()) Records()->Clear();
  }
  void Keep(int32_t value) {
    CreateRecords();
    Records()->Add(new int32_t(value));
  }
  void DisposeRecord(void* Record) override {
    ++disposed;
    delete static_cast<int32_t*>(Record);
  }
  int CompareRecords(const void* A, const void* B) const override {
    return *static_cast<const int32_t*>(A) - *static_cast<const int32_t*>(B);
  }
  int disposed = 0;
};

class InterfaceListScope : public ::testing::Test {
 protected:
  void SetUp() override { InterfaceListStartup(); }
  void TearDown() override { InterfaceListShutdown(); }
};

}  // namespace

TEST_F(InterfaceListScope, NotifyCallsEveryCallbackInOrder) {
  TBaseInterface face;
  face.Notify(88, int32_t{1}, true, u"nobody listens");  // nothing registered: nothing happens
  std::vector<std::string> order;
  std::vector<Call> calls;
  int owner1 = 0, owner2 = 0;
  face.AddCallback(&owner1, [&](uint8_t c, const Variant& v, bool f, const WideString& t) {
    order.push_back("first");
    calls.push_back({c, v, f, t});
  });
  face.AddCallback(&owner2, [&](uint8_t, const Variant&, bool, const WideString&) {
    order.push_back("second");
  });
  face.Notify(88, int32_t{42}, true, u"Anna");
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].code, 88);
  EXPECT_EQ(std::get<int32_t>(calls[0].value), 42);
  EXPECT_TRUE(calls[0].flag);
  EXPECT_EQ(calls[0].text, u"Anna");

  face.RemoveCallbacks(&owner1);
  order.clear();
  face.Notify(66, Variant{}, true, u"");
  EXPECT_EQ(order, (std::vector<std::string>{"second"}));
}

// A callback may take itself (or others) out while it is called: the others still get
// the call, none is called after it went, and the running one is not destroyed under it.
TEST_F(InterfaceListScope, CallbacksThatRemoveCallbacksDuringNotify) {
  TBaseInterface face;
  int owners[3] = {};
  int calls[3] = {};
  auto probe = std::make_shared<int>(0);  // lives as long as the first callback
  face.AddCallback(&owners[0], [&, probe](uint8_t, const Variant&, bool, const WideString&) {
    ++calls[0];
    face.RemoveCallbacks(&owners[0]);
    EXPECT_EQ(*probe, 0);  // still alive after it removed itself
  });
  face.AddCallback(&owners[1], [&](uint8_t, const Variant&, bool, const WideString&) {
    ++calls[1];
    face.RemoveCallbacks(&owners[2]);  // the next one goes before its turn
    face.AddCallback(&owners[1], [&](uint8_t, const Variant&, bool, const WideString&) {});
  });
  face.AddCallback(&owners[2],
                   [&](uint8_t, const Variant&, bool, const WideString&) { ++calls[2]; });
  probe.reset();
  face.Notify(88, Variant{}, true, u"");
  EXPECT_EQ(calls[0], 1);
  EXPECT_EQ(calls[1], 1);
  EXPECT_EQ(calls[2], 0);
  EXPECT_EQ(face.CallbackCount(), 2);  // the second and the one it added
}

// An interface destroyed while it holds records frees them through its own DisposeRecord
// (not the abstract one of the base, which would end the program).
TEST_F(InterfaceListScope, DestroyingAnInterfaceThatHoldsRecords) {
  int disposed = 0;
  class Keeper : public TBaseInterface {
   public:
    explicit Keeper(int& Disposed) : disposed_(Disposed) {}
    ~Keeper() override { ReleaseRecords(); }
    void Keep(int32_t value) {
      CreateRecords();
      Records()->Add(new int32_t(value));
    }
    void DisposeRecord(void* Record) override {
      ++disposed_;
      delete static_cast<int32_t*>(Record);
    }
    int CompareRecords(const void* A, const void* B) const override {
      return *static_cast<const int32_t*>(A) - *static_cast<const int32_t*>(B);
    }

   private:
    int& disposed_;
  };
  {
    Keeper keeper(disposed);
    keeper.Keep(1);
    keeper.Keep(2);
  }
  EXPECT_EQ(disposed, 2);

  // A subclass that leaves its records to the base: the base cannot reach its
  // DisposeRecord any more and lets them go without a call (these records are not its).
  class Forgetful : public TBaseInterface {
   public:
    void Keep(int32_t* value) {
      CreateRecords();
      Records()->Add(value);
    }
    void DisposeRecord(void*) override { ADD_FAILURE() << "called from the base destructor"; }
    int CompareRecords(const void* A, const void* B) const override {
      return *static_cast<const int32_t*>(A) - *static_cast<const int32_t*>(B);
    }
  };
  int32_t values[2] = {1, 2};
  {
    Forgetful forgetful;
    forgetful.Keep(&values[0]);
    forgetful.Keep(&values[1]);
  }
}

TEST_F(InterfaceListScope, OpenRegistersCloseAndDestroyDeregister) {
  auto face = std::make_unique<TBaseInterface>();
  TBaseInterface other;
  face->Open(false);
  other.Open(false);
  ASSERT_EQ(InterfaceList()->Count(), 2);
  face->Close();
  ASSERT_EQ(InterfaceList()->Count(), 1);
  EXPECT_EQ(InterfaceList()->Get(0), &other);

  // Destroyed while still open: the list must not keep a freed interface.
  face->Open(false);
  face.reset();
  ASSERT_EQ(InterfaceList()->Count(), 1);
  EXPECT_EQ(InterfaceList()->Get(0), &other);
  InterfaceList()->Remove(face.get());  // absent: nothing happens
  EXPECT_EQ(InterfaceList()->Count(), 1);
}

TEST_F(InterfaceListScope, CloseDropsRecordsAndAnnouncesItOnlyWhenThereAreRecords) {
  RecordInterface face;
  std::vector<uint8_t> codes;
  face.AddCallback(&face, [&](uint8_t c, const Variant& v, bool f, const WideString& t) {
    codes.push_back(c);
    EXPECT_TRUE(VarIsEmpty(v));
    EXPECT_TRUE(f);
    EXPECT_TRUE(t.empty());
  });
  face.Close();  // no records list: no code 66
  EXPECT_TRUE(codes.empty());

  face.Keep(3);
  face.Keep(1);
  face.Close();
  EXPECT_EQ(codes, (std::vector<uint8_t>{66}));
  EXPECT_EQ(face.disposed, 2);
  EXPECT_EQ(face.Records(), nullptr);
}

TEST(InterfaceBase, AbstractRecordOperationsAndTableNamedAfterTheClass) {
  TBaseInterface face;
  EXPECT_THROW(face.FindRecord(1), EAbstractError);
  EXPECT_THROW(face.DisposeRecord(nullptr), EAbstractError);
  EXPECT_THROW(face.CompareRecords(nullptr, nullptr), EAbstractError);
  EXPECT_EQ(face.Table().Name(), "TBaseInterface");
  face.Open(true);  // no interface list: registers nowhere, no fault
  face.Close();
}

TEST(InterfaceBase, LoadSavesPendingChanges) {
  struct Saving : TBaseInterface {
    bool Save() override {
      ++saves;
      return true;
    }
    int saves = 0;
  } face;
  face.Load(0, false);
  EXPECT_EQ(face.saves, 0);
  face.Changed = true;
  face.Load(0, false);
  EXPECT_EQ(face.saves, 1);
}
