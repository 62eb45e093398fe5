/*
 * Carries automation calls over data blocks, for both ends of the channel. On the client side the
 * Call methods write a request, send it and decode the reply in the order the server wrote it. On
 * the server side InterpretData picks an Answer method by action code; that method reads its
 * fields, then reuses the same block for the reply. Standard exceptions raised while answering
 * become an error reply. Served objects sit in objects_ and are addressed by index; when a free
 * request leaves the table empty, the server loop is told to end.
 */
#include "framework/setupchannel/interpreter.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/setupchannel/blockio.h"
#include "framework/setupchannel/datadispatch.h"
#include "platform/automation/errorinfo.h"
#include "platform/automation/safearray.h"

using setupchannel::ReadDword;

namespace {

// Room the object table gains each time it is full (its first size too).
constexpr int32_t kTableStep = 11;

// Pads with zeros to eight digits, so 0xDB02 gives 0000DB02; with the terminator that is nine
// characters, well inside the buffer.
std::string Hex8(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}

}  // namespace

TDataBlockInterpreter::TDataBlockInterpreter(ISendDataBlock* sender) : sender_(sender) {}

// Proxies are not owned and may outlive the interpreter, so each must drop its pointer back here.
// DetachInterpreter must not call UnregisterProxy, which would change the vector during this loop.
TDataBlockInterpreter::~TDataBlockInterpreter() {
  for (TDataDispatch* proxy : proxies_) proxy->DetachInterpreter();
  proxies_.clear();
}

// ---- small typed reads: a field of the wrong type is a malformed block -----------------

namespace {

// No conversion is attempted: a 16-bit integer holding the same number is refused just like a
// string, and so is an integer by reference.
int32_t ReadInt(TDataBlockInterpreter& in, IDataBlock* block) {
  OleVariant v;
  bool ref = false, refVariant = false;
  in.ReadValue(block, v, ref, refVariant);
  if (ref || v.vt() != VT_I4) throw EInterpreterError("Invalid data packet (integer expected)");
  return v.get().lVal;
}

bool ReadBool(TDataBlockInterpreter& in, IDataBlock* block) {
  OleVariant v;
  bool ref = false, refVariant = false;
  in.ReadValue(block, v, ref, refVariant);
  if (ref || v.vt() != VT_BOOL) throw EInterpreterError("Invalid data packet (boolean expected)");
  return v.get().boolVal != 0;
}

// Returns its own copy of the text, so the result stays usable after the block is cleared for a
// reply.
std::u16string ReadString(TDataBlockInterpreter& in, IDataBlock* block) {
  OleVariant v;
  bool ref = false, refVariant = false;
  in.ReadValue(block, v, ref, refVariant);
  if (ref || v.vt() != VT_BSTR) throw EInterpreterError("Invalid data packet (string expected)");
  return BstrToWide(v.get().bstrVal);
}

// Accepts whatever type arrives and drops the by-reference flags; a caller that needs a certain
// type must check it itself.
OleVariant ReadPlain(TDataBlockInterpreter& in, IDataBlock* block) {
  OleVariant v;
  bool ref = false, refVariant = false;
  in.ReadValue(block, v, ref, refVariant);
  return v;
}

void WriteInt(TDataBlockInterpreter& out, IDataBlock* block, int32_t value) {
  out.WriteValue(OleVariant(value).get(), block);
}

// The temporary variant dies with this statement, so the block must hold the text by value. Only
// byte arrays are borrowed, and only while a loan has borrowing switched on.
void WriteString(TDataBlockInterpreter& out, IDataBlock* block, std::u16string_view text) {
  out.WriteValue(OleVariant(text).get(), block);
}

// Large byte arrays written while writing is on are borrowed into the block, so the values
// must outlive the block's sending: the loan ends, and the block forgets them, before they go.
class ArrayLoan {
 public:
  ArrayLoan(bool& borrowing, IDataBlock* block) : borrowing_(borrowing), block_(block) {
    borrowing_ = true;
  }
  // Runs on exceptions as well, so a failed write or send leaves neither the flag set nor borrowed
  // pointers in the block. Declare the loan after the values it covers: locals are destroyed in
  // reverse order.
  ~ArrayLoan() {
    borrowing_ = false;
    block_->Clear();
  }
  ArrayLoan(const ArrayLoan&) = delete;
  ArrayLoan& operator=(const ArrayLoan&) = delete;
  // Called before sending, so that values written through this interpreter during the send are not
  // borrowed. What was already lent stays in the block until the destructor clears it.
  void EndWriting() { borrowing_ = false; }

