// export [--xml F | --dic F]: the whole active dictionary through the library's export
// dialog (below), with a progress bar on standard error as the import's: the spelling
// export's headwords as the library reports them, the XML export's entries as the entry
// writer builds them; entries either export leaves out (they did not load, or their XML did
// not build) are named on standard error and make the exit status 1. export --dialect plain|tei|tm
// WORD... --out FILE
// [--links FILE]: the entries in an exchange format. As the host does: parlora opens the streams,
// makes one call of the edit model per headword in the order given, and closes them; the link
// file's lines point at the output file by its name. A word no dictionary holds is named on
// standard error and makes the exit status 1; the others are still exported.
//
// The first Ctrl-C (hang-up, termination) cancels an export of the whole dictionary (a
// second hurries that); the target of a cancelled or failed export is left as it was.

#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/countingwriter.h"
#include "apps/parlora/damagedentry.h"
#include "apps/parlora/damagedindex.h"
#include "apps/parlora/engineresult.h"
#include "apps/parlora/entryview.h"
#include "apps/parlora/filepaths.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/outputfile.h"
#include "apps/parlora/progressbar.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/wordarguments.h"
#include "editing/editlemma.h"
#include "editing/entrydamage.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/uidriver.h"
#include "platform/files/sametarget.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "shell/export/exportexports.h"

