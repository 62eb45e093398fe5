/*
 * Wraps registry handles for setup code: a name is turned into a base handle plus a remainder, the
 * resulting key becomes the current key, and values pass through a few raw helpers that check
 * status codes. Typed writers reduce their argument to bytes for PutData; typed readers check type
 * and size before they hand out data. The current handle and its path change together, so relative
 * names can be resolved to full paths. Deleting and copying borrow the current-key slot for other
 * handles and put the old one back. MoveKey relies on this order: check, measure, copy, and only
 * then delete.
 */
#include "setupserver/wideregistry.h"
#include "platform/rtl/textcase.h"

#include <algorithm>
#include <cstring>

using namespace win;

namespace {

// KEY_READ with the notify right (0x10) removed, for keys whose permissions grant reading but not
// change notification.
constexpr REGSAM kReadWithoutNotify = 0x20009;

// An empty name counts as relative, so it stands for the current key, or for the root when none is
// open.
bool IsRelative(const WideString& key) { return key.empty() || key.front() != u'\\'; }
// Removes one leading backslash only. Further ones stay in the name, which is why NamesNoKey and
// ResolvedParts cope with empty parts themselves.
WideString Strip(const WideString& key) { return IsRelative(key) ? key : key.substr(1); }
// Empty, or backslashes only (the registry skips empty parts).
bool NamesNoKey(const WideString& name) {
  return name.find_first_not_of(u'\\') == WideString::npos;
}

// The length of a key path made of these names and the backslashes between them.
size_t PathLength(const std::vector<WideString>& parts) {
  // Each part is counted with one backslash and the surplus one is taken off at the end: "A" and
  // "BC" give 2 + 3 - 1 = 4, the length of "A\BC". No parts give 0, so the subtraction cannot
  // wrap.
  size_t length = 0;
  for (const auto& part : parts) length += part.size() + 1;
  return length == 0 ? 0 : length - 1;
}

// Whether every key below `key` fits the registry's bounds when the tree goes where only
// `depth` more levels and `length` more characters of path are left. Walked with a stack
// of open keys, not recursion: a tree may be hundreds of levels deep.
bool TreeFits(HKEY key, REGSAM access, size_t depth, size_t length) {
  // One open key on the path being walked, with the index of the next sub-key to visit there.
  struct Level {
    HKEY key;
    size_t length;  // of the path from `key` down to this level
    uint32_t next = 0;
  };
  // The bottom entry is the caller's handle. It is never closed here, hence the size check before
  // RegCloseKey and the final loop starting at 1.
  std::vector<Level> stack{{key, 0}};
  bool fits = true;
  while (fits && !stack.empty()) {
    Level& level = stack.back();
    WideString name;
    // The index moves on before the call, so the walk resumes at the next sibling when it returns
    // to this level. A failed enumeration ends the level.
    if (RegEnumKeyExW(level.key, level.next++, &name) != ERROR_SUCCESS) {
      if (stack.size() > 1) RegCloseKey(level.key);
      stack.pop_back();
      continue;
    }
    // Lengths are relative to the starting key: its child "ab" gives 0 + 1 + 2 = 3, and a child
    // "c" of that gives 3 + 1 + 1 = 5.
    const size_t below = level.length + 1 + name.size();
    // The stack size equals the level of the sub-key just found: 1 for a direct child of the
    // starting key. With a depth of 0 the first child already fails the test.
    fits = stack.size() <= depth && below <= length;
    HKEY sub = 0;
    // The push may move the vector's storage, so the level reference must not be used after it;
    // the next turn fetches it anew.
    if (fits && RegOpenKeyExW(level.key, name, access, &sub) == ERROR_SUCCESS)
      stack.push_back({sub, below});
  }
  // Releases what is still open when the walk stopped early; after a full walk the stack is empty.
  for (size_t i = 1; i < stack.size(); ++i) RegCloseKey(stack[i].key);
  return fits;
}

// Declared as not returning, so callers can go on after a failed check without a return of their
// own.
[[noreturn]] void Raise(const char16_t* before, const WideString& name, const char16_t* after) {
  throw ERegistryException(WideString(before) + name + after);
}

}  // namespace

