/*
 * Declares the contract between a client and the setup server: identifiers, enumerations and three
 * abstract interfaces derived from IDispatch. ISetServer is the entry point; its CreateFileStream
 * and CreateRegistry hand out ISetStream and ISetRegistry objects, and the stream and registry
 * work then goes through those. Methods return an HRESULT, and those that yield a value deliver it
 * through a last reference parameter. The ComInterface specialisations tie each interface to its
 * IID and base.
 */
#pragma once
// The setup server's automation types: the dual interfaces ISetServer, ISetStream and
// ISetRegistry, the SetServer class, and their member tables (dispids, invoke kinds and the
// types every argument travels as). Both sides use the same tables: the client proxies
// call by them, the server's dispatcher answers by them.

#include <cstdint>

#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"
#include "platform/rtl/types.h"

inline constexpr GUID LIBID_gantry{
    0xB990B2A6, 0x281C, 0x48BE, {0x91, 0xC0, 0xA9, 0xFA, 0x68, 0xAE, 0x37, 0x70}};
// GetSetServer queries the received dispatch for this id first, and falls back to
// CreateDispatchSetServer when the query yields no pointer.
inline constexpr IID IID_ISetServer{
    0x51089CCC, 0xF192, 0x448E, {0xA6, 0xE9, 0x4A, 0x71, 0x40, 0xD7, 0x4B, 0xB8}};
// Same id as the text kSetServerClassId in interpreter.h, against which the server tests a
// requested class. Change both together, or a request made with this id is refused.
inline constexpr CLSID CLASS_SetServer{
    0x30153EB6, 0x1AA3, 0x40E6, {0x80, 0x27, 0x25, 0x57, 0x0C, 0xEE, 0xB1, 0x82}};
inline constexpr IID IID_ISetStream{
    0x8F5A56EF, 0x4568, 0x4410, {0x82, 0xDE, 0xB0, 0x9B, 0x0E, 0x82, 0x63, 0xBD}};
inline constexpr IID IID_ISetRegistry{
    0xA0EF4C8C, 0xA06C, 0x43DE, {0xA0, 0x10, 0x61, 0xAB, 0x92, 0x78, 0xC8, 0xBF}};
inline constexpr GUID GUID_RegDataType{
    0xD26CA712, 0x5266, 0x4CE1, {0xB3, 0xE6, 0x8D, 0x2B, 0x25, 0xDC, 0xF7, 0x85}};
inline constexpr GUID GUID_SeekOrigin{
    0x68FE15A7, 0x74F2, 0x4DFD, {0xB7, 0xD5, 0xA6, 0x20, 0x3C, 0x8B, 0x37, 0xBE}};

// Unscoped over int32_t, so a value converts to the plain integers used in the signatures without
// a cast. The numbers are fixed because the other side sees only the number.
enum RegDataType : int32_t {
  rdtUnknown = 0,
  rdtString = 1,
  rdtExpandString = 2,
  rdtInteger = 3,
  rdtBinary = 4
};

// Scoped: the run time's stream origins use the same names.
enum class SeekOrigin : int32_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// The order of declaration is the vtable order, after the IDispatch members. Inserting or moving a
// method shifts the later slots for callers built against the old order.
struct ISetStream : IDispatch {
  virtual HRESULT Read(int32_t Count, OleVariant& Result) = 0;
  virtual HRESULT Write(const OleVariant& Data, int32_t& Result) = 0;
  // Offset and Result are signed 32-bit, so a position above 2147483647 cannot be expressed.
  // Origin is a bare integer: a SeekOrigin value needs an explicit cast to be passed.
  virtual HRESULT Seek(int32_t Offset, int32_t Origin, int32_t& Result) = 0;
};

