/*
 * Keeps one timer registration in step with the timer's properties: each setter, unless it finds
 * its value unchanged, ends in UpdateTimer, which drops the old registration and makes a new one
 * only while all three conditions hold.
 */
#include "platform/rtl/timer.h"

#include "platform/rtl/mainqueue.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  // The registered callback holds a bare this, so it must not outlive the object.
  if (timerId_ != 0) rtl_detail::UnregisterTimer(timerId_);
}

void TTimer::SetEnabled(bool Value) {
  if (enabled_ == Value) return;
  enabled_ = Value;
  UpdateTimer();
}

void TTimer::SetInterval(int Value) {
  if (interval_ == Value) return;
  interval_ = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  onTimer_ = std::move(Value);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (timerId_ != 0) {
    rtl_detail::UnregisterTimer(timerId_);
    timerId_ = 0;
  }
  if (enabled_ && interval_ > 0 && onTimer_) {
    timerId_ = rtl_detail::RegisterTimer(interval_, [this] {
      // Copy: the handler may replace or clear OnTimer, or free the timer.
      const TNotifyEvent handler = onTimer_;
      if (handler) handler(this);
    });
  }
}
