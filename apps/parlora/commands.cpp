/*
 * Holds the command table and runs one command line against it. RunCommandLine finds the row for
 * the first argument, answers a help request, parses the rest with the row's options, checks the
 * number of words, and only then calls the row's handler. All of that happens inside Guarded, so
 * the checks and the handlers report trouble by throwing, and the exit status is decided in one
 * place. The table is constant data, and rows are handed out as pointers or spans into it. The
 * demo has no row and goes through Guarded directly.
 */
#include "apps/parlora/commands.h"

#include <exception>
#include <ostream>

#include "apps/parlora/messageloop.h"
#include "apps/parlora/outputguard.h"
#include "apps/parlora/usageerror.h"

namespace parlora {
namespace {

// The rows hold only spans of these arrays, so the arrays need names and static storage rather
// than being written inside the table. Values are positional: the second is true where the usage
// text shows a value after the option, the third where the option names a file the command writes.
// The usage strings are separate text, so a new option has to be added both here and there.
constexpr OptionSpec kLookOptions[] = {{"--html", true, true}, {"--title", true}};
constexpr OptionSpec kListOptions[] = {{"--count", true}};
// --oldhtml takes no value of its own; it changes what is appended to the file given with --out.
constexpr OptionSpec kXmlOptions[] = {{"--out", true, true}, {"--oldhtml", false}};
// Every option here except --dialect names an output file, hence the third value on the other
// five.
constexpr OptionSpec kExportOptions[] = {{"--dialect", true},     {"--out", true, true},
                                         {"--links", true, true}, {"--xml", true, true},
                                         {"--dic", true, true},   {"--wordlist", true, true}};
// The file to merge is a plain word and the result goes into the user's dictionary, so no option
// here is marked as an output file.
constexpr OptionSpec kMergeOptions[] = {
    {"--start", true}, {"--compare", true}, {"--mode", true}, {"--run", false}};
// Options belong to their command: --pos takes a number here (2 for nouns), but a name such as n
// or adj in import, and --count is a bare switch here while list expects a number after it.
constexpr OptionSpec kWordsOptions[] = {{"--pos", true}, {"--wrap", false}, {"--count", false}};
constexpr OptionSpec kOptionsOptions[] = {{"--ui", true}};
// --dict is the one option in these tables that sets the fourth value, and it leaves the third
// false although import stores into that dictionary. --protocol, the log file, is the ordinary
// output here. Since the values are positional, reordering the fields of OptionSpec would silently
// change what these rows mean.
constexpr OptionSpec kImportOptions[] = {{"--dict", true, false, true},
                                         {"--separator", true},
                                         {"--pos", true},
                                         {"--protocol", true, true},
                                         {"--run", false},
                                         {"--merge", false},
                                         {"--subject-areas", true},
                                         {"--encoding", true},
                                         {"--verbose", false},
                                         {"--pair", true}};
constexpr OptionSpec kEditOptions[] = {{"--extended", false}};
constexpr OptionSpec kLookupOptions[] = {{"--modeless", false}};

// clang-format off
constexpr CommandRow kCommands[] = {
  {"look", "WORD... [--html FILE [--title T]]",
   "the entries as text, translations marked; --html writes the library's HTML page",
   "Each entry as the host shows it, one after another. With --html FILE (one word) the\n"
   "library's HTML page of the entry as shown (every dictionary's senses, yours too) is\n"
   "written to FILE, with the title T.\n",
   kLookOptions, 1, -1, &RunLook, true},
  {"list", "[PREFIX] [--count N]",
   "the headwords of the dictionaries in their order, from PREFIX on",
   "The headwords of the demo dictionary and yours, one a line, in the engine's order,\n"
   "from the first at or after PREFIX (case does not matter); N of them (20 unless told).\n"
   "A headword whose index reads as damaged is named on standard error and the run fails;\n"
   "look, edit, xml, words and the exports name damage in the rest of the entry too.\n",
   kListOptions, 0, 1, &RunList, true},
  {"xml", "WORD... [--out FILE [--oldhtml]]",
   "the entry XML of the words; --out appends it (or with --oldhtml the HTML) to FILE",
   "The entry XML of the words as one document. --out FILE appends it to FILE instead;\n"
   "with --oldhtml the library's HTML of each entry is appended.\n",
   kXmlOptions, 1, -1, &RunXml, true},
  {"export", "--dialect plain|tei|tm WORD... --out FILE [--links FILE] | [--xml F | --dic F | --wordlist F]",
   "the entries in an exchange format; without words your whole dictionary (export dialog)",
   "plain and tei write the entry XML of the exchange format, tm a terminology list.\n"
   "With tei, --links FILE (another file) gets a page of links into the export.\n"
   "Without words the library's export dialog writes your dictionary: --xml F as XML,\n"
   "--dic F as a spelling dictionary (one translation a line); with neither it is yours.\n"
   "--wordlist F writes it as a word list of tagged lines that import reads back into\n"
   "the same entries; what such lines cannot carry is listed, and the rest written.\n",
   kExportOptions, 0, -1, &RunExport, true},
  {"merge", "[FILE] [--start WORD] [--compare all|user|system|additional] "
            "[--mode all|existing|take-source|keep-target] [--run]",
   "merges another dictionary file into yours through the library's merge dialog",
   "parlora fills the merge dialog as a person would; --run presses Merge, otherwise the\n"
   "dialog is yours to finish. The entries dialog of the modes all and existing is yours.\n",
   kMergeOptions, 0, 1, &RunMerge},
  {"words", "WORD [--pos N] [--wrap] [--count]",
   "the translations of the entry, one a line; --wrap as an XML list, --count how many",
   "--pos N keeps the translations of part of speech N (1 verb, 2 noun, 3 adjective, ...).\n",
   kWordsOptions, 1, 1, &RunWords, true},
  {"edit", "WORD [--extended]",
   "edits the entry in your dictionary in the library's Edit Dictionary Entry dialog",
   "At a terminal the dialog is shown on the screen, the entry text chosen at its\n"
   "headword: the arrow keys go from field to field, Enter edits the chosen field (its\n"
   "dialog opens: type, Enter for OK), Alt+S saves, Escape cancels. Tab and Shift-Tab go\n"
   "round the buttons and back to the entry text; Alt and an underlined letter presses a\n"
   "button or goes to a field; a mouse click works where the terminal reports it.\n"
   "With standard input or output not a terminal (or --player) the dialog (433; 10433\n"
   "with --ui en) prints the entry text with its fields as [N|text] and takes actions,\n"
   "one a line (in the dialog, \"help\" lists them all):\n"
   "  field 433 N      select field N         edit 433 N   edit field N in its dialog\n"
   "  key 433 right    the next field (left, up, down: others; delete: delete it)\n"
   "  click 304 / 306  add / delete a definition (sense)\n"
   "  click 305 / 307  add / delete a translation of the selected sense\n"
   "  click 303        edit the selected field (as edit 433 N)\n"
   "  click 1          Save: store the entry      click 2 or escape: Cancel\n"
   "The dialogs a field opens take type ID TEXT, check ID on|off, choose ID TEXT, click ID;\n"
   "a message box takes yes, no, ok or cancel. An entry only the demo dictionary holds is\n"
   "copied into yours first, when you agree (yes). --extended opens it in extended coding,\n"
   "where the word dialogs edit complements too. The README shows three edits worked through.\n"
   "edit opens a word a dictionary holds; a new word is made in the look-up window:\n"
   "parlora lookup WORD, then New (Alt+N; click 304).\n",
   kEditOptions, 1, 1, &RunEdit},
  {"lookup", "[WORD] [--modeless]",
   "the library's look-up window for WORD: search, page, read entries, New and Edit",
   "The window's controls are listed as for any dialog; besides the usual actions: scroll\n"
   "1307 up|down|pageup|pagedown|top pages the headword list, double 1307 N searches item\n"
   "N, rightclick ID X Y, wait MS (the entry shows 100 ms after a choice), resize W H,\n"
   "maximize, restore, hover ID. New (304) and Edit (303) open the entry dialog; its Save\n"
   "stores into your dictionary. --modeless runs the window in the host's message loop.\n",
   kLookupOptions, 0, 1, &RunLookup},
  {"import", "FILE [--dict D] [--pair PAIR] [--separator S|tab] [--pos n|propn|v|adj|adv] [--protocol P] [--subject-areas A,B] [--encoding utf-8|windows-1252] [--verbose] [--run [--merge]]",
   "imports a word list (one entry a line) into the dictionary D through the library's dialog",
   "The import dialog opens filled in: FILE chosen with Select, D with Create (made when\n"
   "it does not exist), the separator (\"@@@\" unless told), the part of speech and the log\n"
   "file (D's name with .prt unless told). --run presses Import: a progress bar shows on\n"
   "standard error, Ctrl-C (or a hang-up, or a termination) cancels: the lines done stay\n"
   "stored, the log is closed, and the exit status is 128 + the signal (130 for Ctrl-C); a\n"
   "second signal hurries that but does not cut it short; --merge answers Yes when the\n"
   "library offers to merge D into your dictionary.\n"
   "--subject-areas A,B (at most 13, names as the subject-area tree shows them, case\n"
   "ignored) checks those areas in the Subject Areas dialog: every imported line gets them.\n"
   "A UTF-8 or UTF-16 list, also one picked with Select, is recognised and read line by\n"
   "line into Windows-1252 (--encoding decides; the encoding read is said); a line\n"
   "with a character Windows-1252 lacks is refused. The refused lines are counted by\n"
   "reason at the end; --verbose lists the first 20 line numbers of each.\n"
   "The list's words are of your dictionary's language pair, and so is a new D; --pair\n"
   "PAIR (parlora --help lists them) asks for that pair: your dictionary, and D when it\n"
   "exists, must keep it (with --user-dict, a missing dictionary is made for it).\n",
   kImportOptions, 1, 1, &RunImport},
  {"options", "[--ui de|en|fr]",
   "shows the options; --ui saves the interface language for every later run",
   "Without --ui: the interface language, your dictionary and the options file. A --ui\n"
   "given with any other command holds for that run only.\n",
   kOptionsOptions, 0, 0, &RunOptions},
  {"shell", "", "a prompt that takes these commands one a line",
   "Commands one a line, without \"parlora\"; \"set ui de|en|fr\" saves the interface\n"
   "language, help lists the commands, quit (or the end of the input) ends.\n",
   {}, 0, 0, &RunShell},
  {"help", "[COMMAND]", "this text, or the help of one command", "", {}, 0, 1, &RunHelp},
};
// clang-format on

}  // namespace

// The span refers to the static table, so callers may keep it, and it lists the commands in the
// order written above.
std::span<const CommandRow> Commands() { return kCommands; }

// Compares whole names, case included: neither "Look" nor "loo" finds look. The result points into
// the static table and stays valid for the whole run; an unknown name gives null, which the caller
// must test before using the row.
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
    // The body's own result becomes the exit status unless it throws, so a handler can report
    // failure either by returning a status or by throwing.
    status = body();
  } catch (const UsageError& error) {
    // This handler stands before the general one so that a mistake in the command line gets
    // kExitUsage and not kExitFailure.
    context.err << "parlora: " << error.what() << "\n";
    status = kExitUsage;
  } catch (const std::exception& error) {
    context.err << "parlora: " << error.what() << "\n";
    status = kExitFailure;
  }
  // Reached after a caught error as well as after success, because windows opened before the
  // failure may still have messages waiting. The status is already settled here, so nothing the
  // loop does changes it.
  RunMessageLoop();
  // Flushed after the loop, so that output written while messages are handled is included.
  context.out.flush();
  return status;
}

