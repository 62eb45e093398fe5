// import FILE: the library's word-list import dialog, filled as a person would fill it (the
// word list chosen with Select, the dictionary with Create, then the separator, the part of
// speech and the log file), then shown at the terminal for the person to go on; --run
// presses Import at once and --merge answers the merge question with Yes.
//
// While the import runs, a progress bar on standard error shows the lines read, the share,
// the rate and the time left: redrawn at most ten times a second on a terminal, otherwise a
// line per 5 %. The first Ctrl-C (hang-up, termination) presses the progress dialog's
// Cancel (the lines done stay stored, the log is closed); a second hurries that. The
// handler only sets a flag that the progress hook reads between lines.
//
// --subject-areas A,B,... gives the imported lines their default subject areas as a person
// would: after Create, the Subject Areas button opens the tree, each named row is found by
// the name it shows (case ignored; every branch is opened when a name is not in sight) and
// marked with the Space key, which marks that row alone, not its ancestors, and OK takes
// the set. A name no row shows is a usage error naming it: the dialog is cancelled and
// nothing is imported.
//
// A word list that cannot be read (missing, a folder, a device or a pipe, or empty under
// --run) is refused before the dialog opens, so that nothing (no dictionary, no log file)
// is made for it. The import reads a UTF-8 or UTF-16 list (a byte-order mark, or lines that
// are mostly valid UTF-8; --encoding decides otherwise) line by line into Windows-1252,
// whichever way the list was chosen; a line holding a character the code page lacks is
// refused and named, and the encoding read is said in every case.
//
// With --run nothing waits for a person: a store that fails is retried once (Retry in the
// library's question), then given up (Cancel: the line is protocolled as not stored) and
// the run goes on; a dialog left open is cancelled. At the end the refused lines are
// counted by reason (--verbose: the first line numbers of each). The exit status is 1 when
// an error box showed, when the run was cancelled, or when lines failed and none was
// stored.

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/damagedindex.h"
#include "apps/parlora/dictionaryprobe.h"
#include "apps/parlora/filename.h"
#include "apps/parlora/filepaths.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/importtally.h"
#include "apps/parlora/importtarget.h"
#include "apps/parlora/languagepairs.h"
#include "apps/parlora/progressbar.h"
#include "apps/parlora/refusalcause.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/wordlistencoding.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/uidriver.h"
#include "platform/files/scratchname.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/win/charcase.h"
#include "shell/importexports.h"

namespace parlora {
namespace {

constexpr int kListEdit = 1329;
constexpr int kSelectButton = 1332;
constexpr int kSeparatorCombo = 1505;
constexpr int kCreateButton = 1336;
constexpr int kProtocolEdit = 1330;
constexpr int kSubjectAreasButton = 1337;
constexpr int kAreaTree = 1325;          // in the subject areas dialog
constexpr std::size_t kMaxAreas = 13;    // the tree's check limit
constexpr std::size_t kMaxRows = 10000;  // rows opened while looking for the names

struct PosOption {
  const char* code;
  int button;
};
constexpr PosOption kPosButtons[] = {
    {"n", 1325}, {"propn", 1328}, {"v", 1326}, {"adj", 1327}, {"adv", 1331}};

// The terminal player answers everything, except the merge question when --run gave the
// answer already.
class ImportResponder : public UiResponder {
 public:
  ImportResponder(UiResponder* terminal, bool run, bool merge, std::ostream& out)
      : m_terminal(terminal), m_run(run), m_merge(merge), m_out(out) {}
  void PlayDialog(UINT templateId, DialogPlayer& player) override {
    if (m_terminal == nullptr) throw CommandError("nobody answers the dialog");
    const bool mergeDialog = templateId % 10000 == kMergeTemplate;
    const std::size_t boxes = m_boxes;
    m_terminal->PlayDialog(templateId, player);
    // A merge that ran ends with its box; a dialog closed without one merged nothing (its
    // Cancel, or the end of the input with nobody there to answer it).
    if (mergeDialog && m_boxes == boxes) m_mergeSkipped = true;
  }
  int AnswerMessageBox(const MessageBoxRecord& box) override {
    ++m_boxes;
    if (m_run && IsSaveError(box)) {
      // Retry once; a store that fails twice will not succeed by asking again.
      const bool retry = !m_retried;
      m_retried = true;
      return retry ? IDRETRY : IDCANCEL;
    }
    if (m_run) {
      m_failed = m_failed || (box.type & 0xF0) == MB_ICONSTOP;  // an error box: the run failed
      EndCurrentProgressLine();
      m_out << ForTerminal(box.text) << "\n";
      if ((box.type & 0x0F) == MB_YESNO) return m_merge ? IDYES : IDNO;
      if ((box.type & 0x0F) == MB_OK) return IDOK;
    }
    return m_terminal != nullptr ? m_terminal->AnswerMessageBox(box) : IDCANCEL;
  }
  std::optional<std::string> AnswerFileDialog(bool open, const std::string& suggested) override {
    return m_terminal != nullptr ? m_terminal->AnswerFileDialog(open, suggested) : std::nullopt;
  }
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>& commands) override {
    return m_terminal != nullptr ? m_terminal->AnswerPopupMenu(commands) : 0;
  }
  bool Failed() const { return m_failed; }
  // The merge the import offered was asked for, but its dialog closed without merging.
  bool MergeSkipped() const { return m_mergeSkipped; }
  ImportTally& Tally() { return m_tally; }
  // What the import said of the list at its end: whether it changed while it was read.
  const std::optional<ImportListReport>& Ended() const { return m_ended; }
  // The encoding read, said once.
  void SayEncoding() {
    if (!m_opened || m_encodingSaid) return;
    m_encodingSaid = true;
    EndCurrentProgressLine();
    m_out << "The word list is read as " << EncodingName(m_opened->encoding)
          << (m_opened->encoding == ImportListEncoding::Windows1252
                  ? ".\n"
                  : " and imported in Windows-1252.\n");
  }

