// shell: a prompt that takes parlora's commands one a line, on the session opened once.
// "help" shows the commands, "set ui LANG" saves the interface language, "quit" (or the
// end of the input) ends it.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/usageerror.h"
#include "platform/win/console.h"

namespace parlora {

int RunShell(CommandContext& context, const Invocation&) {
  context.out << "Commands one a line (help lists them, quit ends).\n";
  std::string line;
  for (;;) {
    if (win::StopSignal() != 0) return 0;  // taken during the last command
    context.out << "parlora> " << std::flush;
    if (!std::getline(context.in, line)) {
      context.out << "\n";
      return 0;
    }
    std::vector<std::string> args;
    try {
      args = SplitLine(line);
    } catch (const UsageError& error) {
      context.err << "parlora: " << error.what() << "\n";
      continue;
    }
    if (args.empty() || args[0].front() == '#') continue;
    if (args[0] == "quit" || args[0] == "exit") return 0;
    if (args[0] == "--help") args[0] = "help";
    // "set ui LANG" is the prompt's way to save the interface language.
    if (args[0] == "set") {
      if (args.size() != 3 || args[1] != "ui") {
        context.err << "parlora: usage: set ui de|en|fr\n";
        continue;
      }
      args = {"options", "--ui", args[2]};
    }
    if (args[0] == "shell") {
      context.err << "parlora: the shell is running already\n";
      continue;
    }
    RunCommandLine(context, args);
  }
}

}  // namespace parlora
