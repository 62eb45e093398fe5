// look WORD... [--html FILE [--title T]]: the entries as the host shows them, at the
// terminal, one after another; a word no dictionary holds is named on standard error and
// makes the exit status 1, the others are still shown.

#include <ostream>

#include "apps/parlora/commands.h"
#include "apps/parlora/entryview.h"
#include "apps/parlora/htmlpage.h"
#include "apps/parlora/outputfile.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/wordarguments.h"

namespace parlora {

int RunLook(CommandContext& context, const Invocation& invocation) {
  const std::vector<std::string> words = HeadwordArguments(invocation.words);
  const std::optional<std::string> html = invocation.Value("--html");
  std::optional<std::string> title = invocation.Value("--title");
  if (title && !html) throw UsageError("look: --title goes with --html FILE");
  if (html && words.size() > 1) throw UsageError("look: --html FILE takes one word");
  if (title) title = ArgumentToWindows1252(*title);

  int status = 0;
  bool shown = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::optional<CString> xml = BuildEntryXml(context.session, CString(words[i]));
    if (!xml) {
      context.err << NotFoundLine(invocation.words[i], words[i]);
      status = kExitFailure;
      continue;
    }
    if (shown) context.out << "\n";
    context.out << ControlText(EntryHtml(*xml));
    shown = true;
  }
  if (html && status == 0) {
    WriteWholeFile(*html, LibraryHtmlPage(context.session, words.front(), title));
    context.out << "\nThe library's HTML page: " << *html << "\n";
  }
  return status;
}

}  // namespace parlora
