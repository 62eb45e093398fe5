#pragma once
// The carrier of window messages between processes: WM_COPYDATA (sent, and answered with a
// result) and WM_CLOSE (posted) travel over a local stream socket, so that a program can
// talk to a window of another program whose number it was given.
//
// Window numbers: the owner's process id in the high 32 bits, a number the owner chose in
// the low ones. A host listens under a name made of both ("wf-copydata/<pid>/<id>", in the
// abstract socket namespace, so no file is left behind); a program that knows the number
// connects to it. Either side may then send to the other over that one link.
//
// Frames: a 44-byte header (magic "WFCD", kind, sequence, message, target, wParam, dwData,
// data size; little-endian as the machine) and the data. Kinds: 1 send (answered by a
// reply of the same sequence), 2 post (never answered), 3 reply (the result in dwData).
// Data is at most kMaxCarriedData bytes; a frame that breaks these rules ends the link.
//
// A host accepts only programs of its own user (and, for a host run by another user, the
// administrator root): the peer's credentials come from the kernel, not from the peer.
// Every wait for an answer is bounded by the caller's time-out; a link that ends releases
// every waiter at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace win {

constexpr uint32_t kMaxCarriedData = 1u << 20;

struct CarriedMessage {
  uint64_t target = 0;   // window number of the receiver
  uint32_t message = 0;  // WM_COPYDATA or WM_CLOSE
  uint64_t wParam = 0;
  uint64_t dwData = 0;
  std::string data;
};

// Runs on a thread of the link (never the reader), one message at a time in arrival order;
// its result answers a sent message.
using CarriedMessageHandler = std::function<int64_t(const CarriedMessage&)>;

uint64_t MakeWindowNumber(int processId, uint32_t id);
int WindowNumberProcess(uint64_t windowNumber);

struct LinkState;

class CopyDataLink {
 public:
  // Connects to the host of windowNumber; SystemError when nobody listens there. Ended,
  // when given, runs once on the handler's thread when the link ends while this side still
  // holds it (the host went away, or broke the frame rules), after every message that
  // came before was handled.
  static std::unique_ptr<CopyDataLink> Connect(uint64_t windowNumber, CarriedMessageHandler handler,
                                               std::function<void()> ended = nullptr);
  // Ends the link; a handler or Ended running now finishes on its own thread, and none
  // starts after that.
  ~CopyDataLink();
  CopyDataLink(const CopyDataLink&) = delete;
  CopyDataLink& operator=(const CopyDataLink&) = delete;

  // Sends and waits up to timeoutMs for the answer; nothing when the link ended or the
  // answer did not come in time.
  std::optional<int64_t> Send(const CarriedMessage& message, int timeoutMs);
  bool Post(const CarriedMessage& message);
  bool Open() const;
  int PeerProcessId() const;

 private:
  friend class CopyDataHost;
  explicit CopyDataLink(std::shared_ptr<LinkState> state);
  std::shared_ptr<LinkState> state_;
};

class CopyDataHost {
 public:
  // Listens for window number (own pid, id); SystemError when that cannot be done.
  CopyDataHost(uint32_t id, CarriedMessageHandler handler);
  ~CopyDataHost();
  CopyDataHost(const CopyDataHost&) = delete;
  CopyDataHost& operator=(const CopyDataHost&) = delete;

  uint64_t WindowNumber() const { return number_; }
  // Sends to a window of a connected program (found by the process part of its number).
  std::optional<int64_t> Send(const CarriedMessage& message, int timeoutMs);
  bool Post(const CarriedMessage& message);
  // Whether a program of that process id is connected now.
  bool Connected(int processId) const;

 private:
  struct Listener;
  uint64_t number_;
  std::shared_ptr<Listener> listener_;
};

}  // namespace win
