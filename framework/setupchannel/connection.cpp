#include "framework/setupchannel/connection.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/win/filemapping.h"
#include "platform/win/kernelobject.h"
#include "platform/win/namedevent.h"
#include "platform/win/namedmutex.h"
#include "platform/win/namedpresence.h"

namespace {

// How long a client looks for the reply before it sleeps. A reply that comes by then (the
// server's wake-up plus its work: tens of microseconds for the largest transfer) costs the
// server no wake system call and the client no wake-up through the kernel, which together
// take as long as copying a few hundred KiB. A longer call pays the spin once.
constexpr std::chrono::microseconds kReplySpin{100};

// Platform failures become the run time's system error, with the platform's text.
template <class F>
void AsSystemError(F&& f) {
  try {
    f();
  } catch (const win::SystemError& e) {
    // A channel another server holds is the channel's own refusal, not the system's.
    if (e.code() == std::errc::device_or_resource_busy) throw EChannelError(Utf8ToWide(e.what()));
    throw EOSError(e.code().value(), Utf8ToWide(e.what()));
  } catch (const Exception&) {
    throw;
  } catch (const std::exception& e) {
    throw EChannelError(Utf8ToWide(e.what()));
  }
}

}  // namespace

TSharedMemoryConnection::TSharedMemoryConnection(TComponent* owner)
    : TComponent(owner), user_(win::ChannelUserId()) {}

TSharedMemoryConnection::~TSharedMemoryConnection() {
  try {
    Disconnect();
  } catch (...) {
  }
}

void TSharedMemoryConnection::Connect() {
  if (Connected()) return;
  try {
    AsSystemError([&] {
      mapping_ = std::make_unique<win::NamedFileMapping>(ObjectName("hvSetMemory"),
                                                         kChannelMappingSize, user_);
      mutex_ = std::make_unique<win::NamedMutex>(ObjectName("hvSetMutex"), user_);
      requestEvent_ = std::make_unique<win::NamedEvent>(ObjectName("hvSetRequestEvent"), user_);
      responseEvent_ = std::make_unique<win::NamedEvent>(ObjectName("hvSetResponseEvent"), user_);
      presence_ = std::make_unique<win::NamedPresence>(ObjectName("hvSetServerPresence"), user_);
      clientPresence_ =
          std::make_unique<win::NamedPresence>(ObjectName("hvSetClientPresence"), user_);
    });
    if (!serverRole_) {
      try {
        HoldClientPresence();
      } catch (const EChannelError&) {
        // Refused: the client served uses every object, whichever process made it, so
        // this one must not take their names with it.
        mapping_->KeepName();
        mutex_->KeepName();
        requestEvent_->KeepName();
        responseEvent_->KeepName();
        presence_->KeepName();
        clientPresence_->KeepName();
        throw;
      }
    }
  } catch (...) {
    clientPresence_.reset();
    presence_.reset();
    responseEvent_.reset();
    requestEvent_.reset();
    mutex_.reset();
    mapping_.reset();
    throw;
  }
  server_.Clear();
  presenceHolds_ = presence_->HoldCount();
  serverSeen_ = presence_->Query() == win::PresenceState::Present;
  interpreter_ = std::make_unique<TDataBlockInterpreter>(this);
  if (creator_) interpreter_->SetObjectCreator(creator_);
}

void TSharedMemoryConnection::Disconnect() {
  // Releasing the server object sends its free request while the channel is still open.
  server_.Clear();
  interpreter_.reset();
  received_.Reset();
  running_ = false;
  clientPresence_.reset();
  presence_.reset();
  responseEvent_.reset();
  requestEvent_.reset();
  mutex_.reset();
  mapping_.reset();
}

void TSharedMemoryConnection::CheckServerPresent() {
  switch (presence_->Query()) {
    case win::PresenceState::Present:
      serverSeen_ = true;
      return;
    case win::PresenceState::Absent:
      // Not started yet (the client may come first), unless one came and went meanwhile.
      if (!serverSeen_ && presence_->HoldCount() == presenceHolds_) return;
      break;
    case win::PresenceState::Abandoned:
      break;
  }
  throw EChannelError("The setup server has gone away");
}

