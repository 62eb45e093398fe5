/*
 * Turns typed calls on the server, stream and registry interfaces into late-bound calls on a
 * remote IDispatch. A typed member hands its arguments to Forward, which makes the call through
 * DispRemoteCall with the interface's member table and turns an exception into an HRESULT. A
 * caller starts with a server wrapper; its CreateFileStream and CreateRegistry yield further
 * remote objects, which the RemoteInterface specialisations put into stream and registry wrappers.
 * The wrappers keep no state besides the remote pointer and the table.
 */
#include "framework/setupchannel/dispatchwrappers.h"

#include "platform/automation/comobject.h"
#include "platform/automation/dispmethod.h"

// Interface results arrive as remote objects and are wrapped for their typed interface.
template <>
struct RemoteInterface<ISetStream> {
  static ComPtr<ISetStream> Wrap(IDispatch* remote) { return CreateDispatchSetStream(remote); }
};
// Both specialisations must stand before the members that use them: C++ requires an explicit
// specialisation to be declared before the first use that would instantiate the template.
template <>
struct RemoteInterface<ISetRegistry> {
  static ComPtr<ISetRegistry> Wrap(IDispatch* remote) { return CreateDispatchSetRegistry(remote); }
};

namespace {

// What the three wrappers share: the wrapped IDispatch, the forwarded IDispatch members,
// and the typed members, each one late-bound call by its row of the member table; an
// error inside a member becomes its result.
template <class I>
class TDispatchWrapper : public ComObject<I, ISupportErrorInfo> {
 public:
  // The table is kept by reference, so it must outlive the wrapper. The derived classes pass the
  // constants of gantry_tlb.cpp, which live as long as the program.
  TDispatchWrapper(IDispatch* remote, const DispInterface& table)
      : remote_(remote), table_(table) {}

  // The four IDispatch members go straight to the remote object, past table_ and Forward. A
  // late-bound caller therefore sees the remote object's own result codes and EXCEPINFO.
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

  // Answers S_OK for the typed interface alone, the same IID under which Forward reports its
  // errors. IID_IDispatch gets S_FALSE.
  HRESULT InterfaceSupportsErrorInfo(const IID& iid) override {
    return iid == ComInterface<I>::kIid ? S_OK : S_FALSE;
  }

 protected:
  // The method pointer picks the table row, and the arguments follow in the order of the C++
  // signature, result last. They are taken by reference so that the result lands in the caller's
  // own variable. For ISetStream::Read the row is dispid 201 with one VT_I4 going in and a
  // VT_VARIANT coming back, so Count is sent and Result is filled.
  template <auto Method, class... A>
  HRESULT Forward(A&... arguments) {
    try {
      DispRemoteCall<Method>(remote_.Get(), table_, arguments...);
      // Reached whenever nothing was thrown, so callers see S_OK and no other success code.
      return S_OK;
    } catch (...) {
      // Nothing may be thrown past a COM member, since its caller expects an HRESULT; hence the
      // catch of everything.
      return HandleSafeCallException(std::current_exception(), ComInterface<I>::kIid);
    }
  }

 private:
  ComPtr<IDispatch> remote_;
  const DispInterface& table_;
};

class TDispatchSetStream final : public TDispatchWrapper<ISetStream> {
 public:
  explicit TDispatchSetStream(IDispatch* remote) : TDispatchWrapper(remote, ISetStreamDisp()) {}

  HRESULT Read(int32_t Count, OleVariant& Result) override {
    return Forward<&ISetStream::Read>(Count, Result);
  }
  HRESULT Write(const OleVariant& Data, int32_t& Result) override {
    return Forward<&ISetStream::Write>(Data, Result);
  }
  // Offset and Origin are both int32_t, so swapping them here would compile and send the wrong
  // values.
  HRESULT Seek(int32_t Offset, int32_t Origin, int32_t& Result) override {
    return Forward<&ISetStream::Seek>(Offset, Origin, Result);
  }
};

class TDispatchSetRegistry final : public TDispatchWrapper<ISetRegistry> {
 public:
  explicit TDispatchSetRegistry(IDispatch* remote) : TDispatchWrapper(remote, ISetRegistryDisp()) {}

