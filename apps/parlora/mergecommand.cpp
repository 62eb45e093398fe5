// merge [FILE] [--start WORD] [--compare all|user|system|additional]
//       [--mode all|existing|take-source|keep-target] [--run]:
// brings another dictionary file into yours through the library's merge dialog. parlora
// fills the dialog as a person would (source, start word, compare-with, mode); with --run
// it also presses Merge, otherwise the dialog is shown to you to finish. The entries dialog
// of the manual modes is always yours to answer.

#include <ostream>
#include <string>

#include "apps/parlora/commands.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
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

}  // namespace

int RunMerge(CommandContext& context, const Invocation& invocation) {
  const int item = CompareItem(invocation.Value("--compare"));
  const ModeButtons mode = ModeOf(invocation.Value("--mode"));
  const bool run = invocation.Has("--run");
  const std::string file =
      invocation.words.empty() ? std::string() : ArgumentToWindows1252(invocation.words[0]);
  const std::optional<std::string> start = invocation.Value("--start");
  const std::string startWord = start ? ArgumentToWindows1252(*start) : std::string();
  UiDriver& ui = UiDriver::Current();
  UiResponder* person = ui.SetResponder(nullptr);
  ui.SetResponder(person);
  // Template 454 for a German interface, 10454 for the others.
  ui.ExpectDialog(0, [&](DialogPlayer& dialog) {
    if (!file.empty()) dialog.Type(CMergeDlg::kSourceEdit, file);
    if (start) dialog.Type(CMergeDlg::kStartEdit, startWord);
    dialog.ChooseIndex(CMergeDlg::kCompareCombo, item);
    dialog.Check(mode.first);
    if (mode.second != 0) dialog.Check(mode.second);
    if (run) {
      dialog.Click(IDOK);
    } else if (person != nullptr) {
      person->PlayDialog(static_cast<UINT>(CMergeDlg::kTemplate), dialog);
    }
  });
  StartMergeDlg(context.session.Handle(), nullptr);
  if (ui.PendingCount() != 0) ui.Reset();  // no merge dialog came (no active dictionary)
  int count = 0;
  DictGetEntryCount(context.session.Handle(), LEX_DICT_ACTIVE, "3", &count);
  context.out << "Your dictionary holds " << count << " entries\n";
  return 0;
}

}  // namespace parlora
