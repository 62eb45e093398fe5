#include "framework/setupchannel/gantry_tlb.h"

#include <stdexcept>

#include "platform/automation/errorinfo.h"

namespace {

constexpr uint16_t M = DISPATCH_METHOD;
constexpr uint16_t MG = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
constexpr uint16_t G = DISPATCH_PROPERTYGET;
constexpr uint16_t P = DISPATCH_PROPERTYPUT;

const DispMember kSetServerMembers[] = {
    {201, u"GetUserName", MG, {}, VT_BSTR},
    {202, u"CreateFileStream", M, {VT_BSTR, VT_VARIANT, VT_I4}, VT_DISPATCH},
    {203, u"CreateRegistry", M, {VT_I4, VT_I4}, VT_DISPATCH},
    {204, u"DeleteFile", M, {VT_BSTR}, VT_BOOL},
    {205, u"DelayDeleteFile", M, {VT_BSTR}, VT_EMPTY},
    {206, u"CleanupDirTree", M, {VT_BSTR}, VT_EMPTY},
    {207, u"RemoveDirTree", M, {VT_BSTR}, VT_BOOL},
    {208, u"ForceDirectories", M, {VT_BSTR}, VT_BOOL},
    {209, u"RemoveDir", M, {VT_BSTR, VT_BOOL, VT_I4}, VT_BOOL},
};

const DispMember kSetStreamMembers[] = {
    {201, u"Read", M, {VT_I4}, VT_VARIANT},
    {202, u"Write", M, {VT_VARIANT}, VT_I4},
    {203, u"Seek", M, {VT_I4, VT_I4}, VT_I4},
};

const DispMember kSetRegistryMembers[] = {
    {201, u"CloseKey", M, {}, VT_EMPTY},
    {202, u"CreateKey", M, {VT_BSTR}, VT_BOOL},
    {203, u"DeleteKey", M, {VT_BSTR}, VT_BOOL},
    {204, u"DeleteValue", M, {VT_BSTR}, VT_BOOL},
    {205, u"GetDataSize", M, {VT_BSTR}, VT_I4},
    {206, u"GetDataType", M, {VT_BSTR}, VT_I4},
    {207, u"GetKeyNames", MG, {}, VT_VARIANT},
    {208, u"GetValueNames", MG, {}, VT_VARIANT},
    {209, u"HasSubKeys", MG, {}, VT_BOOL},
    {210, u"KeyExists", M, {VT_BSTR}, VT_BOOL},
    {211, u"MoveKey", M, {VT_BSTR, VT_BSTR, VT_BOOL}, VT_EMPTY},
    {212, u"OpenKey", M, {VT_BSTR, VT_BOOL}, VT_BOOL},
    {213, u"OpenKeyReadOnly", M, {VT_BSTR}, VT_BOOL},
    {214, u"ReadCurrency", M, {VT_BSTR}, VT_CY},
    {215, u"ReadBinaryData", M, {VT_BSTR}, VT_VARIANT},
    {216, u"ReadBool", M, {VT_BSTR}, VT_BOOL},
    {217, u"ReadDate", M, {VT_BSTR}, VT_DATE},
    {218, u"ReadDateTime", M, {VT_BSTR}, VT_DATE},
    {219, u"ReadFloat", M, {VT_BSTR}, VT_R8},
    {220, u"ReadInteger", M, {VT_BSTR}, VT_I4},
    {221, u"ReadString", M, {VT_BSTR}, VT_BSTR},
    {222, u"ReadTime", M, {VT_BSTR}, VT_DATE},
    {223, u"RenameValue", M, {VT_BSTR, VT_BSTR}, VT_EMPTY},
    {224, u"ValueExists", M, {VT_BSTR}, VT_BOOL},
    {225, u"WriteCurrency", M, {VT_BSTR, VT_CY}, VT_EMPTY},
    {226, u"WriteBinaryData", M, {VT_BSTR, VT_VARIANT}, VT_EMPTY},
    {227, u"WriteBool", M, {VT_BSTR, VT_BOOL}, VT_EMPTY},
    {228, u"WriteDate", M, {VT_BSTR, VT_DATE}, VT_EMPTY},
    {229, u"WriteDateTime", M, {VT_BSTR, VT_DATE}, VT_EMPTY},
    {230, u"WriteFloat", M, {VT_BSTR, VT_R8}, VT_EMPTY},
    {231, u"WriteInteger", M, {VT_BSTR, VT_I4}, VT_EMPTY},
    {232, u"WriteString", M, {VT_BSTR, VT_BSTR}, VT_EMPTY},
    {233, u"WriteExpandString", M, {VT_BSTR, VT_BSTR}, VT_EMPTY},
    {234, u"WriteTime", M, {VT_BSTR, VT_DATE}, VT_EMPTY},
    {235, u"CurrentKey", G, {}, VT_I4},
    {236, u"CurrentPath", G, {}, VT_BSTR},
    {237, u"LazyWrite", G, {}, VT_BOOL},
    {237, u"LazyWrite", P, {VT_BOOL}, VT_EMPTY},
    {238, u"RootKey", G, {}, VT_I4},
    {239, u"Access", G, {}, VT_I4},
};

const DispInterface kSetServer{u"ISetServer", IID_ISetServer, kSetServerMembers};
const DispInterface kSetStream{u"ISetStream", IID_ISetStream, kSetStreamMembers};
const DispInterface kSetRegistry{u"ISetRegistry", IID_ISetRegistry, kSetRegistryMembers};

const DispInterface* const kInterfaces[] = {&kSetServer, &kSetStream, &kSetRegistry};
const CoClassInfo kCoClasses[] = {{u"SetServer", CLASS_SetServer, &kSetServer}};
const TypeLibraryInfo kLibrary{u"gantry", LIBID_gantry, kInterfaces, kCoClasses};

// Argument access: the dispatcher has converted every argument to its declared type.
WideString Str(const VARIANT& v) { return BstrToWide(v.bstrVal); }
VARIANT_BOOL Bool(const VARIANT& v) { return v.boolVal; }
int32_t Int(const VARIANT& v) { return v.lVal; }

void Set(VARIANT& result, OleVariant value) { result = value.Detach(); }
void SetBool(VARIANT& result, VARIANT_BOOL b) { Set(result, OleVariant(b != 0)); }
void SetInt(VARIANT& result, int32_t i) { Set(result, OleVariant(i)); }
void SetStr(VARIANT& result, const WideString& s) {
  Set(result, OleVariant(std::u16string_view(s)));
}
template <class I>
void SetObject(VARIANT& result, const ComPtr<I>& object) {
  Set(result, OleVariant(static_cast<IDispatch*>(object.Get())));
}

}  // namespace

