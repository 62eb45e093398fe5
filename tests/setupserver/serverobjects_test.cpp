// The served objects in this process: type information, names, error results.
#include "setupserver/serverobjects.h"

#include <gtest/gtest.h>

#include "platform/automation/errorinfo.h"

namespace {

TEST(ServerObjects, TypeInformationNamesAndErrorResults) {
  const OleVariant created = CreateDispObject(CLASS_SetServer);
  IDispatch* server = created.AsDispatch();
  ASSERT_NE(server, nullptr);
  ITypeInfo* info = nullptr;
  EXPECT_EQ(server->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  uint32_t count = 0;
  EXPECT_EQ(server->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  for (const auto& [name, dispid] :
       {std::pair<const char16_t*, DISPID>{u"GetUserName", 201}, {u"RemoveDir", 209}}) {
    DISPID got = 0;
    const OLECHAR* names[] = {name};
    ASSERT_EQ(server->GetIDsOfNames(IID_NULL, names, 1, 0, &got), S_OK);
    EXPECT_EQ(got, dispid);
  }

  EXPECT_THROW(CreateDispObject(IID_ISetStream), EOleError);

  ComPtr<ISetServer> typed = CreateSetServer();
  ComPtr<ISetStream> stream;
  ASSERT_EQ(typed->CreateFileStream(u"Z:\\dev\\null", 0, 0, stream), S_OK);
  OleVariant data;
  EXPECT_EQ(stream->Read(-1, data), E_UNEXPECTED);
  const auto error = GetErrorInfo();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->guid, IID_ISetStream);
  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(stream->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.Put())),
            S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ISetStream), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ISetServer), S_FALSE);
}

}  // namespace
