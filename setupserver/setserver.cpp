// TSetServer: the object a client creates first; file and folder work with the server's
// rights, and the stream and registry objects.
#include "framework/setupchannel/gantry_tlb.h"
#include "platform/automation/guid.h"
#include "platform/files/clientfiles.h"
#include "setupserver/fileops.h"
#include "setupserver/serverobjects.h"

namespace {

// dispregistry.cpp has a function of the same name; the unnamed namespaces keep the two apart at
// link time.
VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// An empty name answers false before any file work. Otherwise the deletion is done on behalf of
// the channel's user.
bool DeleteOneFile(const WideString& FileName) {
  return !FileName.empty() && win::DeleteClientFile(FileName, win::ChannelUserId());
}

// The object has no fields, so its calls do not depend on each other's order. The streams and
// registries it creates hold no link back to it.
class TSetServer final : public TDispObject<ISetServer> {
 public:
  TSetServer() : DispatchObject(ISetServerDisp()) {}

  HRESULT GetUserName(WideString& Result) override {
    return Safe([&] { Result = GetUserNameString(); });
  }
  HRESULT CreateFileStream(const WideString& FileName, uint16_t Mode, uint32_t Rights,
                           ComPtr<ISetStream>& Value) override {
    // The file is opened while the stream object is constructed, so a failure to open is an error
    // of this call, not of the first read.
    return Safe([&] { Value = CreateDispStream(FileName, Mode, Rights); });
  }
  HRESULT CreateRegistry(uint32_t RootKey, uint32_t Access, ComPtr<ISetRegistry>& Result) override {
    return Safe([&] { Result = CreateDispRegistry(RootKey, Access); });
  }
  HRESULT DeleteFile(const WideString& FileName, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = Bool(DeleteOneFile(FileName)); });
  }
  HRESULT DelayDeleteFile(const WideString& FileName) override {
    return Safe([&] { DelayDeleteFileW(FileName); });
  }
  HRESULT CleanupDirTree(const WideString& Dir) override {
    return Safe([&] { CleanupDirTreeW(Dir); });
  }
  HRESULT RemoveDirTree(const WideString& Dir, VARIANT_BOOL& Result) override {
    return Safe([&] { Result = Bool(RemoveDirTreeW(Dir)); });
  }
  HRESULT ForceDirectories(const WideString& Name, VARIANT_BOOL& Result) override {
    // An empty name raises an error, while an overlong one answers false.
    return Safe([&] { Result = Bool(ForceDirectoriesW(Name)); });
  }
  HRESULT RemoveDir(const WideString& Dir, VARIANT_BOOL, int32_t Delay,
                    VARIANT_BOOL& Result) override {
    // After a removal the reply waits for the delay: 500 holds the client about half a second.
    return Safe([&] { Result = Bool(RemoveDirW(Dir, Delay)); });
  }
};

}  // namespace

ComPtr<ISetServer> CreateSetServer() { return ComPtr<ISetServer>(new TSetServer); }

OleVariant CreateDispObject(const CLSID& classId) {
  if (classId != CLASS_SetServer)
    throw EOleError(u"Incorrect type information for class " + GUIDToString(classId));
  // The local pointer releases its reference on return, so the variant must hold one of its own.
  ComPtr<ISetServer> server = CreateSetServer();
  return OleVariant(static_cast<IDispatch*>(server.Get()));
}

TObjectCreator ServerObjectCreator() {
  // The function captures nothing, so the connection can keep it after this call.
  return [](const CLSID& id) { return CreateDispObject(id); };
}
