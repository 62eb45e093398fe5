#include "apps/parlora/commands.h"

#include <exception>
#include <ostream>

#include "apps/parlora/messageloop.h"
#include "apps/parlora/usageerror.h"

namespace parlora {
namespace {

constexpr OptionSpec kLookOptions[] = {{"--html", true}, {"--title", true}};
constexpr OptionSpec kXmlOptions[] = {{"--out", true}, {"--oldhtml", false}};
constexpr OptionSpec kExportOptions[] = {{"--dialect", true}, {"--out", true}, {"--links", true}};
constexpr OptionSpec kWordsOptions[] = {{"--pos", true}, {"--wrap", false}, {"--count", false}};

// clang-format off
constexpr CommandRow kCommands[] = {
  {"look", "WORD [--html FILE [--title T]]",
   "the entry as text, translations marked; --html writes the library's HTML page",
   kLookOptions, 1, 1, &RunLook},
  {"xml", "WORD... [--out FILE [--oldhtml]]",
   "the entry XML of the words; --out appends it (or with --oldhtml the HTML) to FILE",
   kXmlOptions, 1, -1, &RunXml},
  {"export", "--dialect plain|tei|tm WORD... --out FILE [--links FILE]",
   "the entries in an exchange format, one after another, into FILE",
   kExportOptions, 1, -1, &RunExport},
  {"words", "WORD [--pos N] [--wrap] [--count]",
   "the translations of the entry, one a line; --wrap as an XML list, --count how many",
   kWordsOptions, 1, 1, &RunWords},
  {"edit", "WORD",
   "edits the entry in your dictionary: pick a field, answer the library's dialogs, save",
   {}, 1, 1, &RunEdit},
  {"shell", "", "a prompt that takes these commands one a line", {}, 0, 0, &RunShell},
};
// clang-format on

}  // namespace

std::span<const CommandRow> Commands() { return kCommands; }

const CommandRow* FindCommand(std::string_view name) {
  for (const CommandRow& row : kCommands) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

namespace {

// Runs a command's body, turns what it throws into a message and an exit status, then lets
// the windows handle what the command left in the queue.
template <class Body>
int Guarded(CommandContext& context, Body body) {
  int status = 0;
  try {
    status = body();
  } catch (const UsageError& error) {
    context.err << "parlora: " << error.what() << "\n";
    status = kExitUsage;
  } catch (const std::exception& error) {
    context.err << "parlora: " << error.what() << "\n";
    status = kExitFailure;
  }
  RunMessageLoop();
  context.out.flush();
  return status;
}

}  // namespace

int RunCommandLine(CommandContext& context, std::span<const std::string> args) {
  return Guarded(context, [&] {
    if (args.empty()) throw UsageError("no command given");
    const CommandRow* row = FindCommand(args[0]);
    if (row == nullptr) throw UsageError("unknown command \"" + args[0] + "\" (try --help)");
    const Invocation invocation = ParseArguments(args[0], args.subspan(1), row->options);
    const int words = static_cast<int>(invocation.words.size());
    if (words < row->minWords || (row->maxWords >= 0 && words > row->maxWords)) {
      throw UsageError("usage: parlora " + std::string(row->name) + " " + std::string(row->usage));
    }
    return row->handler(context, invocation);
  });
}

int RunDemoCommand(CommandContext& context) {
  return Guarded(context, [&] { return RunDemo(context, Invocation{}); });
}

}  // namespace parlora
