#include "framework/setupchannel/dispatchwrappers.h"

#include <exception>

#include "platform/automation/comobject.h"
#include "platform/automation/errorinfo.h"

namespace {

// What the three wrappers share: the wrapped IDispatch, reference counting, the
// forwarded IDispatch members and the error handling of the typed members.
template <class I>
class TDispatchWrapper : public ComObject<I, ISupportErrorInfo> {
 public:
  TDispatchWrapper(IDispatch* remote, const IID& iid, const DispInterface& table)
      : remote_(remote), iid_(iid), table_(table) {}

  HRESULT GetTypeInfoCount(uint32_t* count) override { return remote_->GetTypeInfoCount(count); }
  HRESULT GetTypeInfo(uint32_t index, LCID lcid, ITypeInfo** info) override {
    return remote_->GetTypeInfo(index, lcid, info);
  }
  HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, uint32_t count, LCID lcid,
                        DISPID* dispids) override {
    return remote_->GetIDsOfNames(iid, names, count, lcid, dispids);
  }
  HRESULT Invoke(DISPID dispid, const IID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override {
    return remote_->Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
  }

  HRESULT InterfaceSupportsErrorInfo(const IID& iid) override {
    return iid == iid_ ? S_OK : S_FALSE;
  }

 protected:
  OleVariant Call(DISPID dispid, std::initializer_list<OleVariant> args = {},
                  uint16_t kind = DISPATCH_METHOD | DISPATCH_PROPERTYGET) {
    return DispatchCall(remote_.Get(), DispMemberOf(table_, dispid, kind), args);
  }
  // Runs a member body; any error becomes the member's result.
  template <class F>
  HRESULT Safe(F&& body) {
    try {
      body();
      return S_OK;
    } catch (...) {
      return HandleSafeCallException(std::current_exception(), iid_);
    }
  }

 private:
  ComPtr<IDispatch> remote_;
  IID iid_;
  const DispInterface& table_;
};

OleVariant Str(const WideString& s) { return OleVariant(std::u16string_view(s)); }
OleVariant Bool(VARIANT_BOOL b) { return OleVariant(b != 0); }
OleVariant U32(uint32_t v) { return OleVariant(static_cast<int32_t>(v)); }  // unsigned travel as I4
VARIANT_BOOL ToBool(const OleVariant& v) { return v.AsBool() ? VARIANT_TRUE : VARIANT_FALSE; }

CY ToCurrency(const OleVariant& v) {
  VARIANT out;
  VariantInit(&out);
  OleCheck(VariantChangeType(&out, &v.get(), 0, VT_CY));
  return out.cyVal;
}

DATE ToDate(const OleVariant& v) {
  VARIANT out;
  VariantInit(&out);
  OleCheck(VariantChangeType(&out, &v.get(), 0, VT_DATE));
  return out.date;
}

class TDispatchSetStream final : public TDispatchWrapper<ISetStream> {
 public:
  explicit TDispatchSetStream(IDispatch* remote)
      : TDispatchWrapper(remote, IID_ISetStream, ISetStreamDisp()) {}

  HRESULT Read(int32_t Count, OleVariant& Result) override {
    return Safe([&] { Result = Call(201, {OleVariant(Count)}); });
  }
  HRESULT Write(const OleVariant& Data, int32_t& Result) override {
    return Safe([&] { Result = Call(202, {Data}).AsInteger(); });
  }
  HRESULT Seek(int32_t Offset, int32_t Origin, int32_t& Result) override {
    return Safe([&] { Result = Call(203, {OleVariant(Offset), OleVariant(Origin)}).AsInteger(); });
  }
};

class TDispatchSetRegistry final : public TDispatchWrapper<ISetRegistry> {
 public:
  explicit TDispatchSetRegistry(IDispatch* remote)
      : TDispatchWrapper(remote, IID_ISetRegistry, ISetRegistryDisp()) {}

