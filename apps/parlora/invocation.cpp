/*
 * Turns typed text into a command's words and options. SplitLine cuts a line into arguments, and
 * ParseArguments sorts arguments by the specs the command passes in. Both throw UsageError on bad
 * input, so a result that is returned is complete.
 */
#include "apps/parlora/invocation.h"

#include "apps/parlora/filename.h"
#include "apps/parlora/usageerror.h"

namespace parlora {

// A flag that was given yields "", one that was not yields nullopt.
std::optional<std::string> Invocation::Value(std::string_view name) const {
  const auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

Invocation ParseArguments(std::string command, std::span<const std::string> args,
                          std::span<const OptionSpec> specs) {
  Invocation out;
  out.command = std::move(command);
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A single dash counts as a word, so "-" and "-x" pass through.
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      out.words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& candidate : specs) {
      if (candidate.name == arg) spec = &candidate;
    }
    if (spec == nullptr) throw UsageError(out.command + ": unknown option " + arg);
    if (out.Has(arg)) throw UsageError(out.command + ": " + arg + " is given twice");
    std::string value;
    if (spec->takesValue) {
      if (i + 1 >= args.size()) throw UsageError(out.command + ": " + arg + " needs a value");
      // Taken whatever it looks like: "--out --wrap" makes "--wrap" the value.
      value = args[++i];
      if (spec->namesOutput || spec->namesFile) CheckFileName(out.command + ": " + arg, value);
    }
    out.options.emplace(arg, std::move(value));
  }
  return out;
}

std::vector<std::string> SplitLine(std::string_view line) {
  std::vector<std::string> out;
  std::string current;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Works inside quotes too; a backslash ending the line is kept as itself.
    if (c == '\\' && i + 1 < line.size()) {
      current += line[++i];
      inWord = true;
    } else if (c == '"') {
      quoted = !quoted;
      // Makes "" an empty argument instead of nothing.
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      if (inWord) out.push_back(std::move(current));
      // A moved-from string has no defined content, so it is cleared before reuse.
      current.clear();
      inWord = false;
    } else {
      current += c;
      inWord = true;
    }
  }
  if (quoted) throw UsageError("a quote is not closed");
  if (inWord) out.push_back(std::move(current));
  return out;
}

}  // namespace parlora
