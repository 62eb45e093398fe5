#pragma once
// TTimer: calls OnTimer every Interval milliseconds on the main thread, from
// CheckSynchronize (platform/rtl/threads.h). Active while Enabled, Interval > 0 and
// OnTimer is set; freeing the timer stops it.

#include <cstdint>

#include "platform/rtl/component.h"

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner = nullptr);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  int Interval() const { return interval_; }
  void SetInterval(int Value);
  const TNotifyEvent& OnTimer() const { return onTimer_; }
  void SetOnTimer(TNotifyEvent Value);

 private:
  void UpdateTimer();

  bool enabled_ = true;
  int interval_ = 1000;
  TNotifyEvent onTimer_;
  uint64_t timerId_ = 0;
};
