#pragma once
// The data-block interpreter turns automation calls into data blocks and blocks back into
// calls. The client side builds requests for its proxies and decodes the replies; the
// server side answers each request by calling the object it served and keeps the object
// table: the objects handed out, addressed by index.
//
// Actions (bits 0-7 of the signature; requests $DA00 + code, replies $DB00 + code):
//   1   error (reply only)   BSTR message
//   2   invoke               I4 index, I4 dispid, I4 flags, BOOL result wanted, I4 argument
//                            count c, I4 named count m, m x I4 named dispid, c x argument
//                            (last argument first) -> I4 HRESULT [I4 scode, BSTR text when
//                            DISP_E_EXCEPTION], by-reference arguments, [result]
//   3   IDs of names         I4 index, BSTR name -> I4 HRESULT [I4 dispid when 0]
//   4   create object        BSTR class id or ProgID -> dispatch value (9, index)
//   5   free object          I4 index -> empty
//   $10 server list          -> null (no classes listed)
//   $12 app-server list      -> array of BSTR 0..0: the SetServer class id
//
// Value encoding: a dword VarType (bits 0-11 base type, $2000 array, $4000 by reference),
// then its payload: nothing for empty and null; 1, 2, 4 or 8 bytes for the fixed-size
// types; a dword length and UTF-16LE text for BSTR; a dword object index for a dispatch;
// a variant by reference is the dword $4000 followed by the variant as a value of its own.
// Arrays: VarType, dimension count d, d low bounds, d high bounds, then either the raw form
// (element types 2-7, 11, 16-19: a dword byte count and the data as stored) or every element
// as a value of its own, last dimension varying fastest.
//
// The reader trusts nothing: every count, bound and type is checked against the payload,
// and anything the encoding does not carry is refused with an error.

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/setupchannel/datablock.h"
#include "platform/automation/variant.h"
#include "platform/rtl/exceptions.h"

class TDataDispatch;

class EInterpreterError : public Exception {
 public:
  using Exception::Exception;
};

inline constexpr IID IID_ISendDataBlock{
    0x87AD1043, 0x470E, 0x11D1, {0x88, 0xD5, 0x00, 0xA0, 0x24, 0x8E, 0x50, 0x91}};

// The transport's one operation: sends a block; a client waiting for the result gets the
// reply block, everything else gets none. Send with no block ends the server loop.
struct ISendDataBlock : IUnknown {
  virtual ComPtr<IDataBlock> Send(IDataBlock* block, bool waitForResult) = 0;
};

template <>
struct ComInterface<ISendDataBlock> {
  static constexpr const IID& kIid = IID_ISendDataBlock;
  using Base = IUnknown;
};

enum : uint8_t {
  kActionError = 1,
  kActionInvoke = 2,
  kActionGetIDsOfNames = 3,
  kActionCreateObject = 4,
  kActionFreeObject = 5,
  kActionServerList = 0x10,
  kActionAppServerList = 0x12,
};

// The class id of SetServer, the one class the server hands out.
inline constexpr char16_t kSetServerClassId[] = u"{30153EB6-1AA3-40E6-8027-25570CEEB182}";

// The server's object-creation hook: makes the object of a servable class.
using TObjectCreator = std::function<OleVariant(const CLSID& classId)>;

class TCustomDataBlockInterpreter : public TObject {
 public:
  virtual void RegisterProxy(TDataDispatch* proxy) = 0;
  virtual void UnregisterProxy(TDataDispatch* proxy) = 0;
  virtual void CallFreeObject(int32_t index) = 0;
  virtual HRESULT CallGetIDsOfNames(int32_t index, const IID& iid, const OLECHAR* const* names,
                                    uint32_t count, LCID lcid, DISPID* dispids) = 0;
  virtual HRESULT CallInvoke(int32_t index, DISPID dispid, const IID& iid, LCID lcid,
                             uint16_t flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* excepInfo, uint32_t* argErr) = 0;
  virtual void CallGetServerList(OleVariant& value) = 0;
  virtual void InternalCreateObject(const CLSID& classId, OleVariant& value) = 0;
  virtual void CreateObjectByName(const std::u16string& name, OleVariant& value) = 0;
  virtual int32_t AddObject(const VARIANT& value) = 0;
  virtual void LookupObject(int32_t index, ComPtr<IDispatch>& dispatch) = 0;
  virtual void ReturnObject(int32_t index, IDispatch* dispatch) = 0;
  virtual void ClearObject(int32_t index) = 0;
  virtual bool IsServableClass(const CLSID& classId) = 0;
  virtual void CallCreateObject(const std::u16string& name, OleVariant& value) = 0;
  virtual void InterpretData(IDataBlock* block) = 0;
};

