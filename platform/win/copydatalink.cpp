/*
 * Carries messages with a block of data between processes over Unix stream sockets, whose abstract
 * names are derived from window numbers. A host accepts connections and Connect makes them; after
 * that both ends run the same LinkState, and either may send, post or answer. In each LinkState a
 * reader thread cuts the stream into frames, giving answers to the waiting sender and queueing
 * messages, while a dispatcher thread runs the handler on the queue in order and writes the
 * answers. Since handlers run off the reading thread, one may itself send over the link and still
 * receive the answer.
 */
#include "platform/win/copydatalink.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win/error.h"
#include "platform/win/manualevent.h"

namespace win {
namespace {

constexpr uint32_t kMagic = 0x44434657;  // "WFCD"
// A kSend is answered by a kReply of the same sequence, a kPost by nothing. ReadLoop accepts the
// range from kSend to kReply, so a kind added outside it would end the link.
constexpr uint32_t kSend = 1;
constexpr uint32_t kPost = 2;
constexpr uint32_t kReply = 3;

}  // namespace

// Named, not anonymous: LinkState, which the header declares, holds frames.
namespace linkwire {

#pragma pack(push, 1)
// Goes over the socket as it lies in memory, which works because both ends are on one machine and
// share its byte order. Packing drops the tail padding that would make it 48 bytes; both programs
// must agree on this layout. In a reply, dwData holds the handler's result.
struct FrameHeader {
  uint32_t magic;
  uint32_t kind;
  uint32_t sequence;
  uint32_t message;
  uint64_t target;
  uint64_t wParam;
  uint64_t dwData;
  uint32_t size;
};
#pragma pack(pop)
static_assert(sizeof(FrameHeader) == 44);

struct Frame {
  FrameHeader header{};
  std::string data;
};

}  // namespace linkwire

using linkwire::Frame;
using linkwire::FrameHeader;

namespace {

// A stream socket may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished
// peer into a false result instead of a SIGPIPE that could end the process.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// End of stream counts as failure, even between frames, so a peer that closes ends ReadLoop the
// same way as an error.
bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

sockaddr_un AddressOf(uint64_t windowNumber, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = "wf-copydata/" + std::to_string(WindowNumberProcess(windowNumber)) +
                           "/" + std::to_string(static_cast<uint32_t>(windowNumber));
  // Abstract namespace: a leading NUL, then the name without a terminator.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  // In the abstract namespace every counted byte belongs to the name, so trailing zeros must stay
  // out of the length. Process 1234 with id 7 gives "wf-copydata/1234/7", 18 characters, and a
  // length of 2 + 1 + 18 = 21.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

// Programs of this user, or root for a host of another user.
bool PeerAllowed(int fd, int& pid) {
  // Abstract names carry no file permissions, so both the connecting and the accepting side ask
  // here. The kernel supplies these credentials, not the peer's messages.
  ucred cred{};
  socklen_t length = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return false;
  pid = cred.pid;
  return cred.uid == ::getuid() || cred.uid == 0;
}

}  // namespace

// The process id fills the high half and the window's id the low: 1234 and 7 give 0x4D200000007.
// AddressOf and CopyDataHost::Send take the process back out of it.
uint64_t MakeWindowNumber(int processId, uint32_t id) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(processId)) << 32) | id;
}

int WindowNumberProcess(uint64_t windowNumber) { return static_cast<int>(windowNumber >> 32); }

// Shared by the link object and its two threads, so that it outlives whichever ends last.
struct LinkState : std::enable_shared_from_this<LinkState> {
  int fd = -1;
  int peerPid = 0;
  // Keeps a frame's header and data together on the stream. It is separate from mutex so that a
  // write waiting for room does not stop ReadLoop from storing answers.
  std::mutex writeMutex;
  std::mutex mutex;
  std::condition_variable changed;
  bool open = true;
  uint32_t nextSequence = 1;
  // The sends waiting now, with their answer once it came. An answer that comes after its
  // sender gave up finds no entry and is dropped, so late answers do not pile up.
  std::map<uint32_t, std::optional<int64_t>> replies;
  std::deque<Frame> incoming;
  CarriedMessageHandler handler;
  std::function<void()> ended;

  // The descriptor is closed only here, once no thread or link holds the state. Closing it earlier
  // could let its number be reused while a thread still reads from it.
  ~LinkState() {
    if (fd >= 0) ::close(fd);
  }

  // Data over the limit is refused before anything is written, because the receiving ReadLoop
  // would end the link on such a header.
  bool Write(uint32_t kind, uint32_t sequence, const CarriedMessage& m) {
    if (m.data.size() > kMaxCarriedData) return false;
    FrameHeader h{kMagic,   kind,     sequence, m.message,
                  m.target, m.wParam, m.dwData, static_cast<uint32_t>(m.data.size())};
    std::lock_guard lock(writeMutex);
    return WriteAll(fd, &h, sizeof h) && WriteAll(fd, m.data.data(), m.data.size());
  }