RegDataType DataTypeOf(uint32_t registryType) {
  switch (registryType) {
    case REG_SZ:
      return rdtString;
    case REG_EXPAND_SZ:
      return rdtExpandString;
    case REG_DWORD:
      return rdtInteger;
    case REG_BINARY:
      return rdtBinary;
    // Types such as REG_QWORD and REG_MULTI_SZ end here. The other typed readers refuse them,
    // while ReadBinaryData accepts them as raw bytes.
    default:
      return rdtUnknown;
  }
}

TWideRegistry::TWideRegistry() = default;
TWideRegistry::TWideRegistry(uint32_t access) : access_(access) {}
TWideRegistry::~TWideRegistry() { CloseKey(); }

void TWideRegistry::SetRootKey(HKEY root) {
  // Setting the same root again keeps the current key open. A different root must close it,
  // because the stored path is counted from the root.
  if (root == rootKey_) return;
  rootKey_ = root;
  CloseKey();
}

void TWideRegistry::CloseKey() {
  if (currentKey_ == 0) return;
  // Without lazy writing the changes are forced to disk, which has to happen while the handle is
  // still valid.
  if (!lazyWrite_) RegFlushKey(currentKey_);
  RegCloseKey(currentKey_);
  currentKey_ = 0;
  currentPath_.clear();
}

HKEY TWideRegistry::BaseKey(bool relative) const {
  return relative && currentKey_ != 0 ? currentKey_ : rootKey_;
}

// Takes ownership of the handle. The path must be a separate string, not currentPath_ itself,
// because CloseKey clears that before the assignment.
void TWideRegistry::ChangeKey(HKEY key, const WideString& path) {
  CloseKey();
  currentKey_ = key;
  currentPath_ = path;
}

// With "Software\App" open, "X\\Y" gives Software, App, X, Y, while "\X" gives just X. Spellings
// that differ only in doubled or trailing backslashes give the same parts.
std::vector<WideString> TWideRegistry::ResolvedParts(const WideString& Key) const {
  std::vector<WideString> parts;
  const auto split = [&parts](const WideString& path) {
    size_t start = 0;
    // The bound includes the size itself, so the last part is handled like the others; an empty
    // path makes one turn and adds nothing.
    while (start <= path.size()) {
      size_t end = path.find(u'\\', start);
      if (end == WideString::npos) end = path.size();
      if (end > start) parts.push_back(path.substr(start, end - start));
      start = end + 1;
    }
  };
  if (IsRelative(Key) && currentKey_ != 0) split(currentPath_);
  split(Strip(Key));
  return parts;
}

bool TWideRegistry::OpenKey(const WideString& Key, bool CanCreate) {
  const bool relative = IsRelative(Key);
  const WideString name = Strip(Key);
  HKEY key = 0;
  // An empty name is only opened, even when creating is allowed, since it names the base key,
  // which is there already.
  const LSTATUS status = CanCreate && !name.empty()
                             ? RegCreateKeyExW(BaseKey(relative), name, access_, &key)
                             : RegOpenKeyExW(BaseKey(relative), name, access_, &key);
  if (status != ERROR_SUCCESS) return false;
  // Built before ChangeKey, which clears the old path: "App" opened below "Software" becomes
  // "Software\App". A failed open has returned by now and leaves the previous key current.
  const WideString path = relative && currentKey_ != 0 ? currentPath_ + u'\\' + name : name;
  ChangeKey(key, path);
  return true;
}

bool TWideRegistry::OpenKeyReadOnly(const WideString& Key) {
  const bool relative = IsRelative(Key);
  const WideString name = Strip(Key);
  // Keeps the caller's choice of the 32-bit or 64-bit registry view in each attempt; otherwise a
  // retry could look at a different key.
  const uint32_t view = access_ & KEY_WOW64_RES;
  // From the widest rights to the narrowest, so a key that grants only value queries can still be
  // read.
  for (const REGSAM tried : {KEY_READ, kReadWithoutNotify, KEY_QUERY_VALUE}) {
    HKEY key = 0;
    if (RegOpenKeyExW(BaseKey(relative), name, tried | view, &key) != ERROR_SUCCESS) continue;
    // The rights that worked replace the object's access and stay in force: a later OpenKey,
    // DeleteKey or MoveKey on this object opens keys with them.
    access_ = tried | view;
    const WideString path = relative && currentKey_ != 0 ? currentPath_ + u'\\' + name : name;
    ChangeKey(key, path);
    return true;
  }
  return false;
}

