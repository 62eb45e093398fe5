// parlora without a command: a short demo. Three words of the demo dictionary, each shown
// as the host shows an entry, written as the library's HTML page and as entry XML into a
// folder beside the user dictionary, then a word on how to go on.

#include <ostream>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/entryview.h"
#include "apps/parlora/filepaths.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/htmlpage.h"
#include "apps/parlora/languagepairs.h"
#include "apps/parlora/outputfile.h"
#include "apps/parlora/refusalcause.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {
namespace {

// The words the demo shows; when the dictionary lacks one, its first headwords stand in.
// Windows-1252, as the dictionaries hold them ("schön").
constexpr const char* kDemoWords[] = {"Haus", "fahren", "sch\xF6n"};
constexpr std::size_t kWordCount = std::size(kDemoWords);

std::vector<std::string> FirstHeadwords(int handle, std::size_t count) {
  std::vector<std::string> out;
  char index[LEX_MAX_INDEX] = {};
  char headword[LEX_MAX_HEADWORD] = {};
  int result =
      DictGetLemmaIndexes(handle, LEX_DICT_SYSTEM, "", LEX_MODE_AT_OR_AFTER, index, headword);
  // A row the engine cannot take (LEX_E_FORMAT) stands in for no word: the walk steps over
  // it and goes on to the sound ones after it.
  // A step that names the row named before did not move: the walk ends there.
  while ((result == 0 || result == LEX_E_FORMAT) && out.size() < count) {
    if (result == 0) out.emplace_back(headword);
    const std::string before(headword);
    result = DictGetNextLemmaIndexes(handle, LEX_DICT_SYSTEM, index, headword);
    if (result == LEX_E_FORMAT && before == headword) break;
  }
  return out;
}

}  // namespace

int RunDemo(CommandContext& context, const Invocation&) {
  const HostSession& session = context.session;
  if (!session.HasDemo()) {
    throw CommandError("the demo is German-English and your dictionary is of the language pair " +
                       DescribeLanguagePair(session.LanguagePair()) +
                       ": run it with a German-English --user-dict");
  }
  const std::string folder = JoinPath(FolderOf(session.Paths().userDictionary), "demo");
  if (const int error = MakeFolders(folder))
    throw CommandError("cannot make the folder \"" + folder + "\": " + RefusalCause(error));

  std::vector<std::string> words;
  for (const char* word : kDemoWords) {
    if (BuildEntryXml(session, CString(word))) words.emplace_back(word);
  }
  if (words.size() < kWordCount) words = FirstHeadwords(session.Handle(), kWordCount);
  if (words.empty()) throw CommandError("the demo dictionary holds no entry");

  context.out << "Parlora looks up " << words.size()
              << " words of the German-English demo dictionary.\n";
  for (const std::string& word : words) {
    const std::optional<CString> xml = BuildEntryXml(session, CString(word));
    if (!xml) continue;
    const std::string name = ForTerminal(word);
    context.out << "\n=== " << name << " ===\n" << ControlText(EntryHtml(*xml));
    WriteWholeFile(JoinPath(folder, name + ".html"), LibraryHtmlPage(session, word, std::nullopt),
                   context.session.Sweeps());
    WriteWholeFile(JoinPath(folder, name + ".xml"), xml->str(), context.session.Sweeps());
  }
  context.out << "\nThe HTML pages and the entry XML are in " << folder << "\n"
              << "\nGo on with, for example:\n"
              << "  scripts/run.sh parlora look " << ForTerminal(words.front()) << "\n"
              << "  scripts/run.sh parlora words " << ForTerminal(words.front()) << " --wrap\n"
              << "  scripts/run.sh parlora edit " << ForTerminal(words.front()) << "\n"
              << "  scripts/run.sh parlora shell\n"
              << "  scripts/run.sh parlora --help\n";
  return 0;
}

}  // namespace parlora