  // The library's line hook: each line starts with a fresh retry.
  static void OnLine(void* context, const ImportLineReport& report) {
    auto* self = static_cast<ImportResponder*>(context);
    self->m_retried = false;
    self->m_tally.Add(report);
  }
  // Under --run nobody looks at a dialog: a wrong guess of the encoding shows before the run.
  static void OnList(void* context, const ImportListReport& report) {
    auto* self = static_cast<ImportResponder*>(context);
    (report.ended ? self->m_ended : self->m_opened) = report;
    if (!report.ended && self->m_run) self->SayEncoding();
  }

 private:
  // The import asks Retry or Cancel only when a store failed (message 309).
  static bool IsSaveError(const MessageBoxRecord& box) {
    return (box.type & 0x0F) == MB_RETRYCANCEL;
  }

  // The merge dialog's template (454; 10454 under the English interface).
  static constexpr UINT kMergeTemplate = 454;

  UiResponder* m_terminal;
  bool m_run;
  bool m_merge;
  std::ostream& m_out;
  bool m_failed = false;
  bool m_retried = false;
  bool m_encodingSaid = false;
  std::size_t m_boxes = 0;  // message boxes answered
  bool m_mergeSkipped = false;
  ImportTally m_tally;
  std::optional<ImportListReport> m_opened;
  std::optional<ImportListReport> m_ended;
};

// A dictionary this run made that holds no entry stays, and is said: another process may have
// opened the new name meanwhile and be storing into it, and nothing tells that process from
// none until it writes; removing the name then would lose what it stores.
void SayEmptyDictionaryStays(const std::string& path, std::ostream& err) {
  // Opened as a writer: a reader's connection would leave the engine's log beside the file.
  const DictionaryProbe probe(path, true);
  int count = -1;
  if (!probe.Opened() ||
      DictGetEntryCount(probe.Handle(), DictionaryProbe::kSlot, "3", &count) != LEX_OK ||
      count != 0)
    return;
  err << "parlora: no entry was stored; the new dictionary \"" << path
      << "\" stays, empty: remove it when no other program uses it\n";
}

// Whether the file holds no byte (read one at most).
bool IsEmptyFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in.peek() == std::ifstream::traits_type::eof();
}

int PosButton(const std::string& code) {
  for (const PosOption& option : kPosButtons)
    if (code == option.code) return option.button;
  throw UsageError("--pos takes n, propn, v, adj or adv, not \"" + code + "\"");
}

// The names of --subject-areas: split at commas, blanks around each dropped, a name given
// twice (case ignored) kept once, since marking it again would take the mark away.
std::vector<std::string> AreaNames(std::string_view option) {
  std::vector<std::string> names;
  for (std::size_t from = 0; from <= option.size();) {
    const std::size_t comma = std::min(option.find(',', from), option.size());
    std::string_view name = option.substr(from, comma - from);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (name.empty()) throw UsageError("--subject-areas has an empty name");
    std::string cp1252 = ArgumentToWindows1252(name);
    bool twice = false;
    for (const std::string& seen : names)
      twice = twice || win::CompareNoCase1252(seen, cp1252) == 0;
    if (!twice) names.push_back(std::move(cp1252));
    from = comma + 1;
  }
  if (names.size() > kMaxAreas)
    throw UsageError("--subject-areas takes at most " + std::to_string(kMaxAreas) + " names");
  return names;
}

