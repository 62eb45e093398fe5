#pragma once
// The progress bar of parlora's long runs (import, merge, export) on standard error: the
// units done of the total, the share, the rate and the time left. On a terminal it is one
// line redrawn at most ten times a second (and at the end); otherwise a line per 5 %.
// While the terminal display shows dialogs, the line goes to the display's status line
// (UiResponder::ShowStatus) instead: written to the terminal, it would land over them.
//
// The library reports progress through plain function hooks; a ScopedProgressBar makes its
// bar the one those hooks draw on (ProgressBar::Draw through DrawCurrentProgress) while it
// lives. One run at a time.

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/uidriver.h"

namespace parlora {

class ProgressBar {
 public:
  // unit: what is counted ("lines", "entries"). terminal: redraw one line in place.
  ProgressBar(std::string unit, bool terminal);
  void Draw(long done, long total);
  // Ends the bar's line on a terminal, so that other output starts on a line of its own.
  // The status line of the display stays: the dialogs lie above it.
  void EndLine();
  // Takes the bar off the display's status line (the run ended).
  void ClearStatus();
  bool Terminal() const { return m_terminal; }

 private:
  std::string m_unit;
  bool m_terminal;
  std::chrono::steady_clock::time_point m_start;
  std::chrono::steady_clock::time_point m_lastDraw;
  long m_lastShare = -1;  // in steps of 5 % (not on a terminal)
  bool m_drawn = false;
  bool m_lineOpen = false;
  bool m_onStatus = false;  // shown on the display's status line
};

// Whether standard error is a terminal.
bool StandardErrorIsTerminal();

class ScopedProgressBar {
 public:
  explicit ScopedProgressBar(std::string unit);
  ~ScopedProgressBar();
  ScopedProgressBar(const ScopedProgressBar&) = delete;
  ScopedProgressBar& operator=(const ScopedProgressBar&) = delete;
  ProgressBar& Bar() { return m_bar; }

 private:
  ProgressBar m_bar;
  ProgressBar* m_previous;
};

// Draws on the bar of the innermost ScopedProgressBar; nothing without one. Answers 0, so
// that it serves as a library hook that never asks to stop.
int DrawCurrentProgress(long done, long total);
// Ends the line of the current bar (see ProgressBar::EndLine); nothing without one.
void EndCurrentProgressLine();

// Ctrl-C, a hang-up or a termination during a long run while one lives: the first asks the
// run to stop, as the Cancel of the library's progress dialog would (the hooks below answer
// non-zero from then on); a second hurries the tidy-up but still lets the run undo its
// step, close its files and say so (win/console.h). One taken before the run began stops
// it at its first step; one outside any run ends what waits and the program then ends
// (parlora holds the stop signals from its start). The handler only sets a flag, which the
// run reads between its steps. The exit status then names the signal (128 + it). One at a
// time.
class CtrlCStopsRun {
 public:
  CtrlCStopsRun();
  ~CtrlCStopsRun();
  CtrlCStopsRun(const CtrlCStopsRun&) = delete;
  CtrlCStopsRun& operator=(const CtrlCStopsRun&) = delete;
  // Whether the run was asked to stop and a step saw it (StopRequested answered true).
  bool Stopped() const;
};

// Whether a Ctrl-C asked the current run to stop; the run that asks has seen it.
bool StopRequested();
// DrawCurrentProgress as a library hook that answers 1 once a Ctrl-C asked to stop.
int DrawProgressUntilStopped(long done, long total);

// Passes every question on to the responder it wraps (nobody: declines), after ending the
// current bar's line, so that a question shown while the bar runs starts a line of its own.
// Given a stream, it answers message boxes itself, as a run with nobody in front of it
// must (standard input may be open and never bring a line): each box's text is written
// there and the box declined as UnattendedResponder does (OK where it is the only button).
// Installs itself as the UiDriver's responder while it lives.
class LineEndingResponder : public UiResponder {
 public:
  explicit LineEndingResponder(std::ostream* boxesTo = nullptr);
  ~LineEndingResponder() override;
  LineEndingResponder(const LineEndingResponder&) = delete;
  LineEndingResponder& operator=(const LineEndingResponder&) = delete;
  void PlayDialog(UINT templateId, DialogPlayer& player) override;
  int AnswerMessageBox(const MessageBoxRecord& box) override;
  std::optional<std::string> AnswerFileDialog(bool open, const std::string& suggested) override;
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>& commands) override;
  bool ShowStatus(const std::string& text) override {
    return m_wrapped != nullptr && m_wrapped->ShowStatus(text);
  }
  UiResponder* Wrapped() const { return m_wrapped; }
  // Whether a box it answered was an error box.
  bool MetErrorBox() const { return m_errorBox; }
  // A box naming `internal` (a scratch the dialog writes, as the dialog was given it) names
  // `shown` (the person's file) instead: the scratch's name means nothing to the person.
  void ShowAs(std::string internal, std::string shown) {
    m_internal = std::move(internal);
    m_shown = std::move(shown);
  }

 private:
  std::string Shown(std::string text) const;

  UiResponder* m_wrapped;
  std::ostream* m_boxesTo;
  std::string m_internal;
  std::string m_shown;
  bool m_errorBox = false;
  UnattendedResponder m_nobody;
};

}  // namespace parlora
