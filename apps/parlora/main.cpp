// parlora: the host program of the Wordforge library at the terminal. It sets up what the
// host sets up (options, engine, Memolex entry writer, the person who answers dialogs) and
// runs one command, the demo, or a prompt of commands.

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/controlfilter.h"
#include "apps/parlora/filepaths.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/languagepairs.h"
#include "apps/parlora/player/terminalplayer.h"
#include "apps/parlora/progressbar.h"
#include "apps/parlora/standardoutput.h"
#include "apps/parlora/uilanguage.h"
#include "apps/parlora/usageerror.h"
#include "platform/classlib/uidriver.h"
#include "platform/files/wholefile.h"
#include "platform/termdisplay/terminal.h"
#include "platform/termdisplay/terminaldisplay.h"
#include "platform/win/console.h"

#ifndef PARLORA_DEMO_DICTIONARY
#error "the build names the demo dictionary's file"
#endif

namespace {

using parlora::UsageError;

struct Startup {
  int interfaceLanguage = -1;  // -1: as the options file has it
  std::string userDictionary;
  std::optional<int> languagePair;  // --pair: of a new user dictionary, checked on an old one
  bool help = false;
  bool version = false;
  // Who answers the library's windows: the display at a terminal, the scripted player
  // otherwise; --display and --player choose.
  bool display = false;
  bool player = false;
  std::vector<std::string> command;
};

// The options that set up the session may stand before the command or among its words;
// only the options command takes --ui as its own (to save it). A --help after the command
// word is the command's, and so is everything after "--".
Startup ParseStartup(int argc, char** argv) {
  Startup out;
  bool wordsOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool ownUi = !out.command.empty() && out.command.front() == "options";
    if (wordsOnly) {
      out.command.push_back(arg);
    } else if (arg == "--") {
      wordsOnly = true;
      out.command.push_back(arg);
    } else if ((arg == "--ui" && !ownUi) || arg == "--user-dict" || arg == "--pair") {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--ui") {
        out.interfaceLanguage = parlora::InterfaceLanguageCode(value);
      } else if (arg == "--pair") {
        out.languagePair = parlora::ParseLanguagePair(value);
      } else {
        out.userDictionary = value;
      }
    } else if (arg == "--display" || arg == "--player") {
      (arg == "--display" ? out.display : out.player) = true;
      if (out.display && out.player) throw UsageError("--display and --player exclude each other");
    } else if ((arg == "--help" || arg == "-h") && out.command.empty()) {
      out.help = true;
    } else if (arg == "--version" && out.command.empty()) {
      out.version = true;
    } else {
      out.command.push_back(arg);
    }
  }
  return out;
}

// Help needs no dictionary: it is answered before the session starts, so that it works
// whatever state the dictionaries are in.
std::optional<int> AnswerHelp(const Startup& startup) {
  if (startup.version) {
    std::cout << parlora::VersionText();
    return 0;
  }
  const std::vector<std::string>& command = startup.command;
  if (startup.help || (!command.empty() && command.front() == "help" && command.size() == 1)) {
    std::cout << parlora::HelpText();
    return 0;
  }
  if (command.empty()) return std::nullopt;
  const parlora::CommandRow* row = parlora::FindCommand(command.front());
  const bool asked = std::find(command.begin(), command.end(), "--help") != command.end() &&
                     std::find(command.begin(), command.end(), "--") == command.end();
  if (row != nullptr && asked) {
    std::cout << parlora::CommandHelp(*row);
    return 0;
  }
  if (command.front() == "help" && command.size() == 2) {
    row = parlora::FindCommand(command[1]);
    if (row == nullptr) {
      std::cerr << "parlora: help: unknown command \"" << command[1] << "\"\n";
      return parlora::kExitUsage;
    }
    std::cout << parlora::CommandHelp(*row);
    return 0;
  }
  return std::nullopt;
}

