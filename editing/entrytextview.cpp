/*
 * Shows an entry in a subclassed rich text control and lets the keyboard walk through its fields
 * and delete from it. Output calls become control messages that insert text, set formats or create
 * fields. Keys do not edit the text: they send the owner's commands to the parent, and the current
 * field moves only when SelectField is called in answer. A control must be attached before
 * rendering, as the output goes straight to its window.
 */
#include "editing/entrytextview.h"

#include <algorithm>
#include <cstdlib>

#include "editing/numberfield.h"
#include "platform/richtext/txmessages.h"

using namespace richtext;

namespace {

constexpr WPARAM kAttachedViewMode = 2089;
constexpr WPARAM kScrollBarsBoth = 0x8006;
constexpr LPARAM kScrollBarsRange = static_cast<LPARAM>(0xFFFF0000u);
constexpr WPARAM kConfiguration = 10;
constexpr UINT kVkPrior = 0x21;
constexpr UINT kVkNext = 0x22;
constexpr UINT kVkEnd = 0x23;
constexpr UINT kVkHome = 0x24;

LPARAM P(const void* p) { return reinterpret_cast<LPARAM>(p); }

}  // namespace

// A command of -1 counts as unset, so Command sends the parent nothing for it.
CEntryTextView::CEntryTextView() { std::fill(m_commands, m_commands + kCommandCount, -1); }

CEntryTextView::CEntryTextView(const int commands[kCommandCount]) {
  std::copy(commands, commands + kCommandCount, m_commands);
}

BOOL CEntryTextView::AttachControl(HWND control) {
  // Subclassing comes first, as the messages below need the window handle it sets.
  if (!SubclassWindow(control)) return FALSE;
  SendMessage(TX_SETVIEWMODE, kAttachedViewMode, 0);
  SendMessage(TX_SETSCROLLBARS, kScrollBarsBoth, kScrollBarsRange);
  ConfigureControl();
  return TRUE;
}

BEGIN_MESSAGE_MAP(CEntryTextView, CWnd)
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_KEYUP, &CEntryTextView::OnSwallow)
  ON_MESSAGE(WM_CHAR, &CEntryTextView::OnSwallow)
  ON_MESSAGE(WM_SETFOCUS, &CEntryTextView::OnFocus)
  ON_MESSAGE(WM_COPY, &CEntryTextView::OnCopy)
END_MESSAGE_MAP()

void CEntryTextView::Clear() {
  if (GetWindowTextLength() == 0) return;
  SetWindowText("");
  RestoreBaseFormat();
  Invalidate(FALSE);
  // The current field id is kept, so ReselectField can ask for the same field once the text is
  // rendered again.
  m_lastFieldId = 0;
}

int CEntryTextView::QueryFieldCount() { return static_cast<int>(SendMessage(TX_FIELDCOUNT)); }

int CEntryTextView::ReselectField() { return SelectField(m_currentFieldId); }

// Selects the field's text and makes it current: a range of 5 to 8 is selected as 4 to 8.
int CEntryTextView::SelectField(int id) {
  int range[2] = {0, 0};
  const LRESULT found = SendMessage(TX_FIELDGETRANGE, static_cast<WPARAM>(id), P(range));
  range[0] -= 1;  // the range starts at the field's first character counted from 1
  SendMessage(TX_SETSEL, 1, P(range));
  m_currentFieldId = id;
  return static_cast<int>(found);
}

void CEntryTextView::Indent(int level) {
  int format[5] = {};
  // Read first so that the values not set below stay as they are; level 0 gives 200 and level 1
  // gives 300.
  SendMessage(TX_GETPARAFORMAT, 0, P(format));
  format[0] = level * 100 + 200;
  format[2] = -100;
  SendMessage(TX_SETPARAFORMAT, 0, P(format));
}

void CEntryTextView::NewLine() { AppendRaw("\n"); }

void CEntryTextView::SetColour(COLORREF colour) {
  SendMessage(TX_SETTEXTCOLOR, kColourFollowing, static_cast<LPARAM>(colour));
}

void CEntryTextView::Underline(int on) {
  SendMessage(TX_SETCHARFORMAT, on ? kUnderlineOn : kUnderlineOff);
}

void CEntryTextView::Italic(int on) { SendMessage(TX_SETCHARFORMAT, on ? kItalicOn : kItalicOff); }

void CEntryTextView::Bold(int on) { SendMessage(TX_SETCHARFORMAT, on ? kBoldOn : kBoldOff); }

void CEntryTextView::AppendRaw(const char* text) {
  const int length = GetWindowTextLength();
  // An empty selection at the end makes the text follow everything and replace nothing. Text,
  // ColouredText and FieldText insert without setting a selection.
  int range[2] = {length, length};
  SendMessage(TX_SETSEL, 1, P(range));
  SendMessage(TX_INSERTTEXT, 0, P(text));
}

LRESULT CEntryTextView::ColouredText(const char* text, COLORREF colour) {
  COLORREF before = 0;
  const LRESULT wasDefault = SendMessage(TX_GETTEXTCOLOR, 0, P(&before));
  SendMessage(TX_SETTEXTCOLOR, kColourFollowing, static_cast<LPARAM>(colour));
  SendMessage(TX_INSERTTEXT, 0, P(text));
  // A default colour is restored as the default, not as a fixed colour of the same value.
  return SendMessage(TX_SETTEXTCOLOR, wasDefault == 1 ? kColourDefault : kColourFollowing,
                     static_cast<LPARAM>(before));
}