 private:
  bool& borrowing_;
  IDataBlock* block_;
};

// Keeps the upper sixteen bits of the signature the block holds and builds the lower ones anew:
// 0x1234DA02 with action 2 becomes 0x1234DB02.
uint32_t ReplySignature(IDataBlock* request, uint8_t action) {
  return (request->ReadSignature() & 0xFFFF0000u) | kSignatureResult | action;
}

}  // namespace

// ---- proxies and the object table -------------------------------------------------------

void TDataBlockInterpreter::RegisterProxy(TDataDispatch* proxy) {
  // A repeated registration is ignored, so ProxyCount counts distinct proxies and the destructor
  // detaches each one once.
  if (std::find(proxies_.begin(), proxies_.end(), proxy) == proxies_.end())
    proxies_.push_back(proxy);
}

// Does nothing for an unknown proxy. A proxy must be removed before it is destroyed, or the
// destructor above would call through a dangling pointer.
void TDataBlockInterpreter::UnregisterProxy(TDataDispatch* proxy) {
  proxies_.erase(std::remove(proxies_.begin(), proxies_.end(), proxy), proxies_.end());
}

// Takes the lowest empty slot, so a freed index is handed out again. Storing an Empty variant does
// not occupy the slot: the next call would return the same index.
int32_t TDataBlockInterpreter::AddObject(const VARIANT& value) {
  if (objects_.empty()) objects_.resize(kTableStep);
  auto slot = std::find_if(objects_.begin(), objects_.end(),
                           [](const OleVariant& v) { return v.IsEmpty(); });
  if (slot == objects_.end()) {
    // The resize invalidates slot, so it is rebuilt from the old size. With all 11 slots taken,
    // first is 11, the table grows to 22 and the new object gets index 11.
    const size_t first = objects_.size();
    objects_.resize(first + kTableStep);
    slot = objects_.begin() + static_cast<std::ptrdiff_t>(first);
  }
  *slot = OleVariant(value);
  return static_cast<int32_t>(slot - objects_.begin());
}

void TDataBlockInterpreter::LookupObject(int32_t index, ComPtr<IDispatch>& dispatch) {
  // The range is tested before the slot is touched. A freed slot fails the type test, so a stale
  // index gives the same error as one out of range.
  if (index < 0 || index >= static_cast<int32_t>(objects_.size()) ||
      objects_[index].vt() != VT_DISPATCH || objects_[index].get().pdispVal == nullptr)
    throw EInterpreterError("Object not found: " + std::to_string(index));
  dispatch = ComPtr<IDispatch>(objects_[index].get().pdispVal);
}

// Nothing to undo here, as the table keeps the object. The invoke and name answers call it after
// use, so an override of LookupObject can pair its work with this.
void TDataBlockInterpreter::ReturnObject(int32_t, IDispatch*) {}

// Empties the slot without shrinking the table, so other indexes keep their meaning. Freeing twice
// or out of range has no effect.
void TDataBlockInterpreter::ClearObject(int32_t index) {
  if (index >= 0 && index < static_cast<int32_t>(objects_.size())) objects_[index].Clear();
}

int32_t TDataBlockInterpreter::ObjectCount() const {
  return static_cast<int32_t>(std::count_if(objects_.begin(), objects_.end(),
                                            [](const OleVariant& v) { return !v.IsEmpty(); }));
}

bool TDataBlockInterpreter::IsServableClass(const CLSID& classId) {
  return classId == MakeGUID(kSetServerClassId);
}

// Without a creator the result is an Empty variant, not an error.
void TDataBlockInterpreter::InternalCreateObject(const CLSID& classId, OleVariant& value) {
  value = creator_ ? creator_(classId) : OleVariant();
}

