#pragma once
// The rich-text controls of a dialog at the terminal: an entry shown in such a control is
// printed as its text with every field as "[N|text]", and the person clicks or double-clicks
// a field by its number. The control reports either to the dialog as it does under the
// pointer (field clicked, field chosen); the dialog then selects the field or edits it.

#include <string>

#include "platform/classlib/wintypes.h"

class DialogPlayer;

namespace parlora {

// "entry text of ID:" and the text, each line indented, for every rich-text control of
// the dialog; "" when it has none.
std::string EntryTextOf(HWND dialog);

// A click (twice: a double click) on field `field` of the rich-text control `controlId`.
// Throws UiScriptError when the control is no visible, enabled rich-text control or has no
// such field.
void ClickEntryField(DialogPlayer& player, int controlId, int field, bool twice);

}  // namespace parlora
