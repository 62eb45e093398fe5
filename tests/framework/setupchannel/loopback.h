#pragma once
// A client and a server interpreter in one process, joined by a transport that carries
// every block as bytes (as the mapping does) and keeps a copy of each request and reply.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/setupchannel/interpreter.h"

namespace channeltest {

using Bytes = std::vector<uint8_t>;

Bytes BlockBytes(IDataBlock* block);
ComPtr<IDataBlock> BlockFrom(const Bytes& bytes);

// Little-endian building blocks for expected bytes.
void Put32(Bytes& out, uint32_t v);
void PutText(Bytes& out, std::u16string_view text);  // UTF-16LE, no length
Bytes operator+(Bytes a, const Bytes& b);

class Loopback {
 public:
  Loopback();
  ~Loopback();

  TDataBlockInterpreter& Client() { return *client_; }
  TDataBlockInterpreter& Server() { return *server_; }

  // Hands raw request bytes to the server and returns its reply's bytes.
  Bytes Answer(const Bytes& request);

  std::vector<Bytes> requests;
  std::vector<Bytes> replies;
  bool serverStopped = false;

 private:
  class ClientEnd;
  class ServerEnd;
  std::unique_ptr<ServerEnd> serverEnd_;
  std::unique_ptr<ClientEnd> clientEnd_;
  std::unique_ptr<TDataBlockInterpreter> server_;
  std::unique_ptr<TDataBlockInterpreter> client_;
};

}  // namespace channeltest
