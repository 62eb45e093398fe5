#pragma once
// TSharedMemoryConnection carries the data blocks of the setup channel between the client
// (the launcher) and the setup server, two processes of one machine. Four named objects:
//
//   "hvSetMemory"         1 MiB mapping holding exactly one block at offset 0
//   "hvSetMutex"          guards the copies into and out of the mapping
//   "hvSetRequestEvent"   auto-reset, set by the client after writing a request
//   "hvSetResponseEvent"  auto-reset, set by the server after writing a reply
//
// Either side may come first: each object is created, or opened when the peer made it.
// The objects live in the namespace of the user who started the client, with access for
// that user alone (the administrator reaches them anyway); an object found belonging to
// anyone else is refused. A server started through the elevation tool learns that user
// from the tool (see platform/win/kernelobject.h).
//
// A fifth object, "hvSetServerPresence", is held by the server while it serves. The
// client waits for the reply in slices and looks at it in between, so a server that dies
// or leaves without answering ends the wait with EChannelError instead of a hang. A server
// that has not started yet is waited for: the client may come first.
//
// A sixth, "hvSetClientPresence", is held by the client while it is connected. A second
// client of the channel is refused at Connect (EChannelError) while one is: two clients
// would take each other's replies and address each other's objects. The server looks at it
// between requests: a client that died, or left without freeing its objects, ends the
// session with EChannelError, and the objects it held are closed with the connection.
//
// The server also looks between requests at a stop check its owner may set (a stop signal
// received): when it answers true, RunServer returns, and the connection's tidy-up (the
// served objects closed, the channel objects this side created removed) runs as after a
// normal end.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/setupchannel/interpreter.h"
#include "platform/automation/comobject.h"
#include "platform/automation/variant.h"
#include "platform/rtl/component.h"
#include "platform/win/kernelobject.h"

namespace win {
class NamedFileMapping;
class NamedMutex;
class NamedEvent;
class NamedPresence;
}  // namespace win

// The peer went away, or the channel's objects cannot be used.
class EChannelError : public Exception {
 public:
  using Exception::Exception;
};

// A component is not reference counted: its owner frees it.
class TSharedMemoryConnection : public TComponent, public OwnedComObject<ISendDataBlock> {
 public:
  explicit TSharedMemoryConnection(TComponent* owner = nullptr);
  ~TSharedMemoryConnection() override;

  // Settings, before Connect. The suffix is appended to every object name (tests run
  // channels side by side); the channel user defaults to ChannelUserId().
  void SetNameSuffix(std::string suffix) { suffix_ = std::move(suffix); }
  void SetChannelUser(win::UserId user) { user_ = user; }
  // Server role: the hook that creates the served objects.
  void SetObjectCreator(TObjectCreator creator) { creator_ = std::move(creator); }
  // Server role: every request gets a reply. A request the interpreter cannot take (a
  // damaged block, an error block from the client) is answered with an error reply and the
  // loop goes on; only a failure of the channel itself ends it. Off: such a request ends
  // RunServer with its error and no reply.
  void SetAnswerEveryRequest(bool answer) { answerEveryRequest_ = answer; }
  // How often a waiting client looks for its server.
  void SetPollInterval(std::chrono::milliseconds interval) { poll_ = interval; }
  // Server role: asked between requests (at least every poll interval) from the serving
  // thread; true ends RunServer normally.
  void SetStopCheck(std::function<bool()> stop) { stop_ = std::move(stop); }
  // Server role: asked while the server waits for the channel's lock (at least every poll
  // interval), which a client may hold as long as it likes; true ends that wait and
  // RunServer with an EChannelError. For a stop that was hurried.
  void SetHurryCheck(std::function<bool()> hurry) { hurry_ = std::move(hurry); }

  void Connect();
  void Disconnect();
  bool Connected() const { return interpreter_ != nullptr; }

  void WriteDataBlock(IDataBlock* block);
  ComPtr<IDataBlock> ReadDataBlock();
  ComPtr<IDataBlock> Send(IDataBlock* block, bool waitForResult) override;

  // Server: serves requests until the client frees its last object (or the stop check
  // answers true); EChannelError when the client died or left holding objects.
  void RunServer();
  // Client: the remote SetServer object, created on first use.
  OleVariant GetServer();

  TDataBlockInterpreter* Interpreter() const { return interpreter_.get(); }

 private:
  std::string ObjectName(const char* base) const { return base + suffix_; }
  // Client waits look for the server between slices; server waits are unlimited.
  void WaitForPeer(win::NamedEvent& event);
  void LockMapping();
  void UnlockMapping();
  void CheckServerPresent();
  void HoldClientPresence();
  // Server: waits for the next request; false when the stop check asked to end.
  bool WaitForRequest();
  void CheckClientPresent();
  void ServeOne();
  void ReplyError(const std::exception& error);

  std::unique_ptr<win::NamedFileMapping> mapping_;
  std::unique_ptr<TDataBlockInterpreter> interpreter_;
  // The block every message is received into, kept for the connection's life.
  ComPtr<IDataBlock> received_;
  bool running_ = false;
  bool answerEveryRequest_ = false;
  std::unique_ptr<win::NamedMutex> mutex_;
  std::unique_ptr<win::NamedEvent> requestEvent_;
  std::unique_ptr<win::NamedEvent> responseEvent_;
  std::unique_ptr<win::NamedPresence> presence_;
  std::unique_ptr<win::NamedPresence> clientPresence_;
  OleVariant server_;

  std::string suffix_;
  win::UserId user_;
  TObjectCreator creator_;
  std::chrono::milliseconds poll_{50};
  // A server is known to have served this connection: it was present, or the presence
  // mark was taken since Connect. Once known, its absence means it has gone.
  bool serverSeen_ = false;
  // The peer cut the shared memory short under a copy.
  bool cutShort_ = false;
  std::uint32_t presenceHolds_ = 0;
  // The same for the client, as the server sees it.
  bool clientSeen_ = false;
  std::uint32_t clientHolds_ = 0;
  bool serverRole_ = false;
  std::function<bool()> stop_;
  std::function<bool()> hurry_;
};

// The client entry point: the remote SetServer object behind its typed interface.
struct ISetServer;
ComPtr<ISetServer> GetSetServer(TSharedMemoryConnection& connection);