struct ISetRegistry : IDispatch {
  virtual HRESULT CloseKey() = 0;
  // Two outcomes are reported: the HRESULT for the call itself and Result for the answer. Test
  // Result against zero, not against 1, because automation's true is -1.
  virtual HRESULT CreateKey(const WideString& Key, VARIANT_BOOL& Result) = 0;
  virtual HRESULT DeleteKey(const WideString& Key, VARIANT_BOOL& Result) = 0;
  virtual HRESULT DeleteValue(const WideString& Name, VARIANT_BOOL& Result) = 0;
  virtual HRESULT GetDataSize(const WideString& ValueName, int32_t& Result) = 0;
  virtual HRESULT GetDataType(const WideString& ValueName, int32_t& Result) = 0;
  virtual HRESULT GetKeyNames(OleVariant& Result) = 0;
  virtual HRESULT GetValueNames(OleVariant& Result) = 0;
  virtual HRESULT HasSubKeys(VARIANT_BOOL& Result) = 0;
  virtual HRESULT KeyExists(const WideString& Key, VARIANT_BOOL& Result) = 0;
  // No Result parameter here, so a failure can show only in the HRESULT.
  virtual HRESULT MoveKey(const WideString& OldName, const WideString& NewName,
                          VARIANT_BOOL Delete) = 0;
  virtual HRESULT OpenKey(const WideString& Key, VARIANT_BOOL CanCreate, VARIANT_BOOL& Result) = 0;
  virtual HRESULT OpenKeyReadOnly(const WideString& Key, VARIANT_BOOL& Result) = 0;
  // CY is a 64-bit integer scaled by 10000: the amount 12.5 is held as 125000.
  virtual HRESULT ReadCurrency(const WideString& Name, CY& Result) = 0;
  virtual HRESULT ReadBinaryData(const WideString& Name, OleVariant& Result) = 0;
  virtual HRESULT ReadBool(const WideString& Name, VARIANT_BOOL& Result) = 0;
  // DATE is a double counting days from 30 December 1899, with the time as the fraction: 1.5 is
  // noon on 31 December 1899.
  virtual HRESULT ReadDate(const WideString& Name, DATE& Result) = 0;
  virtual HRESULT ReadDateTime(const WideString& Name, DATE& Result) = 0;
  virtual HRESULT ReadFloat(const WideString& Name, double& Result) = 0;
  virtual HRESULT ReadInteger(const WideString& Name, int32_t& Result) = 0;
  virtual HRESULT ReadString(const WideString& Name, WideString& Result) = 0;
  virtual HRESULT ReadTime(const WideString& Name, DATE& Result) = 0;
  virtual HRESULT RenameValue(const WideString& OldName, const WideString& NewName) = 0;
  virtual HRESULT ValueExists(const WideString& Name, VARIANT_BOOL& Result) = 0;
  virtual HRESULT WriteCurrency(const WideString& Name, CY Value) = 0;
  virtual HRESULT WriteBinaryData(const WideString& Name, const OleVariant& Value) = 0;
  virtual HRESULT WriteBool(const WideString& Name, VARIANT_BOOL Value) = 0;
  virtual HRESULT WriteDate(const WideString& Name, DATE Value) = 0;
  virtual HRESULT WriteDateTime(const WideString& Name, DATE Value) = 0;
  virtual HRESULT WriteFloat(const WideString& Name, double Value) = 0;
  virtual HRESULT WriteInteger(const WideString& Name, int32_t Value) = 0;
  virtual HRESULT WriteString(const WideString& Name, const WideString& Value) = 0;
  virtual HRESULT WriteExpandString(const WideString& Name, const WideString& Value) = 0;
  virtual HRESULT WriteTime(const WideString& Name, DATE Value) = 0;
  virtual HRESULT Get_CurrentKey(uint32_t& Value) = 0;
  virtual HRESULT Get_CurrentPath(WideString& Value) = 0;
  virtual HRESULT Get_LazyWrite(VARIANT_BOOL& Value) = 0;
  virtual HRESULT Set_LazyWrite(VARIANT_BOOL Value) = 0;
  virtual HRESULT Get_RootKey(uint32_t& Value) = 0;
  // Access and root key have getters but no setters; both are given once, to
  // ISetServer::CreateRegistry.
  virtual HRESULT Get_Access(uint32_t& Value) = 0;
};

struct ISetServer : IDispatch {
  virtual HRESULT GetUserName(WideString& Result) = 0;
  virtual HRESULT CreateFileStream(const WideString& FileName, uint16_t Mode, uint32_t Rights,
                                   ComPtr<ISetStream>& Value) = 0;
  // As I4, a root key with the top bit set turns negative: 0x80000002 travels as -2147483646. The
  // 32 bits are unchanged, so converting back to uint32_t restores the key.
  virtual HRESULT CreateRegistry(uint32_t RootKey, uint32_t Access,
                                 ComPtr<ISetRegistry>& Result) = 0;
  virtual HRESULT DeleteFile(const WideString& FileName, VARIANT_BOOL& Result) = 0;
  virtual HRESULT DelayDeleteFile(const WideString& FileName) = 0;
  virtual HRESULT CleanupDirTree(const WideString& Dir) = 0;
  virtual HRESULT RemoveDirTree(const WideString& Dir, VARIANT_BOOL& Result) = 0;
  virtual HRESULT ForceDirectories(const WideString& Name, VARIANT_BOOL& Result) = 0;
  virtual HRESULT RemoveDir(const WideString& Dir, VARIANT_BOOL NotifyShell, int32_t Delay,
                            VARIANT_BOOL& Result) = 0;
};

// Lets templates find the IID and base from the interface type alone. A new interface needs its
// own specialisation before such templates can work with it.
template <>
struct ComInterface<ISetStream> {
  static constexpr const IID& kIid = IID_ISetStream;
  using Base = IDispatch;
};
template <>
struct ComInterface<ISetRegistry> {
  static constexpr const IID& kIid = IID_ISetRegistry;
  using Base = IDispatch;
};
template <>
struct ComInterface<ISetServer> {
  static constexpr const IID& kIid = IID_ISetServer;
  using Base = IDispatch;
};

// Member tables, one row per member carrying its call (platform/automation/dispmethod.h).
// Unsigned parameters (root key, access) travel as I4, the mode as a variant.
const DispInterface& ISetServerDisp();
const DispInterface& ISetStreamDisp();
const DispInterface& ISetRegistryDisp();
// The library: the three interfaces and the SetServer class.
const TypeLibraryInfo& GantryTypeLibrary();