  HRESULT CloseKey() override {
    return Safe([&] { Call(201); });
  }
  HRESULT CreateKey(const WideString& Key, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(202, {Str(Key)})); });
  }
  HRESULT DeleteKey(const WideString& Key, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(203, {Str(Key)})); });
  }
  HRESULT DeleteValue(const WideString& Name, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(204, {Str(Name)})); });
  }
  HRESULT GetDataSize(const WideString& ValueName, int32_t& Result) override {
    return Safe([&] { Result = Call(205, {Str(ValueName)}).AsInteger(); });
  }
  HRESULT GetDataType(const WideString& ValueName, int32_t& Result) override {
    return Safe([&] { Result = Call(206, {Str(ValueName)}).AsInteger(); });
  }
  HRESULT GetKeyNames(OleVariant& Result) override {
    return Safe([&] { Result = Call(207); });
  }
  HRESULT GetValueNames(OleVariant& Result) override {
    return Safe([&] { Result = Call(208); });
  }
  HRESULT HasSubKeys(VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(209)); });
  }
  HRESULT KeyExists(const WideString& Key, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(210, {Str(Key)})); });
  }
  HRESULT MoveKey(const WideString& OldName, const WideString& NewName,
                  VARIANT_BOOL Delete) override {
    return Safe([&] { Call(211, {Str(OldName), Str(NewName), Bool(Delete)}); });
  }
  HRESULT OpenKey(const WideString& Key, VARIANT_BOOL CanCreate, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(212, {Str(Key), Bool(CanCreate)})); });
  }
  HRESULT OpenKeyReadOnly(const WideString& Key, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(213, {Str(Key)})); });
  }
  HRESULT ReadCurrency(const WideString& Name, CY& Result) override {
    return Safe([&] { Result = ToCurrency(Call(214, {Str(Name)})); });
  }
  HRESULT ReadBinaryData(const WideString& Name, OleVariant& Result) override {
    return Safe([&] { Result = Call(215, {Str(Name)}); });
  }
  HRESULT ReadBool(const WideString& Name, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(216, {Str(Name)})); });
  }
  HRESULT ReadDate(const WideString& Name, DATE& Result) override {
    return Safe([&] { Result = ToDate(Call(217, {Str(Name)})); });
  }
  HRESULT ReadDateTime(const WideString& Name, DATE& Result) override {
    return Safe([&] { Result = ToDate(Call(218, {Str(Name)})); });
  }
  HRESULT ReadFloat(const WideString& Name, double& Result) override {
    return Safe([&] { Result = Call(219, {Str(Name)}).AsDouble(); });
  }
  HRESULT ReadInteger(const WideString& Name, int32_t& Result) override {
    return Safe([&] { Result = Call(220, {Str(Name)}).AsInteger(); });
  }
  HRESULT ReadString(const WideString& Name, WideString& Result) override {
    return Safe([&] { Result = Call(221, {Str(Name)}).AsString(); });
  }
  HRESULT ReadTime(const WideString& Name, DATE& Result) override {
    return Safe([&] { Result = ToDate(Call(222, {Str(Name)})); });
  }
  HRESULT RenameValue(const WideString& OldName, const WideString& NewName) override {
    return Safe([&] { Call(223, {Str(OldName), Str(NewName)}); });
  }
  HRESULT ValueExists(const WideString& Name, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(224, {Str(Name)})); });
  }
  HRESULT WriteCurrency(const WideString& Name, CY Value) override {
    return Safe([&] { Call(225, {Str(Name), OleVariant::Currency(Value)}); });
  }
  HRESULT WriteBinaryData(const WideString& Name, const OleVariant& Value) override {
    return Safe([&] { Call(226, {Str(Name), Value}); });
  }
  HRESULT WriteBool(const WideString& Name, VARIANT_BOOL Value) override {
    return Safe([&] { Call(227, {Str(Name), Bool(Value)}); });
  }
  HRESULT WriteDate(const WideString& Name, DATE Value) override {
    return Safe([&] { Call(228, {Str(Name), OleVariant::Date(Value)}); });
  }
  HRESULT WriteDateTime(const WideString& Name, DATE Value) override {
    return Safe([&] { Call(229, {Str(Name), OleVariant::Date(Value)}); });
  }
  HRESULT WriteFloat(const WideString& Name, double Value) override {
    return Safe([&] { Call(230, {Str(Name), OleVariant(Value)}); });
  }
  HRESULT WriteInteger(const WideString& Name, int32_t Value) override {
    return Safe([&] { Call(231, {Str(Name), OleVariant(Value)}); });
  }
  HRESULT WriteString(const WideString& Name, const WideString& Value) override {
    return Safe([&] { Call(232, {Str(Name), Str(Value)}); });
  }
  HRESULT WriteExpandString(const WideString& Name, const WideString& Value) override {
    return Safe([&] { Call(233, {Str(Name), Str(Value)}); });
  }
  HRESULT WriteTime(const WideString& Name, DATE Value) override {
    return Safe([&] { Call(234, {Str(Name), OleVariant::Date(Value)}); });
  }
  HRESULT Get_CurrentKey(uint32_t& Value) override {
    return Safe([&] { Value = static_cast<uint32_t>(Call(235).AsInteger()); });
  }
  HRESULT Get_CurrentPath(WideString& Value) override {
    return Safe([&] { Value = Call(236).AsString(); });
  }
  HRESULT Get_LazyWrite(VARIANT_BOOL& Value) override {
    return Safe([&] { Value = ToBool(Call(237, {}, DISPATCH_PROPERTYGET)); });
  }
  HRESULT Set_LazyWrite(VARIANT_BOOL Value) override {
    return Safe([&] { Call(237, {Bool(Value)}, DISPATCH_PROPERTYPUT); });
  }
  HRESULT Get_RootKey(uint32_t& Value) override {
    return Safe([&] { Value = static_cast<uint32_t>(Call(238).AsInteger()); });
  }
  HRESULT Get_Access(uint32_t& Value) override {
    return Safe([&] { Value = static_cast<uint32_t>(Call(239).AsInteger()); });
  }
};