// The tree's row showing `name`, -1 when none does (row 0, the root, is no subject area).
int AreaRow(const DialogPlayer& p, const std::string& name) {
  const std::vector<std::string> rows = p.Items(kAreaTree);
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (win::CompareNoCase1252(rows[i], name) == 0) return static_cast<int>(i);
  return -1;
}

// Opens the branches of the tree, top to bottom, until every name is in sight: "+" toggles
// a row, so a row that was open (its rows went away) gets "+" once more. A hierarchy that
// runs in a circle would open without end: the walk stops after kMaxRows rows.
void OpenBranches(DialogPlayer& p, const std::vector<std::string>& names) {
  const auto allInSight = [&] {
    return std::all_of(names.begin(), names.end(),
                       [&](const std::string& name) { return AreaRow(p, name) >= 0; });
  };
  for (std::size_t i = 1; i < p.Items(kAreaTree).size() && i < kMaxRows && !allInSight(); ++i) {
    const std::size_t before = p.Items(kAreaTree).size();
    p.ChooseIndex(kAreaTree, static_cast<int>(i)).PressChar(kAreaTree, '+');
    if (p.Items(kAreaTree).size() < before) p.PressChar(kAreaTree, '+');
  }
}

// Why the areas were not set: names no row shows (the person's mistake), or the dialog
// did not take them.
struct AreaFailure {
  std::string unknown;
  std::string failure;
  bool Any() const { return !unknown.empty() || !failure.empty(); }
};

// Plays the subject areas dialog: marks the named rows and presses OK. A name no row shows
// cancels the dialog, as does an OK that does not close it (its box said why).
AreaFailure MarkAreas(DialogPlayer& p, const std::vector<std::string>& names) {
  OpenBranches(p, names);
  std::string unknown;
  for (const std::string& name : names) {
    const int row = AreaRow(p, name);
    if (row < 0)
      unknown += (unknown.empty() ? "\"" : ", \"") + ForTerminal(name) + "\"";
    else
      p.ChooseIndex(kAreaTree, row).PressChar(kAreaTree, ' ');
  }
  if (!unknown.empty()) {
    p.Click(IDCANCEL);
    return {unknown, {}};
  }
  p.Click(IDOK);
  if (!p.IsOpen()) return {};
  p.Click(IDCANCEL);
  return {{}, "the subject areas dialog did not take the areas"};
}

// What the command line asks of the import, checked before the dialog opens.
struct ImportRequest {
  std::string listPath;
  std::optional<std::string> dict;
  std::optional<std::string> separator;
  std::optional<std::string> protocol;
  std::optional<std::string> pos;
  bool run = false;
  bool merge = false;
  bool verbose = false;
  std::optional<ImportListEncoding> encoding;
  int posButton = 0;
  std::vector<std::string> areas;
  std::optional<std::string> log;  // the log's name: --protocol, or the dictionary's default
  bool dictIsNew = false;          // a D that Create makes
};

