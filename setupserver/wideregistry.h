#pragma once
// TWideRegistry: the registry with wide key and value names and a small typed data model
// (strings, expandable strings, integers, binary data; floats, currency and dates as
// 8-byte binary values). It keeps one open key, the current key; names are resolved
// below it when they are relative, below the root key when they begin with "\" (which is
// removed) or when no key is open. Value operations work on the current key.
//
// Errors: ERegistryException with "Failed to create key %s" (the key as given), "Failed to
// get data for '%s'", "Failed to set data for '%s'", "Invalid data type for '%s'". The
// operations that answer a boolean report a refusal of the system by false.
//
// Values of a registry type outside the four (multi-strings, 64-bit numbers, ...) read as
// rdtUnknown and keep their own type when RenameValue or MoveKey carries them.

#include <cstdint>
#include <vector>

#include "framework/setupchannel/gantry_tlb.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/registry.h"

class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

class TWideRegistry {
 public:
  TWideRegistry();  // HKEY_CURRENT_USER, KEY_ALL_ACCESS, lazy write on
  explicit TWideRegistry(uint32_t access);
  ~TWideRegistry();
  TWideRegistry(const TWideRegistry&) = delete;
  TWideRegistry& operator=(const TWideRegistry&) = delete;

  win::HKEY CurrentKey() const { return currentKey_; }
  const WideString& CurrentPath() const { return currentPath_; }
  bool LazyWrite() const { return lazyWrite_; }
  void SetLazyWrite(bool lazy) { lazyWrite_ = lazy; }
  win::HKEY RootKey() const { return rootKey_; }
  void SetRootKey(win::HKEY root);  // closes the current key when the root changes
  uint32_t Access() const { return access_; }

  void CloseKey();
  bool OpenKey(const WideString& Key, bool CanCreate);
  bool OpenKeyReadOnly(const WideString& Key);
  bool CreateKey(const WideString& Key);
  // With every sub-key. A name without a key part ("", "\\") is refused with false and
  // touches nothing: it would name the root or the open key itself.
  bool DeleteKey(const WideString& Key);
  bool KeyExists(const WideString& Key);
  bool HasSubKeys();
  std::vector<WideString> GetKeyNames();
  std::vector<WideString> GetValueNames();
  // Copies OldName's values and sub-keys to a new key NewName (then deletes OldName when
  // Delete); nothing happens unless OldName exists, NewName does not, and NewName is not
  // OldName or inside it (however either is spelled; the root holds every key).
  void MoveKey(const WideString& OldName, const WideString& NewName, bool Delete);

  bool DeleteValue(const WideString& Name);
  bool ValueExists(const WideString& Name);
  int32_t GetDataSize(const WideString& ValueName);  // -1 when it cannot be queried
  RegDataType GetDataType(const WideString& ValueName);
  // Writes NewName with OldName's data and type, then deletes OldName; only when OldName
  // has data and NewName does not exist.
  void RenameValue(const WideString& OldName, const WideString& NewName);

  void WriteString(const WideString& Name, const WideString& Value);
  void WriteExpandString(const WideString& Name, const WideString& Value);
  void WriteInteger(const WideString& Name, int32_t Value);
  void WriteBool(const WideString& Name, bool Value);
  void WriteFloat(const WideString& Name, double Value);
  void WriteDateTime(const WideString& Name, double Value);
  void WriteDate(const WideString& Name, double Value);
  void WriteTime(const WideString& Name, double Value);
  void WriteCurrency(const WideString& Name, int64_t Value);  // currency: value x 10000
  void WriteBinaryData(const WideString& Name, const void* Buffer, int32_t Count);

  WideString ReadString(const WideString& Name);
  int32_t ReadInteger(const WideString& Name);
  bool ReadBool(const WideString& Name);
  double ReadFloat(const WideString& Name);
  double ReadDateTime(const WideString& Name);
  double ReadDate(const WideString& Name);
  double ReadTime(const WideString& Name);
  int64_t ReadCurrency(const WideString& Name);
  // The value's size; 0 when it cannot be queried. Binary or unknown types only, at most
  // BufferSize bytes, else "Invalid data type for '%s'".
  int32_t ReadBinaryData(const WideString& Name, void* Buffer, int32_t BufferSize);

 private:
  struct DataInfo {
    uint32_t registryType = 0;
    int32_t size = 0;
  };
  bool GetDataInfo(const WideString& Name, DataInfo& info);
  void PutData(const WideString& Name, const void* Buffer, int32_t Size, uint32_t RegistryType);
  std::vector<uint8_t> GetRawData(const WideString& Name, uint32_t& RegistryType);
  void ReadFixed(const WideString& Name, void* Buffer, int32_t Size, RegDataType Type);
  win::HKEY BaseKey(bool relative) const;
  void ChangeKey(win::HKEY key, const WideString& path);
  // The keys from the root down to the one a key name stands for (empty for the root).
  std::vector<WideString> ResolvedParts(const WideString& Key) const;
  void CopyValues(win::HKEY from, win::HKEY to);
  void CopyKeys(win::HKEY from, win::HKEY to);

  win::HKEY currentKey_ = 0;
  win::HKEY rootKey_ = win::HKEY_CURRENT_USER;
  bool lazyWrite_ = true;
  WideString currentPath_;
  uint32_t access_ = win::KEY_ALL_ACCESS;
};

// The data type a registry type reads as.
RegDataType DataTypeOf(uint32_t registryType);
