// words WORD [--pos N] [--wrap] [--count]: the translations of an entry as the library
// lists them for the host.

#include <charconv>
#include <ostream>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/damagedentry.h"
#include "apps/parlora/engineresult.h"
#include "apps/parlora/entryview.h"
#include "apps/parlora/headwordlist.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/wordarguments.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/renderexports.h"

namespace parlora {
namespace {

int ParsePos(const std::optional<std::string>& text) {
  if (!text) return 0;
  int pos = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), pos);
  if (error != std::errc() || end != text->data() + text->size() || pos < 0)
    throw UsageError("words: --pos takes a part-of-speech number (0 for all)");
  return pos;
}

constexpr int kListSize = 64 * 1024;

// Writes the translations of one headword (or adds their number to count with --count);
// false when no dictionary holds it.
bool ListTranslations(CommandContext& context, const Invocation& invocation,
                      const std::string& typed, const std::string& word, int pos, int& count) {
  std::vector<char> headword(word.begin(), word.end());
  headword.push_back('\0');
  // The list tells a word no dictionary holds from one without translations; the count
  // cannot.
  CString list;
  const int result = MakeXMLWordList(context.session.Handle(), context.session.Value(),
                                     headword.data(), pos, list);
  if (result == LEX_NOT_FOUND) {
    context.err << NotFoundLine(typed, word);
    return false;
  }
  if (result == LEX_LOCKED) throw CommandError(BeingEditedText(word));
  if (result == LEX_E_FORMAT && EntryReadsDamaged(context.session, word))
    throw CommandError(DamagedEntryText(context.session.Handle(), typed));
  if (result != 0)
    throw CommandError("the translations of \"" + typed + "\" could not be listed: " +
                       EngineResultText(context.session.Handle(), result));
  if (invocation.Has("--count")) {
    std::vector<char> buffer(kListSize, '\0');
    count += GetTranslationsFromLemma(context.session.Value(), headword.data(), pos, buffer.data(),
                                      static_cast<int>(buffer.size()));
    return true;
  }
  std::string text;
  if (invocation.Has("--wrap")) {
    WrapListInXml(list, nullptr);
    text = XmlForTerminal(list.view());
  } else {
    text = ForTerminal(list.view());
  }
  if (!text.empty() && text.back() != '\n') text += "\n";
  context.out << text;
  return true;
}

}  // namespace

int RunWords(CommandContext& context, const Invocation& invocation) {
  const std::string& typed = invocation.words.front();
  const std::string word = HeadwordArgument(typed);
  const int pos = ParsePos(invocation.Value("--pos"));
  if (invocation.Has("--count") && invocation.Has("--wrap"))
    throw UsageError("words: --count and --wrap exclude each other");
  // Every headword that differs from the word only in case, its own spelling first.
  const std::vector<std::string> found = CaseVariants(word);
  if (found.empty()) {
    context.err << NotFoundLine(typed, word);
    return kExitFailure;
  }
  int count = 0;
  for (const std::string& headword : found)
    if (!ListTranslations(context, invocation, typed, headword, pos, count)) return kExitFailure;
  if (invocation.Has("--count")) context.out << count << "\n";
  return 0;
}

}  // namespace parlora