// The command line read and judged: a usage error, a dictionary that cannot be the target, a
// log that cannot be begun or a list that cannot be read is refused before anything is made.
ImportRequest ReadImportRequest(CommandContext& context, const Invocation& invocation) {
  ImportRequest request;
  request.listPath = invocation.words.at(0);
  const std::string& listPath = request.listPath;
  CheckFileName("import", listPath);
  request.dict = invocation.Value("--dict");
  request.separator = invocation.Value("--separator");
  request.protocol = invocation.Value("--protocol");
  request.pos = invocation.Value("--pos");
  request.run = invocation.Has("--run");
  request.merge = invocation.Has("--merge");
  const std::optional<std::string> areaOption = invocation.Value("--subject-areas");
  const std::optional<std::string> encodingOption = invocation.Value("--encoding");
  request.verbose = invocation.Has("--verbose");
  const std::optional<std::string>& dict = request.dict;
  if (encodingOption) {
    request.encoding = EncodingNamed(*encodingOption);
    if (!request.encoding) throw UsageError("--encoding takes utf-8 or windows-1252");
  }
  const int pair = context.session.LanguagePair();
  // On the command line parlora takes --pair for the session before the command runs; at
  // the shell's prompt the session is open already.
  if (const std::optional<std::string> asked = invocation.Value("--pair");
      asked && ParseLanguagePair(*asked) != pair) {
    throw CommandError("your dictionary is of the language pair " + DescribeLanguagePair(pair) +
                       ", not " + DescribeLanguagePair(ParseLanguagePair(*asked)) +
                       "; start parlora with --pair and a --user-dict of that pair");
  }
  if (request.run && !dict) throw UsageError("--run needs --dict D: the dictionary to import into");
  if (request.merge && !request.run) throw UsageError("--merge answers the question after --run");
  request.posButton = request.pos ? PosButton(*request.pos) : 0;
  if (request.separator && request.separator->empty())
    throw UsageError("--separator needs a text (or \"tab\")");
  // The areas are written into the target's list: without a target they would go into
  // the user's own dictionary.
  if (areaOption && !dict) throw UsageError("--subject-areas needs --dict D");
  if (areaOption) request.areas = AreaNames(*areaOption);
  // A folder is no dictionary file: Create would make "D.de" beside it.
  if (dict && !dict->empty() && FolderExists(*dict))
    throw CommandError("--dict \"" + *dict +
                       "\" is a folder; name the dictionary file; nothing was imported");
  // The dialog imports into a dictionary of its own, which it opens beside yours: one the
  // session holds open already (yours, the demo) it refuses as "already opened".
  if (dict && !dict->empty() && LexIsDictionaryFile(context.session.Handle(), dict->c_str()) != 0)
    throw CommandError("--dict \"" + *dict +
                       "\" is a dictionary parlora has open (yours or the demo); import into a "
                       "new file and merge it into yours with --run --merge; nothing was imported");
  // The log's default is named here, from the dictionary file's own name: the dialog's own
  // would cut the path at its last dot, a folder's included.
  request.log = request.protocol           ? request.protocol
                : (dict && !dict->empty()) ? std::optional<std::string>(LogNameFor(*dict))
                                           : std::nullopt;
  // The log is written beside its name until the run ends: one a killed run left goes.
  if (request.log) context.session.Sweeps().Sweep(FolderOf(FullPath(*request.log)));
  if (const std::optional<std::string> problem =
          ImportTargetProblem(dict, request.log, pair, context.session.Sweeps()))
    throw CommandError(*problem);
  request.dictIsNew = dict && !dict->empty() && !FileExists(*dict);
  // Before the dialog: its Create would make the dictionary for a list that cannot be read.
  if (IsSpecialFile(listPath))
    throw CommandError("the word list \"" + listPath +
                       "\" is not a regular file (a device or a pipe); nothing was imported");
  if (const int error = CannotRead(listPath); error != 0)
    throw CommandError("cannot read the word list \"" + listPath + "\": " + std::strerror(error) +
                       "; nothing was imported");
  if (request.run && IsEmptyFile(listPath))
    throw CommandError("the word list \"" + listPath +
                       "\" is empty: no line was read; nothing was imported");
  return request;
}

// What the dialog did with the request.
struct DialogOutcome {
  AreaFailure areaFailure;
  bool notRun = false;
  std::optional<int> otherPair;  // of a dictionary D that exists
  std::string otherPath;         // D as the dialog named it (UTF-8)
  std::string targetPath;        // the dictionary file the dialog imports into (UTF-8)
  std::string typedLog;          // the log's name given to the dialog (UTF-8)
};