bool TWideRegistry::CreateKey(const WideString& Key) {
  HKEY key = 0;
  // An existing key also counts as success, because the call then opens it. The current key stays
  // as it was, since the new handle is closed at once.
  if (RegCreateKeyExW(BaseKey(IsRelative(Key)), Strip(Key), KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    throw ERegistryException(u"Failed to create key " + Key);
  RegCloseKey(key);
  return true;
}

bool TWideRegistry::DeleteKey(const WideString& Key) {
  const bool relative = IsRelative(Key);
  const WideString name = Strip(Key);
  // Taken before currentKey_ is replaced below, because the final delete must still resolve the
  // name against the original base.
  const HKEY base = BaseKey(relative);
  // A name without a key part names the key it is resolved against, whatever handle that
  // came through: the root (deleting it would empty the whole hive of the user or of the
  // machine) or the open key, which the registry does not let delete itself. Both are
  // refused before anything below them is touched.
  if (NamesNoKey(name)) return false;
  HKEY key = 0;
  if (RegOpenKeyExW(base, name, access_, &key) == ERROR_SUCCESS) {
    const HKEY previous = currentKey_;
    // The recursive call passes a bare sub-key name, which is relative and so resolves against
    // currentKey_; this makes it mean a child of the key being deleted.
    currentKey_ = key;
    RegKeyInfo info;
    if (RegQueryInfoKeyW(key, &info) == ERROR_SUCCESS) {
      // Counts down because deleting a sub-key shifts the indexes after it: with three sub-keys
      // the order is 2, 1, 0, and none is skipped.
      for (uint32_t i = info.subKeys; i-- > 0;) {
        WideString sub;
        if (RegEnumKeyExW(key, i, &sub) == ERROR_SUCCESS) DeleteKey(sub);
      }
    }
    currentKey_ = previous;
    RegCloseKey(key);
  }
  // RegDeleteKeyW refuses a key that still has sub-keys, so a child that could not be removed
  // above shows up here as false.
  return RegDeleteKeyW(base, name) == ERROR_SUCCESS;
}

bool TWideRegistry::KeyExists(const WideString& Key) {
  HKEY key = 0;
  // Asks for read rights whatever the object's access is. A key that exists but refuses these
  // rights is reported as absent.
  if (RegOpenKeyExW(BaseKey(IsRelative(Key)), Strip(Key),
                    kReadWithoutNotify | (access_ & KEY_WOW64_RES), &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

bool TWideRegistry::HasSubKeys() {
  RegKeyInfo info;
  // A failed query gives the same answer as a key without sub-keys.
  return RegQueryInfoKeyW(currentKey_, &info) == ERROR_SUCCESS && info.subKeys > 0;
}

std::vector<WideString> TWideRegistry::GetKeyNames() {
  std::vector<WideString> names;
  RegKeyInfo info;
  if (RegQueryInfoKeyW(currentKey_, &info) != ERROR_SUCCESS) return names;
  // The count is read once. An entry that vanishes in the meantime fails to enumerate and is left
  // out of the list.
  for (uint32_t i = 0; i < info.subKeys; ++i) {
    WideString name;
    if (RegEnumKeyExW(currentKey_, i, &name) == ERROR_SUCCESS) names.push_back(name);
  }
  return names;
}

std::vector<WideString> TWideRegistry::GetValueNames() {
  std::vector<WideString> names;
  RegKeyInfo info;
  if (RegQueryInfoKeyW(currentKey_, &info) != ERROR_SUCCESS) return names;
  for (uint32_t i = 0; i < info.values; ++i) {
    WideString name;
    if (RegEnumValueW(currentKey_, i, &name) == ERROR_SUCCESS) names.push_back(name);
  }
  return names;
}

// The value helpers work on currentKey_, so the copy switches it to the source for reading and to
// the target for writing. Each exit, including an exception, must restore the saved handle, or the
// object would go on using a handle the caller is about to close.
void TWideRegistry::CopyValues(HKEY from, HKEY to) {
  const HKEY saved = currentKey_;
  currentKey_ = from;
  try {
    // The unnamed value is listed once here and filtered out of the enumerated names, so it is not
    // written twice. When it is not set its size is -1 and the loop passes over it.
    std::vector<WideString> names{WideString()};  // the default value first
    for (const auto& name : GetValueNames())
      if (!name.empty()) names.push_back(name);
    for (const auto& name : names) {
      if (GetDataSize(name) <= 0) continue;
      uint32_t type = 0;
      const std::vector<uint8_t> data = GetRawData(name, type);
      currentKey_ = to;
      // The raw registry type goes along with the bytes, so types outside the typed model arrive
      // unchanged.
      PutData(name, data.data(), static_cast<int32_t>(data.size()), type);
      currentKey_ = from;
    }
  } catch (...) {
    currentKey_ = saved;
    throw;
  }
  currentKey_ = saved;
}

// Works on the two handles directly and recurses once per level. MoveKey has bounded the depth
// with TreeFits beforehand.
void TWideRegistry::CopyKeys(HKEY from, HKEY to) {
  RegKeyInfo info;
  if (RegQueryInfoKeyW(from, &info) != ERROR_SUCCESS) return;
  for (uint32_t i = 0; i < info.subKeys; ++i) {
    WideString name;
    if (RegEnumKeyExW(from, i, &name) != ERROR_SUCCESS) continue;
    HKEY source = 0;
    HKEY target = 0;
    if (RegOpenKeyExW(from, name, access_, &source) != ERROR_SUCCESS) continue;
    // A key that cannot be made ends the copy: a move must not go on to delete its source.
    if (RegCreateKeyExW(to, name, access_, &target) != ERROR_SUCCESS) {
      RegCloseKey(source);
      Raise(u"Failed to create key ", name, u"");
    }
    // Both handles belong to this level, so an error from deeper down closes them here before it
    // travels on.
    try {
      CopyValues(source, target);
      CopyKeys(source, target);
    } catch (...) {
      RegCloseKey(target);
      RegCloseKey(source);
      throw;
    }
    RegCloseKey(target);
    RegCloseKey(source);
  }
}

void TWideRegistry::MoveKey(const WideString& OldName, const WideString& NewName, bool Delete) {
  if (!KeyExists(OldName) || KeyExists(NewName)) return;
  // A key copied into itself would be copied again and again. The paths are compared part
  // by part, as the registry reads them (empty parts skipped, case ignored); the root is
  // the parent of every key.
  const std::vector<WideString> oldParts = ResolvedParts(OldName);
  const std::vector<WideString> newParts = ResolvedParts(NewName);
  // The size test comes first, since std::equal would otherwise read past the end of newParts.
  // Moving "A" to "a\B" stops here because "A" matches the first part; moving the root stops
  // because an empty list matches anything.
  if (newParts.size() >= oldParts.size() &&
      std::equal(oldParts.begin(), oldParts.end(), newParts.begin(),
                 [](const WideString& a, const WideString& b) { return WideSameText(a, b); }))
    return;
  HKEY source = 0;
  if (RegOpenKeyExW(BaseKey(IsRelative(OldName)), Strip(OldName), access_, &source) !=
      ERROR_SUCCESS)
    return;
  try {
    // The whole tree must fit where it goes before anything is copied: a key too deep or
    // too long would be missing from the copy, and the source is deleted after it.
    const size_t targetLength = PathLength(newParts);
    // The two limits are tested before the subtractions, which are unsigned and would wrap to huge
    // allowances if the target path alone were too long.
    if (newParts.size() > kMaxKeyDepth || targetLength > kMaxKeyPathLength ||
        !TreeFits(source, access_, kMaxKeyDepth - newParts.size(),
                  kMaxKeyPathLength - targetLength))
      Raise(u"Failed to create key ", NewName, u"");
    CreateKey(NewName);
    HKEY target = 0;
    // If the new key cannot be opened, nothing is copied and the source is not deleted either.
    if (RegOpenKeyExW(BaseKey(IsRelative(NewName)), Strip(NewName), access_, &target) ==
        ERROR_SUCCESS) {
      try {
        CopyValues(source, target);
        CopyKeys(source, target);
      } catch (...) {
        RegCloseKey(target);
        throw;
      }
      RegCloseKey(target);
      RegCloseKey(source);
      // Zero marks the handle as closed, so neither the catch block nor the last line closes it a
      // second time. It is closed before DeleteKey, which opens the key on its own.
      source = 0;
      if (Delete) DeleteKey(OldName);
    }
  } catch (...) {
    if (source != 0) RegCloseKey(source);
    throw;
  }
  if (source != 0) RegCloseKey(source);
}

bool TWideRegistry::DeleteValue(const WideString& Name) {
  return RegDeleteValueW(currentKey_, Name) == ERROR_SUCCESS;
}

bool TWideRegistry::GetDataInfo(const WideString& Name, DataInfo& info) {
  uint32_t type = 0;
  uint32_t size = 0;
  // The null data pointer asks for type and size only, so no buffer is needed to probe a value.
  if (RegQueryValueExW(currentKey_, Name, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  info.registryType = type;
  info.size = static_cast<int32_t>(size);
  return true;
}

bool TWideRegistry::ValueExists(const WideString& Name) {
  DataInfo info;
  return GetDataInfo(Name, info);
}

int32_t TWideRegistry::GetDataSize(const WideString& ValueName) {
  DataInfo info;
  // A result of 0 means the value exists but is empty, which -1 keeps apart from a missing one.
  return GetDataInfo(ValueName, info) ? info.size : -1;
}

RegDataType TWideRegistry::GetDataType(const WideString& ValueName) {
  DataInfo info;
  return GetDataInfo(ValueName, info) ? DataTypeOf(info.registryType) : rdtUnknown;
}

void TWideRegistry::PutData(const WideString& Name, const void* Buffer, int32_t Size,
                            uint32_t RegistryType) {
  if (RegSetValueExW(currentKey_, Name, RegistryType, static_cast<const uint8_t*>(Buffer),
                     static_cast<uint32_t>(Size)) != ERROR_SUCCESS)
    Raise(u"Failed to set data for '", Name, u"'");
}

// Asks for the size, then for the data. The type reported comes from the second query, so it
// belongs to the bytes returned.
std::vector<uint8_t> TWideRegistry::GetRawData(const WideString& Name, uint32_t& RegistryType) {
  DataInfo info;
  if (!GetDataInfo(Name, info)) Raise(u"Failed to get data for '", Name, u"'");
  std::vector<uint8_t> data(static_cast<size_t>(info.size));
  uint32_t size = static_cast<uint32_t>(data.size());
  // A value that grew since the size query no longer fits the buffer, and the call fails instead
  // of returning part of it.
  if (RegQueryValueExW(currentKey_, Name, &RegistryType, data.data(), &size) != ERROR_SUCCESS)
    Raise(u"Failed to get data for '", Name, u"'");
  // Cuts the buffer to what was delivered, in case the value shrank between the two queries.
  data.resize(size);
  return data;
}

void TWideRegistry::RenameValue(const WideString& OldName, const WideString& NewName) {
  // Value names ignore case in the registry, so a rename that changes only the case finds the new
  // name taken and does nothing.
  if (!ValueExists(OldName) || ValueExists(NewName)) return;
  if (GetDataSize(OldName) <= 0) return;
  uint32_t type = 0;
  const std::vector<uint8_t> data = GetRawData(OldName, type);
  // The new value stands before the old one goes: a failure loses nothing.
  PutData(NewName, data.data(), static_cast<int32_t>(data.size()), type);
  DeleteValue(OldName);
}

namespace {

std::vector<uint8_t> StringBytes(const WideString& value) {
  // Two bytes per character, low byte first, plus a zero terminator that the fill already
  // provides: "Hi" becomes 48 00 69 00 00 00, six bytes.
  std::vector<uint8_t> bytes((value.size() + 1) * 2, 0);
  for (size_t i = 0; i < value.size(); ++i) {
    bytes[i * 2] = static_cast<uint8_t>(value[i] & 0xFF);
    bytes[i * 2 + 1] = static_cast<uint8_t>(value[i] >> 8);
  }
  return bytes;
}

}  // namespace

void TWideRegistry::WriteString(const WideString& Name, const WideString& Value) {
  const auto bytes = StringBytes(Value);
  PutData(Name, bytes.data(), static_cast<int32_t>(bytes.size()), REG_SZ);
}

void TWideRegistry::WriteExpandString(const WideString& Name, const WideString& Value) {
  const auto bytes = StringBytes(Value);
  PutData(Name, bytes.data(), static_cast<int32_t>(bytes.size()), REG_EXPAND_SZ);
}

void TWideRegistry::WriteInteger(const WideString& Name, int32_t Value) {
  PutData(Name, &Value, 4, REG_DWORD);
}
void TWideRegistry::WriteBool(const WideString& Name, bool Value) {
  WriteInteger(Name, Value ? 1 : 0);
}
void TWideRegistry::WriteFloat(const WideString& Name, double Value) {
  PutData(Name, &Value, 8, REG_BINARY);
}
void TWideRegistry::WriteDateTime(const WideString& Name, double Value) {
  PutData(Name, &Value, 8, REG_BINARY);
}
// The full number is stored, with no cut to the date or the time part, so these values read back
// through any of the 8-byte float readers.
void TWideRegistry::WriteDate(const WideString& Name, double Value) { WriteDateTime(Name, Value); }
void TWideRegistry::WriteTime(const WideString& Name, double Value) { WriteDateTime(Name, Value); }
void TWideRegistry::WriteCurrency(const WideString& Name, int64_t Value) {
  // The integer is stored as it comes, already scaled: 12.34 arrives as 123400.
  PutData(Name, &Value, 8, REG_BINARY);
}
void TWideRegistry::WriteBinaryData(const WideString& Name, const void* Buffer, int32_t Count) {
  PutData(Name, Buffer, Count, REG_BINARY);
}

WideString TWideRegistry::ReadString(const WideString& Name) {
  // A missing or empty value reads as an empty string; only a value with data of another type
  // raises.
  if (GetDataSize(Name) <= 0) return {};
  uint32_t type = 0;
  const std::vector<uint8_t> data = GetRawData(Name, type);
  const RegDataType kind = DataTypeOf(type);
  if (kind != rdtString && kind != rdtExpandString) Raise(u"Invalid data type for '", Name, u"'");
  WideString text;
  // The condition ignores an odd last byte: five bytes give two characters. Reading stops at the
  // first zero character, and variables in expandable strings are left unexpanded.
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    text += c;
  }
  return text;
}

// Demands the exact type and size and fills Buffer only once the checks have passed, so a caller's
// variable is untouched when this raises.
void TWideRegistry::ReadFixed(const WideString& Name, void* Buffer, int32_t Size,
                              RegDataType Type) {
  DataInfo info;
  if (!GetDataInfo(Name, info)) Raise(u"Failed to get data for '", Name, u"'");
  if (DataTypeOf(info.registryType) != Type || info.size != Size)
    Raise(u"Invalid data type for '", Name, u"'");
  uint32_t type = 0;
  const std::vector<uint8_t> data = GetRawData(Name, type);
  // Checked again because the value may have been rewritten since the first query; the copy below
  // must not exceed Size bytes.
  if (data.size() != static_cast<size_t>(Size) || DataTypeOf(type) != Type)
    Raise(u"Invalid data type for '", Name, u"'");
  std::memcpy(Buffer, data.data(), data.size());
}

int32_t TWideRegistry::ReadInteger(const WideString& Name) {
  int32_t value = 0;
  ReadFixed(Name, &value, 4, rdtInteger);
  return value;
}
bool TWideRegistry::ReadBool(const WideString& Name) { return ReadInteger(Name) != 0; }
double TWideRegistry::ReadFloat(const WideString& Name) {
  double value = 0;
  ReadFixed(Name, &value, 8, rdtBinary);
  return value;
}
double TWideRegistry::ReadDateTime(const WideString& Name) { return ReadFloat(Name); }
double TWideRegistry::ReadDate(const WideString& Name) { return ReadFloat(Name); }
double TWideRegistry::ReadTime(const WideString& Name) { return ReadFloat(Name); }
int64_t TWideRegistry::ReadCurrency(const WideString& Name) {
  int64_t value = 0;
  ReadFixed(Name, &value, 8, rdtBinary);
  return value;
}

int32_t TWideRegistry::ReadBinaryData(const WideString& Name, void* Buffer, int32_t BufferSize) {
  DataInfo info;
  if (!GetDataInfo(Name, info)) return 0;
  const RegDataType kind = DataTypeOf(info.registryType);
  // Strings and integers are refused even when they would fit.
  if ((kind != rdtBinary && kind != rdtUnknown) || info.size > BufferSize)
    Raise(u"Invalid data type for '", Name, u"'");
  uint32_t type = 0;
  const std::vector<uint8_t> data = GetRawData(Name, type);
  // The size is tested again on the data actually read, since it may have grown since the first
  // query and the copy is bounded only by this test.
  if (static_cast<int64_t>(data.size()) > BufferSize) Raise(u"Invalid data type for '", Name, u"'");
  if (!data.empty()) std::memcpy(Buffer, data.data(), data.size());
  return static_cast<int32_t>(data.size());
}