  // Shutting the socket down wakes a blocked read or write, and the notification wakes waiting
  // senders and the dispatcher. It may run twice, from the link's destructor and from ReadLoop.
  // Setting the flag under the lock keeps a waiter from missing it between its check and its
  // sleep.
  void Close() {
    {
      std::lock_guard lock(mutex);
      open = false;
    }
    ::shutdown(fd, SHUT_RDWR);
    changed.notify_all();
  }

  // Call this once fd and the callbacks are set, on a state already owned by a shared_ptr. The
  // threads are detached, so destroying a link does not wait for a running handler.
  void Start() {
    std::thread([self = shared_from_this()] { self->ReadLoop(); }).detach();
    std::thread([self = shared_from_this()] { self->DispatchLoop(); }).detach();
  }

  void ReadLoop() {
    for (;;) {
      Frame f;
      // After a bad header the next frame's start is unknown, so the link ends instead of
      // searching for it. The size is checked before it decides how much to allocate.
      if (!ReadAll(fd, &f.header, sizeof f.header) || f.header.magic != kMagic ||
          f.header.size > kMaxCarriedData || f.header.kind < kSend || f.header.kind > kReply) {
        break;
      }
      f.data.resize(f.header.size);
      if (!ReadAll(fd, f.data.data(), f.data.size())) break;
      std::lock_guard lock(mutex);
      if (f.header.kind == kReply) {
        const auto waiting = replies.find(f.header.sequence);
        if (waiting != replies.end()) waiting->second = static_cast<int64_t>(f.header.dwData);
      } else {
        incoming.push_back(std::move(f));
      }
      // Senders and the dispatcher wait on the same condition, so waking just one could wake the
      // wrong one.
      changed.notify_all();
    }
    Close();
  }

  void DispatchLoop() {
    for (;;) {
      Frame f;
      CarriedMessageHandler h;
      {
        std::unique_lock lock(mutex);
        // Messages received before the link closed are still taken; the loop ends only when the
        // queue is empty too.
        changed.wait(lock, [&] { return !incoming.empty() || !open; });
        if (incoming.empty()) {
          // Taken out and called without the lock, so that it may use or destroy the link.
          const std::function<void()> e = std::move(ended);
          ended = nullptr;
          lock.unlock();
          if (e) e();
          return;
        }
        f = std::move(incoming.front());
        incoming.pop_front();
        // Copied for each message because the link's destructor may clear it; a handler already
        // running then finishes on this copy.
        h = handler;
      }
      CarriedMessage m{f.header.target, f.header.message, f.header.wParam, f.header.dwData,
                       std::move(f.data)};
      int64_t result = 0;
      if (h) {
        try {
          result = h(m);
        } catch (...) {
          result = 0;  // a failing handler answers 0, as an unhandled message would
        }
      }
      // A send is answered even when there is no handler, with 0, so that its sender need not wait
      // out its time.
      if (f.header.kind == kSend) {
        CarriedMessage reply;
        reply.dwData = static_cast<uint64_t>(result);
        Write(kReply, f.header.sequence, reply);
      }
    }
  }

  std::optional<int64_t> Send(const CarriedMessage& m, int timeoutMs) {
    uint32_t sequence;
    {
      std::lock_guard lock(mutex);
      if (!open) return std::nullopt;
      sequence = nextSequence++;
      // Entered before the frame is written, since the answer may arrive before Write returns.
      replies.emplace(sequence, std::nullopt);
    }
    const bool written = Write(kSend, sequence, m);
    std::unique_lock lock(mutex);
    if (written) {
      // The time runs from the end of the write, and a negative timeout counts as zero. The entry
      // stays until this call erases it, so at() finds it.
      changed.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                       [&] { return replies.at(sequence).has_value() || !open; });
    }
    // Empty after a failed write, a timeout or a closed link; an answer stored just before the
    // link closed is still returned.
    const std::optional<int64_t> result = replies.at(sequence);
    replies.erase(sequence);
    return result;
  }
};

CopyDataLink::CopyDataLink(std::shared_ptr<LinkState> state) : state_(std::move(state)) {}

CopyDataLink::~CopyDataLink() {
  {
    std::lock_guard lock(state_->mutex);
    // Cleared before closing, so that the end this destructor causes does not call ended, and
    // messages still queued find no handler.
    state_->handler = nullptr;
    state_->ended = nullptr;
  }
  state_->Close();
}

std::unique_ptr<CopyDataLink> CopyDataLink::Connect(uint64_t windowNumber,
                                                    CarriedMessageHandler handler,
                                                    std::function<void()> ended) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) ThrowLastError("Cannot create socket for window", std::to_string(windowNumber));
  auto state = std::make_shared<LinkState>();
  // From here the state owns the descriptor, and the throws below close it.
  state->fd = fd;
  socklen_t length = 0;
  const sockaddr_un address = AddressOf(windowNumber, length);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    ThrowLastError("Cannot reach window", std::to_string(windowNumber));
  }
  int pid = 0;
  if (!PeerAllowed(fd, pid)) {
    ThrowSystemError(EACCES, "Window " + std::to_string(windowNumber) + " belongs to another user");
  }
  state->peerPid = pid;
  state->handler = std::move(handler);
  state->ended = std::move(ended);
  state->Start();
  return std::unique_ptr<CopyDataLink>(new CopyDataLink(std::move(state)));
}

