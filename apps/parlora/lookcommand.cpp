// look WORD... [--html FILE [--title T]]: the entries as the host shows them, at the
// terminal, one after another; a word no dictionary holds is named on standard error and
// makes the exit status 1, the others are still shown. A word finds every headword that
// differs from it only in case ("haus": "Haus"), its own spelling first; a word the
// dictionaries keep as a form of another headword (an imported "se reposer", filed under
// "reposer") finds that headword. An entry that cannot be shown (a damaged one) is named on
// standard error the same way; the words after it are still looked up.

#include <ostream>

#include "apps/parlora/commands.h"
#include "apps/parlora/entryview.h"
#include "apps/parlora/headwordlist.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/htmlpage.h"
#include "apps/parlora/outputfile.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/wordarguments.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {
namespace {

// The headwords of the base form the dictionaries' form tables give the word; none without.
std::vector<std::string> FiledUnder(const HostSession& session, const std::string& word) {
  char base[LEX_MAX_BASE_FORM] = {};
  if (GetLemma(session.Handle(), word.c_str(), base, 0) != 0 || base[0] == '\0') return {};
  return CaseVariants(base);
}

}  // namespace

int RunLook(CommandContext& context, const Invocation& invocation) {
  const std::vector<std::string> words = HeadwordArguments(invocation.words);
  const std::optional<std::string> html = invocation.Value("--html");
  std::optional<std::string> title = invocation.Value("--title");
  if (title && !html) throw UsageError("look: --title goes with --html FILE");
  if (html && words.size() > 1) throw UsageError("look: --html FILE takes one word");
  if (title) title = ArgumentToWindows1252(*title);

  int status = 0;
  bool shown = false;
  std::string first;  // the headword of the first entry shown
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::vector<std::string> found = CaseVariants(words[i]);
    if (found.empty()) found = FiledUnder(context.session, words[i]);
    if (found.empty()) {
      context.err << NotFoundLine(invocation.words[i], words[i]);
      status = kExitFailure;
      continue;
    }
    for (const std::string& headword : found) {
      std::optional<CString> xml;
      try {
        if (IsBeingEdited(context.session, headword)) {
          // Your dictionary's entry is locked; the other dictionaries still answer.
          context.err << "parlora: " << BeingEditedText(headword) << "\n";
          status = kExitFailure;
          xml = BuildEntryXml(context.session, CString(headword), LEX_SET_63_TO_32);
          if (xml)
            context.out << "(" << BeingEditedText(headword) << "; the other dictionaries' "
                        << "senses:)\n";
        } else {
          xml = BuildEntryXml(context.session, CString(headword));
        }
      } catch (const CommandError& error) {
        // An entry that cannot be shown (a damaged one) is named; the words after it are
        // still looked up.
        context.err << "parlora: " << error.what() << "\n";
        status = kExitFailure;
        continue;
      }
      if (!xml) continue;  // gone since the list was read
      if (shown) context.out << "\n";
      context.out << ControlText(EntryHtml(*xml));
      if (!shown) first = headword;
      shown = true;
    }
  }
  if (html && status == 0 && shown) {
    WriteWholeFile(*html, LibraryHtmlPage(context.session, first, title), context.session.Sweeps());
    context.out << "\nThe library's HTML page: " << *html << "\n";
  }
  return status;
}

}  // namespace parlora