// Fills the import dialog as a person would and presses Import under --run (the progress
// bar and the stop signals for the run's length); without --run the person goes on.
DialogOutcome PlayImportDialog(CommandContext& context, const ImportRequest& request,
                               ImportResponder& responder, std::optional<ScopedProgressBar>& bar,
                               std::optional<CtrlCStopsRun>& interrupts) {
  UiDriver& ui = UiDriver::Current();
  const int pair = context.session.LanguagePair();
  const std::optional<std::string>& dict = request.dict;
  // The dialog shows the list by its own name and reads it (converted line by line) itself.
  const std::string list = ArgumentToWindows1252(request.listPath);
  DialogOutcome outcome;
  ui.ExpectDialog(0, [&](DialogPlayer& p) {
    ui.ExpectFileDialog(list);
    p.Click(kSelectButton);
    if (dict) {
      ui.ExpectFileDialog(ArgumentToWindows1252(*dict));
      p.Click(kCreateButton);
      // Create opens an existing D as it is, as the active dictionary: words of this pair
      // stored in a dictionary of another would be read in the wrong languages.
      const std::optional<int> target =
          OpenDictionaryPair(context.session.Handle(), LEX_DICT_ACTIVE);
      // The file Create made or opened, which may be D with the pair's extension added.
      DictListEntry open[LEX_DICT_COUNT] = {};
      if (DictGetDictList(context.session.Handle(), open) == 0 &&
          !SamePath(open[0].path, context.session.Paths().userDictionary))
        outcome.targetPath = open[0].path;
      if (target && *target != pair) {
        outcome.otherPair = target;
        outcome.otherPath = outcome.targetPath;
        return void(p.Click(IDCANCEL));
      }
    }
    if (!request.areas.empty()) {
      // Import is enabled once the list is chosen and the target is set up: only then the
      // tree belongs to the target.
      if (p.IsEnabled(IDOK)) {
        ui.ExpectDialog(
            0, [&](DialogPlayer& tree) { outcome.areaFailure = MarkAreas(tree, request.areas); });
        p.Click(kSubjectAreasButton);
      } else {
        outcome.areaFailure.failure = "the word list or the dictionary was not set up";
      }
      if (outcome.areaFailure.Any()) return void(p.Click(IDCANCEL));
    }
    if (request.protocol)
      outcome.typedLog = *request.protocol;
    else if (dict && !dict->empty())
      outcome.typedLog = LogNameFor(outcome.targetPath.empty() ? *dict : outcome.targetPath);
    if (request.protocol || (dict && !dict->empty()))
      p.Type(kProtocolEdit, ArgumentToWindows1252(outcome.typedLog));
    if (request.separator && *request.separator == "tab")
      p.ChooseIndex(kSeparatorCombo, 0);
    else if (request.separator)
      p.Type(kSeparatorCombo, ArgumentToWindows1252(*request.separator));
    if (request.posButton != 0) p.Check(request.posButton);
    if (request.run && p.IsEnabled(IDOK)) {
      bar.emplace("lines");
      interrupts.emplace();
      SetImportProgressHook(&DrawProgressUntilStopped);
      p.Click(IDOK);
    }
    if (!p.IsOpen()) return;
    if (!request.run) {
      // A Ctrl-C, hang-up or termination while the person works the dialog cancels the
      // import it started, as the progress dialog's Cancel does.
      interrupts.emplace();
      SetImportProgressHook(&DrawProgressUntilStopped);
      return responder.PlayDialog(0, p);
    }
    // Nothing was read (or Import never became possible): nobody is there to go on.
    outcome.notRun = true;
    p.Click(IDCANCEL);
  });
  StartImportDlg(context.session.Handle(), context.session.Value(), nullptr, 0, "", 0);
  return outcome;
}

