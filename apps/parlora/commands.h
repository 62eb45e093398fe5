#pragma once
// The commands of parlora, one row each: its name, what it takes, a line of help and the
// function that runs it. The command line, the prompt of `shell` and `--help` all read
// this table.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/parlora/invocation.h"

namespace parlora {

class HostSession;

struct CommandContext {
  HostSession& session;
  std::istream& in;  // the person's answers (the terminal player reads the same stream)
  std::ostream& out;
  std::ostream& err;
};

using CommandHandler = int (*)(CommandContext& context, const Invocation& invocation);

struct CommandRow {
  std::string_view name;
  std::string_view usage;    // after the name
  std::string_view summary;  // one line
  std::string_view details;  // the help of the command, after its usage and summary
  std::span<const OptionSpec> options;
  int minWords = 0;
  int maxWords = -1;  // -1: any number
  CommandHandler handler = nullptr;
  // The command only reads the dictionaries: the user dictionary is opened for reading,
  // so that nothing in it changes (not even what an open for writing adds to an old file).
  bool readsOnly = false;
};

std::span<const CommandRow> Commands();
const CommandRow* FindCommand(std::string_view name);

// Runs one command line (args[0] is the command), then the message loop; reports a usage
// error or a failure on context.err and answers the exit status (0, 1 or 2).
int RunCommandLine(CommandContext& context, std::span<const std::string> args);

// Runs the demo, as RunCommandLine runs a command.
int RunDemoCommand(CommandContext& context);

// The help text (UTF-8): all commands, or one.
std::string HelpText();
std::string CommandHelp(const CommandRow& row);
// "parlora VERSION".
std::string VersionText();

// The handlers, one file each.
int RunDemo(CommandContext& context, const Invocation& invocation);
int RunLook(CommandContext& context, const Invocation& invocation);
int RunList(CommandContext& context, const Invocation& invocation);
int RunOptions(CommandContext& context, const Invocation& invocation);
int RunHelp(CommandContext& context, const Invocation& invocation);
int RunXml(CommandContext& context, const Invocation& invocation);
int RunExport(CommandContext& context, const Invocation& invocation);
// export --wordlist F (taggedexport.cpp), called by RunExport.
int RunWordListExport(CommandContext& context, const Invocation& invocation);
int RunMerge(CommandContext& context, const Invocation& invocation);
int RunWords(CommandContext& context, const Invocation& invocation);
int RunEdit(CommandContext& context, const Invocation& invocation);
int RunLookup(CommandContext& context, const Invocation& invocation);
int RunShell(CommandContext& context, const Invocation& invocation);
int RunImport(CommandContext& context, const Invocation& invocation);

}  // namespace parlora
