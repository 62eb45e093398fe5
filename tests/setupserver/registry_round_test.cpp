// The served registry through a client of the channel proxies: values of each type, keys
// renamed and moved, errors as error results.
#include <gtest/gtest.h>

#include <cstring>

#include "gantry_process.h"
#include "platform/automation/errorinfo.h"
#include "platform/automation/safearray.h"
#include "platform/win/registry.h"

namespace gantrytest {
namespace {

// Builds a one-dimensional VT_UI1 array whose first index is `low`. The bytes are copied straight
// into `pvData`, so the lower bound changes the indices but not the layout.
OleVariant ByteArray(const std::vector<uint8_t>& bytes, int32_t low = 0) {
  SAFEARRAYBOUND bound{static_cast<uint32_t>(bytes.size()), low};
  SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
  // data() of an empty vector may be null, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(array->pvData, bytes.data(), bytes.size());
  return OleVariant::Array(array);
}

// The inverse of ByteArray. A variant of another type records a failure and yields no bytes, so
// `parray` is only read when the variant holds a byte array. The lower bound plays no part.
std::vector<uint8_t> BytesOf(const OleVariant& value) {
  EXPECT_EQ(value.vt(), VT_ARRAY | VT_UI1);
  if (value.vt() != (VT_ARRAY | VT_UI1)) return {};
  const SAFEARRAY* array = value.get().parray;
  const auto* data = static_cast<const uint8_t*>(array->pvData);
  return std::vector<uint8_t>(data, data + SafeArrayElementCount(array));
}

// Anything but an array of strings, VT_EMPTY included, gives an empty list without a failure of
// its own; the caller's comparison has to notice. Indices start at 0, so the array must have a
// lower bound of 0.
std::vector<std::u16string> NamesOf(const OleVariant& value) {
  std::vector<std::u16string> names;
  if (value.vt() != (VT_ARRAY | VT_BSTR)) return names;
  SAFEARRAY* array = value.get().parray;
  for (int32_t i = 0; i < static_cast<int32_t>(SafeArrayElementCount(array)); ++i) {
    BSTR text = nullptr;
    SafeArrayGetElement(array, &i, &text);
    names.push_back(BstrToWide(text));
    // SafeArrayGetElement hands out a copy of the string, which the caller has to free.
    SysFreeString(text);
  }
  return names;
}

// Each test gets its own server process and a registry object on HKEY_CURRENT_USER with full
// access. The tests reach the hive through that proxy, or directly through the win:: calls once
// SetUp has set the registry root.
class ServedRegistry : public testing::Test {
 protected:
  void SetUp() override {
    gantry_ = std::make_unique<GantryProcess>();
    gantry_->Configure(client_);
    server_ = GetSetServer(client_);
    ASSERT_TRUE(server_);
    ASSERT_EQ(server_->CreateRegistry(win::HKEY_CURRENT_USER, win::KEY_ALL_ACCESS, registry_),
              S_OK);
    // This process reads the same hives the server writes.
    win::SetRegistryRoot(gantry_->RegistryRoot().string());
  }
  void TearDown() override {
    // The proxies go first, while the connection can still carry their release. The server's exit
    // is awaited only after the disconnect, and the registry root is put back so that the
    // redirection does not outlast the test.
    registry_.Reset();
    server_.Reset();
    client_.Disconnect();
    EXPECT_EQ(gantry_->WaitExit(), 0);
    win::SetRegistryRoot(std::nullopt);
  }
  // The VARIANT_TRUE lets the server create a missing key, which the tests rely on. A leading
  // backslash starts at the root key; without one the path continues from the key currently open.
  bool Open(const std::u16string& key) {
    VARIANT_BOOL opened = VARIANT_FALSE;
    EXPECT_EQ(registry_->OpenKey(key, VARIANT_TRUE, opened), S_OK);
    return opened != 0;
  }

