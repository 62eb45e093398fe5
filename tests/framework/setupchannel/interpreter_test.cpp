/*
 * Tests the request and reply protocol end to end through a Loopback, which joins a client and a
 * server interpreter in one process and records the raw bytes each way. Calls go out through
 * proxies or typed wrappers, or a test hands crafted bytes to Answer as if a client had sent them.
 * A request carries a signature 0xDAnn and its reply 0xDBnn with the same low byte, while 0xDB01
 * is the error reply. Objects live in the server's table and are known to the client by index, so
 * many expected bytes depend on the order of creation: the first server made is object 0.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "fakeserver.h"
#include "framework/setupchannel/datadispatch.h"
#include "framework/setupchannel/dispatchwrappers.h"
#include "framework/setupchannel/interpreter.h"
#include "loopback.h"
#include "platform/automation/errorinfo.h"
#include "platform/automation/safearray.h"

namespace channeltest {
namespace {

Bytes Le(std::initializer_list<uint32_t> dwords) {
  Bytes out;
  for (uint32_t d : dwords) Put32(out, d);
  return out;
}

// A complete message: signature, payload size, payload. I4, Bool and Str below build single
// values, each with its type dword in front, so that a payload reads as a list of fields.
Bytes Block(uint32_t signature, const Bytes& payload) {
  return Le({signature, static_cast<uint32_t>(payload.size())}) + payload;
}

Bytes I4(int32_t v) { return Le({3, static_cast<uint32_t>(v)}); }
// Six bytes: the type dword and a 16-bit value that is either all ones or zero.
Bytes Bool(bool b) {
  return Le({11}) + Bytes{static_cast<uint8_t>(b ? 0xFF : 0), static_cast<uint8_t>(b ? 0xFF : 0)};
}
Bytes Str(std::u16string_view s) {
  Bytes b = Le({8, static_cast<uint32_t>(s.size())});
  PutText(b, s);
  return b;
}

// Takes the text out of an error reply. It starts at byte 16: 8 of message header, 4 for the
// string's type and 4 for its length. Each pair of bytes, low one first, is a UTF-16 unit.
std::u16string ErrorText(const Bytes& reply) {
  EXPECT_GE(reply.size(), 16u);
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 4), Le({0xDB01}));
  std::u16string text;
  for (size_t i = 16; i + 1 < reply.size(); i += 2)
    text += static_cast<char16_t>(reply[i] | reply[i + 1] << 8);
  return text;
}

// Leaves one request and one reply in the loopback's records, so the call a test makes next is
// found at index 1. The server object lives as long as a reference to its proxy does.
OleVariant CreateServer(Loopback& loop) {
  OleVariant server;
  loop.Client().CallCreateObject(kSetServerClassId, server);
  return server;
}

TEST(Interpreter, CreateRequestAndItsReplyAreByteExact) {
  Loopback loop;
  const OleVariant server = CreateServer(loop);
  ASSERT_EQ(loop.requests.size(), 1u);
  EXPECT_EQ(loop.requests[0], Block(0xDA04, Str(kSetServerClassId)));
  // 38 characters of class id make 76 bytes; with the type and length dwords that is a payload of
  // 84, and 92 with the header. Byte 4 is the low byte of the payload size.
  EXPECT_EQ(loop.requests[0].size(), 92u);
  EXPECT_EQ(loop.requests[0][4], 84);
  // The object itself is not sent: type 9 is followed by its index in the server's table.
  EXPECT_EQ(loop.replies[0], Block(0xDB04, Le({9, 0})));
  ASSERT_EQ(server.vt(), VT_DISPATCH);
  EXPECT_EQ(loop.Client().ProxyCount(), 1);
}

TEST(Interpreter, GetUserNameInvokeIsByteExact) {
  Loopback loop;
  ComPtr<ISetServer> server = CreateDispatchSetServer(CreateServer(loop).AsDispatch());
  WideString name;
  ASSERT_EQ(server->GetUserName(name), S_OK);
  EXPECT_EQ(name, u"channel-tester");
  ASSERT_EQ(loop.requests.size(), 2u);
  // The fields are object index, dispid, call flags (3 is method or property get), whether a
  // result is wanted, argument count and named argument count. Five values of 8 bytes and a Bool
  // of 6 make the 46 checked below.
  const Bytes request = Block(0xDA02, I4(0) + I4(201) + I4(3) + Bool(true) + I4(0) + I4(0));
  EXPECT_EQ(request[4], 46);
  EXPECT_EQ(loop.requests[1], request);
  // An invoke's reply starts with the HRESULT, and the result follows.
  EXPECT_EQ(loop.replies[1], Block(0xDB02, I4(0) + Str(u"channel-tester")));
}

// The index is the object's name on the wire, so its choice is part of the contract. The first
// object brings 11 slots (0..10) and the twelfth another 11 (up to 21). Freed slots are taken
// again, lowest first, before the table grows.
TEST(Interpreter, ObjectTableReusesFreedIndexesAndGrowsByEleven) {
  Loopback loop;
  TDataBlockInterpreter& server = loop.Server();
  const OleVariant object(static_cast<IDispatch*>(CreateFakeStream().Get()));
  EXPECT_EQ(server.ObjectTableHighBound(), -1);
  EXPECT_EQ(server.AddObject(object.get()), 0);
  EXPECT_EQ(server.ObjectTableHighBound(), 10);
  EXPECT_EQ(server.AddObject(object.get()), 1);
  server.ClearObject(0);
  EXPECT_EQ(server.AddObject(object.get()), 0) << "lowest free slot";
  for (int i = 2; i <= 10; ++i) EXPECT_EQ(server.AddObject(object.get()), i);
  EXPECT_EQ(server.ObjectTableHighBound(), 10);
  EXPECT_EQ(server.AddObject(object.get()), 11) << "the twelfth object";
  EXPECT_EQ(server.ObjectTableHighBound(), 21);
  // Indexes outside the table are ignored; the count of 12 below shows that nothing was freed.
  server.ClearObject(-1);
  server.ClearObject(99);
  EXPECT_EQ(server.ObjectCount(), 12);
}

TEST(Interpreter, FreeIsAlwaysAnsweredAndTheLastOneStopsTheServer) {
  Loopback loop;
  const OleVariant first = CreateServer(loop);
  const OleVariant second = CreateServer(loop);
  EXPECT_EQ(loop.replies[1], Block(0xDB04, Le({9, 1})));

  // A stale or foreign index changes nothing and still gets the empty reply.
  EXPECT_EQ(loop.Answer(Block(0xDA05, I4(99))), Block(0xDB05, {}));
  // The payload holds a string where the index should be. A free must not fail, so it gets the
  // same empty reply.
  EXPECT_EQ(loop.Answer(Block(0xDA05, Str(u"junk"))), Block(0xDB05, {}));
  EXPECT_EQ(loop.Server().ObjectCount(), 2);
  EXPECT_FALSE(loop.serverStopped);

  EXPECT_EQ(loop.Answer(Block(0xDA05, I4(0))), Block(0xDB05, {}));
  EXPECT_FALSE(loop.serverStopped);
  // Only the low 16 bits select the action. The upper half, 00AB here, is returned as it came
  // while DA05 becomes DB05. This frees the last object, and only now does the server stop.
  EXPECT_EQ(loop.Answer(Block(0x00ABDA05, I4(1))), Block(0x00ABDB05, {})) << "high bits kept";
  EXPECT_TRUE(loop.serverStopped);
}

TEST(Interpreter, ReleasingAProxySendsOneFree) {
  Loopback loop;
  {
    OleVariant server = CreateServer(loop);
    EXPECT_EQ(loop.Server().ObjectCount(), 1);
  }
  // One create and one free, sent when the last reference to the proxy goes at the end of the
  // block above.
  ASSERT_EQ(loop.requests.size(), 2u);
  EXPECT_EQ(loop.requests[1], Block(0xDA05, I4(0)));
  EXPECT_EQ(loop.Server().ObjectCount(), 0);
  EXPECT_EQ(loop.Client().ProxyCount(), 0);
}

// Requests the server cannot serve are answered with the error reply and its message.
TEST(Interpreter, AnswersBadRequestsWithAnErrorReply) {
  struct Case {
    const char* label;
    Bytes request;
    std::u16string message;
  };
  const std::u16string zero = u"{00000000-0000-0000-0000-000000000000}";
  // The counts are checked against the data before use: 100000 arguments are announced with no
  // bytes behind them, and one name is given for no arguments. A string that is no class id is
  // looked up as a ProgID, which explains the different message.
  const Case cases[] = {
      {"action 7", Block(0xDA07, {}), u"Invalid action received: 7"},
      {"class not served", Block(0xDA04, Str(zero)), u"Object not available: " + zero},
      {"ProgID not registered", Block(0xDA04, Str(u"gantry.Nothing")), u"Class not registered"},
      {"invoke on an empty slot",
       Block(0xDA02, I4(5) + I4(201) + I4(1) + Bool(true) + I4(0) + I4(0)), u"Object not found: 5"},
      {"names of an unknown object", Block(0xDA03, I4(-1) + Str(u"Read")), u"Object not found: -1"},
      {"index of the wrong type", Block(0xDA02, Str(u"0")),
       u"Invalid data packet (integer expected)"},
      {"truncated invoke", Block(0xDA02, I4(0) + I4(201)),
       u"Invalid data packet (read beyond end)"},
      {"argument count beyond the data",
       Block(0xDA02, I4(0) + I4(201) + I4(1) + Bool(true) + I4(100000) + I4(0)),
       u"Invalid data packet (argument count)"},
      {"more names than arguments",
       Block(0xDA02, I4(0) + I4(201) + I4(1) + Bool(true) + I4(0) + I4(1) + I4(-3)),
       u"Invalid data packet (argument count)"},
      {"object reference from the client",
       Block(0xDA02, I4(0) + I4(204) + I4(1) + Bool(true) + I4(1) + I4(0) + Le({9, 0})),
       u"Unsupported variant type: 0009"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new pair for each case, so a request that upset the server could not affect the next. A
    // bad request must not stop it either.
    Loopback loop;
    const OleVariant server = CreateServer(loop);  // object 0 exists
    EXPECT_EQ(ErrorText(loop.Answer(c.request)), c.message);
    EXPECT_FALSE(loop.serverStopped);
  }
}

TEST(Interpreter, ErrorReplyIsRaisedInTheClient) {
  Loopback loop;
  OleVariant value;
  try {
    loop.Client().CallCreateObject(u"{00000000-0000-0000-0000-000000000000}", value);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Object not available: {00000000-0000-0000-0000-000000000000}");
  }
  // The caller's variable stays empty when the call fails.
  EXPECT_TRUE(value.IsEmpty());
}

// A transport whose replies belong to other requests (another client's, on a channel two
// of them share): from the first reply on, each is the one due to the request before.
class CrossedReplies final : public OwnedComObject<ISendDataBlock> {
 public:
  explicit CrossedReplies(Loopback& loop) : loop_(loop) {}
  ComPtr<IDataBlock> Send(IDataBlock* block, bool waitForResult) override {
    if (block == nullptr) return {};
    Bytes reply = loop_.Answer(BlockBytes(block));
    // Hands out the reply kept from the call before and keeps the new one. The first request
    // therefore gets nothing, the second gets the first's reply, and so on. Requests that do not
    // wait still move the queue along.
    std::swap(reply, previous_);
    if (!waitForResult || reply.empty()) return {};
    return BlockFrom(reply);
  }

 private:
  Loopback& loop_;
  Bytes previous_;
};

// Whatever reply comes back, a call that cannot use it ends with an error its caller
// catches (an exception, or the member's failed result), never by ending the program.
TEST(Interpreter, AReplyToAnotherRequestIsAnErrorTheCallerCatches) {
  Loopback loop;
  CrossedReplies crossed(loop);
  TDataBlockInterpreter client(&crossed);
  OleVariant server;
  // The server has made the object, but its reply is held back, so the client sees no answer at
  // all.
  EXPECT_THROW(client.CallCreateObject(kSetServerClassId, server), EInterpreterError);
  // The create's reply arrives now, for the request that follows it.
  OleVariant list;
  try {
    client.CallGetServerList(list);
    ADD_FAILURE() << "a create reply taken for the server list";
  } catch (const EInterpreterError& e) {
    // The client compares the reply's signature with its request, so a create reply (DB04) is
    // refused even though it is well formed.
    EXPECT_NE(std::string(e.what()).find("Invalid data packet (reply 0000DB04 to request"),
              std::string::npos)
        << e.what();
  }
  // Through a proxy and its typed wrapper: the member's result carries the error. (A reply
  // of the same kind cannot be told from the right one: that is why a channel serves one
  // client at a time.)
  OleVariant proxied = CreateServer(loop);
  // The proxy is built by hand for index 0, the object made by the first create. Its call receives
  // the reply kept from the server list request.
  ComPtr<ISetServer> typed = CreateDispatchSetServer(new TDataDispatch(&client, 0));
  WideString name;
  // A typed member reports failure by its HRESULT, so the exception must not pass through; the
  // message is left in the error information instead.
  EXPECT_EQ(typed->GetUserName(name), E_UNEXPECTED);
  const auto info = GetErrorInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_NE(info->description.find(u"Invalid data packet"), std::u16string::npos);
  typed.Reset();
}

TEST(Interpreter, ServerRaisesAnIncomingErrorBlock) {
  Loopback loop;
  ComPtr<IDataBlock> block = BlockFrom(Block(0xDB01, Str(u"boom")));
  // An error block reports a failure and asks for nothing, so the server raises it locally and
  // sends no reply.
  EXPECT_THROW(loop.Server().InterpretData(block.Get()), Exception);
  EXPECT_TRUE(loop.replies.empty());
}

TEST(Interpreter, MemberErrorTravelsAsDispException) {
  Loopback loop;
  OleVariant server = CreateServer(loop);
  DISPPARAMS params;
  OleVariant name(u"C:\\x.txt");
  params.rgvarg = name.ptr();
  params.cArgs = 1;
  OleVariant result;
  EXCEPINFO excep;
  // Called the late-bound way, a failing member gives DISP_E_EXCEPTION, with its own HRESULT in
  // scode and the text in the description.
  const HRESULT hr = server.AsDispatch()->Invoke(204, IID_NULL, 0, DISPATCH_METHOD, &params,
                                                 result.ptr(), &excep, nullptr);
  EXPECT_EQ(hr, DISP_E_EXCEPTION);
  EXPECT_EQ(excep.scode, E_UNEXPECTED);
  EXPECT_EQ(BstrToWide(excep.bstrDescription), u"Cannot delete C:\\x.txt");
  // The strings in the structure belong to the caller.
  ClearExcepInfo(excep);

  // Through the typed wrapper: the member's HRESULT and the error information.
  ComPtr<ISetServer> typed = CreateDispatchSetServer(server.AsDispatch());
  VARIANT_BOOL ok = VARIANT_TRUE;
  // The wrapper undoes that packing: it returns the member's HRESULT itself and puts the text and
  // the interface id into the error information.
  EXPECT_EQ(typed->DeleteFile(u"C:\\y.txt", ok), E_UNEXPECTED);
  const auto info = GetErrorInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->description, u"Cannot delete C:\\y.txt");
  EXPECT_EQ(info->guid, IID_ISetServer);
  ComPtr<ISupportErrorInfo> support = typed.As<ISupportErrorInfo>(IID_ISupportErrorInfo);
  ASSERT_TRUE(support);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ISetServer), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ISetStream), S_FALSE);
}

TEST(Interpreter, GetIDsOfNamesSendsOneNameOnly) {
  Loopback loop;
  OleVariant server = CreateServer(loop);
  IDispatch* disp = server.AsDispatch();
  const OLECHAR* two[2] = {u"RemoveDir", u"Dir"};
  DISPID ids[2] = {};
  // Two names would ask for a member and one of its parameters. The proxy refuses this before
  // sending, so the only request on record is the create.
  EXPECT_EQ(disp->GetIDsOfNames(IID_NULL, two, 2, 0, ids), E_NOTIMPL);
  EXPECT_EQ(loop.requests.size(), 1u) << "nothing sent";
  EXPECT_EQ(disp->GetIDsOfNames(IID_NULL, two, 1, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 209);
  EXPECT_EQ(loop.requests.back(), Block(0xDA03, I4(0) + Str(u"RemoveDir")));
  // The HRESULT comes first, then the id. For an unknown name the reply ends after the HRESULT, as
  // the last check shows.
  EXPECT_EQ(loop.replies.back(), Block(0xDB03, I4(0) + I4(209)));
  const OLECHAR* unknown[1] = {u"Nothing"};
  EXPECT_EQ(disp->GetIDsOfNames(IID_NULL, unknown, 1, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(loop.replies.back(), Block(0xDB03, I4(DISP_E_UNKNOWNNAME)));
}

TEST(Interpreter, ProxiesSendTheirArgumentsLastFirst) {
  Loopback loop;
  ComPtr<ISetServer> server = CreateDispatchSetServer(CreateServer(loop).AsDispatch());
  VARIANT_BOOL removed = VARIANT_FALSE;
  ASSERT_EQ(server->RemoveDir(u"C:\\d", VARIANT_TRUE, 500, removed), S_OK);
  EXPECT_EQ(removed, VARIANT_TRUE);
  // The arguments follow the order of DISPPARAMS, last one first: Delay 500, NotifyShell, then
  // Dir. The 3 and 0 before them are the argument and name counts.
  EXPECT_EQ(loop.requests.back(), Block(0xDA02, I4(0) + I4(209) + I4(1) + Bool(true) + I4(3) +
                                                    I4(0) + I4(500) + Bool(true) + Str(u"C:\\d")));
}

TEST(Interpreter, LazyWritePutIsNamedPropertyPut) {
  Loopback loop;
  ComPtr<ISetServer> server = CreateDispatchSetServer(CreateServer(loop).AsDispatch());
  ComPtr<ISetRegistry> registry;
  // The registry becomes object 1, as the server holds index 0; the requests below are addressed
  // to it.
  ASSERT_EQ(server->CreateRegistry(0x80000002u, 0xF003F, registry), S_OK);
  EXPECT_EQ(loop.requests.back(),
            Block(0xDA02, I4(0) + I4(203) + I4(1) + Bool(true) + I4(2) + I4(0) + I4(0xF003F) +
                              I4(int32_t(0x80000002u))));
  uint32_t root = 0;
  ASSERT_EQ(registry->Get_RootKey(root), S_OK);
  EXPECT_EQ(root, 0x80000002u) << "unsigned values survive travelling as I4";

  ASSERT_EQ(registry->Set_LazyWrite(VARIANT_FALSE), S_OK);
  // A put has flag 4, wants no result, and names its single argument with the id -3
  // (DISPID_PROPERTYPUT), which stands between the counts and the value. The get further down uses
  // the same dispid with flag 2, so the flag alone tells them apart.
  EXPECT_EQ(loop.requests.back(), Block(0xDA02, I4(1) + I4(237) + I4(4) + Bool(false) + I4(1) +
                                                    I4(1) + I4(-3) + Bool(false)));
  VARIANT_BOOL lazy = VARIANT_TRUE;
  ASSERT_EQ(registry->Get_LazyWrite(lazy), S_OK);
  EXPECT_EQ(lazy, VARIANT_FALSE);
  EXPECT_EQ(loop.requests.back(),
            Block(0xDA02, I4(1) + I4(237) + I4(2) + Bool(true) + I4(0) + I4(0)));
}

TEST(Interpreter, StreamBytesTravelRawAndItsReleaseFreesItsIndex) {
  Loopback loop;
  ComPtr<ISetServer> server = CreateDispatchSetServer(CreateServer(loop).AsDispatch());
  {
    ComPtr<ISetStream> stream;
    ASSERT_EQ(server->CreateFileStream(u"C:\\f.bin", 0xFFFF, 0, stream), S_OK);
    // The low bound of 5 is not kept by the stream: the data read back has bounds 0..2.
    SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 5, 3);  // bounds 5..7
    std::memcpy(a->pvData, "\x01\x02\x03", 3);
    int32_t written = 0;
    ASSERT_EQ(stream->Write(OleVariant::Array(a), written), S_OK);
    EXPECT_EQ(written, 3);
    int32_t pos = -1;
    // The write left the position at the end, where a read would find nothing.
    ASSERT_EQ(stream->Seek(0, 0, pos), S_OK);
    OleVariant data;
    ASSERT_EQ(stream->Read(10, data), S_OK);
    ASSERT_EQ(data.vt(), VT_ARRAY | VT_UI1);
    EXPECT_EQ(SafeArrayElementCount(data.get().parray), 3u);
    EXPECT_EQ(loop.replies.back(),
              Block(0xDB02, I4(0) + Le({0x2011, 1, 0, 2, 3}) + Bytes{1, 2, 3}));
    ASSERT_EQ(stream->Read(10, data), S_OK);
    EXPECT_EQ(SafeArrayElementCount(data.get().parray), 0u) << "empty byte array at the end";
  }
  // The stream's proxy ended with the block above. The server object is untouched, which leaves a
  // count of 1.
  EXPECT_EQ(loop.requests.back(), Block(0xDA05, I4(1))) << "one free for the stream";
  EXPECT_EQ(loop.Server().ObjectCount(), 1);
}

// RemoveDir (Dir, NotifyShell, Delay) called by hand with the argument array given (last
// argument first); the result comes back in result.
HRESULT InvokeRemoveDir(const OleVariant& server, VARIANT (&args)[3], OleVariant& result) {
  DISPPARAMS params;
  params.rgvarg = args;
  params.cArgs = 3;
  return server.AsDispatch()->Invoke(209, IID_NULL, 0, DISPATCH_METHOD, &params, result.ptr(),
                                     nullptr, nullptr);
}

TEST(Interpreter, ByReferenceArgumentsComeBackToTheCaller) {
  Loopback loop;
  OleVariant server = CreateServer(loop);
  OleVariant path(u"C:\\d");
  // Zero, so that RemoveDir does not sleep.
  int32_t delay = 0;
  VARIANT args[3];
  VariantInit(&args[0]);
  args[0].vt = VT_I4 | VT_BYREF;
  args[0].plVal = &delay;
  // Passed by value, so it is absent from the reply. A Bool owns no memory, so the detached
  // variant needs no clearing.
  args[1] = OleVariant(true).Detach();
  VariantInit(&args[2]);
  args[2].vt = VT_VARIANT | VT_BYREF;
  args[2].pvarVal = path.ptr();
  OleVariant result;
  EXPECT_EQ(InvokeRemoveDir(server, args, result), S_OK);
  EXPECT_EQ(loop.requests.back(),
            Block(0xDA02, I4(0) + I4(209) + I4(1) + Bool(true) + I4(3) + I4(0) + Le({0x4003, 0}) +
                              Bool(true) + Le({0x4000}) + Str(u"C:\\d")));
  // The reply holds the HRESULT, then the by-reference arguments in the order sent and in the form
  // they were sent, and the call's result last.
  EXPECT_EQ(loop.replies.back(),
            Block(0xDB02, I4(0) + Le({0x4003, 0}) + Le({0x4000}) + Str(u"C:\\d") + Bool(true)));
  EXPECT_EQ(path.AsString(), u"C:\\d");
  EXPECT_EQ(result.AsBool(), true);
}

TEST(Interpreter, VariantReferenceToAReferenceTravelsAsItsValue) {
  Loopback loop;
  OleVariant server = CreateServer(loop);
  int32_t delay = 0;
  VARIANT inner;
  VariantInit(&inner);
  inner.vt = VT_I4 | VT_BYREF;
  inner.plVal = &delay;
  OleVariant path(u"C:\\d");
  VARIANT args[3];
  VariantInit(&args[0]);
  args[0].vt = VT_VARIANT | VT_BYREF;
  args[0].pvarVal = &inner;
  args[1] = OleVariant(false).Detach();
  args[2] = path.get();  // borrowed
  OleVariant result;
  EXPECT_EQ(InvokeRemoveDir(server, args, result), S_OK);
  EXPECT_EQ(loop.requests.back(),
            Block(0xDA02, I4(0) + I4(209) + I4(1) + Bool(true) + I4(3) + I4(0) +
                              Le({0x4000, 0x4003, 0}) + Bool(false) + Str(u"C:\\d")));
  // The server's reader drops the inner flag, so the value returns as 0x4000, 3, 0. The client has
  // to store it through inner's pointer; replacing inner itself would cut the caller's variable
  // off from its reference.
  EXPECT_EQ(loop.replies.back(), Block(0xDB02, I4(0) + Le({0x4000, 3, 0}) + Bool(false)));
  EXPECT_EQ(inner.vt, VT_I4 | VT_BYREF) << "the caller's reference stays a reference";
  EXPECT_EQ(result.AsBool(), false);
}

TEST(Interpreter, AppServerListNamesSetServer) {
  Loopback loop;
  OleVariant list;
  loop.Client().CallGetServerList(list);
  ASSERT_EQ(list.vt(), VT_ARRAY | VT_BSTR);
  BSTR first = nullptr;
  const int32_t at = 0;
  // Getting an element yields a copy of the string, which is freed below.
  ASSERT_EQ(SafeArrayGetElement(list.get().parray, &at, &first), S_OK);
  EXPECT_EQ(BstrToWide(first), kSetServerClassId);
  SysFreeString(first);
  EXPECT_EQ(loop.Answer(Block(0xDA10, {})), Block(0xDB10, Le({1})));
}

TEST(Interpreter, ProxiesGoQuietWhenTheInterpreterGoes) {
  auto loop = std::make_unique<Loopback>();
  OleVariant server = CreateServer(*loop);
  const size_t sent = loop->requests.size();
  // The proxy outlives the interpreter it sends through. From here its calls must fail by
  // themselves instead of reaching for the interpreter that is gone.
  loop.reset();  // the client interpreter goes first
  OleVariant name;
  DISPPARAMS none;
  EXPECT_EQ(server.AsDispatch()->Invoke(201, IID_NULL, 0, 3, &none, name.ptr(), nullptr, nullptr),
            E_UNEXPECTED);
  // Releasing a proxy normally sends a free; with no interpreter left it has to skip that.
  server.Clear();  // no free request, no crash
  EXPECT_EQ(sent, 1u);
}

}  // namespace
}  // namespace channeltest
