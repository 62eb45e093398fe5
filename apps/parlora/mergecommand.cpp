// merge [FILE] [--start WORD] [--compare all|user|system|additional]
//       [--mode all|existing|take-source|keep-target] [--run]:
// brings another dictionary file into yours through the library's merge dialog. parlora
// fills the dialog as a person would (source, start word, compare-with, mode); with --run
// it also presses Merge, otherwise the dialog is shown to you to finish. The entries dialog
// of the manual modes is always yours to answer.
//
// While the entries are walked a progress bar on standard error follows the dialog's
// counter (as the import's does), and the first Ctrl-C (hang-up, termination) cancels the
// walk as the dialog's Cancel does (a second hurries that; the exit status is then 128 +
// the signal). Afterwards parlora says how many entries the merge stored and names every
// headword it left as it was, with the reason; those, entries that could not be made durable, or a
// cancelled walk make the exit status 1, as does a --run whose dialog refused to start.

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/damagedindex.h"
#include "apps/parlora/dictionaryprobe.h"
#include "apps/parlora/filename.h"
#include "apps/parlora/filepaths.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/progressbar.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/uidriver.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/merge/mergedlg.h"
#include "shell/merge/mergeexports.h"

namespace parlora {
namespace {

int CompareItem(const std::optional<std::string>& name) {
  if (!name || *name == "all") return 0;
  if (*name == "user") return 1;
  if (*name == "system") return 2;
  if (*name == "additional") return 3;
  throw UsageError("merge: unknown --compare \"" + *name + "\" (all, user, system, additional)");
}

struct ModeButtons {
  int first;
  int second;  // 0: none
};

ModeButtons ModeOf(const std::optional<std::string>& name) {
  if (!name || *name == "existing") return {CMergeDlg::kExistingOnly, 0};
  if (*name == "all") return {CMergeDlg::kAllEntries, 0};
  if (*name == "take-source") return {CMergeDlg::kNoEntries, CMergeDlg::kAlwaysTakeSource};
  if (*name == "keep-target") return {CMergeDlg::kNoEntries, CMergeDlg::kNeverOverwrite};
  throw UsageError("merge: unknown --mode \"" + *name +
                   "\" (all, existing, take-source, keep-target)");
}

// Why the dialog cannot merge the file at path (UTF-8), in parlora's words; nullopt when it
// is a dictionary of the session's language pair that holds entries. The dialog shows its
// own box for each of these; the person at a prompt or a script also needs the file and the
// reason.
std::optional<std::string> SourceProblem(const HostSession& session, const std::string& path) {
  // A pipe or a device is never opened (it may wait for ever): no dictionary file.
  if (IsSpecialFile(path)) return std::string("it is no regular file (a pipe or a device)");
  if (const int error = CannotRead(path); error != 0) return std::string(std::strerror(error));
  const DictionaryProbe probe(path);
  if (!probe.Opened()) return probe.Problem();
  constexpr int kSlot = DictionaryProbe::kSlot;
  int record[LEX_SYSTEM_INTS] = {};
  if (DictGetSystemStructEx(probe.Handle(), kSlot, record) == 0 &&
      record[5] != session.LanguagePair())
    return std::string("it holds another language pair");
  int count = 0;
  const int counted = DictGetEntryCount(probe.Handle(), kSlot, "3", &count);
  if (counted == 0 && count <= 0) return std::string("it holds no entries");
  // An index that reads as another table's: the file's damage, not an empty dictionary.
  if (counted == LEX_E_FORMAT)
    if (std::optional<std::string> damage = DamagedFileText(probe.Handle())) return damage;
  return std::nullopt;
}

}  // namespace

int RunMerge(CommandContext& context, const Invocation& invocation) {
  const int item = CompareItem(invocation.Value("--compare"));
  const ModeButtons mode = ModeOf(invocation.Value("--mode"));
  const bool run = invocation.Has("--run");
  if (!invocation.words.empty()) CheckFileName("merge", invocation.words[0]);
  const std::string file =
      invocation.words.empty() ? std::string() : ArgumentToWindows1252(invocation.words[0]);
  const std::optional<std::string> start = invocation.Value("--start");
  const std::string startWord = start ? ArgumentToWindows1252(*start) : std::string();
  // Checked before the dialog opens the file; the dialog still shows its own box.
  const std::optional<std::string> problem =
      file.empty() ? std::nullopt : SourceProblem(context.session, invocation.words[0]);
  UiDriver& ui = UiDriver::Current();
  // Under --run nobody is asked: the boxes the merge meets (its final one included) are
  // answered and said, whether or not standard input is open.
  const LineEndingResponder responder(run ? &context.out : nullptr);
  UiResponder* person = responder.Wrapped();
  // What the dialog reports after its walk, read while it still exists.
  std::vector<SkippedHeadword> skipped;
  int merged = 0;
  bool durabilityFailed = false;
  bool notStarted = false;
  int walkError = 0;
  std::string stoppedAfter;
  // A dictionary of the merge whose index stands in another order: the file's damage.
  std::optional<std::string> damagedIndex;
  std::string sourceUnseen;
  ScopedProgressBar bar("entries");
  const CtrlCStopsRun interrupts;
  SetMergeProgressHook(&DrawProgressUntilStopped);
  struct Unhook {
    ~Unhook() { SetMergeProgressHook(nullptr); }
  } unhook;
  // Template 454 for a German interface, 10454 for the others.
  ui.ExpectDialog(0, [&](DialogPlayer& dialog) {
    auto* merge = dynamic_cast<CMergeDlg*>(CWnd::FromHandlePermanent(dialog.Hwnd()));
    if (!file.empty()) dialog.Type(CMergeDlg::kSourceEdit, file);
    if (start) dialog.Type(CMergeDlg::kStartEdit, startWord);
    dialog.ChooseIndex(CMergeDlg::kCompareCombo, item);
    dialog.Check(mode.first);
    if (mode.second != 0) dialog.Check(mode.second);
    if (run) {
      dialog.Click(IDOK);
      // Still open: the dialog refused to start (its message said why, e.g. the source is
      // the active dictionary under another name).
      if (dialog.IsOpen()) {
        notStarted = true;
        dialog.Click(IDCANCEL);
      }
    } else if (person != nullptr) {
      person->PlayDialog(static_cast<UINT>(CMergeDlg::kTemplate), dialog);
    }
    if (merge != nullptr) {
      skipped = merge->SkippedHeadwords();
      merged = merge->MergedCount();
      durabilityFailed = merge->DurabilityFailed();
      walkError = merge->WalkError();
      stoppedAfter = merge->StoppedAfter().str();
      sourceUnseen = merge->SourceChangesUnseen();
    }
    // The source is closed by now: the dialog tells of its index; the session of the rest.
    damagedIndex = DamagedFileText(context.session.Handle());
    if (merge != nullptr && !merge->SourceDamage().empty())
      damagedIndex = DamagedFileText(invocation.words[0], merge->SourceDamage());
  });
  StartMergeDlg(context.session.Handle(), nullptr);
  bar.Bar().EndLine();
  if (!sourceUnseen.empty())
    context.err << "parlora: the source \"" << invocation.words[0]
                << "\" is another user's: " << sourceUnseen << "\n";
  if (ui.PendingCount() != 0) ui.Reset();  // no merge dialog came (no active dictionary)
  context.out << "Merged " << merged << (merged == 1 ? " entry" : " entries") << "\n";
  // The entries the walk met the disorder at are sound: the index is named instead.
  if (damagedIndex)
    std::erase_if(skipped, [](const SkippedHeadword& s) {
      return s.reason == SkippedHeadword::Reason::SourceDamaged;
    });
  if (!skipped.empty()) {
    context.out << "Skipped " << skipped.size()
                << (skipped.size() == 1 ? " headword" : " headwords") << ", left as they were:\n";
    for (const SkippedHeadword& s : skipped)
      context.out << "  " << ForTerminal(s.headword.view()) << ": " << SkipReasonText(s.reason)
                  << "\n";
  }
  if (damagedIndex) {
    context.err << "parlora: " << *damagedIndex
                << "; the entries it hides or could not read were not merged\n";
  } else if (walkError != 0) {
    context.err << "parlora: the headwords after " << ForTerminal(stoppedAfter)
                << " could not be read (a damaged index, engine result " << walkError
                << "); they were not merged\n";
  }
  if (durabilityFailed)
    context.err << "parlora: the merged entries could not be written safely to the disk\n";
  if (interrupts.Stopped())
    context.err << "parlora: the merge was cancelled; the headwords before it are merged\n";
  int count = 0;
  DictGetEntryCount(context.session.Handle(), LEX_DICT_ACTIVE, "3", &count);
  context.out << "Your dictionary holds " << count << " entries\n";
  if (problem) {
    context.err << "parlora: cannot merge \"" << invocation.words[0] << "\": " << *problem << "\n";
    return kExitFailure;
  }
  if (notStarted) context.err << "parlora: the merge did not start; nothing was merged\n";
  return skipped.empty() && !durabilityFailed && !interrupts.Stopped() && !notStarted &&
                 walkError == 0 && !damagedIndex && !responder.MetErrorBox()
             ? 0
             : kExitFailure;
}

}  // namespace parlora