void TSharedMemoryConnection::HoldClientPresence() {
  try {
    clientPresence_->Hold();
  } catch (const win::SystemError& e) {
    if (e.code() == std::errc::device_or_resource_busy)
      throw EChannelError("Another client is connected to the setup channel");
    throw EOSError(e.code().value(), Utf8ToWide(e.what()));
  }
}

void TSharedMemoryConnection::CheckClientPresent() {
  switch (clientPresence_->Query()) {
    case win::PresenceState::Present:
      clientSeen_ = true;
      return;
    case win::PresenceState::Absent:
      // Not connected yet (the server may come first), unless one came and went meanwhile.
      if (!clientSeen_ && clientPresence_->HoldCount() == clientHolds_) return;
      break;
    case win::PresenceState::Abandoned:
      break;
  }
  throw EChannelError("The setup client has gone away");
}

bool TSharedMemoryConnection::WaitForRequest() {
  for (;;) {
    if (stop_ && stop_()) return false;
    win::WaitResult result{};
    AsSystemError([&] { result = requestEvent_->Wait(poll_); });
    if (result == win::WaitResult::Signaled) return true;
    try {
      AsSystemError([&] { CheckClientPresent(); });
    } catch (const EChannelError&) {
      bool asked = false;
      AsSystemError([&] { asked = requestEvent_->TryWait(); });
      if (asked) return true;  // it asked before it left
      throw;
    }
  }
}

void TSharedMemoryConnection::WaitForPeer(win::NamedEvent& event) {
  if (running_) {
    AsSystemError([&] { event.Wait(); });
    return;
  }
  for (auto spin = kReplySpin;; spin = {}) {
    win::WaitResult result{};
    AsSystemError([&] { result = event.Wait(poll_, spin); });
    if (result == win::WaitResult::Signaled) return;
    try {
      CheckServerPresent();
    } catch (const EChannelError&) {
      if (event.TryWait()) return;  // it answered before it left
      throw;
    }
  }
}

void TSharedMemoryConnection::LockMapping() {
  if (running_) {
    for (;;) {
      win::WaitResult result{};
      AsSystemError([&] { result = mutex_->Wait(poll_); });
      if (result == win::WaitResult::Signaled) return;
      if (hurry_ && hurry_())
        throw EChannelError("The setup channel stayed locked while the server was stopping");
    }
  }
  for (;;) {
    win::WaitResult result{};
    AsSystemError([&] { result = mutex_->Wait(poll_); });
    if (result == win::WaitResult::Signaled) return;
    CheckServerPresent();
  }
}

void TSharedMemoryConnection::UnlockMapping() {
  AsSystemError([&] { mutex_->Release(); });
}

void TSharedMemoryConnection::WriteDataBlock(IDataBlock* block) {
  if (!Connected()) throw EChannelError("Setup channel not connected");
  const int64_t size = int64_t{block->PayloadSize()} + block->HeaderSize();
  if (size > static_cast<int64_t>(mapping_->Size()))
    throw EInterpreterError("Data block too large for the channel: " + std::to_string(size) +
                            " bytes");
  LockMapping();
  try {
    // Run by run: bytes a block only borrows go from where they are straight to the peer.
    AsSystemError([&] {
      size_t at = 0;
      block->ForEachRun([&](const void* bytes, size_t count) {
        mapping_->WriteAt(at, bytes, count);
        at += count;
      });
    });
  } catch (...) {
    UnlockMapping();
    throw;
  }
  UnlockMapping();
}

