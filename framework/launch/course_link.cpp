/*
 * Joins what the course program sends with what it hears from the launcher. The constructor opens
 * one link and gives it two callbacks that write to a shared Closes record, which
 * WaitForCloseRequest, LauncherGone and ClosedWindows read. Announcements and texts all go through
 * Send, which wraps them as WM_COPYDATA and waits for the answer.
 */
#include "framework/launch/course_link.h"

#include <atomic>
#include <mutex>

#include "framework/launch/launch_messages.h"
#include "platform/classlib/winmsg.h"
#include "platform/rtl/textcase.h"
#include "platform/win/copydatalink.h"
#include "platform/win/manualevent.h"
#include "platform/win/process.h"

uint64_t TCourseLink::LauncherWindowOf(const std::vector<std::string>& Arguments) {
  static const std::string kSwitch = "/window=";
  for (const std::string& arg : Arguments) {
    // A bare "/Window=" is passed over and the search goes on, but a non-digit ends it:
    // "/Window=12x" gives 0 even if a good argument follows.
    if (arg.size() <= kSwitch.size()) continue;
    if (!SameText(std::string_view(arg).substr(0, kSwitch.size()), std::string_view(kSwitch)))
      continue;
    uint64_t value = 0;
    for (size_t i = kSwitch.size(); i < arg.size(); ++i) {
      if (arg[i] < '0' || arg[i] > '9') return 0;
      value = value * 10 + static_cast<uint64_t>(arg[i] - '0');
    }
    return value;
  }
  return 0;
}

// What the launcher asked to close; written by the link's thread.
struct TCourseLink::Closes {
  win::ManualEvent settled{false};  // asked to close, or the launcher went away
  std::atomic<bool> requested{false};
  std::atomic<bool> gone{false};
  mutable std::mutex mutex;
  std::vector<uint64_t> windows;  // targets of WM_CLOSE
};

TCourseLink::TCourseLink(uint64_t LauncherWindow)
    : launcherWindow_(LauncherWindow),
      ownWindow_(win::MakeWindowNumber(win::CurrentProcessId(), 1)),
      closes_(std::make_shared<Closes>()) {
  // The callbacks hold the record and not this object, so a call on the link's thread does not
  // depend on the TCourseLink still existing.
  const std::shared_ptr<Closes> closes = closes_;
  const auto heard = [closes](const win::CarriedMessage& m) -> int64_t {
    if (m.message == WM_CLOSE) {
      std::lock_guard lock(closes->mutex);
      closes->windows.push_back(m.target);
    }
    if (m.message == WM_CLOSE || (m.message == WM_COPYDATA && m.dwData == kCopyDataClose)) {
      // The flag is set before the event, so a waiter woken by it already finds the request.
      closes->requested = true;
      closes->settled.Set();
    }
    return (m.dwData & kCopyDataSignatureMask) == kCopyDataSignature ? 1 : 0;
  };
  const auto ended = [closes] {
    closes->gone = true;
    closes->settled.Set();
  };
  link_ = win::CopyDataLink::Connect(LauncherWindow, heard, ended);
}

TCourseLink::~TCourseLink() = default;

bool TCourseLink::Send(uint32_t DataCode, uint64_t WParam, const AnsiString& Payload) {
  win::CarriedMessage m;
  m.target = launcherWindow_;
  m.message = WM_COPYDATA;
  m.wParam = WParam;
  m.dwData = DataCode;
  m.data = Payload;
  const auto result = link_->Send(m, kCopyDataTimeoutMs);
  return result && *result == 1;
}

bool TCourseLink::AnnounceWindow() { return Send(kCopyDataWindow, ownWindow_, ""); }
bool TCourseLink::AnnounceWindow(uint32_t Id) {
  // Id 1 gives the same number as ownWindow_, so a further window needs another Id.
  return Send(kCopyDataWindow, win::MakeWindowNumber(win::CurrentProcessId(), Id), "");
}
bool TCourseLink::SendText(const AnsiString& Text) { return Send(kCopyDataText, ownWindow_, Text); }
bool TCourseLink::AnnounceClosing() { return Send(kCopyDataClosing, ownWindow_, ""); }

bool TCourseLink::WaitForCloseRequest(int TimeoutMs) {
  // Nothing here resets the event: once it is set, later waits return at once, and the flag tells
  // a request from a launcher that merely went away.
  closes_->settled.Wait(TimeoutMs);
  return closes_->requested;
}

bool TCourseLink::LauncherGone() const { return closes_->gone; }

std::vector<uint64_t> TCourseLink::ClosedWindows() const {
  std::lock_guard lock(closes_->mutex);
  return closes_->windows;
}
