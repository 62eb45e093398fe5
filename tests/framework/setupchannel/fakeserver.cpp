#include "fakeserver.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "platform/automation/dispatchobject.h"
#include "platform/automation/errorinfo.h"
#include "platform/automation/safearray.h"

namespace channeltest {
namespace {

// Atomic because objects may be made and destroyed on different threads; the same goes for the
// switch below, which may be changed while a call is running.
std::atomic<int> gLive{0};
std::atomic<bool> gDelays{true};

// Base of the fakes: ties an object's lifetime to gLive, counting in the constructor and the
// destructor, so derived classes need no bookkeeping. The member table given is passed on to the
// dispatch base, which answers Invoke from it.
template <class I>
class FakeObject : public DispatchObject<I> {
 public:
  explicit FakeObject(const DispInterface& table) : DispatchObject<I>(table) { ++gLive; }
  ~FakeObject() override { --gLive; }
};

// One position serves both reading and writing, as with a file, so a test has to seek back to 0 to
// read what it wrote.
class FakeStream final : public FakeObject<ISetStream> {
 public:
  FakeStream() : FakeObject(ISetStreamDisp()) {}
  HRESULT Read(int32_t Count, OleVariant& Result) override {
    return Safe([&] {
      if (Count < 0) throw Exception("Negative count");
      // Takes what is left if less than asked. With 3 bytes stored, a Read of 10 from the start
      // returns 3 and the next returns 0.
      const int32_t n = std::min<int32_t>(Count, static_cast<int32_t>(data_.size()) - pos_);
      const SAFEARRAYBOUND bound{static_cast<uint32_t>(n), 0};
      // The elements need no initial value because the memcpy fills all n of them. At the end of
      // the data the result is an empty byte array, not an empty variant.
      SAFEARRAY* a = SafeArrayCreateForOverwrite(VT_UI1, 1, &bound);
      if (n > 0) std::memcpy(a->pvData, data_.data() + pos_, static_cast<size_t>(n));
      pos_ += n;
      Result = OleVariant::Array(a);
    });
  }
  HRESULT Write(const OleVariant& Data, int32_t& Result) override {
    return Safe([&] {
      Result = 0;
      // Anything but a byte array is ignored: the call succeeds and reports 0 bytes written.
      if (Data.vt() != (VT_ARRAY | VT_UI1)) return;
      const SAFEARRAY* a = Data.get().parray;
      // Counts elements and ignores the bounds, so an array 5..7 writes 3 bytes just as 0..2 does.
      const auto n = static_cast<int32_t>(SafeArrayElementCount(a));
      // Grows only by the part that passes the end; bytes already there are overwritten in place.
      if (pos_ + n > static_cast<int32_t>(data_.size()))
        data_.resize(static_cast<size_t>(pos_ + n));
      std::memcpy(data_.data() + pos_, a->pvData, static_cast<size_t>(n));
      pos_ += n;
      Result = n;
    });
  }
  HRESULT Seek(int32_t Offset, int32_t Origin, int32_t& Result) override {
    // Origin 0 counts from the start, 1 from the current position and every other value from the
    // end.
    const int32_t base = Origin == 0 ? 0 : Origin == 1 ? pos_ : static_cast<int32_t>(data_.size());
    pos_ = base + Offset;
    Result = pos_;
    return S_OK;
  }

