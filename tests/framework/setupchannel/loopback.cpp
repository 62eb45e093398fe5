/*
 * Answers client requests within the process. ClientEnd turns a block into bytes, Answer rebuilds
 * a block from them for the server interpreter, and ServerEnd captures what that interpreter
 * sends. Answer returns the captured bytes, which ClientEnd wraps in a new block for the client.
 * ServerEnd::last holds a single reply, so the server must send it before InterpretData returns.
 */
#include "loopback.h"

#include <cstring>

#include "fakeserver.h"

namespace channeltest {

Bytes BlockBytes(IDataBlock* block) {
  const auto* p = static_cast<const uint8_t*>(block->Buffer());
  return Bytes(p, p + block->PayloadSize() + block->HeaderSize());
}

ComPtr<IDataBlock> BlockFrom(const Bytes& bytes) {
  ComPtr<IDataBlock> block = TDataBlock::Create();
  block->LoadFrom(bytes.data(), static_cast<int32_t>(bytes.size()), true);
  return block;
}

void Put32(Bytes& out, uint32_t v) {
  // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutText(Bytes& out, std::u16string_view text) {
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Loopback::ServerEnd final : public OwnedComObject<ISendDataBlock> {
 public:
  explicit ServerEnd(Loopback& owner) : owner_(owner) {}
  ComPtr<IDataBlock> Send(IDataBlock* block, bool) override {
    if (block == nullptr) {
      // A null block is the stop signal and has no bytes to record.
      owner_.serverStopped = true;
      return {};
    }
    last = BlockBytes(block);
    owner_.replies.push_back(last);
    return {};
  }
  Bytes last;

 private:
  Loopback& owner_;
};

class Loopback::ClientEnd final : public OwnedComObject<ISendDataBlock> {
 public:
  explicit ClientEnd(Loopback& owner) : owner_(owner) {}
  ComPtr<IDataBlock> Send(IDataBlock* block, bool waitForResult) override {
    if (block == nullptr) return {};
    const Bytes reply = owner_.Answer(BlockBytes(block));
    // By now the request has been handled and recorded; just the reply is withheld.
    if (!waitForResult) return {};
    ComPtr<IDataBlock> answer = BlockFrom(reply);
    // The client interpreter sees an error reply before the caller gets it.
    if ((answer->ReadSignature() & kActionMask) == kActionError)
      owner_.Client().InterpretData(answer.Get());
    return answer;
  }

 private:
  Loopback& owner_;
};

// The interpreters keep raw pointers to the ends, so the header declares the ends first.
Loopback::Loopback()
    : serverEnd_(std::make_unique<ServerEnd>(*this)),
      clientEnd_(std::make_unique<ClientEnd>(*this)),
      server_(std::make_unique<TDataBlockInterpreter>(serverEnd_.get())),
      client_(std::make_unique<TDataBlockInterpreter>(clientEnd_.get())) {
  server_->SetObjectCreator(FakeObjectCreator());
}

Loopback::~Loopback() {
  client_.reset();  // proxies stop talking before the server goes
  server_.reset();
}

Bytes Loopback::Answer(const Bytes& request) {
  requests.push_back(request);
  // Without this, a request that gets no reply would return the previous one.
  serverEnd_->last.clear();
  ComPtr<IDataBlock> block = BlockFrom(request);
  server_->InterpretData(block.Get());
  return serverEnd_->last;
}

}  // namespace channeltest