void TDataBlockInterpreter::CreateObjectByName(const std::u16string& name, OleVariant& value) {
  CLSID classId{};
  // Braces mark a class id; other text is looked up as a ProgID. The length test keeps front() and
  // back() off an empty string.
  if (name.size() >= 2 && name.front() == u'{' && name.back() == u'}') {
    auto parsed = StringToGUID(name);
    if (!parsed) throw EOleSysError(WideString(), CO_E_CLASSSTRING);
    classId = *parsed;
  } else {
    OleCheck(CLSIDFromProgID(name, &classId));
  }
  // Tested on the resolved id, so a ProgID and a braced id pass the same check before anything is
  // created.
  if (!IsServableClass(classId))
    throw EInterpreterError(u"Object not available: " + GUIDToString(classId));
  InternalCreateObject(classId, value);
}

// ---- client requests ----------------------------------------------------------------------

ComPtr<IDataBlock> TDataBlockInterpreter::SendRequest(IDataBlock* request, uint8_t action) {
  ComPtr<IDataBlock> reply = sender_->Send(request, true);
  if (!reply) throw EInterpreterError("No reply from the setup server");
  // Compares only the lower sixteen bits: an invoke request accepts 0xDB02 whatever the upper half
  // holds, while 0xDB03 is refused before any field is decoded.
  if ((reply->ReadSignature() & 0xFFFF) != (kSignatureResult | action))
    throw EInterpreterError("Invalid data packet (reply " + Hex8(reply->ReadSignature()) +
                            " to request " + Hex8(request->ReadSignature()) + ")");
  return reply;
}

void TDataBlockInterpreter::CallCreateObject(const std::u16string& name, OleVariant& value) {
  ComPtr<IDataBlock> block = TDataBlock::Reuse(spare_);
  block->WriteSignature(kSignatureCall | kActionCreateObject);
  WriteString(*this, block.Get(), name);
  ComPtr<IDataBlock> reply = SendRequest(block.Get(), kActionCreateObject);
  value = ReadPlain(*this, reply.Get());
}

HRESULT TDataBlockInterpreter::CallGetIDsOfNames(int32_t index, const IID&,
                                                 const OLECHAR* const* names, uint32_t count, LCID,
                                                 DISPID* dispids) {
  // One name per request is all the block format carries. The interface id and locale are not sent
  // either.
  if (count != 1) return E_NOTIMPL;
  if (names == nullptr || dispids == nullptr) return E_POINTER;
  ComPtr<IDataBlock> block = TDataBlock::Reuse(spare_);
  block->WriteSignature(kSignatureCall | kActionGetIDsOfNames);
  WriteInt(*this, block.Get(), index);
  WriteString(*this, block.Get(), names[0] ? std::u16string_view(names[0]) : u"");
  ComPtr<IDataBlock> reply = SendRequest(block.Get(), kActionGetIDsOfNames);
  const HRESULT hr = ReadInt(*this, reply.Get());
  // The server adds the dispid only after S_OK, so reading it in other cases would run past the
  // reply. On failure dispids[0] stays unchanged.
  if (hr == S_OK) dispids[0] = ReadInt(*this, reply.Get());
  return hr;
}

