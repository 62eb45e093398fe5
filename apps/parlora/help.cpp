// The help texts, made from the command table so that the two cannot differ.

#include <algorithm>
#include <ostream>
#include <string>

#include "apps/parlora/commands.h"
#include "apps/parlora/languagepairs.h"
#include "apps/parlora/usageerror.h"

#ifndef PARLORA_VERSION
#error "the build gives parlora's version"
#endif

namespace parlora {

// Builds the whole text in one string, fixed passages alternating with two loops: one over the
// command rows, one over the language pairs. A row added to either table appears here by itself,
// but the fixed passages on options, exit statuses and dialog actions must be changed by hand
// along with the behaviour they describe. Nothing is printed here; RunHelp writes the result out.
std::string HelpText() {
  std::string text =
      "parlora: the host program of the Wordforge library, on the German-English demo\n"
      "dictionary and a dictionary of your own.\n"
      "\n"
      "usage: parlora [--ui de|en|fr] [--user-dict PATH] [--pair PAIR] [COMMAND ...]\n"
      "       parlora help [COMMAND] | COMMAND --help | --version\n"
      "\n"
      "Without a command parlora runs a short demo. Commands:\n";
  // Commands appear in the order of the table. A row without a usage gets no blank after its name.
  for (const CommandRow& row : Commands()) {
    text += "  " + std::string(row.name);
    if (!row.usage.empty()) text += " " + std::string(row.usage);
    // The summary goes in as it stands: only its first line gets the six-blank indent, so a line
    // break inside it would start the next line at the margin.
    text += "\n      " + std::string(row.summary) + "\n";
  }
  text +=
      "\n"
      "Options:\n"
      "  --ui de|en|fr      the language of the library's texts and dialogs for this run\n"
      "                     (parlora options --ui saves it)\n"
      "  --user-dict PATH   your dictionary (made empty when missing; its folder must\n"
      "                     exist); by default user.lxd in the folder Parlora of your\n"
      "                     application-data folder, with the options file parlora.ini\n"
      "                     beside it\n"
      "  --pair PAIR        the language pair of a new user dictionary (German-English\n"
      "                     unless told); every command works in the pair your dictionary\n"
      "                     keeps, and --pair on a dictionary of another pair is an error.\n"
      "                     The German-English demo dictionary is read only with a\n"
      "                     German-English dictionary. PAIR is a number or its languages:\n";
  // Pairs that are not offered are listed too, with a mark; the reason PairNotOffered gives is
  // left out here and told when a dictionary of such a pair is opened.
  for (const int pair : KnownLanguagePairs()) {
    const std::string number = std::to_string(pair);
    // Right-aligns the number in three columns: "0" gets two blanks, "12" one, "123" none. The
    // minimum keeps the unsigned subtraction from wrapping round on a longer number, which would
    // ask for a huge string and throw.
    text += "                       " +
            std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "  " +
            LanguagePairCode(pair) + "  " + LanguagePairLanguages(pair) +
            (PairNotOffered(pair).empty() ? "" : " (not offered)") + "\n";
  }
  text +=
      "                     German-Spanish stores its Spanish translations as typed: the\n"
      "                     library has no Spanish grammar. Spanish-German is refused, and\n"
      "                     so is a dictionary of it: Spanish headwords have no word\n"
      "                     classes, so a noun would be stored as a proper name.\n";
  text +=
      "  --version          the version of parlora\n"
      "\n"
      "Exit status: 0 done; 1 failed (a word no dictionary holds, a file that cannot be\n"
      "written, an engine error); 2 not understood (a wrong command line).\n"
      "\n"
      "Words are typed in UTF-8 and must be writable in Windows-1252. When the library\n"
      "opens a dialog, parlora shows it and reads actions, one a line:\n"
      "  type ID TEXT, click ID, check ID on|off, choose ID TEXT, select ID N, key ID NAME,\n"
      "  enter, escape, close, show, help; in the look-up window also double ID N,\n"
      "  rightclick ID X Y, scroll ID up|down|pageup|pagedown|top, wait MS, resize W H,\n"
      "  maximize, restore, hover ID\n"
      "A message box asks for a button, a file dialog for a path, a popup menu for a command.\n"
      "Standard input may be a file of such lines; at its end what is open is cancelled.\n";
  return text;
}

// The same row as in the full list, but with its details, which HelpText leaves out. The details
// are added without a line break after them, so they must bring their own.
std::string CommandHelp(const CommandRow& row) {
  std::string text = "usage: parlora " + std::string(row.name);
  if (!row.usage.empty()) text += " " + std::string(row.usage);
  text += "\n" + std::string(row.summary) + "\n";
  if (!row.details.empty()) text += "\n" + std::string(row.details);
  return text;
}

// The first operand is made a std::string because + cannot join two plain character arrays.
std::string VersionText() { return std::string("parlora ") + PARLORA_VERSION + "\n"; }

// Without a word it prints the full text, and that early return is what makes front() valid below.
// The command is looked up before anything is written, so an unknown name throws with no partial
// help on the output.
int RunHelp(CommandContext& context, const Invocation& invocation) {
  if (invocation.words.empty()) {
    context.out << HelpText();
    return 0;
  }
  const CommandRow* row = FindCommand(invocation.words.front());
  if (row == nullptr)
    throw UsageError("help: unknown command \"" + invocation.words.front() + "\"");
  context.out << CommandHelp(*row);
  return 0;
}

}  // namespace parlora