// True when --help stands among the arguments (before a "--").
bool AsksForHelp(std::span<const std::string> args) {
  for (const std::string& arg : args) {
    // What follows "--" is left alone, so "look -- --help" is not taken as a request for help,
    // whereas "look Haus --help" is.
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

int RunCommandLine(CommandContext& context, std::span<const std::string> args) {
  return Guarded(context, [&] {
    // Has to come first: args[0] and subspan(1) below both need at least one argument. With
    // exactly one, subspan(1) is simply empty.
    if (args.empty()) throw UsageError("no command given");
    const CommandRow* row = FindCommand(args[0]);
    if (row == nullptr) throw UsageError("unknown command \"" + args[0] + "\" (try help)");
    // Asked before parsing and counting, so "words --help" prints the help although the word it
    // requires is absent, and no handler runs.
    if (AsksForHelp(args.subspan(1))) {
      context.out << CommandHelp(*row);
      return 0;
    }
    const Invocation invocation = ParseArguments(args[0], args.subspan(1), row->options);
    const int words = static_cast<int>(invocation.words.size());
    // A negative maxWords switches off the upper limit. For merge (0 to 1), two words are refused
    // with its usage line; for look (1 to -1), none is refused but five pass. Handlers can
    // therefore rely on the minimum in their row, for example on a first word in words or edit.
    if (words < row->minWords || (row->maxWords >= 0 && words > row->maxWords)) {
      throw UsageError("usage: parlora " + std::string(row->name) + " " + std::string(row->usage));
    }
    // Runs before the handler, so an output can be refused before the command has done any work.
    // No result is looked at here, so a refusal has to arrive as an exception, which Guarded
    // reports.
    RefuseDictionaryOutputs(context.session, invocation, row->options);
    return row->handler(context, invocation);
  });
}

// With no row there is no help request, word count or output check; RunDemo gets an empty
// Invocation and must not expect words or options in it. Errors, the message loop and the flush
// are handled as for any command.
int RunDemoCommand(CommandContext& context) {
  return Guarded(context, [&] { return RunDemo(context, Invocation{}); });
}

}  // namespace parlora
