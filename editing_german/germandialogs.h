#pragma once
// The dialog openers of the German edit words and what every German word dialog does alike.
//
// Which dialog a German word opens (template numbers before the interface offset):
//   noun, no proper-name mark:  extended 0 -> noun dialog 450 (mode 1);
//                               extended, source -> complement dialog 460; target -> 482
//   proper noun, or noun with the proper-name mark: extended and source -> noun dialog 526
//                               (mode 2, with the generic-term box); otherwise 527 (mode 2)
//   verb:       extended 0 -> 451 source / 485 target; extended -> 458 / 478
//   adjective:  extended -> 462 source / 480 target; without extended coding no dialog
// An opener answers kEditChanged after OK and kEditUnchanged otherwise (Cancel, a template
// that cannot be loaded, no dialog for the case).

#include "platform/classlib/cstring.h"
#include "platform/classlib/wintypes.h"

class CWnd;
class CDialog;
class CEditGermanNoun;
class CEditGermanProperNoun;
class CEditGermanAdjective;
class CEditGermanVerb;

enum class GermanDialog { None, Noun, NounComplements, Verb, VerbComplements, Adjective };

struct GermanDialogChoice {
  GermanDialog dialog = GermanDialog::None;
  int templateId = 0;  // without the interface offset; 0 with no dialog
  int nounMode = 0;    // noun dialog: 1 common noun, 2 proper name
};

// pos: 1 noun, 2 proper noun, 3 verb, 4 adjective, 5 adverb (no dialog).
GermanDialogChoice ChooseGermanDialog(int pos, int properNameMark, int isTarget, int extended);

int OpenGermanNounDialog(CEditGermanNoun* word, CWnd* parent, int isTarget, int uiOffset,
                         int extended);
int OpenGermanProperNameDialog(CEditGermanProperNoun* word, CWnd* parent, int isTarget,
                               int uiOffset, int extended);
int OpenGermanVerbDialog(CEditGermanVerb* word, CWnd* parent, int isTarget, int uiOffset,
                         int extended);
int OpenGermanAdjectiveDialog(CEditGermanAdjective* word, CWnd* parent, int isTarget, int uiOffset,
                              int extended);

namespace germandlg {

// The opener's answer for a modal end: IDOK gives kEditChanged, anything else kEditUnchanged.
int EditResultOf(INT_PTR modalResult);

// A control's text with its white space collapsed.
CString ReadText(const CWnd& dialog, int id);

// The selector for a help call: 2 when a code is French (4), else 1 when one is English
// (1), else -1 (left as it is).
int HelpSelectorFor(int firstLanguage, int secondLanguage = -1);

// Help: the selector set for the call (unless -1), ShowHelp with the template number, the
// selector back to 0.
void HelpWithSelector(const CWnd& dialog, int templateId, int selector);

// A stop-icon message (string number + uiOffset); the dialog stays open.
void Refuse(const CWnd& dialog, int id, int uiOffset);

}  // namespace germandlg

class CComboBox;

// What the complement rows of the noun complement and adjective dialogs share.
namespace germancompl {

// Selects the preposition of a complement in a list that FillPrepositionCombo filled: the
// item "preposition (case name)" when the table holds the pair, else the item equal to the
// bare preposition.
void SelectPreposition(CComboBox& list, const CString& preposition, const CString& caseKeyword,
                       int uiOffset);
// The selected preposition (the item up to " (") and the keyword of its case; false when
// nothing is selected.
bool ReadPreposition(const CComboBox& list, CString& preposition, CString& caseKeyword);
// The case code of the selected preposition (of the first item when none is selected); -1
// for an empty list.
int PrepositionCase(const CComboBox& list);
// Puts text in place of the first item, selected again when it was.
void ReplaceFirstItem(CComboBox& combo, const CString& text);
// The case placeholder ("jemandem/etwas" ...) of a case code.
CString Placeholder(int caseCode);
// The example of a filler box: a selected item after the first as it is; nothing for the
// first; without a selection the typed text, cut to the head word of a phrase and
// lower-cased.
CString ReadExample(const CComboBox& combo);
// The head word of a typed phrase ("das alte Haus" gives "Haus").
CString PhraseHead(const CString& text);

}  // namespace germancompl
