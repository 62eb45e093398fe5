// TDispRegistry: a TWideRegistry served as ISetRegistry.
#include <cstring>
#include <vector>

#include "platform/automation/safearray.h"
#include "setupserver/serverobjects.h"
#include "setupserver/wideregistry.h"

namespace {

// VARIANT_TRUE is -1, all bits set, while a C++ true converts to 1. Clients that compare with
// VARIANT_TRUE need the constant, so a bool answer goes through here.
VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// An empty variant for no names, else a BSTR array 0..count-1.
OleVariant NameArray(const std::vector<WideString>& names) {
  if (names.empty()) return OleVariant();
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<uint32_t>(names.size()));
  if (array == nullptr) throw EOutOfMemory("Out of memory");
  // The variant takes the array before it is filled, so an exception from OleCheck in the loop
  // unwinds through the variant. The loop goes on writing through the plain pointer to the same
  // array.
  OleVariant result = OleVariant::Array(array);
  for (int32_t i = 0; i < static_cast<int32_t>(names.size()); ++i) {
    const OleVariant text{std::u16string_view(names[static_cast<size_t>(i)])};
    // For VT_BSTR the element argument is the string pointer itself, not its address, and the
    // array stores its own copy. The temporary variant may therefore free its text at the end of
    // each turn.
    OleCheck(SafeArrayPutElement(array, &i, text.get().bstrVal));
  }
  return result;
}

// The members work on one registry object, so the key a client opens stays in force for its later
// calls on this object. Results are assigned inside Safe from the finished call: when the registry
// raises an error, the assignment is not reached and the out parameter keeps what it held.
class TDispRegistry final : public TDispObject<ISetRegistry> {
 public:
  // The constructor runs outside this object's own Safe. An error raised here leaves through
  // CreateDispRegistry and is turned into a result by the Safe of TSetServer::CreateRegistry, and
  // the client gets no object.
  TDispRegistry(uint32_t RootKey, uint32_t Access)
      : DispatchObject(ISetRegistryDisp()), registry_(Access) {
    registry_.SetRootKey(RootKey);
  }