 private:
  std::vector<uint8_t> data_;
  int32_t pos_ = 0;
};

// Stands in place of a member's body: after "override" it expands to a block returning E_NOTIMPL.
// The semicolon that follows each use is an empty declaration, which a class allows.
#define FAKE_NOT_IMPL(...) \
  { return E_NOTIMPL; }

// Keeps string values in a single map and ignores key paths, so values written under one opened
// key are visible under all. The members the tests do not need answer E_NOTIMPL.
class FakeRegistry final : public FakeObject<ISetRegistry> {
 public:
  FakeRegistry(uint32_t root, uint32_t access)
      : FakeObject(ISetRegistryDisp()), root_(root), access_(access) {}
  HRESULT CloseKey() override { return S_OK; }
  HRESULT CreateKey(const WideString&, VARIANT_BOOL&) override FAKE_NOT_IMPL();
  HRESULT DeleteKey(const WideString&, VARIANT_BOOL&) override FAKE_NOT_IMPL();
  HRESULT DeleteValue(const WideString&, VARIANT_BOOL&) override FAKE_NOT_IMPL();
  HRESULT GetDataSize(const WideString&, int32_t&) override FAKE_NOT_IMPL();
  HRESULT GetDataType(const WideString&, int32_t&) override FAKE_NOT_IMPL();
  HRESULT GetKeyNames(OleVariant& Result) override {
    Result = OleVariant();
    return S_OK;
  }
  HRESULT GetValueNames(OleVariant& Result) override {
    // No names are reported as an empty variant, because the channel refuses to send a string
    // array without elements.
    if (values_.empty()) {
      Result = OleVariant();
      return S_OK;
    }
    SAFEARRAY* a = SafeArrayCreateVector(VT_BSTR, 0, static_cast<uint32_t>(values_.size()));
    int32_t i = 0;
    // The map is sorted, so names come out in key order and not in the order they were written.
    for (const auto& entry : values_) {
      const OleVariant text{std::u16string_view(entry.first)};
      SafeArrayPutElement(a, &i, text.get().bstrVal);
      ++i;
    }
    Result = OleVariant::Array(a);
    return S_OK;
  }
  HRESULT HasSubKeys(VARIANT_BOOL&) override FAKE_NOT_IMPL();
  HRESULT KeyExists(const WideString&, VARIANT_BOOL&) override FAKE_NOT_IMPL();
  HRESULT MoveKey(const WideString&, const WideString&, VARIANT_BOOL) override FAKE_NOT_IMPL();
  HRESULT OpenKey(const WideString&, VARIANT_BOOL, VARIANT_BOOL& Result) override {
    Result = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT OpenKeyReadOnly(const WideString&, VARIANT_BOOL&) override FAKE_NOT_IMPL();
  HRESULT ReadCurrency(const WideString&, CY&) override FAKE_NOT_IMPL();
  HRESULT ReadBinaryData(const WideString&, OleVariant&) override FAKE_NOT_IMPL();
  HRESULT ReadBool(const WideString&, VARIANT_BOOL&) override FAKE_NOT_IMPL();
  HRESULT ReadDate(const WideString&, DATE&) override FAKE_NOT_IMPL();
  HRESULT ReadDateTime(const WideString&, DATE&) override FAKE_NOT_IMPL();
  HRESULT ReadFloat(const WideString&, double&) override FAKE_NOT_IMPL();
  HRESULT ReadInteger(const WideString&, int32_t&) override FAKE_NOT_IMPL();
  HRESULT ReadString(const WideString& Name, WideString& Result) override {
    return Safe([&] {
      const auto it = values_.find(Name);
      // A missing value is an error with a message, not an empty string.
      if (it == values_.end()) throw Exception(u"Failed to get data for '" + Name + u"'");
      Result = it->second;
    });
  }
  HRESULT ReadTime(const WideString&, DATE&) override FAKE_NOT_IMPL();
  HRESULT RenameValue(const WideString&, const WideString&) override FAKE_NOT_IMPL();
  HRESULT ValueExists(const WideString&, VARIANT_BOOL&) override FAKE_NOT_IMPL();
  HRESULT WriteCurrency(const WideString&, CY) override FAKE_NOT_IMPL();
  HRESULT WriteBinaryData(const WideString&, const OleVariant&) override FAKE_NOT_IMPL();
  HRESULT WriteBool(const WideString&, VARIANT_BOOL) override FAKE_NOT_IMPL();
  HRESULT WriteDate(const WideString&, DATE) override FAKE_NOT_IMPL();
  HRESULT WriteDateTime(const WideString&, DATE) override FAKE_NOT_IMPL();
  HRESULT WriteFloat(const WideString&, double) override FAKE_NOT_IMPL();
  HRESULT WriteInteger(const WideString&, int32_t) override FAKE_NOT_IMPL();
  HRESULT WriteString(const WideString& Name, const WideString& Value) override {
    values_[Name] = Value;
    return S_OK;
  }
  HRESULT WriteExpandString(const WideString&, const WideString&) override FAKE_NOT_IMPL();
  HRESULT WriteTime(const WideString&, DATE) override FAKE_NOT_IMPL();
  HRESULT Get_CurrentKey(uint32_t& Value) override {
    Value = 0;
    return S_OK;
  }
  HRESULT Get_CurrentPath(WideString& Value) override {
    Value = u"";
    return S_OK;
  }
  HRESULT Get_LazyWrite(VARIANT_BOOL& Value) override {
    // Nothing depends on the flag; it is kept to give a property that can be put and read back. It
    // starts true, so putting false is a visible change.
    Value = lazy_;
    return S_OK;
  }
  HRESULT Set_LazyWrite(VARIANT_BOOL Value) override {
    lazy_ = Value;
    return S_OK;
  }
  HRESULT Get_RootKey(uint32_t& Value) override {
    // Returns the constructor's argument unchanged, which shows whether an unsigned value with its
    // high bit set survived the trip.
    Value = root_;
    return S_OK;
  }
  HRESULT Get_Access(uint32_t& Value) override {
    Value = access_;
    return S_OK;
  }

 private:
  uint32_t root_;
  uint32_t access_;
  VARIANT_BOOL lazy_ = VARIANT_TRUE;
  std::map<WideString, WideString> values_;
};

class FakeSetServer final : public FakeObject<ISetServer> {
 public:
  FakeSetServer() : FakeObject(ISetServerDisp()) {}
  HRESULT GetUserName(WideString& Result) override {
    Result = u"channel-tester";
    return S_OK;
  }
  HRESULT CreateFileStream(const WideString&, uint16_t, uint32_t,
                           ComPtr<ISetStream>& Value) override {
    // The name, mode and rights are ignored: each call returns a new, empty stream, and nothing is
    // shared between two streams of the same name.
    Value = CreateFakeStream();
    return S_OK;
  }
  HRESULT CreateRegistry(uint32_t RootKey, uint32_t Access, ComPtr<ISetRegistry>& Result) override {
    Result = CreateFakeRegistry(RootKey, Access);
    return S_OK;
  }
  HRESULT DeleteFile(const WideString& FileName, VARIANT_BOOL&) override {
    // The message includes the file name, so a test can see that the argument arrived as well as
    // that the error came back.
    return Safe([&] { throw Exception(u"Cannot delete " + FileName); });
  }
  HRESULT DelayDeleteFile(const WideString&) override { return S_OK; }
  HRESULT CleanupDirTree(const WideString&) override { return S_OK; }
  HRESULT RemoveDirTree(const WideString&, VARIANT_BOOL& Result) override {
    Result = VARIANT_FALSE;
    return S_OK;
  }
  HRESULT ForceDirectories(const WideString& Name, VARIANT_BOOL& Result) override {
    // Creates nothing; an empty name is the way to get a false result.
    Result = Name.empty() ? VARIANT_FALSE : VARIANT_TRUE;
    return S_OK;
  }
  HRESULT RemoveDir(const WideString&, VARIANT_BOOL NotifyShell, int32_t Delay,
                    VARIANT_BOOL& Result) override {
    if (Delay > 0 && gDelays) std::this_thread::sleep_for(std::chrono::milliseconds(Delay));
    // Returns NotifyShell as the result, so a caller can tell that the second argument arrived in
    // its own place.
    Result = NotifyShell;
    return S_OK;
  }
};

}  // namespace

ComPtr<ISetServer> CreateFakeSetServer() { return ComPtr<ISetServer>(new FakeSetServer); }
ComPtr<ISetStream> CreateFakeStream() { return ComPtr<ISetStream>(new FakeStream); }
ComPtr<ISetRegistry> CreateFakeRegistry(uint32_t rootKey, uint32_t access) {
  return ComPtr<ISetRegistry>(new FakeRegistry(rootKey, access));
}

TObjectCreator FakeObjectCreator() {
  // Does not look at the class asked for, so it never refuses one: each call makes a new server.
  // The variant must hold its own reference, as the local pointer lets go on return.
  return [](const CLSID&) {
    ComPtr<ISetServer> server = CreateFakeSetServer();
    return OleVariant(static_cast<IDispatch*>(server.Get()));
  };
}

int LiveFakeObjects() { return gLive.load(); }

void AllowFakeDelays(bool allow) { gDelays = allow; }

}  // namespace channeltest
