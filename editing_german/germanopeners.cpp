// The dialog openers: make the dialog the choice names, run it, map its end.

#include <memory>

#include "editing/editenums.h"
#include "editing_german/editgermanadjective.h"
#include "editing_german/editgermannoun.h"
#include "editing_german/editgermanverb.h"
#include "editing_german/germanadjectivedlg.h"
#include "editing_german/germandialogs.h"
#include "editing_german/germannouncompldlg.h"
#include "editing_german/germannoundlg.h"
#include "editing_german/germanverbcompldlg.h"
#include "editing_german/germanverbdlg.h"

namespace {

// Builds the dialog on the heap, runs it modally and destroys it on return. The arguments go
// straight to the constructor of Dialog, so their order must follow that class.
template <class Dialog, class... Args>
int RunDialog(Args&&... args) {
  const auto dialog = std::make_unique<Dialog>(std::forward<Args>(args)...);
  return germandlg::EditResultOf(dialog->DoModal());
}

}  // namespace

// The first argument of ChooseGermanDialog tells the word kinds apart: 1 here, 2 for proper names,
// 3 for verbs, 4 for adjectives. A choice that is neither of the two noun dialogs leaves the word
// unchanged.
int OpenGermanNounDialog(CEditGermanNoun* word, CWnd* parent, int isTarget, int uiOffset,
                         int extended) {
  if (word == nullptr) return kEditUnchanged;
  const GermanDialogChoice choice =
      ChooseGermanDialog(1, word->IsProperNameMarked(), isTarget, extended);
  // The offset is added to the template id here, once. The dialog still receives uiOffset
  // separately for its own use.
  const UINT templateId = static_cast<UINT>(choice.templateId + uiOffset);
  switch (choice.dialog) {
    case GermanDialog::Noun:
      return RunDialog<CGermanNounDlg>(templateId, parent, word, isTarget, choice.nounMode,
                                       uiOffset);
    case GermanDialog::NounComplements:
      return RunDialog<CGermanNounComplDlg>(templateId, parent, word, isTarget, uiOffset);
    default:
      return kEditUnchanged;
  }
}

// The proper-name flag is fixed at 1 and the choice's dialog kind is not looked at: CGermanNounDlg
// runs for every choice, and only the template and noun mode vary.
int OpenGermanProperNameDialog(CEditGermanProperNoun* word, CWnd* parent, int isTarget,
                               int uiOffset, int extended) {
  if (word == nullptr) return kEditUnchanged;
  const GermanDialogChoice choice = ChooseGermanDialog(2, 1, isTarget, extended);
  return RunDialog<CGermanNounDlg>(static_cast<UINT>(choice.templateId + uiOffset), parent, word,
                                   isTarget, choice.nounMode, uiOffset);
}

int OpenGermanAdjectiveDialog(CEditGermanAdjective* word, CWnd* parent, int isTarget, int uiOffset,
                              int extended) {
  if (word == nullptr) return kEditUnchanged;
  const GermanDialogChoice choice = ChooseGermanDialog(4, 0, isTarget, extended);
  // Without extended coding an adjective has no dialog.
  if (choice.dialog != GermanDialog::Adjective) return kEditUnchanged;
  // Unlike the noun and verb openers, there is one dialog class here, so the test above replaces a
  // switch.
  return RunDialog<CGermanAdjectiveDlg>(static_cast<UINT>(choice.templateId + uiOffset), parent,
                                        word, isTarget, uiOffset);
}

// A null word or a choice other than the two verb dialogs opens nothing and reports the verb as
// unchanged.
int OpenGermanVerbDialog(CEditGermanVerb* word, CWnd* parent, int isTarget, int uiOffset,
                         int extended) {
  if (word == nullptr) return kEditUnchanged;
  const GermanDialogChoice choice = ChooseGermanDialog(3, 0, isTarget, extended);
  const UINT templateId = static_cast<UINT>(choice.templateId + uiOffset);
  switch (choice.dialog) {
    case GermanDialog::Verb:
      return RunDialog<CGermanVerbDlg>(templateId, parent, word, isTarget, uiOffset);
    case GermanDialog::VerbComplements:
      return RunDialog<CGermanVerbComplDlg>(templateId, parent, word, isTarget, uiOffset);
    default:
      return kEditUnchanged;
  }
}
