// The launch control's monitor window and the bandwidth test it starts: the control as the
// test sees it (its log, status line and progress bar), and the showing and hiding of the
// monitor, whose first showing switches on the log file.
#include "framework/launch/bandwidth/debug_window.h"
#include "framework/launch/launch_control.h"
#include "framework/launch/launch_window.h"

class TLaunchControl::BandwidthHost : public TBandwidthHost {
 public:
  explicit BandwidthHost(TLaunchControl& Control) : control_(Control) {}
  void Log(const AnsiString& Line) override { control_.log_.Add(Line); }
  void ShowStatus(const AnsiString& Text) override { control_.SetStatus(Text); }
  void SetProgress(int64_t Position, int64_t Max) override { control_.SetProgress(Position, Max); }
  bool AbortRequested() override { return control_.AskAbort(); }

 private:
  TLaunchControl& control_;
};

TBandwidthResult TLaunchControl::TestBandwidth(TBandwidthMode Mode) {
  BandwidthHost host(*this);
  const TBandwidthSettings settings{RemoteBaggage, BaggageItem, EMail, PostURL};
  return ::TestBandwidth(host, settings, Mode, BandwidthClock);
}

void TLaunchControl::ShowMonitor() {
  monitorButtonDown_ = true;
  view_->SetMonitorButtonDown(true);
  if (monitor_->Visible()) return;
  PlaceMonitor(0, height_ + 4);
  RefreshMonitor();
  SetLaunchFileLogging(true);
}

void TLaunchControl::HideMonitor() { monitor_->Hide(); }

void TLaunchControl::PlaceMonitor(int X, int Y) {
  POINT point{X, Y};
  view_->ClientToScreen(&point);
  monitor_->Place(point);
}

void TLaunchControl::RefreshMonitor() {
  // A hidden monitor gets the whole log when it is shown.
  if (monitor_ && monitor_->Visible()) monitor_->Refresh(log_.Text());
}
