/*
 * Shows the progress of a long run, carries a Ctrl-C into it and keeps questions off the bar's
 * line. The progress hooks are plain functions without an object, so they reach the bar through
 * g_current and the stop request through g_interrupts. LineEndingResponder puts itself in front of
 * the UiDriver's responder and ends an open line before it passes a question on. It and
 * ScopedProgressBar put back what they replaced, so nested ones must end in the reverse order of
 * their start.
 */
#include "apps/parlora/progressbar.h"

#include <atomic>
#include <cstdio>
#include <ostream>
#include <utility>

#include "apps/parlora/terminaltext.h"
#include "platform/classlib/winmsg.h"
#include "platform/win/console.h"

namespace parlora {
namespace {

ProgressBar* g_current = nullptr;  // the innermost ScopedProgressBar's

// Atomic because the handler can count while the run reads; g_stopSeen is touched only by the
// run's side.
std::atomic<int> g_interrupts{0};  // Ctrl-C since the CtrlCStopsRun began
bool g_stopSeen = false;

int OnCtrlC(unsigned long) {
  // A Ctrl-C, hang-up or termination: each asks the run to stop; none ends the program
  // before it has tidied up.
  g_interrupts.fetch_add(1);
  // Non-zero means handled, so the default handler, which would end the process, is not reached.
  return 1;
}

}  // namespace

ProgressBar::ProgressBar(std::string unit, bool terminal)
    : m_unit(std::move(unit)), m_terminal(terminal), m_start(std::chrono::steady_clock::now()) {}

void ProgressBar::Draw(long done, long total) {
  const auto now = std::chrono::steady_clock::now();
  if (total < 0) total = 0;
  if (done > total) done = total;
  // A total of 0 counts as finished, which also avoids a division by zero.
  const long percent = total > 0 ? done * 100 / total : 100;
  if (m_terminal) {
    // The first draw and the final one are never held back; m_drawn is needed because m_lastDraw
    // means nothing before the first draw.
    if (m_drawn && done < total && now - m_lastDraw < std::chrono::milliseconds(100)) return;
  } else {
    // 7 % and 9 % both fall in share 1, so the second prints nothing; 10 % starts share 2. The
    // initial -1 lets 0 % print.
    if (percent / 5 == m_lastShare) return;
    m_lastShare = percent / 5;
  }
  m_lastDraw = now;
  m_drawn = true;
  const double seconds = std::chrono::duration<double>(now - m_start).count();
  // The average since the bar was made: 300 of 1200 after 60 seconds is 5/s, so 900 units leave
  // 180 seconds, shown as 3:00.
  const double rate = seconds > 0 ? done / seconds : 0;
  const long left = rate > 0 ? static_cast<long>((total - done) / rate) : 0;
  char line[200];
  const int filled = static_cast<int>(percent / 5);
  // The precision cuts the row of '#' and the width pads it to 20: 37 % gives 7 signs and 13
  // blanks.
  std::snprintf(line, sizeof line, "[%-20.*s] %ld/%ld %3ld%% %.0f %s/s %ld:%02ld left", filled,
                "####################", done, total, percent, rate, m_unit.c_str(), left / 60,
                left % 60);
  // When ShowStatus answers false, nobody took the line and it goes to standard error below.
  if (m_terminal && UiDriver::Current().Responder() != nullptr &&
      UiDriver::Current().Responder()->ShowStatus(line)) {
    m_onStatus = true;
    return;
  }
  std::fprintf(stderr, m_terminal ? "\r%s" : "%s\n", line);
  std::fflush(stderr);
  m_lineOpen = m_terminal;
}

void ProgressBar::ClearStatus() {
  if (m_onStatus && UiDriver::Current().Responder() != nullptr)
    UiDriver::Current().Responder()->ShowStatus("");
  m_onStatus = false;
}

void ProgressBar::EndLine() {
  if (!m_lineOpen) return;
  std::fputc('\n', stderr);
  std::fflush(stderr);
  m_lineOpen = false;
}

bool StandardErrorIsTerminal() {
  return win::GetFileType(win::GetStdHandle(win::STD_ERROR_HANDLE)) == win::FILE_TYPE_CHAR;
}

ScopedProgressBar::ScopedProgressBar(std::string unit)
    : m_bar(std::move(unit), StandardErrorIsTerminal()), m_previous(g_current) {
  g_current = &m_bar;
}

ScopedProgressBar::~ScopedProgressBar() {
  m_bar.EndLine();
  m_bar.ClearStatus();
  g_current = m_previous;
}

int DrawCurrentProgress(long done, long total) {
  if (g_current != nullptr) g_current->Draw(done, total);
  return 0;
}

void EndCurrentProgressLine() {
  if (g_current != nullptr) g_current->EndLine();
}

CtrlCStopsRun::CtrlCStopsRun() {
  // A stop taken before the run began (while its files were made) stops it at its first step.
  g_interrupts = win::StopSignal() != 0 ? 1 : 0;
  g_stopSeen = false;
  // Installed last, because the resets above would wipe a Ctrl-C counted earlier.
  win::SetConsoleCtrlHandler(&OnCtrlC, 1);
}

CtrlCStopsRun::~CtrlCStopsRun() { win::SetConsoleCtrlHandler(&OnCtrlC, 0); }

// Reports what a step saw, not g_interrupts: a Ctrl-C after the last check does not make the run a
// stopped one.
bool CtrlCStopsRun::Stopped() const { return g_stopSeen; }

bool StopRequested() {
  if (g_interrupts.load() == 0) return false;
  g_stopSeen = true;
  return true;
}

int DrawProgressUntilStopped(long done, long total) {
  DrawCurrentProgress(done, total);
  return StopRequested() ? 1 : 0;
}

// Swapping in nullptr is how the current responder is fetched; the body then installs this one.
LineEndingResponder::LineEndingResponder(std::ostream* boxesTo)
    : m_wrapped(UiDriver::Current().SetResponder(nullptr)), m_boxesTo(boxesTo) {
  UiDriver::Current().SetResponder(this);
}

LineEndingResponder::~LineEndingResponder() { UiDriver::Current().SetResponder(m_wrapped); }

void LineEndingResponder::PlayDialog(UINT templateId, DialogPlayer& player) {
  EndCurrentProgressLine();
  if (m_wrapped != nullptr) {
    m_wrapped->PlayDialog(templateId, player);
  } else {
    m_nobody.PlayDialog(templateId, player);
  }
}

std::string LineEndingResponder::Shown(std::string text) const {
  // An empty search text would match at every position.
  if (m_internal.empty()) return text;
  // The search goes on behind the inserted name, so a shown name that contains the internal one is
  // not replaced again without end.
  for (std::size_t at = text.find(m_internal); at != std::string::npos;
       at = text.find(m_internal, at + m_shown.size()))
    text.replace(at, m_internal.size(), m_shown);
  return text;
}

int LineEndingResponder::AnswerMessageBox(const MessageBoxRecord& asked) {
  EndCurrentProgressLine();
  MessageBoxRecord box = asked;
  box.text = Shown(box.text);
  if (m_boxesTo != nullptr) {
    // Stays set: a later box of another kind does not clear it.
    m_errorBox = m_errorBox || (box.type & 0xF0) == MB_ICONSTOP;
    *m_boxesTo << "parlora: " << ForTerminal(box.text) << " (answered unattended)\n";
    return m_nobody.AnswerMessageBox(box);
  }
  return m_wrapped != nullptr ? m_wrapped->AnswerMessageBox(box) : m_nobody.AnswerMessageBox(box);
}

std::optional<std::string> LineEndingResponder::AnswerFileDialog(bool open,
                                                                 const std::string& suggested) {
  EndCurrentProgressLine();
  return m_wrapped != nullptr ? m_wrapped->AnswerFileDialog(open, suggested)
                              : m_nobody.AnswerFileDialog(open, suggested);
}

UINT LineEndingResponder::AnswerPopupMenu(
    const std::vector<std::pair<UINT, std::string>>& commands) {
  EndCurrentProgressLine();
  return m_wrapped != nullptr ? m_wrapped->AnswerPopupMenu(commands)
                              : m_nobody.AnswerPopupMenu(commands);
}

}  // namespace parlora