HRESULT TDataBlockInterpreter::CallInvoke(int32_t index, DISPID dispid, const IID&, LCID,
                                          uint16_t flags, DISPPARAMS* params, VARIANT* result,
                                          EXCEPINFO* excepInfo, uint32_t*) {
  DISPPARAMS none;
  if (params == nullptr) params = &none;
  // Named arguments are counted among the arguments: a property put with one value has cArgs 1 and
  // cNamedArgs 1. An array pointer may be null only when its count is zero.
  if (params->cNamedArgs > params->cArgs || (params->cArgs > 0 && params->rgvarg == nullptr) ||
      (params->cNamedArgs > 0 && params->rgdispidNamedArgs == nullptr))
    return E_INVALIDARG;
  ComPtr<IDataBlock> block = TDataBlock::Reuse(spare_);
  block->WriteSignature(kSignatureCall | kActionInvoke);
  WriteInt(*this, block.Get(), index);
  WriteInt(*this, block.Get(), dispid);
  WriteInt(*this, block.Get(), flags);
  // Tells the server whether to append the result; the read at the end of this method depends on
  // the same condition.
  WriteValue(OleVariant(result != nullptr).get(), block.Get());
  WriteInt(*this, block.Get(), static_cast<int32_t>(params->cArgs));
  WriteInt(*this, block.Get(), static_cast<int32_t>(params->cNamedArgs));
  for (uint32_t i = 0; i < params->cNamedArgs; ++i)
    WriteInt(*this, block.Get(), params->rgdispidNamedArgs[i]);
  // The arguments live until this call returns.
  ArrayLoan loan(borrowArrays_, block.Get());
  for (uint32_t i = 0; i < params->cArgs; ++i) WriteValue(params->rgvarg[i], block.Get());
  loan.EndWriting();

  ComPtr<IDataBlock> reply = SendRequest(block.Get(), kActionInvoke);
  const HRESULT hr = ReadInt(*this, reply.Get());
  // Both fields are read even when the caller passed no excepInfo; otherwise the reads below would
  // start at the wrong value.
  if (hr == DISP_E_EXCEPTION) {
    const int32_t scode = ReadInt(*this, reply.Get());
    const std::u16string text = ReadString(*this, reply.Get());
    if (excepInfo != nullptr) {
      excepInfo->scode = scode;
      // Frees an earlier description before replacing it, so the field must hold null or a valid
      // BSTR on entry.
      SysFreeString(excepInfo->bstrDescription);
      excepInfo->bstrDescription = SysAllocWide(text);
    }
  }
  // Only by-reference arguments come back, in array order and without an index. For an I4, an I4
  // by reference and a BSTR by reference, two values follow, matched to positions 1 and 2. The
  // skip test must agree with the one in AnswerInvoke.
  for (uint32_t i = 0; i < params->cArgs; ++i) {
    VARIANT* arg = &params->rgvarg[i];
    if ((arg->vt & VT_BYREF) == 0) continue;
    if (arg->vt == (VT_VARIANT | VT_BYREF)) arg = arg->pvarVal;
    if (arg == nullptr) throw EInterpreterError("By-reference argument without target");
    const OleVariant received = ReadPlain(*this, reply.Get());
    StoreByReference(received.get(), *arg);
  }
  if (result != nullptr) {
    OleVariant value = ReadPlain(*this, reply.Get());
    // The old content is released before the new value's ownership passes to the caller, so result
    // must be an initialised variant.
    VariantClear(result);
    *result = value.Detach();
  }
  return hr;
}

void TDataBlockInterpreter::CallFreeObject(int32_t index) {
  ComPtr<IDataBlock> block = TDataBlock::Reuse(spare_);
  block->WriteSignature(kSignatureCall | kActionFreeObject);
  WriteInt(*this, block.Get(), index);
  // Does not wait for a reply, so the caller never learns whether the index was live.
  sender_->Send(block.Get(), false);
}

void TDataBlockInterpreter::CallGetServerList(OleVariant& value) {
  ComPtr<IDataBlock> block = TDataBlock::Reuse(spare_);
  // Asks with the app-server action; the similarly named kActionServerList is answered with null
  // only.
  block->WriteSignature(kSignatureCall | kActionAppServerList);
  ComPtr<IDataBlock> reply = SendRequest(block.Get(), kActionAppServerList);
  value = ReadPlain(*this, reply.Get());
}

// ---- server answers -----------------------------------------------------------------------

void TDataBlockInterpreter::InterpretData(IDataBlock* block) {
  const auto action = static_cast<uint8_t>(block->ReadSignature() & kActionMask);
  // Stays outside the try block: the error reaches the local caller instead of being answered with
  // another error block.
  if (action == kActionError) RaiseRemoteError(block);
  try {
    switch (action) {
      case kActionInvoke:
        AnswerInvoke(block);
        break;
      case kActionGetIDsOfNames:
        AnswerGetIDsOfNames(block);
        break;
      case kActionCreateObject:
        AnswerCreateObject(block);
        break;
      case kActionFreeObject:
        AnswerFreeObject(block);
        break;
      case kActionServerList:
        AnswerServerList(block);
        break;
      case kActionAppServerList:
        AnswerAppServerList(block);
        break;
      default:
        // Unknown codes go to the virtual hook first; only a false return turns them into an
        // error.
        if (!AnswerCustomAction(action, block))
          throw EInterpreterError("Invalid action received: " + std::to_string(action));
    }
  } catch (const std::exception& error) {
    WideString message;
    if (const auto* e = dynamic_cast<const Exception*>(&error))
      message = e->Message();
    else
      message = Utf8ToWide(error.what());
    // The failure may have struck halfway through reading or writing, so leftovers must go before
    // the error is written.
    block->Clear();
    block->WriteSignature(kSignatureResult | kActionError);
    WriteString(*this, block, message);
    sender_->Send(block, false);
  }
}