// The summary and the exit status of a run the dialog ended.
int ReportImport(CommandContext& context, const ImportRequest& request,
                 const DialogOutcome& outcome, ImportResponder& responder,
                 const std::optional<CtrlCStopsRun>& interrupts) {
  const std::optional<std::string>& dict = request.dict;
  const int pair = context.session.LanguagePair();
  // Without --dict the dialog's target is the person's to choose: none may be named here.
  const std::string made = outcome.targetPath.empty() ? dict.value_or("") : outcome.targetPath;
  if (request.dictIsNew && responder.Tally().Stored() == 0 && FileExists(made))
    SayEmptyDictionaryStays(made, context.err);
  UiDriver::Current().VerifyDone();
  if (outcome.otherPair) {
    throw CommandError(
        "the dictionary \"" + (outcome.otherPath.empty() ? *dict : outcome.otherPath) +
        "\" is of the language pair " + DescribeLanguagePair(*outcome.otherPair) + ", not " +
        DescribeLanguagePair(pair) + " as your dictionary; nothing was imported");
  }
  if (!outcome.areaFailure.unknown.empty())
    throw UsageError("no subject area is named " + outcome.areaFailure.unknown +
                     "; nothing was imported");
  if (!outcome.areaFailure.failure.empty())
    throw CommandError(outcome.areaFailure.failure + "; nothing was imported");
  const ImportTally& tally = responder.Tally();
  responder.SayEncoding();
  tally.Print(context.out, request.verbose, request.pos ? *request.pos : "n");
  // The dialog gives a name without the pair's extension that extension: the file is named.
  if (!outcome.targetPath.empty() && NameOf(outcome.targetPath) != NameOf(*dict))
    context.out << "The dictionary file is \"" << ForTerminal(outcome.targetPath) << "\".\n";
  const std::optional<ImportListReport>& ended = responder.Ended();
  if (outcome.notRun) {
    // Stopped (Ctrl-C, a hang-up, a termination) before the first line: the list was never
    // the cause.
    if (interrupts && (interrupts->Stopped() || StopRequested()))
      throw CommandError("the import was stopped before its first line; nothing was imported");
    // The log could not be begun: its cause, not the list's.
    if (ended && ended->protocolError != 0)
      throw CommandError("cannot begin the log \"" + ForTerminal(outcome.typedLog) +
                         "\": " + RefusalCause(ended->protocolError) + "; nothing was imported");
    throw CommandError("no line was read; nothing was imported");
  }
  // Another import wrote the log's name at the same time: this run's log has a name of its own.
  if (ended && !ended->protocolTaken.empty())
    context.out << "Another import wrote the log \"" << ForTerminal(outcome.typedLog)
                << "\" at the same time: this run's log is \""
                << ForTerminal(JoinPath(FolderOf(outcome.typedLog), ended->protocolTaken))
                << "\".\n";
  // The log could not be written whole (a full disk): a file that stood at its name is as it
  // was; a new one holds the lines written before the failure. The import ends there.
  if (ended && ended->protocolError != 0) {
    context.err << "parlora: cannot write the log \"" << ForTerminal(outcome.typedLog)
                << "\": " << std::strerror(ended->protocolError) << "; ";
    if (ended->protocolNew)
      context.err << "the log holds the results of the first " << ended->protocolLines << " lines";
    else
      context.err << "the file at that name is as it was";
    context.err << ", " << std::max(0L, ended->counted - ended->read)
                << " lines of the list were never read, and the lines stored stay stored\n";
    return kExitFailure;
  }
  // The list was cut or grew while it was read: the import cannot be complete.
  if (ended && ended->changed) {
    context.err << "parlora: the word list changed while it was imported (" << ended->counted
                << " lines when it began, " << ended->read
                << " read before it ended); the import is not complete\n";
    return kExitFailure;
  }
  // The file itself is damaged: named once, and no line from there on was tried.
  if (!tally.FileDamage().empty()) {
    context.err << "parlora: " << DamagedFileText(made, tally.FileDamage())
                << "; nothing was imported from line " << tally.FileDamageLine() << " on\n";
    return kExitFailure;
  }
  // A cancelled run keeps the lines stored before it, as the summary says; like a cancelled
  // merge or export it is not a success.
  if (interrupts && interrupts->Stopped()) return kExitFailure;
  if (tally.Stored() == 0 && tally.Failed() > 0) {
    context.err << "parlora: no line of the word list was stored\n";
    return kExitFailure;
  }
  if (responder.MergeSkipped()) {
    context.err << "parlora: the merge dialog was closed without merging: nothing was merged "
                   "into your dictionary; the imported entries are in \""
                << ForTerminal(made) << "\"\n";
    return kExitFailure;
  }
  return responder.Failed() ? kExitFailure : 0;
}

}  // namespace

int RunImport(CommandContext& context, const Invocation& invocation) {
  const ImportRequest request = ReadImportRequest(context, invocation);
  UiDriver& ui = UiDriver::Current();
  UiResponder* terminal = ui.SetResponder(nullptr);
  ImportResponder responder(terminal, request.run, request.merge, context.out);
  ui.SetResponder(&responder);
  SetImportLineHook(&ImportResponder::OnLine, &responder);
  SetImportListHook(&ImportResponder::OnList, &responder);
  SetImportListEncoding(request.encoding ? *request.encoding : ImportListEncoding::Detect);
  struct Restore {
    UiDriver& ui;
    UiResponder* previous;
    ~Restore() {
      ui.SetResponder(previous);
      SetImportProgressHook(nullptr);
      SetImportLineHook(nullptr, nullptr);
      SetImportListHook(nullptr, nullptr);
      SetImportListEncoding(ImportListEncoding::Detect);
    }
  } restore{ui, terminal};
  std::optional<ScopedProgressBar> bar;
  std::optional<CtrlCStopsRun> interrupts;
  const DialogOutcome outcome = PlayImportDialog(context, request, responder, bar, interrupts);
  return ReportImport(context, request, outcome, responder, interrupts);
}

}  // namespace parlora
