#pragma once
// A command line of parlora taken apart: the command's words (as typed, UTF-8) and its
// options. Options start with "--"; each command names the ones it takes and whether they
// carry a value ("--out FILE") or stand alone ("--wrap"). Anything else starting with "--"
// is refused, and so is an option without its value.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace parlora {

struct OptionSpec {
  std::string_view name;  // with its "--"
  bool takesValue = false;
  bool namesOutput = false;  // its value is a file the command writes
  bool namesFile = false;    // its value names a file (always so with namesOutput)
};

struct Invocation {
  std::string command;
  std::vector<std::string> words;
  std::map<std::string, std::string, std::less<>> options;  // a flag maps to ""

  bool Has(std::string_view name) const { return options.find(name) != options.end(); }
  std::optional<std::string> Value(std::string_view name) const;
};

// Takes args (after the command word) apart; throws UsageError on an unknown option, a
// missing value, an option given twice, or a file name that is not UTF-8 (filename.h). "--" ends
// the options: what follows are words.
Invocation ParseArguments(std::string command, std::span<const std::string> args,
                          std::span<const OptionSpec> specs);

// Splits a line typed at the prompt into arguments: blanks separate them, double quotes
// group ("New York"), a backslash takes the next character as it is. Throws UsageError for
// an unclosed quote.
std::vector<std::string> SplitLine(std::string_view line);

}  // namespace parlora