// The shared memory belongs to the client's user, who can cut it short at any moment:
// every copy is guarded (platform/win/filemapping.h) and reports that instead of faulting.
ComPtr<IDataBlock> TSharedMemoryConnection::ReadDataBlock() {
  if (!Connected()) throw EChannelError("Setup channel not connected");
  ComPtr<IDataBlock> block = TDataBlock::Reuse(received_);
  LockMapping();
  try {
    std::byte header[kDataBlockHeaderSize];
    bool whole = false;
    AsSystemError([&] { whole = mapping_->ReadAt(0, header, sizeof header); });
    if (whole) {
      int32_t size = 0;
      std::memcpy(&size, header + 4, 4);
      if (size < 0 || size > kMaxPayloadSize) throw Exception("Invalid data packet (size)");
      block->LoadFrom(header, kDataBlockHeaderSize, false);  // checks the signature
      // Straight into the block: the size field is taken from the first read alone.
      void* payload = block->PayloadForOverwrite(size);
      AsSystemError([&] {
        whole = mapping_->ReadAt(kDataBlockHeaderSize, payload, static_cast<size_t>(size));
      });
    }
    if (!whole) {
      cutShort_ = true;
      throw EChannelError("The setup channel's shared memory was cut short");
    }
  } catch (...) {
    UnlockMapping();
    throw;
  }
  UnlockMapping();
  return block;
}

ComPtr<IDataBlock> TSharedMemoryConnection::Send(IDataBlock* block, bool waitForResult) {
  if (block == nullptr) {
    running_ = false;
    return {};
  }
  const bool server = running_;
  // A reply nobody read (its client died waiting for it) must not pass for the answer to
  // this request: every request of this client has had its reply taken.
  if (!server) AsSystemError([&] { responseEvent_->TryWait(); });
  WriteDataBlock(block);
  AsSystemError([&] { (server ? responseEvent_ : requestEvent_)->Set(); });
  if (server) return {};
  // Every request is answered, the free included; the next one waits for that answer.
  WaitForPeer(*responseEvent_);
  if (!waitForResult) return {};
  ComPtr<IDataBlock> reply = ReadDataBlock();
  if ((reply->ReadSignature() & kActionMask) == kActionError)
    interpreter_->InterpretData(reply.Get());  // raises the server's message here
  return reply;
}

void TSharedMemoryConnection::RunServer() {
  serverRole_ = true;
  Connect();
  clientPresence_->Release();  // connected as a client before: that mark is not the server's
  AsSystemError([&] {
    clientHolds_ = clientPresence_->HoldCount();
    clientSeen_ = clientPresence_->Query() == win::PresenceState::Present;
    presence_->Hold();
  });
  running_ = true;
  try {
    while (running_ && WaitForRequest()) ServeOne();
  } catch (...) {
    running_ = false;
    presence_->Release();
    throw;
  }
  running_ = false;
  presence_->Release();
}

void TSharedMemoryConnection::ServeOne() {
  try {
    ComPtr<IDataBlock> block = ReadDataBlock();
    if (answerEveryRequest_ && (block->ReadSignature() & kActionMask) == kActionError)
      throw EInterpreterError("Invalid action received: 1");
    interpreter_->InterpretData(block.Get());
  } catch (const EChannelError& error) {
    // A client that cut the shared memory short gets one answer, then the connection ends.
    if (answerEveryRequest_ && cutShort_) {
      try {
        ReplyError(error);
      } catch (...) {
      }
    }
    throw;
  } catch (const win::SystemError&) {
    throw;
  } catch (const std::exception& error) {
    if (!answerEveryRequest_) throw;
    ReplyError(error);
  }
}

void TSharedMemoryConnection::ReplyError(const std::exception& error) {
  const auto* own = dynamic_cast<const Exception*>(&error);
  const WideString message = own != nullptr ? own->Message() : Utf8ToWide(error.what());
  ComPtr<IDataBlock> reply = TDataBlock::Create();
  reply->WriteSignature(kSignatureResult | kActionError);
  interpreter_->WriteValue(OleVariant(std::u16string_view(message)).get(), reply.Get());
  Send(reply.Get(), false);
}

OleVariant TSharedMemoryConnection::GetServer() {
  if (server_.IsEmpty()) {
    Connect();
    interpreter_->CallCreateObject(kSetServerClassId, server_);
  }
  return server_;
}
