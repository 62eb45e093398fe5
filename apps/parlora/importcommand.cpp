// import FILE: the library's word-list import dialog, filled as a person would fill it (the
// word list chosen with Select, the dictionary with Create, then the separator, the part of
// speech and the log file), then shown at the terminal for the person to go on; --run
// presses Import at once and --merge answers the merge question with Yes.
//
// While the import runs, a progress bar on standard error shows the lines read, the share,
// the rate and the time left: redrawn at most ten times a second on a terminal, otherwise a
// line per 5 %. The first Ctrl-C presses the progress dialog's Cancel (the lines done stay
// stored); a second ends the program. The Ctrl-C handler only sets a flag that the progress
// hook reads between lines.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "apps/parlora/commands.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/uidriver.h"
#include "platform/win/console.h"
#include "shell/importexports.h"

namespace parlora {
namespace {

constexpr int kListEdit = 1329;
constexpr int kSelectButton = 1332;
constexpr int kSeparatorCombo = 1505;
constexpr int kCreateButton = 1336;
constexpr int kProtocolEdit = 1330;

struct PosOption {
  const char* code;
  int button;
};
constexpr PosOption kPosButtons[] = {
    {"n", 1325}, {"propn", 1328}, {"v", 1326}, {"adj", 1327}, {"adv", 1331}};

std::atomic<int> g_interrupts{0};

int OnCtrlC(unsigned long) {
  // The second Ctrl-C is left to the default: the program ends.
  return g_interrupts.fetch_add(1) == 0 ? 1 : 0;
}

// The progress bar's state for the one run of this process.
struct ProgressBar {
  std::chrono::steady_clock::time_point start;
  std::chrono::steady_clock::time_point lastDraw;
  bool terminal = false;
  long lastShare = -1;  // in steps of 5 % (not on a terminal)
  bool drawn = false;
};
ProgressBar g_bar;

void Draw(long read, long total) {
  const auto now = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(now - g_bar.start).count();
  const long percent = total > 0 ? read * 100 / total : 100;
  if (g_bar.terminal) {
    if (g_bar.drawn && read < total && now - g_bar.lastDraw < std::chrono::milliseconds(100))
      return;
  } else {
    if (percent / 5 == g_bar.lastShare) return;
    g_bar.lastShare = percent / 5;
  }
  g_bar.lastDraw = now;
  g_bar.drawn = true;
  const double rate = seconds > 0 ? read / seconds : 0;
  const long left = rate > 0 ? static_cast<long>((total - read) / rate) : 0;
  char line[160];
  const int filled = static_cast<int>(percent / 5);
  std::snprintf(line, sizeof line, "[%-20.*s] %ld/%ld %3ld%% %.0f lines/s %ld:%02ld left", filled,
                "####################", read, total, percent, rate, left / 60, left % 60);
  std::fprintf(stderr, g_bar.terminal ? "\r%s" : "%s\n", line);
  std::fflush(stderr);
}

int ProgressHook(long read, long total) {
  Draw(read, total);
  return g_interrupts.load() > 0 ? 1 : 0;
}

// The terminal player answers everything, except the merge question when --run gave the
// answer already.
class ImportResponder : public UiResponder {
 public:
  ImportResponder(UiResponder* terminal, bool run, bool merge, std::ostream& out)
      : m_terminal(terminal), m_run(run), m_merge(merge), m_out(out) {}
  void PlayDialog(UINT templateId, DialogPlayer& player) override {
    if (m_terminal == nullptr) throw CommandError("nobody answers the dialog");
    m_terminal->PlayDialog(templateId, player);
  }
  int AnswerMessageBox(const MessageBoxRecord& box) override {
    if (m_run) {
      if (g_bar.terminal && g_bar.drawn) std::fputc('\n', stderr);
      m_out << ForTerminal(box.text) << "\n";
      if ((box.type & 0x0F) == MB_YESNO) return m_merge ? IDYES : IDNO;
      if ((box.type & 0x0F) == MB_OK) return IDOK;
    }
    return m_terminal != nullptr ? m_terminal->AnswerMessageBox(box) : IDCANCEL;
  }
  std::optional<std::string> AnswerFileDialog(bool open, const std::string& suggested) override {
    return m_terminal != nullptr ? m_terminal->AnswerFileDialog(open, suggested) : std::nullopt;
  }
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>& commands) override {
    return m_terminal != nullptr ? m_terminal->AnswerPopupMenu(commands) : 0;
  }

 private:
  UiResponder* m_terminal;
  bool m_run;
  bool m_merge;
  std::ostream& m_out;
};

int PosButton(const std::string& code) {
  for (const PosOption& option : kPosButtons)
    if (code == option.code) return option.button;
  throw UsageError("--pos takes n, propn, v, adj or adv, not \"" + code + "\"");
}

}  // namespace

int RunImport(CommandContext& context, const Invocation& invocation) {
  const std::string list = ArgumentToWindows1252(invocation.words.at(0));
  const std::optional<std::string> dict = invocation.Value("--dict");
  const std::optional<std::string> separator = invocation.Value("--separator");
  const std::optional<std::string> protocol = invocation.Value("--protocol");
  const std::optional<std::string> pos = invocation.Value("--pos");
  const bool run = invocation.Has("--run");
  const bool merge = invocation.Has("--merge");
  if (run && !dict) throw UsageError("--run needs --dict D: the dictionary to import into");
  if (merge && !run) throw UsageError("--merge answers the question after --run");
  const int posButton = pos ? PosButton(*pos) : 0;
  if (separator && separator->empty()) throw UsageError("--separator needs a text (or \"tab\")");

  UiDriver& ui = UiDriver::Current();
  UiResponder* terminal = ui.SetResponder(nullptr);
  ImportResponder responder(terminal, run, merge, context.out);
  ui.SetResponder(&responder);
  struct Restore {
    UiDriver& ui;
    UiResponder* previous;
    ~Restore() {
      ui.SetResponder(previous);
      SetImportProgressHook(nullptr);
      win::SetConsoleCtrlHandler(&OnCtrlC, 0);
    }
  } restore{ui, terminal};

  ui.ExpectDialog(0, [&](DialogPlayer& p) {
    ui.ExpectFileDialog(list);
    p.Click(kSelectButton);
    if (dict) {
      ui.ExpectFileDialog(ArgumentToWindows1252(*dict));
      p.Click(kCreateButton);
    }
    if (protocol) p.Type(kProtocolEdit, ArgumentToWindows1252(*protocol));
    if (separator && *separator == "tab")
      p.ChooseIndex(kSeparatorCombo, 0);
    else if (separator)
      p.Type(kSeparatorCombo, ArgumentToWindows1252(*separator));
    if (posButton != 0) p.Check(posButton);
    if (run && p.IsEnabled(IDOK)) {
      g_bar = ProgressBar{};
      g_bar.start = std::chrono::steady_clock::now();
      g_bar.terminal =
          win::GetFileType(win::GetStdHandle(win::STD_ERROR_HANDLE)) == win::FILE_TYPE_CHAR;
      g_interrupts = 0;
      SetImportProgressHook(&ProgressHook);
      win::SetConsoleCtrlHandler(&OnCtrlC, 1);
      p.Click(IDOK);
    }
    if (p.IsOpen()) responder.PlayDialog(0, p);
  });
  StartImportDlg(context.session.Handle(), context.session.Value(), nullptr, 0, "", 0);
  ui.VerifyDone();
  return 0;
}

}  // namespace parlora
