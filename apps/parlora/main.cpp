// parlora: the host program of the Wordforge library at the terminal. It sets up what the
// host sets up (options, engine, Memolex entry writer, the person who answers dialogs) and
// runs one command, the demo, or a prompt of commands.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/player/terminalplayer.h"
#include "apps/parlora/usageerror.h"
#include "platform/classlib/uidriver.h"

#ifndef PARLORA_DEMO_DICTIONARY
#error "the build names the demo dictionary's file"
#endif

namespace {

using parlora::UsageError;

struct Startup {
  int interfaceLanguage = -1;  // -1: as the options file has it
  std::string userDictionary;
  bool help = false;
  std::vector<std::string> command;
};

int InterfaceLanguage(const std::string& name) {
  if (name == "de") return 0;
  if (name == "en") return 1;
  if (name == "fr") return 4;
  throw UsageError("--ui takes de, en or fr");
}

// The options that set up the session may stand before the command or among its words.
Startup ParseStartup(int argc, char** argv) {
  Startup out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--ui" || arg == "--user-dict") {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--ui") {
        out.interfaceLanguage = InterfaceLanguage(value);
      } else {
        out.userDictionary = value;
      }
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else {
      out.command.push_back(arg);
    }
  }
  return out;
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

}  // namespace

int main(int argc, char** argv) {
  Startup startup;
  try {
    startup = ParseStartup(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "parlora: " << error.what() << "\n";
    return parlora::kExitUsage;
  }
  if (startup.help) {
    std::cout << parlora::HelpText();
    return 0;
  }
  try {
    parlora::HostSession session(
        parlora::MakeSessionPaths(PARLORA_DEMO_DICTIONARY, startup.userDictionary),
        startup.interfaceLanguage);
    TerminalPlayer player(std::cin, std::cout);
    const ResponderScope responder(&player);
    parlora::CommandContext context{session, std::cin, std::cout, std::cerr};
    if (startup.command.empty()) return parlora::RunDemoCommand(context);
    return parlora::RunCommandLine(context, startup.command);
  } catch (const std::exception& error) {
    std::cerr << "parlora: " << error.what() << "\n";
    return parlora::kExitFailure;
  }
}
