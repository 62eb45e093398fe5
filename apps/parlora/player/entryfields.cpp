/*
 * Reads and clicks the rich-text controls of a dialog for a person at a terminal. EntryTextOf
 * lists the text of each rich-text child under its control ID, with the fields numbered;
 * ClickEntryField takes such an ID and number and sends the dialog the notification for that
 * field.
 */
#include "apps/parlora/player/entryfields.h"

#include <string_view>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/uidriver.h"
#include "platform/richtext/control.h"
#include "platform/richtext/dump.h"
#include "platform/richtext/txmessages.h"

namespace parlora {

std::string EntryTextOf(HWND dialog) {
  std::string out;
  CWnd* wnd = CWnd::FromHandle(dialog);
  for (CWnd* child = wnd != nullptr ? wnd->GetWindow(GW_CHILD) : nullptr; child != nullptr;
       child = child->GetWindow(GW_HWNDNEXT)) {
    // A child that is no rich-text control has no document and is passed over.
    const richtext::Document* doc = richtext::DocumentOf(child->GetSafeHwnd());
    if (doc == nullptr) continue;
    out += "entry text of " + std::to_string(child->GetDlgCtrlID()) + " (fields as [N|text]):\n";
    const std::string text = richtext::DumpText(*doc);
    std::string_view rest = text;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      out += "    " + std::string(rest.substr(0, end)) + "\n";
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
  }
  return out;
}

void ClickEntryField(DialogPlayer& player, int controlId, int field, bool twice) {
  const HWND control = GetDlgItem(player.Hwnd(), controlId);
  const std::string name = "control " + std::to_string(controlId);
  if (control == nullptr || richtext::DocumentOf(control) == nullptr)
    throw UiScriptError(name + " shows no entry text");
  if (!player.IsVisible(controlId) || !player.IsEnabled(controlId))
    throw UiScriptError(name + " is hidden or disabled");
  // Fields count from 1, and the range is checked before the number is narrowed to a WORD below.
  const int count = static_cast<int>(SendMessage(control, richtext::TX_FIELDCOUNT, 0, 0));
  if (field < 1 || field > count)
    throw UiScriptError(name + " has no field " + std::to_string(field) + " (1 to " +
                        std::to_string(count) + ")");
  const WORD code = twice ? richtext::TXN_FIELDCHOSEN : richtext::TXN_FIELDCLICKED;
  // The low word carries the field number, not the control's ID; the handle in lParam tells the
  // dialog which control is meant.
  SendMessage(player.Hwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(field), code),
              reinterpret_cast<LPARAM>(control));
  player.Pump();
}

}  // namespace parlora