void TDataBlockInterpreter::RaiseRemoteError(IDataBlock* block) {
  OleVariant message = ReadPlain(*this, block);
  if (message.vt() != VT_BSTR) throw Exception("Invalid data packet (error without message)");
  throw Exception(BstrToWide(message.get().bstrVal));
}

void TDataBlockInterpreter::AnswerInvoke(IDataBlock* block) {
  const int32_t index = ReadInt(*this, block);
  ComPtr<IDispatch> object;
  LookupObject(index, object);
  // Pairs LookupObject with ReturnObject on every exit, including a malformed argument further
  // down. Declared after object, it runs while that pointer is still held.
  struct Return {
    TDataBlockInterpreter& self;
    int32_t index;
    IDispatch* object;
    ~Return() { self.ReturnObject(index, object); }
  } returnObject{*this, index, object.Get()};

  // The fields are read in the order CallInvoke writes them; a change on one side needs the same
  // change on the other.
  const DISPID dispid = ReadInt(*this, block);
  const int32_t flags = ReadInt(*this, block);
  const bool wantResult = ReadBool(*this, block);
  const int32_t argCount = ReadInt(*this, block);
  const int32_t namedCount = ReadInt(*this, block);
  // Each argument takes at least a dword and each named dispid a full I4 value.
  if (argCount < 0 || namedCount < 0 || namedCount > argCount ||
      int64_t{argCount} * 4 + int64_t{namedCount} * 8 > block->ReadRemaining())
    throw EInterpreterError("Invalid data packet (argument count)");
  // The counts are now bounded by the payload, so an absurd count fails before any allocation.
  // With 20 bytes left, 2 arguments and 1 named need 16 and pass; 3 and 2 need 28 and are refused.
  std::vector<DISPID> named(static_cast<size_t>(namedCount));
  for (auto& n : named) n = ReadInt(*this, block);
  std::vector<OleVariant> holding(static_cast<size_t>(argCount));
  std::vector<uint8_t> refKind(static_cast<size_t>(argCount));  // 0 value, 1 ref, 2 ref-to-variant
  for (int32_t i = 0; i < argCount; ++i) {
    bool ref = false, refVariant = false;
    ReadValue(block, holding[i], ref, refVariant);
    refKind[i] = refVariant ? 2 : ref ? 1 : 0;
  }

  // The argument array borrows from the holding array, which owns every value.
  std::vector<VARIANT> args(static_cast<size_t>(argCount));
  // holding must not be resized from here on, since args keeps addresses inside it. Nor may args
  // be cleared: its by-value entries share strings and arrays with holding, which would then be
  // released twice.
  for (int32_t i = 0; i < argCount; ++i) {
    VARIANT& arg = args[i];
    VariantInit(&arg);
    VARIANT& held = *holding[i].ptr();
    if (refKind[i] == 0) {
      arg = held;
    } else if (refKind[i] == 2) {
      arg.vt = VT_VARIANT | VT_BYREF;
      arg.pvarVal = &held;
    } else {
      // The pointer leads into the held value, so what the callee writes lands in holding. An I4
      // (type 3) becomes type 0x4003 pointing at the held integer.
      arg.vt = held.vt | VT_BYREF;
      arg.byref = ValueAddress(held);
    }
  }

  // Everything needed from the request has been copied out by now, so its block can carry the
  // reply.
  block->Clear();
  block->WriteSignature(ReplySignature(block, kActionInvoke));
  DISPPARAMS params;
  params.rgvarg = args.empty() ? nullptr : args.data();
  params.cArgs = static_cast<uint32_t>(argCount);
  params.rgdispidNamedArgs = named.empty() ? nullptr : named.data();
  params.cNamedArgs = static_cast<uint32_t>(namedCount);
  OleVariant result;
  EXCEPINFO excep;
  // The result variant is passed even when the client wants none; it is then just left out of the
  // reply.
  const HRESULT hr = object->Invoke(dispid, IID_NULL, 0, static_cast<uint16_t>(flags), &params,
                                    result.ptr(), &excep, nullptr);
  struct ExcepGuard {
    EXCEPINFO& e;
    ~ExcepGuard() { ClearExcepInfo(e); }
  } excepGuard{excep};

  WriteInt(*this, block, hr);
  if (hr == DISP_E_EXCEPTION) {
    WriteInt(*this, block, excep.scode);
    WriteString(*this, block, BstrToWide(excep.bstrDescription));
  }
  // The arguments and the result live until the reply has gone.
  ArrayLoan loan(borrowArrays_, block);
  // By-reference values and the result are sent for failing HRESULTs too, because CallInvoke reads
  // them without looking at hr.
  for (int32_t i = 0; i < argCount; ++i)
    if (args[i].vt & VT_BYREF) WriteValue(args[i], block);
  if (wantResult) WriteValue(result.get(), block);
  loan.EndWriting();
  sender_->Send(block, false);
}

