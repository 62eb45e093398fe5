// xml WORD... [--out FILE [--oldhtml]]: the entry XML the library makes of the words.

#include <ostream>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "platform/classlib/clist.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "shell/renderexports.h"

namespace parlora {
namespace {

// The unknown words on standard error, one a line; answers how many.
int ReportUnknown(std::ostream& err, CStringList* unknown) {
  if (unknown == nullptr) return 0;
  POSITION pos = unknown->GetHeadPosition();
  while (pos != nullptr) {
    err << "parlora: no dictionary holds \"" << ForTerminal(unknown->GetNext(pos).view()) << "\"\n";
  }
  return unknown->GetCount();
}

int ToFile(CommandContext& context, const Invocation& invocation,
           const std::vector<std::string>& words, const std::string& path) {
  std::string joined;
  for (const std::string& word : words) {
    if (word.find(';') != std::string::npos)
      throw UsageError("xml: a word with \";\" cannot go to a file (the library splits at it)");
    joined += (joined.empty() ? "" : ";") + word;
  }
  const std::string file = ArgumentToWindows1252(path);
  std::vector<char> wordsText(joined.begin(), joined.end());
  wordsText.push_back('\0');
  std::vector<char> pathText(file.begin(), file.end());
  pathText.push_back('\0');
  char mode[] = "XML";
  char oldMode[] = "OldHTML";
  const int result = MakeHTMLDictionaryEntryFile(context.session.Handle(), context.session.Value(),
                                                 wordsText.data(), pathText.data(),
                                                 invocation.Has("--oldhtml") ? oldMode : mode);
  if (result == 510) throw CommandError("cannot open \"" + path + "\" to append to it");
  if (invocation.Has("--oldhtml")) {
    if (result != 0) {
      if (result != 80) throw CommandError("the library answered " + std::to_string(result));
      context.err << "parlora: no dictionary holds \"" << ForTerminal(joined) << "\"\n";
      return kExitFailure;
    }
    context.out << "Appended the HTML of the entry to " << path << "\n";
    return 0;
  }
  if (result != 0) throw CommandError("the library answered " + std::to_string(result));
  CStringList* unknown = nullptr;
  XMLGetUnknownWords(&unknown);
  const int missing = ReportUnknown(context.err, unknown);
  context.out << "Appended the entry XML to " << path << "\n";
  return missing == static_cast<int>(words.size()) ? kExitFailure : 0;
}

}  // namespace

int RunXml(CommandContext& context, const Invocation& invocation) {
  std::vector<std::string> words;
  for (const std::string& typed : invocation.words) words.push_back(ArgumentToWindows1252(typed));
  if (invocation.Has("--oldhtml") && !invocation.Has("--out"))
    throw UsageError("xml: --oldhtml goes with --out FILE");
  if (const std::optional<std::string> path = invocation.Value("--out"))
    return ToFile(context, invocation, words, *path);

  CStringList list;
  for (const std::string& word : words) list.AddTail(CString(word));
  CString xml;
  CStringList* unknown = nullptr;
  if (MakeXMLDictionaryEntry(context.session.Handle(), context.session.Value(), &list, xml,
                             &unknown) != 0) {
    throw CommandError("the library made no entry XML");
  }
  const int missing = ReportUnknown(context.err, unknown);
  if (!xml.IsEmpty())
    context.out << XmlForTerminal(xml.view()) << (xml.str().back() == '\n' ? "" : "\n");
  return missing == list.GetCount() ? kExitFailure : 0;
}

}  // namespace parlora