  HRESULT CloseKey() override {
    return Safe([&] { registry_.CloseKey(); });
  }
  HRESULT CreateKey(const WideString& Key, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = Bool(registry_.CreateKey(Key)); });
  }
  // A refusal the registry reports as false reaches the client in Result with a successful call;
  // only an exception makes the call itself fail. The other members with a boolean answer work the
  // same way.
  HRESULT DeleteKey(const WideString& Key, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = Bool(registry_.DeleteKey(Key)); });
  }
  HRESULT DeleteValue(const WideString& Name, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = Bool(registry_.DeleteValue(Name)); });
  }
  // A negative size is handed on as it is, whereas ReadBinaryData below turns it into an error.
  HRESULT GetDataSize(const WideString& ValueName, int32_t& Result) override {
    return Safe([&] { Result = registry_.GetDataSize(ValueName); });
  }
  HRESULT GetDataType(const WideString& ValueName, int32_t& Result) override {
    return Safe([&] { Result = registry_.GetDataType(ValueName); });
  }
  // The client gets a copy of the names as they are now; keys added or removed later do not change
  // it.
  HRESULT GetKeyNames(OleVariant& Result) override {
    return Safe([&] { Result = NameArray(registry_.GetKeyNames()); });
  }
  HRESULT GetValueNames(OleVariant& Result) override {
    return Safe([&] { Result = NameArray(registry_.GetValueNames()); });
  }
  HRESULT HasSubKeys(VARIANT_BOOL& Result) override {
    return Safe([&] { Result = Bool(registry_.HasSubKeys()); });
  }
  HRESULT KeyExists(const WideString& Key, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = Bool(registry_.KeyExists(Key)); });
  }
  HRESULT MoveKey(const WideString& OldName, const WideString& NewName,
                  VARIANT_BOOL Delete) override {
    // Any nonzero value counts as true, so a client may send 1 as well as VARIANT_TRUE (-1).
    return Safe([&] { registry_.MoveKey(OldName, NewName, Delete != 0); });
  }
  HRESULT OpenKey(const WideString& Key, VARIANT_BOOL CanCreate, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = Bool(registry_.OpenKey(Key, CanCreate != 0)); });
  }
  HRESULT OpenKeyReadOnly(const WideString& Key, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = Bool(registry_.OpenKeyReadOnly(Key)); });
  }
  HRESULT ReadCurrency(const WideString& Name, CY& Result) override {
    // CY counts ten-thousandths in a 64-bit integer: 12.5 is held as 125000. That integer is
    // passed on directly, here and in WriteCurrency, so no rounding through a double occurs.
    return Safe([&] { Result.int64 = registry_.ReadCurrency(Name); });
  }
  HRESULT ReadBinaryData(const WideString& Name, OleVariant& Result) override {
    return Safe([&] {
      // The size is asked first because the array must have its final length before the data is
      // read into it.
      const int32_t size = registry_.GetDataSize(Name);
      if (size < 0) throw ERegistryException(u"Failed to get data for '" + Name + u"'");
      // A value without data gives an empty variant, not an array of length 0, so a client must
      // test the type before it asks for bounds.
      if (size == 0) {
        Result = OleVariant();
        return;
      }
      SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<uint32_t>(size));
      if (array == nullptr) throw EOutOfMemory("Out of memory");
      OleVariant value = OleVariant::Array(array);
      registry_.ReadBinaryData(Name, array->pvData, size);
      // Result is set only after the read, so a read that raises an error never hands out a
      // half-filled array.
      Result = std::move(value);
    });
  }
  HRESULT ReadBool(const WideString& Name, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = Bool(registry_.ReadBool(Name)); });
  }
  // A DATE is a double counting days from 30 December 1899, with the time as the fraction: 2.25 is
  // 1 January 1900, 6:00. The number is passed without conversion.
  HRESULT ReadDate(const WideString& Name, DATE& Result) override {
    return Safe([&] { Result = registry_.ReadDate(Name); });
  }
  HRESULT ReadDateTime(const WideString& Name, DATE& Result) override {
    return Safe([&] { Result = registry_.ReadDateTime(Name); });
  }
  HRESULT ReadFloat(const WideString& Name, double& Result) override {
    return Safe([&] { Result = registry_.ReadFloat(Name); });
  }
  HRESULT ReadInteger(const WideString& Name, int32_t& Result) override {
    return Safe([&] { Result = registry_.ReadInteger(Name); });
  }
  HRESULT ReadString(const WideString& Name, WideString& Result) override {
    return Safe([&] { Result = registry_.ReadString(Name); });
  }
  HRESULT ReadTime(const WideString& Name, DATE& Result) override {
    return Safe([&] { Result = registry_.ReadTime(Name); });
  }
  HRESULT RenameValue(const WideString& OldName, const WideString& NewName) override {
    return Safe([&] { registry_.RenameValue(OldName, NewName); });
  }
  HRESULT ValueExists(const WideString& Name, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = Bool(registry_.ValueExists(Name)); });
  }
  HRESULT WriteCurrency(const WideString& Name, CY Value) override {
    return Safe([&] { registry_.WriteCurrency(Name, Value.int64); });
  }
  HRESULT WriteBinaryData(const WideString& Name, const OleVariant& Value) override {
    return Safe([&] {
      // The type must match exactly: an array of bytes is 0x2011, while an array of variants
      // (0x200C) is passed over. Data of another shape ends the call without an error and without
      // a write.
      if (Value.vt() != (VT_ARRAY | VT_UI1)) return;
      const SAFEARRAY* array = Value.get().parray;
      // An array variant can carry a null pointer, so that is tested before the dimensions are
      // asked for.
      if (array == nullptr || SafeArrayGetDim(array) != 1) return;
      const auto count = static_cast<int32_t>(SafeArrayElementCount(array));
      if (count > 0) registry_.WriteBinaryData(Name, array->pvData, count);
    });
  }
  HRESULT WriteBool(const WideString& Name, VARIANT_BOOL Value) override {
    return Safe([&] { registry_.WriteBool(Name, Value != 0); });
  }
  HRESULT WriteDate(const WideString& Name, DATE Value) override {
    return Safe([&] { registry_.WriteDate(Name, Value); });
  }
  HRESULT WriteDateTime(const WideString& Name, DATE Value) override {
    return Safe([&] { registry_.WriteDateTime(Name, Value); });
  }
  HRESULT WriteFloat(const WideString& Name, double Value) override {
    return Safe([&] { registry_.WriteFloat(Name, Value); });
  }
  HRESULT WriteInteger(const WideString& Name, int32_t Value) override {
    return Safe([&] { registry_.WriteInteger(Name, Value); });
  }
  HRESULT WriteString(const WideString& Name, const WideString& Value) override {
    return Safe([&] { registry_.WriteString(Name, Value); });
  }
  HRESULT WriteExpandString(const WideString& Name, const WideString& Value) override {
    return Safe([&] { registry_.WriteExpandString(Name, Value); });
  }
  HRESULT WriteTime(const WideString& Name, DATE Value) override {
    return Safe([&] { registry_.WriteTime(Name, Value); });
  }
  HRESULT Get_CurrentKey(uint32_t& Value) override {
    return Safe([&] { Value = registry_.CurrentKey(); });
  }
  HRESULT Get_CurrentPath(WideString& Value) override {
    return Safe([&] { Value = registry_.CurrentPath(); });
  }
  HRESULT Get_LazyWrite(VARIANT_BOOL& Value) override {
    return Safe([&] { Value = Bool(registry_.LazyWrite()); });
  }
  HRESULT Set_LazyWrite(VARIANT_BOOL Value) override {
    return Safe([&] { registry_.SetLazyWrite(Value != 0); });
  }
  // The root is set once, in the constructor; no member here sets another, so a client that needs
  // a different root creates a new object.
  HRESULT Get_RootKey(uint32_t& Value) override {
    return Safe([&] { Value = registry_.RootKey(); });
  }
  HRESULT Get_Access(uint32_t& Value) override {
    return Safe([&] { Value = registry_.Access(); });
  }

 private:
  // Held by value, it lives exactly as long as the served object.
  TWideRegistry registry_;
};

}  // namespace

ComPtr<ISetRegistry> CreateDispRegistry(uint32_t RootKey, uint32_t Access) {
  return ComPtr<ISetRegistry>(new TDispRegistry(RootKey, Access));
}
