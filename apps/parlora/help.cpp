// The help text, made from the command table so that the two cannot differ.

#include <string>

#include "apps/parlora/commands.h"

namespace parlora {

std::string HelpText() {
  std::string text =
      "parlora: the host program of the Wordforge library, on the German-English demo\n"
      "dictionary and a dictionary of your own.\n"
      "\n"
      "usage: parlora [--ui de|en|fr] [--user-dict PATH] [COMMAND ...]\n"
      "\n"
      "Without a command parlora runs a short demo. Commands:\n";
  for (const CommandRow& row : Commands()) {
    text += "  " + std::string(row.name);
    if (!row.usage.empty()) text += " " + std::string(row.usage);
    text += "\n      " + std::string(row.summary) + "\n";
  }
  text +=
      "  --help\n"
      "      this text\n"
      "\n"
      "Options:\n"
      "  --ui de|en|fr      the language of the library's dialogs (kept in the options file)\n"
      "  --user-dict PATH   your dictionary (made empty when missing); by default user.lxd\n"
      "                     in the folder Parlora of your application-data folder, with the\n"
      "                     options file parlora.ini beside it\n"
      "\n"
      "Words are typed in UTF-8 and must be writable in Windows-1252. When the library\n"
      "opens a dialog, parlora shows it and reads actions, one a line:\n"
      "  type ID TEXT, click ID, check ID on|off, choose ID TEXT, select ID N, key ID NAME,\n"
      "  enter, escape, close, show, help\n"
      "A message box asks for a button, a file dialog for a path, a popup menu for a command.\n"
      "Standard input may be a file of such lines; at its end what is open is cancelled.\n";
  return text;
}

}  // namespace parlora