std::optional<int64_t> CopyDataLink::Send(const CarriedMessage& message, int timeoutMs) {
  return state_->Send(message, timeoutMs);
}

bool CopyDataLink::Post(const CarriedMessage& message) {
  // True means the frame was handed to the socket, not that the peer handled it. Sequence 0 will
  // do because no answer is matched to a post.
  return Open() && state_->Write(kPost, 0, message);
}

bool CopyDataLink::Open() const {
  std::lock_guard lock(state_->mutex);
  return state_->open;
}

// Needs no lock: the process id is set before the threads start and stays the same.
int CopyDataLink::PeerProcessId() const { return state_->peerPid; }

// The accepting side of a host. Its thread holds a plain pointer to it, so the thread must be
// joined before this is destroyed, as ~CopyDataHost does.
struct CopyDataHost::Listener {
  int fd = -1;
  ManualEvent stop;
  CarriedMessageHandler handler;
  mutable std::mutex mutex;
  std::vector<std::shared_ptr<CopyDataLink>> links;
  std::thread thread;

  ~Listener() {
    if (fd >= 0) ::close(fd);
  }

  void AcceptLoop() {
    for (;;) {
      // Polling the stop event beside the socket lets the destructor end a wait that has no time
      // limit.
      pollfd fds[2] = {{fd, POLLIN, 0}, {stop.Descriptor(), POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
      if (stop.IsSet()) return;
      // After an interrupted poll revents is still 0, and the loop simply polls again.
      if ((fds[0].revents & POLLIN) == 0) continue;
      const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      int pid = 0;
      if (!PeerAllowed(client, pid)) {
        ::close(client);
        continue;
      }
      auto state = std::make_shared<LinkState>();
      state->fd = client;
      state->peerPid = pid;
      state->handler = handler;
      {
        // Known before its first message is handled, so an answer to that message can
        // already be sent back to the program.
        std::lock_guard lock(mutex);
        // Links that have ended are dropped as new ones come.
        std::erase_if(links, [](const std::shared_ptr<CopyDataLink>& l) { return !l->Open(); });
        // Shared, so that a send through a link found by LinkOf keeps it alive even if it is
        // dropped from the list meanwhile.
        links.push_back(std::shared_ptr<CopyDataLink>(new CopyDataLink(state)));
      }
      state->Start();
    }
  }

  std::shared_ptr<CopyDataLink> LinkOf(int pid) const {
    std::lock_guard lock(mutex);
    // Newest first, so a process that connected again is reached over its latest link.
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
      if ((*it)->PeerProcessId() == pid && (*it)->Open()) return *it;
    }
    return nullptr;
  }
};

CopyDataHost::CopyDataHost(uint32_t id, CarriedMessageHandler handler)
    : number_(MakeWindowNumber(static_cast<int>(::getpid()), id)),
      listener_(std::make_shared<Listener>()) {
  listener_->handler = std::move(handler);
  listener_->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_->fd < 0) ThrowLastError("Cannot create socket for window", std::to_string(number_));
  socklen_t length = 0;
  const sockaddr_un address = AddressOf(number_, length);
  if (::bind(listener_->fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      ::listen(listener_->fd, 8) != 0) {
    ThrowLastError("Cannot listen for window", std::to_string(number_));
  }
  // Starts last: the socket already listens, so early connections wait in its queue, and a throw
  // above leaves no thread to join.
  listener_->thread = std::thread([l = listener_.get()] { l->AcceptLoop(); });
}

CopyDataHost::~CopyDataHost() {
  listener_->stop.Set();
  // Joined before the links are cleared, so that no new one can be added afterwards.
  if (listener_->thread.joinable()) listener_->thread.join();
  std::lock_guard lock(listener_->mutex);
  listener_->links.clear();
}

std::optional<int64_t> CopyDataHost::Send(const CarriedMessage& message, int timeoutMs) {
  // The high half of the target chooses the link: 0x4D200000007 goes to process 1234, and without
  // an open link from it there is no answer.
  const std::shared_ptr<CopyDataLink> link = listener_->LinkOf(WindowNumberProcess(message.target));
  if (link == nullptr) return std::nullopt;
  return link->Send(message, timeoutMs);
}

bool CopyDataHost::Post(const CarriedMessage& message) {
  const std::shared_ptr<CopyDataLink> link = listener_->LinkOf(WindowNumberProcess(message.target));
  return link != nullptr && link->Post(message);
}

bool CopyDataHost::Connected(int processId) const {
  return listener_->LinkOf(processId) != nullptr;
}

}  // namespace win
