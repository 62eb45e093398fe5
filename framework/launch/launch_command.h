#pragma once
// The command line of a course program, in two forms: the text the launcher shows and logs
// (the program path in double quotes, " /Window=" and the window number, the free
// parameters, then the learning-platform switches), and the argument vector the program is
// really started with. The program is never started through a shell or from the text.
//
// The free parameters belong to whoever configures the launcher and may hold several
// arguments: each is split like a Windows command line. A learning-platform value comes
// from outside and is always exactly one argument, whatever it holds; in the text form it
// is quoted wherever it holds a blank or a double quote, so the text says the same.

#include <array>
#include <string>
#include <vector>

#include "platform/rtl/types.h"

struct TLmsValues {
  AnsiString Url, UserName, FirstName, LastName, CourseID, GroupID;
};

struct TLaunchCommand {
  AnsiString Text;                    // Windows-1252
  std::vector<AnsiString> Arguments;  // [0] the program path; Windows-1252
};

// Params are already expanded (ExpandPathPlaceholders); empty ones are left out.
TLaunchCommand BuildLaunchCommand(const AnsiString& ProgramPath, const AnsiString& WindowNumber,
                                  const std::array<AnsiString, 6>& Params, const TLmsValues& Lms);

// One argument in double quotes with the escapes that make a Windows command line give
// it back unchanged (backslashes before a quote doubled, the quote as \").
AnsiString QuoteArgument(const AnsiString& Value);
// The arguments of a Windows command line, split as the C run time splits them.
std::vector<AnsiString> SplitCommandLine(const AnsiString& Text);
