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
#include <optional>
#include <ostream>
#include <string>

#include "apps/parlora/commands.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/progressbar.h"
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

int ProgressHook(long read, long total) {
  DrawCurrentProgress(read, total);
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
      EndCurrentProgressLine();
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
  std::optional<ScopedProgressBar> bar;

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
      bar.emplace("lines");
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
