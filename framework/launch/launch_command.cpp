/*
 * Builds the display text and the argument vector of a launch side by side, so that splitting the
 * text gives the same switch values as the vector. QuoteArgument and SplitCommandLine are the two
 * halves of that agreement: the escapes one writes are those the other undoes. A change to either
 * rule needs the matching change in the other.
 */
#include "framework/launch/launch_command.h"

namespace {

// Backslashes alone need no quotes, since SplitCommandLine takes them literally unless a double
// quote follows.
bool NeedsQuotes(const AnsiString& Value) {
  return Value.empty() || Value.find_first_of(" \t\"") != AnsiString::npos;
}

// The text form of a switch whose value is put in quotes by the format: the value's own
// quotes and the backslashes before them are escaped, so they cannot end the quoting.
AnsiString QuotedSwitch(const char* Switch, const AnsiString& Value) {
  return AnsiString(" ") + Switch + QuoteArgument(Value);
}

// A switch whose value the format inserts as it stands: quoted only where the value
// would otherwise split or carry a quote.
AnsiString PlainSwitch(const char* Switch, const AnsiString& Value) {
  return AnsiString(" ") + Switch + (NeedsQuotes(Value) ? QuoteArgument(Value) : Value);
}

}  // namespace

// Backslashes are counted and held back until the next character shows whether they must be
// doubled. One backslash before a quote comes out as three and the quote; one at the end of the
// value comes out as two, so it cannot escape the closing quote.
AnsiString QuoteArgument(const AnsiString& Value) {
  AnsiString out = "\"";
  size_t backslashes = 0;
  for (const char c : Value) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, '\\');
  out.push_back('"');
  return out;
}

std::vector<AnsiString> SplitCommandLine(const AnsiString& Text) {
  std::vector<AnsiString> args;
  size_t i = 0;
  const size_t n = Text.size();
  for (;;) {
    while (i < n && (Text[i] == ' ' || Text[i] == '\t')) ++i;
    if (i >= n) break;
    AnsiString arg;
    bool quoted = false;
    // A blank ends the argument only outside quotes; an unclosed quote runs to the end of the
    // text, and "" alone yields an empty argument.
    while (i < n && (quoted || (Text[i] != ' ' && Text[i] != '\t'))) {
      size_t backslashes = 0;
      while (i < n && Text[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < n && Text[i] == '"') {
        // Half the backslashes are kept, and an odd one makes the quote literal: three and a quote
        // give one backslash and a quote.
        arg.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          arg.push_back('"');
        } else if (quoted && i + 1 < n && Text[i + 1] == '"') {
          arg.push_back('"');  // "" inside quotes: a literal quote
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(backslashes, '\\');
        if (i < n && (quoted || (Text[i] != ' ' && Text[i] != '\t'))) arg.push_back(Text[i++]);
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

TLaunchCommand BuildLaunchCommand(const AnsiString& ProgramPath, const AnsiString& WindowNumber,
                                  const std::array<AnsiString, 6>& Params, const TLmsValues& Lms) {
  TLaunchCommand command;
  command.Text = "\"" + ProgramPath + "\" /Window=" + WindowNumber;
  command.Arguments = {ProgramPath, "/Window=" + WindowNumber};
  for (const AnsiString& param : Params) {
    if (param.empty()) continue;
    command.Text += " " + param;
    // The text keeps the parameter as written while the vector gets its pieces: /a "b c" adds the
    // two arguments /a and b c.
    for (AnsiString& arg : SplitCommandLine(param)) command.Arguments.push_back(std::move(arg));
  }
  struct Switch {
    const char* name;
    const AnsiString* value;
    bool quoted;
  };
  const Switch switches[] = {
      {"/LmsUrl=", &Lms.Url, false},
      {"/LmsUserName=", &Lms.UserName, true},
      {"/LmsFirstName=", &Lms.FirstName, true},
      {"/LmsLastName=", &Lms.LastName, true},
      {"/LmsCourseID=", &Lms.CourseID, false},
      {"/LmsGroupID=", &Lms.GroupID, false},
  };
  for (const Switch& s : switches) {
    if (s.value->empty()) continue;
    command.Text += s.quoted ? QuotedSwitch(s.name, *s.value) : PlainSwitch(s.name, *s.value);
    // Added without quotes or splitting: the user name Ann Lee gives the single argument
    // /LmsUserName=Ann Lee, shown in the text as /LmsUserName="Ann Lee".
    command.Arguments.push_back(s.name + *s.value);
  }
  return command;
}