void TDataBlockInterpreter::AnswerGetIDsOfNames(IDataBlock* block) {
  const int32_t index = ReadInt(*this, block);
  ComPtr<IDispatch> object;
  LookupObject(index, object);
  const std::u16string name = ReadString(*this, block);
  block->Clear();
  block->WriteSignature(ReplySignature(block, kActionGetIDsOfNames));
  const OLECHAR* names[1] = {name.c_str()};
  DISPID dispid = DISPID_UNKNOWN;
  const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid);
  ReturnObject(index, object.Get());
  WriteInt(*this, block, hr);
  if (hr == S_OK) WriteInt(*this, block, dispid);
  sender_->Send(block, false);
}

void TDataBlockInterpreter::AnswerCreateObject(IDataBlock* block) {
  const std::u16string name = ReadString(*this, block);
  OleVariant value;
  // Runs before the block is cleared; a refused class throws, and InterpretData turns that into
  // the error reply.
  CreateObjectByName(name, value);
  block->Clear();
  block->WriteSignature(ReplySignature(block, kActionCreateObject));
  WriteValue(value.get(), block);
  sender_->Send(block, false);
}

void TDataBlockInterpreter::AnswerFreeObject(IDataBlock* block) {
  // Always answered with the empty reply: a bad or stale index changes nothing.
  try {
    const int32_t index = ReadInt(*this, block);
    ClearObject(index);
  } catch (...) {
  }
  block->Clear();
  block->WriteSignature(ReplySignature(block, kActionFreeObject));
  sender_->Send(block, false);
  // Must follow the reply, since this may end the server loop. Exceptions are swallowed because
  // InterpretData would otherwise send a second, error reply for the same request.
  try {
    StopWhenEmpty();
  } catch (...) {
  }
}

void TDataBlockInterpreter::StopWhenEmpty() {
  // With two live objects the first free leaves a count of 1 and the loop goes on; the second ends
  // it. A free with a bad index also ends the loop if the table is already empty.
  if (ObjectCount() == 0) sender_->Send(nullptr, false);
}

void TDataBlockInterpreter::AnswerServerList(IDataBlock* block) {
  block->Clear();
  block->WriteSignature(ReplySignature(block, kActionServerList));
  WriteValue(OleVariant::Null().get(), block);
  sender_->Send(block, false);
}

void TDataBlockInterpreter::AnswerAppServerList(IDataBlock* block) {
  block->Clear();
  block->WriteSignature(ReplySignature(block, kActionAppServerList));
  SAFEARRAY* list = SafeArrayCreateVector(VT_BSTR, 0, 1);
  OleVariant value = OleVariant::Array(list);
  const int32_t at = 0;
  const OleVariant classId(kSetServerClassId);
  // SafeArrayPutElement copies the string, so classId still owns and frees its own.
  OleCheck(SafeArrayPutElement(list, &at, classId.get().bstrVal));
  WriteValue(value.get(), block);
  sender_->Send(block, false);
}

// False means not handled. An override that returns true must have sent its own reply, as
// InterpretData sends nothing more.
bool TDataBlockInterpreter::AnswerCustomAction(uint8_t, IDataBlock*) { return false; }