  HRESULT CloseKey() override { return Forward<&ISetRegistry::CloseKey>(); }
  // As with the other members that give a VARIANT_BOOL, S_OK only says that the call went through.
  // The yes or no is in Result and has to be looked at separately.
  HRESULT CreateKey(const WideString& Key, VARIANT_BOOL& Result) override {
    return Forward<&ISetRegistry::CreateKey>(Key, Result);
  }
  HRESULT DeleteKey(const WideString& Key, VARIANT_BOOL& Result) override {
    return Forward<&ISetRegistry::DeleteKey>(Key, Result);
  }
  HRESULT DeleteValue(const WideString& Name, VARIANT_BOOL& Result) override {
    return Forward<&ISetRegistry::DeleteValue>(Name, Result);
  }
  HRESULT GetDataSize(const WideString& ValueName, int32_t& Result) override {
    return Forward<&ISetRegistry::GetDataSize>(ValueName, Result);
  }
  HRESULT GetDataType(const WideString& ValueName, int32_t& Result) override {
    return Forward<&ISetRegistry::GetDataType>(ValueName, Result);
  }
  HRESULT GetKeyNames(OleVariant& Result) override {
    return Forward<&ISetRegistry::GetKeyNames>(Result);
  }
  HRESULT GetValueNames(OleVariant& Result) override {
    return Forward<&ISetRegistry::GetValueNames>(Result);
  }
  HRESULT HasSubKeys(VARIANT_BOOL& Result) override {
    return Forward<&ISetRegistry::HasSubKeys>(Result);
  }
  HRESULT KeyExists(const WideString& Key, VARIANT_BOOL& Result) override {
    return Forward<&ISetRegistry::KeyExists>(Key, Result);
  }
  // Has no result parameter, in line with the VT_EMPTY of its row; the HRESULT is all the caller
  // learns. The two names have the same type, so only their order tells source from target.
  HRESULT MoveKey(const WideString& OldName, const WideString& NewName,
                  VARIANT_BOOL Delete) override {
    return Forward<&ISetRegistry::MoveKey>(OldName, NewName, Delete);
  }
  HRESULT OpenKey(const WideString& Key, VARIANT_BOOL CanCreate, VARIANT_BOOL& Result) override {
    return Forward<&ISetRegistry::OpenKey>(Key, CanCreate, Result);
  }
  HRESULT OpenKeyReadOnly(const WideString& Key, VARIANT_BOOL& Result) override {
    return Forward<&ISetRegistry::OpenKeyReadOnly>(Key, Result);
  }
  HRESULT ReadCurrency(const WideString& Name, CY& Result) override {
    return Forward<&ISetRegistry::ReadCurrency>(Name, Result);
  }
  HRESULT ReadBinaryData(const WideString& Name, OleVariant& Result) override {
    return Forward<&ISetRegistry::ReadBinaryData>(Name, Result);
  }
  HRESULT ReadBool(const WideString& Name, VARIANT_BOOL& Result) override {
    return Forward<&ISetRegistry::ReadBool>(Name, Result);
  }
  // ReadDate, ReadDateTime and ReadTime have identical parameters. Naming the wrong method in
  // Forward would still compile, but would call dispid 218 or 222 instead of 217.
  HRESULT ReadDate(const WideString& Name, DATE& Result) override {
    return Forward<&ISetRegistry::ReadDate>(Name, Result);
  }
  HRESULT ReadDateTime(const WideString& Name, DATE& Result) override {
    return Forward<&ISetRegistry::ReadDateTime>(Name, Result);
  }
  HRESULT ReadFloat(const WideString& Name, double& Result) override {
    return Forward<&ISetRegistry::ReadFloat>(Name, Result);
  }
  HRESULT ReadInteger(const WideString& Name, int32_t& Result) override {
    return Forward<&ISetRegistry::ReadInteger>(Name, Result);
  }
  HRESULT ReadString(const WideString& Name, WideString& Result) override {
    return Forward<&ISetRegistry::ReadString>(Name, Result);
  }
  HRESULT ReadTime(const WideString& Name, DATE& Result) override {
    return Forward<&ISetRegistry::ReadTime>(Name, Result);
  }
  HRESULT RenameValue(const WideString& OldName, const WideString& NewName) override {
    return Forward<&ISetRegistry::RenameValue>(OldName, NewName);
  }
  HRESULT ValueExists(const WideString& Name, VARIANT_BOOL& Result) override {
    return Forward<&ISetRegistry::ValueExists>(Name, Result);
  }
  // Value is this member's own copy; Forward's reference to it stays valid because the call
  // finishes before the member returns.
  HRESULT WriteCurrency(const WideString& Name, CY Value) override {
    return Forward<&ISetRegistry::WriteCurrency>(Name, Value);
  }
  HRESULT WriteBinaryData(const WideString& Name, const OleVariant& Value) override {
    return Forward<&ISetRegistry::WriteBinaryData>(Name, Value);
  }
  HRESULT WriteBool(const WideString& Name, VARIANT_BOOL Value) override {
    return Forward<&ISetRegistry::WriteBool>(Name, Value);
  }
  HRESULT WriteDate(const WideString& Name, DATE Value) override {
    return Forward<&ISetRegistry::WriteDate>(Name, Value);
  }
  HRESULT WriteDateTime(const WideString& Name, DATE Value) override {
    return Forward<&ISetRegistry::WriteDateTime>(Name, Value);
  }
  HRESULT WriteFloat(const WideString& Name, double Value) override {
    return Forward<&ISetRegistry::WriteFloat>(Name, Value);
  }
  HRESULT WriteInteger(const WideString& Name, int32_t Value) override {
    return Forward<&ISetRegistry::WriteInteger>(Name, Value);
  }
  HRESULT WriteString(const WideString& Name, const WideString& Value) override {
    return Forward<&ISetRegistry::WriteString>(Name, Value);
  }
  HRESULT WriteExpandString(const WideString& Name, const WideString& Value) override {
    return Forward<&ISetRegistry::WriteExpandString>(Name, Value);
  }
  HRESULT WriteTime(const WideString& Name, DATE Value) override {
    return Forward<&ISetRegistry::WriteTime>(Name, Value);
  }
  // The value is unsigned here but VT_I4, a signed type, in the table. A predefined key such as
  // 0x80000002 has the same 32 bits as -2147483646, so compare it as uint32_t.
  HRESULT Get_CurrentKey(uint32_t& Value) override {
    return Forward<&ISetRegistry::Get_CurrentKey>(Value);
  }
  HRESULT Get_CurrentPath(WideString& Value) override {
    return Forward<&ISetRegistry::Get_CurrentPath>(Value);
  }
  HRESULT Get_LazyWrite(VARIANT_BOOL& Value) override {
    return Forward<&ISetRegistry::Get_LazyWrite>(Value);
  }
  // Shares dispid 237 with Get_LazyWrite. The method pointer selects the property-put row, so the
  // getter's pointer must not be used here.
  HRESULT Set_LazyWrite(VARIANT_BOOL Value) override {
    return Forward<&ISetRegistry::Set_LazyWrite>(Value);
  }
  HRESULT Get_RootKey(uint32_t& Value) override {
    return Forward<&ISetRegistry::Get_RootKey>(Value);
  }
  HRESULT Get_Access(uint32_t& Value) override { return Forward<&ISetRegistry::Get_Access>(Value); }
};

class TDispatchSetServer final : public TDispatchWrapper<ISetServer> {
 public:
  explicit TDispatchSetServer(IDispatch* remote) : TDispatchWrapper(remote, ISetServerDisp()) {}