const DispInterface& ISetServerDisp() { return kSetServer; }
const DispInterface& ISetStreamDisp() { return kSetStream; }
const DispInterface& ISetRegistryDisp() { return kSetRegistry; }
const TypeLibraryInfo& GantryTypeLibrary() { return kLibrary; }

const DispMember& DispMemberOf(const DispInterface& iface, DISPID dispid, uint16_t kind) {
  for (const DispMember& m : iface.members)
    if (m.dispid == dispid && (m.kind & kind) != 0) return m;
  throw std::logic_error("No such member in the dispatch table");
}

HRESULT CallSetServerMember(ISetServer& o, const DispMember& m, std::span<VARIANT> a, VARIANT& r) {
  HRESULT hr = S_OK;
  VARIANT_BOOL b = VARIANT_FALSE;
  switch (m.dispid) {
    case 201: {
      WideString name;
      hr = o.GetUserName(name);
      if (SUCCEEDED(hr)) SetStr(r, name);
      return hr;
    }
    case 202: {
      ComPtr<ISetStream> stream;
      const auto mode = static_cast<uint16_t>(OleVariant(a[1]).AsInteger());
      hr = o.CreateFileStream(Str(a[0]), mode, static_cast<uint32_t>(Int(a[2])), stream);
      if (SUCCEEDED(hr)) SetObject(r, stream);
      return hr;
    }
    case 203: {
      ComPtr<ISetRegistry> registry;
      hr = o.CreateRegistry(static_cast<uint32_t>(Int(a[0])), static_cast<uint32_t>(Int(a[1])),
                            registry);
      if (SUCCEEDED(hr)) SetObject(r, registry);
      return hr;
    }
    case 204:
      hr = o.DeleteFile(Str(a[0]), b);
      break;
    case 205:
      return o.DelayDeleteFile(Str(a[0]));
    case 206:
      return o.CleanupDirTree(Str(a[0]));
    case 207:
      hr = o.RemoveDirTree(Str(a[0]), b);
      break;
    case 208:
      hr = o.ForceDirectories(Str(a[0]), b);
      break;
    case 209:
      hr = o.RemoveDir(Str(a[0]), Bool(a[1]), Int(a[2]), b);
      break;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
  if (SUCCEEDED(hr)) SetBool(r, b);
  return hr;
}

HRESULT CallSetStreamMember(ISetStream& o, const DispMember& m, std::span<VARIANT> a, VARIANT& r) {
  HRESULT hr = S_OK;
  int32_t n = 0;
  switch (m.dispid) {
    case 201: {
      OleVariant data;
      hr = o.Read(Int(a[0]), data);
      if (SUCCEEDED(hr)) Set(r, std::move(data));
      return hr;
    }
    case 202:
      hr = o.Write(OleVariant(a[0]), n);
      break;
    case 203:
      hr = o.Seek(Int(a[0]), Int(a[1]), n);
      break;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
  if (SUCCEEDED(hr)) SetInt(r, n);
  return hr;
}

HRESULT CallSetRegistryMember(ISetRegistry& o, const DispMember& m, std::span<VARIANT> a,
                              VARIANT& r) {
  HRESULT hr = S_OK;
  VARIANT_BOOL b = VARIANT_FALSE;
  auto boolResult = [&](HRESULT h) {
    if (SUCCEEDED(h)) SetBool(r, b);
    return h;
  };
  auto intResult = [&](HRESULT h, int32_t i) {
    if (SUCCEEDED(h)) SetInt(r, i);
    return h;
  };
  auto dateResult = [&](HRESULT h, DATE d) {
    if (SUCCEEDED(h)) Set(r, OleVariant::Date(d));
    return h;
  };
  int32_t i = 0;
  uint32_t u = 0;
  DATE d = 0;
  OleVariant v;
  WideString s;
  switch (m.dispid) {
    case 201:
      return o.CloseKey();
    case 202:
      return boolResult(o.CreateKey(Str(a[0]), b));
    case 203:
      return boolResult(o.DeleteKey(Str(a[0]), b));
    case 204:
      return boolResult(o.DeleteValue(Str(a[0]), b));
    case 205:
      hr = o.GetDataSize(Str(a[0]), i);
      return intResult(hr, i);
    case 206:
      hr = o.GetDataType(Str(a[0]), i);
      return intResult(hr, i);
    case 207:
    case 208:
    case 215:
      hr = m.dispid == 207   ? o.GetKeyNames(v)
           : m.dispid == 208 ? o.GetValueNames(v)
                             : o.ReadBinaryData(Str(a[0]), v);
      if (SUCCEEDED(hr)) Set(r, std::move(v));
      return hr;
    case 209:
      return boolResult(o.HasSubKeys(b));
    case 210:
      return boolResult(o.KeyExists(Str(a[0]), b));
    case 211:
      return o.MoveKey(Str(a[0]), Str(a[1]), Bool(a[2]));
    case 212:
      return boolResult(o.OpenKey(Str(a[0]), Bool(a[1]), b));
    case 213:
      return boolResult(o.OpenKeyReadOnly(Str(a[0]), b));
    case 214: {
      CY cy{};
      hr = o.ReadCurrency(Str(a[0]), cy);
      if (SUCCEEDED(hr)) Set(r, OleVariant::Currency(cy));
      return hr;
    }
    case 216:
      return boolResult(o.ReadBool(Str(a[0]), b));
    case 217:
      hr = o.ReadDate(Str(a[0]), d);
      return dateResult(hr, d);
    case 218:
      hr = o.ReadDateTime(Str(a[0]), d);
      return dateResult(hr, d);
    case 219: {
      double f = 0;
      hr = o.ReadFloat(Str(a[0]), f);
      if (SUCCEEDED(hr)) Set(r, OleVariant(f));
      return hr;
    }
    case 220:
      hr = o.ReadInteger(Str(a[0]), i);
      return intResult(hr, i);
    case 221:
      hr = o.ReadString(Str(a[0]), s);
      if (SUCCEEDED(hr)) SetStr(r, s);
      return hr;
    case 222:
      hr = o.ReadTime(Str(a[0]), d);
      return dateResult(hr, d);
    case 223:
      return o.RenameValue(Str(a[0]), Str(a[1]));
    case 224:
      return boolResult(o.ValueExists(Str(a[0]), b));
    case 225:
      return o.WriteCurrency(Str(a[0]), a[1].cyVal);
    case 226:
      return o.WriteBinaryData(Str(a[0]), OleVariant(a[1]));
    case 227:
      return o.WriteBool(Str(a[0]), Bool(a[1]));
    case 228:
      return o.WriteDate(Str(a[0]), a[1].date);
    case 229:
      return o.WriteDateTime(Str(a[0]), a[1].date);
    case 230:
      return o.WriteFloat(Str(a[0]), a[1].dblVal);
    case 231:
      return o.WriteInteger(Str(a[0]), Int(a[1]));
    case 232:
      return o.WriteString(Str(a[0]), Str(a[1]));
    case 233:
      return o.WriteExpandString(Str(a[0]), Str(a[1]));
    case 234:
      return o.WriteTime(Str(a[0]), a[1].date);
    case 235:
      hr = o.Get_CurrentKey(u);
      return intResult(hr, static_cast<int32_t>(u));
    case 236:
      hr = o.Get_CurrentPath(s);
      if (SUCCEEDED(hr)) SetStr(r, s);
      return hr;
    case 237:
      if (m.kind & DISPATCH_PROPERTYPUT) return o.Set_LazyWrite(Bool(a[0]));
      return boolResult(o.Get_LazyWrite(b));
    case 238:
      hr = o.Get_RootKey(u);
      return intResult(hr, static_cast<int32_t>(u));
    case 239:
      hr = o.Get_Access(u);
      return intResult(hr, static_cast<int32_t>(u));
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}
