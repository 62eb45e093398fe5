// options [--ui de|en|fr]: shows the options of parlora, or saves the interface language
// for this and every later run. A --ui elsewhere on the command line holds for one run.

#include <ostream>

#include "apps/parlora/commands.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/uilanguage.h"

namespace parlora {

int RunOptions(CommandContext& context, const Invocation& invocation) {
  HostSession& session = context.session;
  if (const std::optional<std::string> name = invocation.Value("--ui")) {
    const int language = InterfaceLanguageCode(*name);
    session.SaveInterfaceLanguage(language);
    context.out << "The interface language is now " << InterfaceLanguageName(language)
                << ", saved in " << session.Paths().optionsFile << "\n";
    return 0;
  }
  context.out << "interface language: " << InterfaceLanguageName(session.InterfaceLanguage())
              << "\n"
              << "user dictionary:    " << session.Paths().userDictionary << "\n"
              << "options file:       " << session.Paths().optionsFile << "\n";
  return 0;
}

}  // namespace parlora