  HRESULT GetUserName(WideString& Result) override {
    return Forward<&ISetServer::GetUserName>(Result);
  }
  // Value is the result, despite its name: the row declares VT_DISPATCH, and the remote object
  // arrives in Value as an ISetStream wrapper. Mode is a uint16_t here but VT_VARIANT in the row,
  // so the two declarations differ in type and must be changed with care.
  HRESULT CreateFileStream(const WideString& FileName, uint16_t Mode, uint32_t Rights,
                           ComPtr<ISetStream>& Value) override {
    return Forward<&ISetServer::CreateFileStream>(FileName, Mode, Rights, Value);
  }
  HRESULT CreateRegistry(uint32_t RootKey, uint32_t Access, ComPtr<ISetRegistry>& Result) override {
    return Forward<&ISetServer::CreateRegistry>(RootKey, Access, Result);
  }
  HRESULT DeleteFile(const WideString& FileName, VARIANT_BOOL& Result) override {
    return Forward<&ISetServer::DeleteFile>(FileName, Result);
  }
  HRESULT DelayDeleteFile(const WideString& FileName) override {
    return Forward<&ISetServer::DelayDeleteFile>(FileName);
  }
  HRESULT CleanupDirTree(const WideString& Dir) override {
    return Forward<&ISetServer::CleanupDirTree>(Dir);
  }
  HRESULT RemoveDirTree(const WideString& Dir, VARIANT_BOOL& Result) override {
    return Forward<&ISetServer::RemoveDirTree>(Dir, Result);
  }
  HRESULT ForceDirectories(const WideString& Name, VARIANT_BOOL& Result) override {
    return Forward<&ISetServer::ForceDirectories>(Name, Result);
  }
  // NotifyShell is a VARIANT_BOOL, whose true value is -1 and not 1; pass VARIANT_TRUE or
  // VARIANT_FALSE.
  HRESULT RemoveDir(const WideString& Dir, VARIANT_BOOL NotifyShell, int32_t Delay,
                    VARIANT_BOOL& Result) override {
    return Forward<&ISetServer::RemoveDir>(Dir, NotifyShell, Delay, Result);
  }
};
}  // namespace

// A new wrapper starts with count 0 and the ComPtr takes the first reference. When the last one
// goes, the wrapper is destroyed and remote_ lets go of the remote object; if that was a
// TDataDispatch's last reference, the server's object is freed too.
ComPtr<ISetServer> CreateDispatchSetServer(IDispatch* remote) {
  return ComPtr<ISetServer>(new TDispatchSetServer(remote));
}
ComPtr<ISetStream> CreateDispatchSetStream(IDispatch* remote) {
  return ComPtr<ISetStream>(new TDispatchSetStream(remote));
}
ComPtr<ISetRegistry> CreateDispatchSetRegistry(IDispatch* remote) {
  return ComPtr<ISetRegistry>(new TDispatchSetRegistry(remote));
}
