// A block from a hostile client, answered by a server-side interpreter that serves the
// test objects: LoadFrom, then InterpretData. Errors are expected; crashes, leaks and reads
// outside the block are not.

#include <cstddef>
#include <cstdint>

#include "framework/setupchannel/fakeserver.h"  // from tests/
#include "framework/setupchannel/interpreter.h"

namespace {

// Takes the replies and drops them.
class Sink final : public OwnedComObject<ISendDataBlock> {
 public:
  ComPtr<IDataBlock> Send(IDataBlock* block, bool) override {
    if (block != nullptr) block->Buffer();
    return {};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Sink sink;
  channeltest::AllowFakeDelays(false);
  if (size > 1 << 20) return 0;
  TDataBlockInterpreter server(&sink);
  server.SetObjectCreator(channeltest::FakeObjectCreator());
  {
    // Object 0 exists, so invokes reach a real object and its dispatcher.
    OleVariant first = channeltest::FakeObjectCreator()(CLSID{});
    server.AddObject(first.get());
  }
  ComPtr<IDataBlock> block = TDataBlock::Create();
  try {
    block->LoadFrom(data, static_cast<int32_t>(size), false);
    server.InterpretData(block.Get());
  } catch (const std::exception&) {
  }
  return 0;
}
