// look WORD [--html FILE [--title T]]: the entry as the host shows it, at the terminal.

#include <ostream>

#include "apps/parlora/commands.h"
#include "apps/parlora/entryview.h"
#include "apps/parlora/htmlpage.h"
#include "apps/parlora/outputfile.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"

namespace parlora {

int RunLook(CommandContext& context, const Invocation& invocation) {
  const std::string& typed = invocation.words.front();
  const std::string word = ArgumentToWindows1252(typed);
  const std::optional<std::string> html = invocation.Value("--html");
  std::optional<std::string> title = invocation.Value("--title");
  if (title && !html) throw UsageError("look: --title goes with --html FILE");
  if (title) title = ArgumentToWindows1252(*title);

  const std::optional<CString> xml = BuildEntryXml(context.session, CString(word));
  if (!xml) {
    context.err << "parlora: no dictionary holds \"" << typed << "\"\n";
    return kExitFailure;
  }
  context.out << ControlText(EntryHtml(*xml));
  if (html) {
    WriteWholeFile(*html, LibraryHtmlPage(context.session, word, title));
    context.out << "\nThe library's HTML page: " << *html << "\n";
  }
  return 0;
}

}  // namespace parlora
