// lookup [WORD] [--modeless]: the library's look-up window as the host opens it for a word,
// at the terminal. The window, and every dialog it opens (New and Edit open the entry
// dialog, whose Save stores into your dictionary inside a transaction), goes to the
// terminal player: its snapshot shows the search field, the headword list and the entry
// text; the actions search (type 1322 ...), page (scroll 1307 ...), choose headwords,
// double-click, right-click, let time pass, resize, maximise, restore and hover.
//
// Modal (the default): the window runs until it is closed; the host's frame window owns it
// and hears its closing notice. --modeless: the one modeless window, reused by the library;
// the person's actions are handled in the host's message loop, whose filter is the
// library's (FilterDllMsg), and closing hides it; the command then ends it (StopDictDlg).

#include <ostream>
#include <string>

#include "apps/parlora/commands.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/messageloop.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/wordarguments.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winstyles.h"
#include "shell/lookup/lookupexports.h"

namespace parlora {
namespace {

// The host's frame: the owner of the look-up window.
class LookupFrame {
 public:
  LookupFrame() {
    if (!m_frame.CreateEx(0, "ParloraFrame", "Parlora", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                          RECT{0, 0, 800, 600}, nullptr, 0))
      throw CommandError("the host window could not be made");
  }
  ~LookupFrame() { m_frame.DestroyWindow(); }
  LookupFrame(const LookupFrame&) = delete;
  LookupFrame& operator=(const LookupFrame&) = delete;
  HWND Handle() const { return m_frame.GetSafeHwnd(); }

 private:
  CWnd m_frame;
};

// The person plays the modeless window as any dialog, until it is closed (hidden).
void PlayModeless(HWND window) {
  UiDriver& driver = UiDriver::Current();
  UiResponder* const person = driver.SetResponder(nullptr);
  driver.SetResponder(person);
  if (!person) throw CommandError("nobody is there to use the window");
  const auto* dialog = dynamic_cast<const CDialog*>(CWnd::FromHandlePermanent(window));
  DialogPlayer player(window);
  person->PlayDialog(dialog ? dialog->GetTemplateId() : 0, player);
  RunMessageLoop();
}

}  // namespace

int RunLookup(CommandContext& context, const Invocation& invocation) {
  std::string word =
      invocation.words.empty() ? std::string() : HeadwordArgument(invocation.words.front());
  const bool modeless = invocation.Has("--modeless");
  const LookupFrame frame;
  HostSession& session = context.session;
  if (!modeless) {
    StartDictDlg(session.Handle(), session.Value(), 0, frame.Handle(), word.data());
    RunMessageLoop();
    context.out << "Closed.\n";
    return 0;
  }
  StartDictDlg(session.Handle(), session.Value(), 1, frame.Handle(), word.data());
  RunMessageLoop();
  const HWND window = GetActiveWindow();
  if (window == frame.Handle() || !IsWindow(window))
    throw CommandError("the look-up window could not be made");
  PlayModeless(window);
  StopDictDlg(0);
  context.out << "Closed.\n";
  return 0;
}

}  // namespace parlora