class TDataBlockInterpreter : public TCustomDataBlockInterpreter {
 public:
  explicit TDataBlockInterpreter(ISendDataBlock* sender);
  ~TDataBlockInterpreter() override;

  // Server role: objects are created by `creator`, and object references arriving from
  // the client are refused (the client serves no objects, so such a value is forged).
  void SetObjectCreator(TObjectCreator creator) { creator_ = std::move(creator); }
  bool Serving() const { return static_cast<bool>(creator_); }

  void RegisterProxy(TDataDispatch* proxy) override;
  void UnregisterProxy(TDataDispatch* proxy) override;
  void CallFreeObject(int32_t index) override;
  HRESULT CallGetIDsOfNames(int32_t index, const IID& iid, const OLECHAR* const* names,
                            uint32_t count, LCID lcid, DISPID* dispids) override;
  HRESULT CallInvoke(int32_t index, DISPID dispid, const IID& iid, LCID lcid, uint16_t flags,
                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                     uint32_t* argErr) override;
  void CallGetServerList(OleVariant& value) override;
  void InternalCreateObject(const CLSID& classId, OleVariant& value) override;
  void CreateObjectByName(const std::u16string& name, OleVariant& value) override;
  int32_t AddObject(const VARIANT& value) override;
  void LookupObject(int32_t index, ComPtr<IDispatch>& dispatch) override;
  void ReturnObject(int32_t index, IDispatch* dispatch) override;
  void ClearObject(int32_t index) override;
  bool IsServableClass(const CLSID& classId) override;
  void CallCreateObject(const std::u16string& name, OleVariant& value) override;
  void InterpretData(IDataBlock* block) override;

  virtual void AnswerCreateObject(IDataBlock* block);
  virtual void AnswerFreeObject(IDataBlock* block);
  virtual void AnswerInvoke(IDataBlock* block);
  virtual bool AnswerCustomAction(uint8_t action, IDataBlock* block);

  void AnswerGetIDsOfNames(IDataBlock* block);
  void AnswerServerList(IDataBlock* block);
  void AnswerAppServerList(IDataBlock* block);
  [[noreturn]] void RaiseRemoteError(IDataBlock* block);
  void StopWhenEmpty();

  // The value encoding.
  void WriteValue(const VARIANT& value, IDataBlock* block);
  void ReadValue(IDataBlock* block, OleVariant& value, bool& byReference, bool& byReferenceVariant);
  void WriteArrayValue(const VARIANT& value, IDataBlock* block);
  void ReadArrayValue(VARTYPE varType, IDataBlock* block, OleVariant& value);
  // Stores a value received for a by-reference argument into the caller's target. A
  // by-reference target only takes a value of its own type: anything else would write
  // past the storage it points at.
  static void StoreByReference(const VARIANT& received, VARIANT& target);
  // Where a by-reference argument for this value points.
  static void* ValueAddress(VARIANT& value);

  // The object table's high bound (-1 before the first object) and live object count.
  int32_t ObjectTableHighBound() const { return static_cast<int32_t>(objects_.size()) - 1; }
  int32_t ObjectCount() const;
  int32_t ProxyCount() const { return static_cast<int32_t>(proxies_.size()); }

 private:
  void ReadValueAt(IDataBlock* block, OleVariant& value, bool& byReference,
                   bool& byReferenceVariant, int depth);
  void ReadArrayAt(VARTYPE varType, IDataBlock* block, OleVariant& value, int depth);
  void WriteValueAt(const VARIANT& value, IDataBlock* block, int depth);
  ComPtr<IDataBlock> SendRequest(IDataBlock* request, uint8_t action);

  std::vector<TDataDispatch*> proxies_;  // not owned
  std::vector<OleVariant> objects_;
  ComPtr<ISendDataBlock> sender_;
  TObjectCreator creator_;
  ComPtr<IDataBlock> spare_;  // the request block, kept for the next request
  // Values being written outlive the sending of their block: large byte arrays are
  // borrowed into it instead of copied (IDataBlock::WriteBorrowed).
  bool borrowArrays_ = false;
};