class TDispatchSetServer final : public TDispatchWrapper<ISetServer> {
 public:
  explicit TDispatchSetServer(IDispatch* remote)
      : TDispatchWrapper(remote, IID_ISetServer, ISetServerDisp()) {}

  HRESULT GetUserName(WideString& Result) override {
    return Safe([&] { Result = Call(201).AsString(); });
  }
  HRESULT CreateFileStream(const WideString& FileName, uint16_t Mode, uint32_t Rights,
                           ComPtr<ISetStream>& Value) override {
    return Safe([&] {
      const OleVariant object =
          Call(202, {Str(FileName), OleVariant(static_cast<int32_t>(Mode)), U32(Rights)});
      Value = CreateDispatchSetStream(Remote(object));
    });
  }
  HRESULT CreateRegistry(uint32_t RootKey, uint32_t Access, ComPtr<ISetRegistry>& Result) override {
    return Safe([&] {
      const OleVariant object = Call(203, {U32(RootKey), U32(Access)});
      Result = CreateDispatchSetRegistry(Remote(object));
    });
  }
  HRESULT DeleteFile(const WideString& FileName, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(204, {Str(FileName)})); });
  }
  HRESULT DelayDeleteFile(const WideString& FileName) override {
    return Safe([&] { Call(205, {Str(FileName)}); });
  }
  HRESULT CleanupDirTree(const WideString& Dir) override {
    return Safe([&] { Call(206, {Str(Dir)}); });
  }
  HRESULT RemoveDirTree(const WideString& Dir, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(207, {Str(Dir)})); });
  }
  HRESULT ForceDirectories(const WideString& Name, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = ToBool(Call(208, {Str(Name)})); });
  }
  HRESULT RemoveDir(const WideString& Dir, VARIANT_BOOL NotifyShell, int32_t Delay,
                    VARIANT_BOOL& Result) override {
    return Safe([&] {
      Result = ToBool(Call(209, {Str(Dir), Bool(NotifyShell), OleVariant(Delay)}));
    });
  }

 private:
  static IDispatch* Remote(const OleVariant& object) {
    IDispatch* remote = object.AsDispatch();
    if (remote == nullptr) throw EOleSysError(WideString(), E_POINTER);
    return remote;
  }
};

}  // namespace

ComPtr<ISetServer> CreateDispatchSetServer(IDispatch* remote) {
  return ComPtr<ISetServer>(new TDispatchSetServer(remote));
}
ComPtr<ISetStream> CreateDispatchSetStream(IDispatch* remote) {
  return ComPtr<ISetStream>(new TDispatchSetStream(remote));
}
ComPtr<ISetRegistry> CreateDispatchSetRegistry(IDispatch* remote) {
  return ComPtr<ISetRegistry>(new TDispatchSetRegistry(remote));
}