void CEntryTextView::Text(const char* text) { SendMessage(TX_INSERTTEXT, 0, P(text)); }

int CEntryTextView::FieldText(const char* text) {
  COLORREF before = 0;
  const LRESULT wasDefault = SendMessage(TX_GETTEXTCOLOR, 0, P(&before));
  SendMessage(TX_SETTEXTCOLOR, kColourFollowing, static_cast<LPARAM>(kFieldColour));
  const int id = static_cast<int>(SendMessage(TX_FIELDINSERT, 0, P(text)));
  SendMessage(TX_SETTEXTCOLOR, wasDefault == 1 ? kColourDefault : kColourFollowing,
              static_cast<LPARAM>(before));
  // PageThroughFields takes this id as the upper end of the fields.
  m_lastFieldId = id;
  return id;
}

void CEntryTextView::GetFieldText(int id, char* buffer) {
  SendMessage(TX_FIELDGETTEXT, static_cast<WPARAM>(id), P(buffer));
}

void CEntryTextView::SetFieldText(int id, const char* text) {
  SendMessage(TX_FIELDSETTEXT, static_cast<WPARAM>(id), P(text));
}

void CEntryTextView::Reserved(int, int) {}

void CEntryTextView::RestoreBaseFormat() {
  if (SendMessage(TX_GETPROPERTY, kPropVertScroll, 0) != 0)
    SendMessage(TX_SETSCROLLBARS, kScrollBarsBoth, kScrollBarsRange);
}

void CEntryTextView::ConfigureControl() { SendMessage(TX_SETSETTINGS, kConfiguration, 0); }

void CEntryTextView::Show(int on) { ShowWindow(on ? SW_SHOW : SW_HIDE); }

void CEntryTextView::Command(int index) {
  const int command = m_commands[index];
  if (command < 0) return;
  // SendMessage returns only after the parent has handled the command, so PageThroughFields can
  // see at once whether the current field moved.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
}

int CEntryTextView::LineOfField(int id) {
  int range[2] = {0, 0};
  if (!SendMessage(TX_FIELDGETRANGE, static_cast<WPARAM>(id), P(range))) return 0;
  CString text;
  GetWindowText(text);
  // With a start of 12, the line breaks among the first 11 characters are counted; the clamp keeps
  // the count inside the text.
  const int before = std::clamp(range[0] - 1, 0, text.GetLength());
  return static_cast<int>(std::count(text.GetString(), text.GetString() + before, '\n'));
}

void CEntryTextView::PageThroughFields(UINT key) {
  // Field by field through the owner's navigation commands, so that the owner follows each
  // step (its buttons, its current field); never round from the last field to the first.
  RECT client{};
  GetClientRect(&client);
  // One line less than fits: 10 visible lines page by 9, and a very low window still by 1.
  const int page =
      std::max(1, (client.bottom - client.top) * kTwipsPerPixel / kLineHeightTwips - 1);
  const bool forward = key == kVkNext || key == kVkEnd;
  const bool toEnd = key == kVkHome || key == kVkEnd;
  const int from = LineOfField(m_currentFieldId);
  // The limit ends the loop whatever the owner does, and without fields no command is sent.
  for (int steps = 0; steps < m_lastFieldId; ++steps) {
    const int at = m_currentFieldId;
    if (at > 0 && (forward ? at >= m_lastFieldId : at <= 1)) return;
    Command(forward ? kNext : kPrevious);
    if (m_currentFieldId == at) return;  // the owner did not move
    if (!toEnd && std::abs(LineOfField(m_currentFieldId) - from) >= page) return;
  }
}

// No branch calls Default, so the control itself never acts on a key press.
void CEntryTextView::OnKeyDown(UINT key, UINT, UINT) {
  switch (key) {
    case kVkPrior:
    case kVkNext:
    case kVkHome:
    case kVkEnd:
      PageThroughFields(key);
      return;
    case VK_RIGHT:
    case VK_DOWN:
      Command(kNext);
      return;
    case VK_LEFT:
    case VK_UP:
      Command(kPrevious);
      return;
    case VK_DELETE:
      break;
    default:
      return;
  }
  if (m_currentFieldId <= 0) return;
  char text[kMaxFieldText];
  if (m_currentFieldId > 1) {
    text[0] = '\0';
    GetFieldText(m_currentFieldId - 1, text);
    if (editing::IsTranslationNumber(text)) Command(kDeleteTranslation);
  }
  text[0] = '\0';
  GetFieldText(m_currentFieldId, text);
  switch (editing::ClassifyNumberField(text)) {
    case editing::NumberField::Translation:
      Command(kDeleteTranslation);
      break;
    case editing::NumberField::Sense:
      Command(kDeleteSense);
      break;
    case editing::NumberField::None:
      break;
  }
}

// Answers without Default, so typed characters never reach the control and cannot change the
// rendered text.
LRESULT CEntryTextView::OnSwallow(WPARAM, LPARAM) { return 0; }

LRESULT CEntryTextView::OnFocus(WPARAM, LPARAM) {
  const LRESULT result = Default();  // the control takes the focus first
  // Selected again only after Default, so that the control's own focus handling cannot undo it.
  if (m_currentFieldId > 0) SelectField(m_currentFieldId);
  return result;
}

// Ends the message here, so WM_COPY puts nothing on the clipboard.
LRESULT CEntryTextView::OnCopy(WPARAM, LPARAM) { return 0; }