// The terminal player answers what the library opens for as long as it is installed.
class ResponderScope {
 public:
  explicit ResponderScope(UiResponder* responder)
      : m_previous(UiDriver::Current().SetResponder(responder)) {}
  ~ResponderScope() { UiDriver::Current().SetResponder(m_previous); }
  ResponderScope(const ResponderScope&) = delete;
  ResponderScope& operator=(const ResponderScope&) = delete;

 private:
  UiResponder* m_previous;
};

int Run(int argc, char** argv) {
  Startup startup;
  try {
    startup = ParseStartup(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "parlora: " << error.what() << "\n";
    return parlora::kExitUsage;
  }
  if (const std::optional<int> status = AnswerHelp(startup)) return *status;
  try {
    // The demo, as the commands that only read, leaves the user dictionary as it is.
    const parlora::CommandRow* row =
        startup.command.empty() ? nullptr : parlora::FindCommand(startup.command.front());
    const bool readsOnly = startup.command.empty() || (row != nullptr && row->readsOnly);
    parlora::HostSession session(
        parlora::MakeSessionPaths(PARLORA_DEMO_DICTIONARY, startup.userDictionary),
        startup.interfaceLanguage, startup.languagePair, readsOnly);
    if (const std::string ignored = session.OptionsNotObeyed(); !ignored.empty())
      std::cerr << "parlora: " << ignored << "\n";
    if (const std::string unseen = session.OwnersChangesUnseen(); !unseen.empty())
      std::cerr << "parlora: " << unseen << "\n";
    // Scratch files of runs that were killed beside your dictionary go now.
    session.Sweeps().Sweep(parlora::FolderOf(session.Paths().userDictionary));
    // Stopped while the dictionaries were opened or made: they are whole, nothing more runs.
    if (win::StopSignal() != 0) return parlora::kExitFailure;
    const bool display =
        startup.display || (!startup.player && termdisplay::Terminal::StdioIsTerminal());
    std::unique_ptr<UiResponder> person;
    if (display)
      person = std::make_unique<termdisplay::TerminalDisplay>(
          termdisplay::DisplayLanguageOf(session.InterfaceLanguage()));
    else
      person = std::make_unique<TerminalPlayer>(std::cin, std::cout);
    const ResponderScope responder(person.get());
    parlora::CommandContext context{session, std::cin, std::cout, std::cerr};
    if (startup.command.empty()) return parlora::RunDemoCommand(context);
    return parlora::RunCommandLine(context, startup.command);
  } catch (const std::exception& error) {
    std::cerr << "parlora: " << error.what() << "\n";
    return parlora::kExitFailure;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Before any file is made: a stop signal from now on ends the work in hand tidily (its
  // scratch files go) and the program says so, instead of ending it where it stands.
  const win::ScopedStopSignals stopSignals;
  // Output that a reader stopped taking (a pipe into head) is a failed write, said and tidied
  // up after, not the end of the process where it stands.
  win::FailWritesToClosedPipes();
  parlora::StandardOutput output(std::cout);
  int status = 0;
  {
    std::optional<parlora::ControlFilter> shownOut;
    std::optional<parlora::ControlFilter> shownErr;
    if (parlora::StandardOutputIsTerminal()) shownOut.emplace(std::cout);
    if (parlora::StandardErrorIsTerminal()) shownErr.emplace(std::cerr);
    status = Run(argc, argv);
  }
  // Stopped by a signal while a window was up or a run went on: the work was cancelled and
  // tidied up, and the exit status says which signal, as a shell expects.
  if (const int signal = win::StopSignal(); signal != 0) {
    std::cerr << "parlora: stopped by a signal (" << signal
              << "); the running work was cancelled\n";
    status = 128 + signal;
  }
  // Output that did not arrive means the job did not happen for whoever reads it.
  if (const std::optional<std::string> failure = output.Finish()) {
    std::cerr << "parlora: cannot write to standard output: " << *failure << "\n";
    return status == 0 ? parlora::kExitFailure : status;
  }
  return status;
}
