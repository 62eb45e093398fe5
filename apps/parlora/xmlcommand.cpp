// xml WORD... [--out FILE [--oldhtml]]: the entry XML the library makes of the words. A
// word no dictionary holds, or whose entry cannot be written as XML (a damaged record, a
// control byte), is named on standard error and makes the exit status 1; the entries of
// the others are still written.

#include <ostream>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/damagedentry.h"
#include "apps/parlora/engineresult.h"
#include "apps/parlora/entryview.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/outputfile.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/wordarguments.h"
#include "apps/parlora/writerefusal.h"
#include "platform/classlib/clist.h"
#include "platform/files/wholefile.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "shell/renderexports.h"

namespace parlora {
namespace {

constexpr int kCannotAppend = 510;  // the library's result for a file it cannot append to

// The unknown words on standard error, one a line; answers how many.
int ReportUnknown(std::ostream& err, CStringList* unknown) {
  if (unknown == nullptr) return 0;
  POSITION pos = unknown->GetHeadPosition();
  while (pos != nullptr) {
    const std::string word = unknown->GetNext(pos).str();
    err << NotFoundLine(ForTerminal(word), word);
  }
  return unknown->GetCount();
}

// The words whose entry the last build left out (it could not be written as XML), one a
// line; answers how many.
int ReportFailed(CommandContext& context) {
  CStringList* failed = nullptr;
  const int count = XMLGetFailedWords(&failed);
  if (failed == nullptr) return count;
  POSITION pos = failed->GetHeadPosition();
  while (pos != nullptr) {
    const std::string word = failed->GetNext(pos).str();
    context.err << "parlora: "
                << (IsBeingEdited(context.session, word) ? BeingEditedText(word)
                    : EntryReadsDamaged(context.session, word)
                        ? DamagedEntryText(context.session.Handle(), word)
                        : "the entry of \"" + ForTerminal(word) + "\" could not be written as XML")
                << "\n";
  }
  return count;
}

std::vector<char> Writable(const std::string& text) {
  std::vector<char> out(text.begin(), text.end());
  out.push_back('\0');
  return out;
}

int Append(CommandContext& context, const std::string& words, const std::string& file,
           bool oldHtml) {
  std::vector<char> wordsText = Writable(words);
  std::vector<char> pathText = Writable(file);
  char mode[] = "XML";
  char oldMode[] = "OldHTML";
  return MakeHTMLDictionaryEntryFile(context.session.Handle(), context.session.Value(),
                                     wordsText.data(), pathText.data(), oldHtml ? oldMode : mode);
}

// The library's HTML of one entry per call: it takes what it gets as one headword.
int ToFileAsHtml(CommandContext& context, const Invocation& invocation,
                 const std::vector<std::string>& words, const std::string& path) {
  const std::string file = ArgumentToWindows1252(path);
  int appended = 0;
  int status = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const int result = Append(context, words[i], file, true);
    if (result == kCannotAppend) {
      // The entries appended before stay in the file: their count is said with the failure.
      throw CommandError(CannotAppend(path) + "; the HTML of " + std::to_string(appended) + " of " +
                         std::to_string(words.size()) +
                         " entries was appended before, the rest was not");
    }
    if (result == LEX_NOT_FOUND) {
      context.err << NotFoundLine(invocation.words[i], words[i]);
      status = kExitFailure;
      continue;
    }
    if (result != 0) {
      throw CommandError("the entry of \"" + invocation.words[i] + "\" was not written: " +
                         EngineResultText(context.session.Handle(), result));
    }
    ++appended;
  }
  if (appended > 0)
    context.out << "Appended the HTML of " << appended << " of " << words.size() << " entries to "
                << path << "\n";
  return status;
}

// The entry XML of all the words, built in one call and appended by parlora itself through
// the whole-file writer, so that a failure (a full disk too) is said with its cause. A build
// that finds none of the words adds nothing, but the file is still made, as the library's
// own append makes it.
int ToFileAsXml(CommandContext& context, const std::vector<std::string>& words,
                const std::string& path) {
  CStringList list;
  for (const std::string& word : words) {
    if (word.find(';') != std::string::npos)
      throw UsageError("xml: a word with \";\" cannot go to a file (the library splits at it)");
    list.AddTail(CString(word));
  }
  // Text appended to a dictionary's file would leave it unreadable.
  if (LexIsDictionaryTarget(context.session.Handle(), path.c_str()) != 0)
    throw CommandError("cannot append to \"" + path +
                       "\": it is a dictionary's file, which the text would make unreadable");
  CString xml;
  CStringList* unknown = nullptr;
  if (MakeXMLDictionaryEntry(context.session.Handle(), context.session.Value(), &list, xml,
                             &unknown) != 0)
    throw CommandError("the library made no entry XML");
  win::WholeFile::Options options;
  options.append = true;
  win::WholeFile file(path, options);
  const std::string text = xml.IsEmpty() ? std::string() : xml.str() + "\n";
  if (!file.IsOpen() || !file.Write(text) || !file.Commit())
    throw CommandError("cannot append to \"" + path + "\"" +
                       WhyNotWritten(file.Error(), file.Refused()) + "; nothing was appended");
  const int missing = ReportUnknown(context.err, unknown) + ReportFailed(context);
  if (missing < static_cast<int>(words.size()))
    context.out << "Appended the entry XML to " << path << "\n";
  return missing == 0 ? 0 : kExitFailure;
}

}  // namespace

int RunXml(CommandContext& context, const Invocation& invocation) {
  const std::vector<std::string> words = HeadwordArguments(invocation.words);
  if (invocation.Has("--oldhtml") && !invocation.Has("--out"))
    throw UsageError("xml: --oldhtml goes with --out FILE");
  if (const std::optional<std::string> path = invocation.Value("--out")) {
    return invocation.Has("--oldhtml") ? ToFileAsHtml(context, invocation, words, *path)
                                       : ToFileAsXml(context, words, *path);
  }

  CStringList list;
  for (const std::string& word : words) list.AddTail(CString(word));
  CString xml;
  CStringList* unknown = nullptr;
  if (MakeXMLDictionaryEntry(context.session.Handle(), context.session.Value(), &list, xml,
                             &unknown) != 0) {
    throw CommandError("the library made no entry XML");
  }
  const int missing = ReportUnknown(context.err, unknown) + ReportFailed(context);
  if (!xml.IsEmpty())
    context.out << XmlForTerminal(xml.view()) << (xml.str().back() == '\n' ? "" : "\n");
  return missing == 0 ? 0 : kExitFailure;
}

}  // namespace parlora