  // Members are destroyed in reverse order, so the proxies go before the connection and the
  // connection before the process.
  std::unique_ptr<GantryProcess> gantry_;
  TSharedMemoryConnection client_;
  ComPtr<ISetServer> server_;
  ComPtr<ISetRegistry> registry_;
};

TEST_F(ServedRegistry, ValuesOfEachTypeReadBackWithTheirTypes) {
  ASSERT_TRUE(Open(u"Software\\Round"));
  WideString path;
  registry_->Get_CurrentPath(path);
  EXPECT_EQ(path, u"Software\\Round");
  ASSERT_EQ(registry_->WriteString(u"S", u"V\u00e4lue \u4E2D"), S_OK);
  ASSERT_EQ(registry_->WriteString(u"Empty", u""), S_OK);
  ASSERT_EQ(registry_->WriteExpandString(u"E", u"%TEMP%\\x"), S_OK);
  ASSERT_EQ(registry_->WriteInteger(u"I", -5), S_OK);
  ASSERT_EQ(registry_->WriteBool(u"B", VARIANT_TRUE), S_OK);
  ASSERT_EQ(registry_->WriteFloat(u"F", 2.5), S_OK);
  // A DATE counts days, with the time as the fraction: .75 is 18:00. The number is exact in
  // binary, so the read can be compared with EXPECT_EQ.
  ASSERT_EQ(registry_->WriteDateTime(u"D", 45000.75), S_OK);
  // CY holds ten-thousandths, so 123456 stands for 12.3456.
  ASSERT_EQ(registry_->WriteCurrency(u"C", CY{123456}), S_OK);
  // The lower bound of 5 gives indices 5 to 7; the bytes must still come back as 1, 2, 3.
  ASSERT_EQ(registry_->WriteBinaryData(u"Bin", ByteArray({1, 2, 3}, 5)), S_OK);
  ASSERT_EQ(registry_->WriteBinaryData(u"NoBytes", ByteArray({})), S_OK);  // writes nothing

  WideString text;
  ASSERT_EQ(registry_->ReadString(u"S", text), S_OK);
  EXPECT_EQ(text, u"V\u00e4lue \u4E2D");
  ASSERT_EQ(registry_->ReadString(u"E", text), S_OK);
  EXPECT_EQ(text, u"%TEMP%\\x");
  int32_t size = 0;
  registry_->GetDataSize(u"Empty", size);
  // An empty string is stored as its terminator alone, one UTF-16 unit of two bytes.
  EXPECT_EQ(size, 2);
  int32_t number = 0;
  ASSERT_EQ(registry_->ReadInteger(u"I", number), S_OK);
  EXPECT_EQ(number, -5);
  VARIANT_BOOL flag = VARIANT_FALSE;
  ASSERT_EQ(registry_->ReadBool(u"B", flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  double real = 0;
  ASSERT_EQ(registry_->ReadFloat(u"F", real), S_OK);
  EXPECT_EQ(real, 2.5);
  DATE date = 0;
  ASSERT_EQ(registry_->ReadDate(u"D", date), S_OK);
  EXPECT_EQ(date, 45000.75);
  CY money{};
  ASSERT_EQ(registry_->ReadCurrency(u"C", money), S_OK);
  EXPECT_EQ(money.int64, 123456);
  OleVariant bytes;
  ASSERT_EQ(registry_->ReadBinaryData(u"Bin", bytes), S_OK);
  EXPECT_EQ(BytesOf(bytes), (std::vector<uint8_t>{1, 2, 3}));

  // The registry keeps the stored form, not the call that wrote it: a bool reports as an integer
  // and a float as binary.
  const std::pair<const char16_t*, int32_t> types[] = {
      {u"S", rdtString}, {u"E", rdtExpandString}, {u"I", rdtInteger},      {u"B", rdtInteger},
      {u"F", rdtBinary}, {u"Bin", rdtBinary},     {u"Missing", rdtUnknown}};
  for (const auto& [name, type] : types) {
    int32_t got = -1;
    registry_->GetDataType(name, got);
    EXPECT_EQ(got, type) << std::string(name, name + std::char_traits<char16_t>::length(name));
  }
  VARIANT_BOOL exists = VARIANT_TRUE;
  registry_->ValueExists(u"NoBytes", exists);
  EXPECT_EQ(exists, VARIANT_FALSE);
  OleVariant names;
  ASSERT_EQ(registry_->GetValueNames(names), S_OK);
  EXPECT_EQ(NamesOf(names), (std::vector<std::u16string>{u"S", u"Empty", u"E", u"I", u"B", u"F",
                                                         u"D", u"C", u"Bin"}));
  OleVariant keys;
  ASSERT_EQ(registry_->GetKeyNames(keys), S_OK);
  EXPECT_EQ(keys.vt(), VT_EMPTY);  // no sub-keys: empty, not an empty array

  // The typed reads refuse other types, with the registry's messages and interface.
  EXPECT_EQ(registry_->ReadInteger(u"S", number), E_UNEXPECTED);
  // Taken right after the failing call, before another call can replace the error object.
  const auto info = GetErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->description, u"Invalid data type for 'S'");
  EXPECT_EQ(info->guid, IID_ISetRegistry);
  EXPECT_EQ(registry_->ReadFloat(u"I", real), E_UNEXPECTED);
  EXPECT_EQ(LastErrorText(), u"Invalid data type for 'I'");
  EXPECT_EQ(registry_->ReadInteger(u"Missing", number), E_UNEXPECTED);
  EXPECT_EQ(LastErrorText(), u"Failed to get data for 'Missing'");
  EXPECT_EQ(registry_->ReadBinaryData(u"Missing", bytes), E_UNEXPECTED);
  // Unlike the other reads here, a missing string is no error. `text` still holds the value of
  // 'E', so the empty result shows that it was overwritten.
  ASSERT_EQ(registry_->ReadString(u"Missing", text), S_OK);
  EXPECT_EQ(text, u"");
}

TEST_F(ServedRegistry, RenameAndMoveKeepDataAndEveryType) {
  ASSERT_TRUE(Open(u"\\Old"));
  // The empty name addresses the key's default value.
  ASSERT_EQ(registry_->WriteString(u"", u"default"), S_OK);
  ASSERT_EQ(registry_->WriteInteger(u"Keep", 7), S_OK);
  // A value of a type the typed calls do not know, written beside the server.
  {
    win::HKEY key = 0;
    ASSERT_EQ(win::RegOpenKeyExW(win::HKEY_CURRENT_USER, u"Old", win::KEY_ALL_ACCESS, &key), 0);
    // "a", "b" and the closing empty string in UTF-16LE: five units, hence the 10 bytes expected
    // from each copy below.
    const uint8_t multi[] = {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0};
    ASSERT_EQ(win::RegSetValueExW(key, u"Multi", win::REG_MULTI_SZ, multi, sizeof multi), 0);
    win::RegCloseKey(key);
  }
  ASSERT_EQ(registry_->RenameValue(u"Multi", u"Renamed"), S_OK);
  // The call still returns S_OK. That both values survive is checked later, by the type of
  // "Renamed" and the 7 in "Keep".
  ASSERT_EQ(registry_->RenameValue(u"Keep", u"Renamed"), S_OK);  // onto an existing name: no-op
  ASSERT_TRUE(Open(u"Sub\\Deeper"));
  ASSERT_EQ(registry_->WriteString(u"Leaf", u"deep"), S_OK);
  // With Old\Sub\Deeper still open, the names below would no longer start at the root key.
  registry_->CloseKey();

  ASSERT_EQ(registry_->MoveKey(u"Old", u"New", VARIANT_FALSE), S_OK);
  // The refusal also comes back as S_OK, so only the lookups show it: New\Inside must be absent,
  // and New must still open in the loop below despite the VARIANT_TRUE.
  ASSERT_EQ(registry_->MoveKey(u"New", u"New\\Inside", VARIANT_TRUE), S_OK);  // refused
  VARIANT_BOOL exists = VARIANT_FALSE;
  registry_->KeyExists(u"Old", exists);
  EXPECT_EQ(exists, VARIANT_TRUE);  // Delete false keeps the old key
  registry_->KeyExists(u"New\\Inside", exists);
  EXPECT_EQ(exists, VARIANT_FALSE);
  ASSERT_EQ(registry_->MoveKey(u"Old", u"Moved", VARIANT_TRUE), S_OK);
  registry_->KeyExists(u"Old", exists);
  EXPECT_EQ(exists, VARIANT_FALSE);

  // New was copied with the source kept, Moved with the source deleted; both must carry the raw
  // value unchanged.
  for (const char16_t* copy : {u"New", u"Moved"}) {
    win::HKEY key = 0;
    ASSERT_EQ(win::RegOpenKeyExW(win::HKEY_CURRENT_USER, copy, win::KEY_READ, &key), 0);
    uint32_t type = 0;
    uint8_t data[32];
    // Goes in as the buffer's capacity and comes back as the number of bytes stored.
    uint32_t size = sizeof data;
    ASSERT_EQ(win::RegQueryValueExW(key, u"Renamed", &type, data, &size), 0);
    EXPECT_EQ(type, win::REG_MULTI_SZ);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(win::RegQueryValueExW(key, u"Multi", nullptr, nullptr, nullptr),
              win::ERROR_FILE_NOT_FOUND);
    win::RegCloseKey(key);
  }
  ASSERT_TRUE(Open(u"\\Moved"));
  WideString text;
  ASSERT_EQ(registry_->ReadString(u"", text), S_OK);
  EXPECT_EQ(text, u"default");
  int32_t number = 0;
  ASSERT_EQ(registry_->ReadInteger(u"Keep", number), S_OK);
  EXPECT_EQ(number, 7);
  ASSERT_TRUE(Open(u"Sub\\Deeper"));  // relative to Moved
  WideString path;
  registry_->Get_CurrentPath(path);
  EXPECT_EQ(path, u"Moved\\Sub\\Deeper");
  ASSERT_EQ(registry_->ReadString(u"Leaf", text), S_OK);
  EXPECT_EQ(text, u"deep");
  registry_->CloseKey();

  VARIANT_BOOL deleted = VARIANT_FALSE;
  ASSERT_EQ(registry_->DeleteKey(u"Moved", deleted), S_OK);
  EXPECT_EQ(deleted, VARIANT_TRUE);
  // Deleting Moved must take its sub-keys along.
  registry_->KeyExists(u"Moved\\Sub", exists);
  EXPECT_EQ(exists, VARIANT_FALSE);
}

// Two registry objects of one server differ only in the access they were created with. The
// reader's refused write must leave the 1 in place, and `reader` is released at the end of the
// body, before TearDown disconnects.
TEST_F(ServedRegistry, ReadOnlyRegistryCannotWrite) {
  ASSERT_TRUE(Open(u"Software\\ReadOnly"));
  ASSERT_EQ(registry_->WriteInteger(u"I", 1), S_OK);
  ComPtr<ISetRegistry> reader;
  ASSERT_EQ(server_->CreateRegistry(win::HKEY_CURRENT_USER, win::KEY_READ, reader), S_OK);
  VARIANT_BOOL opened = VARIANT_FALSE;
  ASSERT_EQ(reader->OpenKeyReadOnly(u"Software\\ReadOnly", opened), S_OK);
  EXPECT_EQ(opened, VARIANT_TRUE);
  EXPECT_EQ(reader->WriteInteger(u"I", 2), E_UNEXPECTED);
  EXPECT_EQ(LastErrorText(), u"Failed to set data for 'I'");
  int32_t number = 0;
  ASSERT_EQ(reader->ReadInteger(u"I", number), S_OK);
  EXPECT_EQ(number, 1);
  uint32_t access = 0;
  reader->Get_Access(access);
  EXPECT_EQ(access, win::KEY_READ);
}

}  // namespace
}  // namespace gantrytest