namespace parlora {
namespace {

enum class Dialect { Plain, Tei, Terminology };

Dialect ParseDialect(const std::optional<std::string>& name) {
  if (!name) throw UsageError("export: --dialect plain|tei|tm is needed");
  if (*name == "plain") return Dialect::Plain;
  if (*name == "tei") return Dialect::Tei;
  if (*name == "tm") return Dialect::Terminology;
  throw UsageError("export: unknown dialect \"" + *name + "\" (plain, tei or tm)");
}

constexpr unsigned kAllFields = 0xffff;

}  // namespace

// Without words: the export dialog over the whole active dictionary. --xml and --dic choose
// and start as a person would; otherwise the dialog is handed to the person while it runs.
int RunExportDialog(CommandContext& context, const Invocation& invocation) {
  const std::optional<std::string> xml = invocation.Value("--xml");
  const std::optional<std::string> dic = invocation.Value("--dic");
  if (xml && dic) throw UsageError("export: --xml or --dic, not both");
  UiDriver& ui = UiDriver::Current();
  StartExportDlg(context.session.Handle(), nullptr, nullptr, nullptr);
  CExportDlg* dialog = GetExportDlg();
  if (dialog == nullptr) return kExitFailure;
  struct Stop {
    ~Stop() { StopExportDlg(0); }
  } stop;
  DialogPlayer player(*dialog);
  if ((xml || dic) && dialog->GetEntryCount() <= 0) {
    // No count read for the file's damage: that is named, not an empty dictionary.
    if (const std::optional<std::string> damage = DamagedFileText(context.session.Handle()))
      context.err << "parlora: " << *damage << "; " << (xml ? *xml : *dic)
                  << " was left as it was\n";
    else
      context.err << "parlora: your dictionary is empty; nothing was exported\n";
    return kExitFailure;
  }
  if (xml || dic) {
    const std::string path = xml ? *xml : *dic;
    // The dialog writes into a scratch file of this run beside the target (beside your
    // dictionary when the target is a device, a pipe or standard output), which takes the
    // target's place only when the export is whole: a cancelled or failed export keeps the
    // old file.
    OutputStream output(path, context.session.Sweeps(),
                        context.session.Paths().userDictionary + ".export");
    // With the data on standard output, parlora's own words go to standard error.
    std::ostream& report = output.ToStandardOutput() ? context.err : context.out;
    if (xml) ui.ExpectDialog(0, [](DialogPlayer& options) { options.Click(IDOK); });
    ui.ExpectFileDialog(ArgumentToWindows1252(output.ScratchPath()));
    if (dic) ui.ExpectMessageBox(IDOK);  // how to use it in a word processor
    // Nobody is asked: a box the export meets (a file it cannot write) is answered and said.
    LineEndingResponder responder(&context.err);
    responder.ShowAs(ArgumentToWindows1252(output.ScratchPath()), ArgumentToWindows1252(path));
    ScopedProgressBar bar("entries");
    const CtrlCStopsRun interrupts;
    // The XML export's work is the entry writer's: each entry it builds is one step.
    const CountingEntryWriter counting(dialog->GetEntryCount());
    SetExportProgressHook(&DrawProgressUntilStopped);
    struct Unhook {
      ~Unhook() { SetExportProgressHook(nullptr); }
    } unhook;
    player.Click(xml ? CExportDlg::kFile : CExportDlg::kSpelling);
    PumpMessages();
    bar.Bar().EndLine();
    const bool written = dialog->GetWrittenState() == 1;
    if (ui.PendingCount() != 0) ui.Reset();
    if (interrupts.Stopped()) {
      context.err << "parlora: the export was cancelled; " << path << " was left as it was\n";
      return kExitFailure;
    }
    // A dictionary whose index stands in another order hides entries from the walk: what was
    // written is not the dictionary, and the entry the walk stood on is sound.
    if (const std::optional<std::string> index = DamagedFileText(context.session.Handle())) {
      context.err << "parlora: " << *index << "; " << path << " was left as it was\n";
      return kExitFailure;
    }
    if (!written) {
      // The spelling export's box was taken as its closing note: its reason is said here.
      const int error = dialog->GetWriteError();
      context.err << "parlora: " << path << " was not written"
                  << (error != 0 ? std::string(": ") + std::strerror(error) : std::string())
                  << "\n";
      return kExitFailure;
    }
    // Entries that did not load or whose XML did not build are not in the file: named, and
    // the run fails.
    const CStringList& leftOut = dialog->GetLeftOut();
    const CStringList& notLoaded = dialog->GetNotLoaded();
    const CStringList& damaged = dialog->GetDamaged();
    // The entries left out are named before the file takes the target's place: naming reads
    // each again, and a stop meanwhile still cancels the export.
    std::ostringstream named;
    const auto name = [&](const CStringList& words, const char* reason) {
      for (POSITION pos = words.GetHeadPosition(); pos != nullptr && !StopRequested();)
        named << "  " << LeftOutEntryText(context.session, words.GetNext(pos).str(), reason)
              << "\n";
    };
    const int missing = leftOut.GetCount() + notLoaded.GetCount() + damaged.GetCount();
    // A walk that could not read on (a damaged index) leaves out every entry after it.
    const int walkError = dialog->GetWalkError();
    // An export that holds none of the entries asked for leaves an earlier one as it was.
    const bool none = missing >= dialog->GetEntryCount();
    name(leftOut, "its entry XML could not be built");
    name(notLoaded, "its entry did not load");
    // Rows the walk stepped over: their index or headword could not be read.
    for (POSITION pos = damaged.GetHeadPosition(); pos != nullptr;)
      named << "  " << DamagedEntryText(damaged.GetNext(pos).view()) << "\n";
    if (walkError != 0) {
      named << "  the entries after " << ForTerminal(dialog->GetLastHeadword().str())
            << ": the next headword could not be read (a damaged index, engine result " << walkError
            << ")\n";
    }
    if (StopRequested()) {
      context.err << "parlora: the export was cancelled; " << path << " was left as it was\n";
      return kExitFailure;
    }
    if (!none) output.Commit();  // throws naming the file and the reason
    if (none) context.err << "parlora: not exported:\n";
    context.err << named.str();
    if (none) {
      context.err << "parlora: no entry of your dictionary could be exported; " << path
                  << " was left as it was\n";
      return kExitFailure;
    }
    report << "Exported your dictionary to " << path;
    if (missing > 0) report << "; " << missing << " entries left out (listed on standard error)";
    if (walkError != 0) report << "; the entries after a damaged headword are not in it";
    report << "\n";
    return missing == 0 && walkError == 0 ? 0 : kExitFailure;
  }
  UiResponder* person = ui.SetResponder(nullptr);
  ui.SetResponder(person);
  if (person != nullptr) person->PlayDialog(static_cast<UINT>(CExportDlg::kTemplate), player);
  return 0;
}

int RunExport(CommandContext& context, const Invocation& invocation) {
  if (invocation.Has("--wordlist")) return RunWordListExport(context, invocation);
  if (invocation.words.empty() && !invocation.Has("--dialect"))
    return RunExportDialog(context, invocation);
  if (invocation.Has("--xml") || invocation.Has("--dic"))
    throw UsageError("export: --xml and --dic go without words");
  if (invocation.words.empty()) throw UsageError("export: WORD... is needed with --dialect");
  const Dialect dialect = ParseDialect(invocation.Value("--dialect"));
  const std::optional<std::string> out = invocation.Value("--out");
  if (!out) throw UsageError("export: --out FILE is needed");
  const std::optional<std::string> links = invocation.Value("--links");
  if (links && dialect != Dialect::Tei) throw UsageError("export: --links goes with --dialect tei");
  // One file cannot take both: each stream would overwrite the other's text. Two spellings
  // of one file (a link to it, "./", "..", a second name) are told by what the walks reach.
  if (links && (SamePath(*links, *out) || win::SameTarget(*links, *out)))
    throw UsageError("export: --out and --links name the same file");
  const std::vector<std::string> words = HeadwordArguments(invocation.words);
  const CString linkTarget(ArgumentToWindows1252(NameOf(*out)));

  OutputStream output(*out, context.session.Sweeps());
  std::optional<OutputStream> linkOutput;
  if (links) linkOutput.emplace(*links, context.session.Sweeps());
  int exported = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    int result = -1;
    CEditLemma entry(context.session.LanguagePair(), LEX_SET_ALL, word.data(), &result);
    if (result == LEX_NOT_FOUND) {
      context.err << NotFoundLine(invocation.words[i], words[i]);
      continue;
    }
    // An entry read in part would be exported in part, as if the rest were not there. An
    // index in another order is the file's damage, not the entry's.
    if (result == LEX_E_FORMAT || (result == 0 && UnreadableSenses(entry) > 0)) {
      context.err << DamagedEntryLine(context.session.Handle(), words[i]);
      continue;
    }
    if (result != 0) {
      throw CommandError("the entry of \"" + invocation.words[i] +
                         "\" did not load: " + EngineResultText(context.session.Handle(), result));
    }
    if (dialect == Dialect::Terminology) {
      entry.ExportTM(output.Get());
    } else {
      entry.ExportXML(output.Get(), linkOutput ? linkOutput->Get() : nullptr, linkTarget,
                      dialect == Dialect::Tei ? 1 : 0, kAllFields, kAllFields,
                      context.session.Value());
    }
    ++exported;
  }
  std::ostream& report = output.ToStandardOutput() || (linkOutput && linkOutput->ToStandardOutput())
                             ? context.err
                             : context.out;
  if (exported == 0) {
    report << "Exported 0 of " << words.size() << " entries\n";
    return kExitFailure;  // the streams are removed unwritten
  }
  // The entries and their links change together, or neither does.
  if (linkOutput)
    OutputStream::CommitTogether(output, *linkOutput);
  else
    output.Commit();
  report << "Exported " << exported << " of " << words.size() << " entries to " << *out << "\n";
  return exported == static_cast<int>(words.size()) ? 0 : kExitFailure;
}

}  // namespace parlora
