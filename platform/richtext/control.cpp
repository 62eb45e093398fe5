/*
 * Implements a rich text control that its owner drives by window messages. ControlProc finds or
 * makes the window's ControlState and answers from its document and view settings, handing field
 * messages to FieldMessage and caret keys to MoveCaret. No layout is stored: questions about
 * lines, heights and points lay the text out afresh through Lines, so they fit the current text
 * and width. The state is kept per thread and dropped at WM_NCDESTROY, so pointers given out by
 * the functions at the end are good only until then.
 */
#include "platform/richtext/control.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/clipboard.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/wndclass.h"
#include "platform/richtext/document.h"
#include "platform/richtext/htmlload.h"
#include "platform/richtext/layout.h"

namespace richtext {
namespace {

constexpr UINT kVkPrior = 0x21;
constexpr UINT kVkNext = 0x22;
constexpr UINT kVkEnd = 0x23;
constexpr UINT kVkHome = 0x24;

// Everything one window remembers. The vertical scroll is in twips; SetScroll keeps it between 0
// and the text height less the window height.
struct ControlState {
  Document doc;
  ViewSettings view;
};

// The map is thread-local, so a window's state is found only on the thread that handles its
// messages. The states are held by pointer and keep their address while others come and go.
std::map<HWND, std::unique_ptr<ControlState>>& States() {
  thread_local std::map<HWND, std::unique_ptr<ControlState>> states;
  return states;
}

// Looks without creating, unlike State, so asking about a window that is no such control leaves no
// entry behind.
ControlState* Find(HWND hwnd) {
  const auto it = States().find(hwnd);
  return it == States().end() ? nullptr : it->second.get();
}

// Makes the state at the first message of whatever kind, so no handler depends on WM_CREATE having
// come first.
ControlState& State(HWND hwnd) {
  auto& slot = States()[hwnd];
  if (!slot) slot = std::make_unique<ControlState>();
  return *slot;
}

template <class T>
T* Ptr(LPARAM lParam) {
  return reinterpret_cast<T*>(lParam);
}

// `max` counts the closing NUL: "hello" with max 4 gives "hel" and returns 3. A longer text is cut
// without notice.
LRESULT CopyOut(const std::string& text, std::size_t max, char* out) {
  if (!out || max == 0) return 0;
  const std::size_t n = std::min(text.size(), max - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// Nothing here frees the block; it passes to whoever sent the message. It holds one byte more than
// the data, for a closing NUL.
HGLOBAL ToGlobal(const std::string& bytes) {
  const HGLOBAL block = GlobalAlloc(GHND, bytes.size() + 1);
  if (void* p = GlobalLock(block)) {
    std::memcpy(p, bytes.data(), bytes.size());
    static_cast<char*>(p)[bytes.size()] = '\0';
    GlobalUnlock(block);
  }
  return block;
}

int WindowHeightTwips(HWND hwnd) {
  RECT r;
  if (CWnd* w = CWnd::FromHandle(hwnd)) w->GetClientRect(&r);
  return (r.bottom - r.top) * kTwipsPerPixel;
}

// The characters a line holds: as the display that shows the control says, else as many as
// the client area's width holds in the font metric.
int Columns(HWND hwnd, const ControlState& s) {
  if (s.view.shownColumns > 0) return s.view.shownColumns;
  RECT r;
  if (CWnd* w = CWnd::FromHandle(hwnd)) w->GetClientRect(&r);
  // The division drops a partly visible column, so a line never counts on a character that is cut
  // off at the edge.
  return (r.right - r.left) * kTwipsPerPixel / kCharWidthTwips;
}

// Lays out the whole document on each call, so a caller that needs several lines keeps the result.
// Line numbers taken from it no longer hold after an edit or a change of width.
std::vector<Line> Lines(HWND hwnd, const ControlState& s) {
  return LayOut(s.doc, Columns(hwnd, s));
}

// An empty document counts as height 0, whatever number of lines its layout has.
int TextHeight(HWND hwnd, const ControlState& s) {
  return s.doc.Length() == 0 ? 0 : static_cast<int>(Lines(hwnd, s).size()) * kLineHeightTwips;
}

int PositionFromPoint(HWND hwnd, const ControlState& s, POINT p) {
  const std::vector<Line> lines = Lines(hwnd, s);
  // The point is in client pixels; adding the scroll turns it into a height within the whole text.
  const int yTwips = p.y * kTwipsPerPixel + s.view.verticalScroll;
  // Points above or below the text fall on the first or last line. This relies on the layout
  // having at least one line, since the upper bound would otherwise be -1.
  const Line& line = lines[static_cast<std::size_t>(
      std::clamp(yTwips / kLineHeightTwips, 0, static_cast<int>(lines.size()) - 1))];
  // The line's indent is taken off first; a point to the left of the text gives column 0.
  const int column =
      std::max(0, (p.x * kTwipsPerPixel - line.indent * kCharWidthTwips) / kCharWidthTwips);
  return PositionAt(s.doc, line, column);
}

void SetScroll(HWND hwnd, ControlState& s, int twips) {
  // A text shorter than the window has nothing to scroll, so the limit is 0. With a height of 1000
  // and a window of 600, a wish for 900 ends at 400.
  const int most = std::max(0, TextHeight(hwnd, s) - WindowHeightTwips(hwnd));
  s.view.verticalScroll = std::clamp(twips, 0, most);
}

// The whole lines the window shows, at least one.
int LinesShown(HWND hwnd) { return std::max(1, WindowHeightTwips(hwnd) / kLineHeightTwips); }

// Scrolls as little as brings the selection's lines into view (its start when both do not
// fit): a caret moved by keys or by its owner never leaves the window.
void ScrollToSelection(HWND hwnd, ControlState& s) {
  const std::vector<Line> lines = Lines(hwnd, s);
  const int height = WindowHeightTwips(hwnd);
  const int first = LineOf(lines, s.doc.SelStart()) * kLineHeightTwips;
  const int last = LineOf(lines, s.doc.SelEnd()) * kLineHeightTwips;
  int scroll = s.view.verticalScroll;
  if (last + kLineHeightTwips > scroll + height) scroll = last + kLineHeightTwips - height;
  if (first < scroll) scroll = first;
  if (scroll != s.view.verticalScroll) SetScroll(hwnd, s, scroll);
}

// SendMessage returns only when the parent has dealt with the notice, and the parent may have
// changed the text by then; the mouse handler therefore sends it as its last step.
void Notify(HWND hwnd, int field, WORD code) {
  ::SendMessage(::GetParent(hwnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(field), code),
                reinterpret_cast<LPARAM>(hwnd));
}

POINT PointOf(LPARAM lParam) {
  POINT p;
  // The cast through short keeps the sign: a mouse dragged out to the left sends 0xFFFF, which
  // must become -1 and not 65535.
  p.x = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
  p.y = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
  return p;
}

void MoveCaret(HWND hwnd, ControlState& s, UINT key) {
  Document& doc = s.doc;
  const std::vector<Line> lines = Lines(hwnd, s);
  const int count = static_cast<int>(lines.size());
  int caret = doc.SelEnd();
  const int line = LineOf(lines, caret);
  // The column is taken from the caret's present line before it moves, so moving up or down aims
  // at the same column on the new line.
  const int column = ColumnOf(doc, lines[static_cast<std::size_t>(line)], caret);
  const auto onLine = [&](int to) {
    return PositionAt(doc, lines[static_cast<std::size_t>(to)], column);
  };
  switch (key) {
    case VK_LEFT:
      // With a selection, Left only collapses it to its start, and Right to its end; the caret
      // moves by one character only when nothing is selected.
      caret = doc.SelStart() < doc.SelEnd() ? doc.SelStart() : caret - 1;
      break;
    case VK_RIGHT:
      caret = doc.SelStart() < doc.SelEnd() ? doc.SelEnd() : caret + 1;
      break;
    case VK_UP:
    case VK_DOWN: {
      const int to = line + (key == VK_UP ? -1 : 1);
      // On the first or last line the key does nothing at all, so an existing selection stays as
      // well.
      if (to < 0 || to >= count) return;
      caret = onLine(to);
      break;
    }
    case kVkPrior:
    case kVkNext: {
      // A page: the view moves by the lines it shows, less one kept for context, and the
      // caret with it.
      const int page = std::max(1, LinesShown(hwnd) - 1);
      // Unlike the arrow keys, a page that would pass the end stops at the first or last line.
      const int to = std::clamp(line + (key == kVkPrior ? -page : page), 0, count - 1);
      // The view moves before the caret, so the ScrollToSelection call below has to correct it
      // only when the caret has ended up outside.
      SetScroll(hwnd, s,
                s.view.verticalScroll + (key == kVkPrior ? -page : page) * kLineHeightTwips);
      caret = onLine(to);
      break;
    }
    case kVkHome:
      // Home and End go to the ends of the whole text, not of the line.
      caret = 0;
      break;
    case kVkEnd:
      caret = doc.Length();
      break;
    default:
      return;
  }
  doc.Select(caret, caret);
  ScrollToSelection(hwnd, s);
}

// Works in two steps: the first switch answers messages that need no existing field, the second
// those that act on one. An unknown field number gives 0.
LRESULT FieldMessage(HWND hwnd, ControlState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  Document& doc = s.doc;
  const int id = static_cast<int>(wParam);
  switch (message) {
    case TX_FIELDINSERT:
      return doc.InsertField(lParam ? Ptr<const char>(lParam) : "");
    case TX_FIELDCOUNT:
      return static_cast<LRESULT>(doc.Fields().size());
    case TX_FIELDATINPUTPOS:
      return doc.FieldAt(doc.SelEnd());
    case TX_FIELDNEXT:
      return doc.NextField(id, (lParam & kFilterLinks) != 0);
  }
  Field* f = doc.FindField(id);
  // This message carries the field number in lParam, where the others have it in wParam.
  if (message == TX_FIELDSCROLLTO) f = doc.FindField(static_cast<int>(lParam));
  if (!f) return 0;
  switch (message) {
    case TX_FIELDGETRANGE: {
      int* range = Ptr<int>(lParam);
      if (!range) return 0;
      // The start goes out one higher and the end unchanged: start 4 and end 7 are reported as 5
      // and 7. The caller's array needs room for two ints.
      range[0] = f->start + 1;
      range[1] = f->end;
      return 1;
    }
    case TX_FIELDGETTEXT:
      // The message carries no buffer size, so the caller's buffer must hold kMaxFieldText bytes.
      return CopyOut(doc.FieldText(id), kMaxFieldText, Ptr<char>(lParam));
    case TX_FIELDSETTEXT:
      return doc.SetFieldText(id, lParam ? Ptr<const char>(lParam) : "") ? 1 : 0;
    case TX_FIELDGETINFO: {
      TX_FIELDINFO* info = Ptr<TX_FIELDINFO>(lParam);
      // A structure of any other size is refused before anything is written to it.
      if (!info || info->cbSize != 23) return 0;
      info->type = static_cast<WORD>(f->type);
      info->typeText = ToGlobal(f->link);
      return 1;
    }
    case TX_FIELDGETDATA: {
      TX_FIELDDATA* data = Ptr<TX_FIELDDATA>(lParam);
      if (!data) return 0;
      // The length leaves out the NUL that ToGlobal adds: three bytes of data give length 3 in a
      // block of 4. Empty data gives a null handle, so there is no block to free.
      data->length = static_cast<DWORD>(f->data.size());
      data->handle = f->data.empty() ? nullptr : ToGlobal(f->data);
      return 1;
    }
    case TX_FIELDSETDATA: {
      const TX_FIELDDATA* data = Ptr<const TX_FIELDDATA>(lParam);
      if (!data) return 0;
      // A null pointer clears the field's data, whatever length comes with it.
      std::string bytes = data->data ? std::string(data->data, data->length) : std::string();
      // Texts come with their NUL counted; the data is the text.
      if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
      f->data = std::move(bytes);
      return 1;
    }
    case TX_FIELDSETATTRIBUTES:
      f->attributes = static_cast<int>(lParam);
      return 1;
    case TX_FIELDSETMARKED:
      f->marked = lParam != 0;
      return 1;
    case TX_FIELDSCROLLTO: {
      const int top = LineOf(Lines(hwnd, s), f->start) * kLineHeightTwips;
      const int height = WindowHeightTwips(hwnd);
      // A field whose line is already wholly in view leaves the scroll alone; otherwise its line
      // goes to the top, as far as SetScroll's limit allows.
      if (top < s.view.verticalScroll || top + kLineHeightTwips > s.view.verticalScroll + height)
        SetScroll(hwnd, s, top);
      return 1;
    }
  }
  return 0;
}

LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // This must come before the call to State below, which would make a new entry for a window that
  // is going away.
  if (message == WM_NCDESTROY) {
    States().erase(hwnd);
    return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
  ControlState& s = State(hwnd);
  Document& doc = s.doc;
  switch (message) {
    case WM_CREATE:
      // The entry text takes the keyboard whether or not its maker marked it a Tab stop:
      // else a person who tabbed away could never come back to it without the mouse.
      if (CWnd* wnd = CWnd::FromHandle(hwnd)) wnd->ModifyStyle(0, WS_TABSTOP);
      // The creation parameter, when there is one, must point to a TxFontDesc; it is copied, so
      // the creator need not keep it.
      if (const CREATESTRUCT* cs = Ptr<const CREATESTRUCT>(lParam); cs && cs->lpCreateParams)
        s.view.font = *static_cast<const TxFontDesc*>(cs->lpCreateParams);
      return 0;
    case WM_SETTEXT:
      doc.Clear();
      doc.InsertText(lParam ? Ptr<const char>(lParam) : "");
      doc.Select(0, 0);
      return TRUE;
    case WM_GETTEXT:
      // wParam is the size of the buffer with its closing NUL, which is why CopyOut keeps one byte
      // back.
      return CopyOut(doc.Text(), wParam, Ptr<char>(lParam));
    case WM_GETTEXTLENGTH:
      return doc.Length();
    case WM_COPY:
      // An empty selection leaves the clipboard as it was.
      if (doc.SelEnd() > doc.SelStart())
        SetClipboardText(
            doc.Text().substr(static_cast<std::size_t>(doc.SelStart()),
                              static_cast<std::size_t>(doc.SelEnd() - doc.SelStart())));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      // A press takes the keyboard, as the platform's text controls do; first, so that
      // what the owner does on getting the focus comes before the caret moves.
      if (::GetFocus() != hwnd) ::SetFocus(hwnd);
      const int pos = PositionFromPoint(hwnd, s, PointOf(lParam));
      doc.Select(pos, pos);
      // A right press moves the caret but tells the owner nothing. FieldAt gives 0 where there is
      // no field, so plain text sends no notice either.
      if (message != WM_RBUTTONDOWN)
        if (const int field = doc.FieldAt(pos))
          Notify(hwnd, field, message == WM_LBUTTONDOWN ? TXN_FIELDCLICKED : TXN_FIELDCHOSEN);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) {
        // With nothing selected, the character after the caret is selected first; inserting an
        // empty text then replaces the selection with nothing.
        if (doc.SelEnd() == doc.SelStart()) doc.Select(doc.SelStart(), doc.SelStart() + 1);
        doc.InsertText("");
      } else {
        MoveCaret(hwnd, s, static_cast<UINT>(wParam));
      }
      return 0;
    case WM_CHAR:
      if (wParam == 8) {
        // Backspace works like Delete but takes the character before the caret: a caret at 5
        // selects 4 to 5.
        if (doc.SelEnd() == doc.SelStart()) doc.Select(doc.SelStart() - 1, doc.SelStart());
        doc.InsertText("");
      } else if (wParam == '\r' || wParam >= 0x20) {
        // Enter arrives as a carriage return but is stored as '\n'. Other control characters below
        // 0x20 are dropped.
        const char c = wParam == '\r' ? '\n' : static_cast<char>(wParam);
        doc.InsertText(std::string(1, c));
      }
      return 0;
    case TX_INIT:
    case TX_INIT2:
    case TX_INIT3:
    case TX_REFRESH:
      return 1;
    case TX_GETCHARFORMAT: {
      // The first selected character speaks for the whole selection. At the end of the text there
      // is no character to ask, so the format for new text answers.
      const CharFormat& f =
          doc.SelStart() < doc.Length() ? doc.FormatAt(doc.SelStart()) : doc.InsertFormat();
      return (f.bold ? kBoldOn : 0) | (f.italic ? kItalicOn : 0) | (f.underline ? kUnderlineOn : 0);
    }
    case TX_SETCHARFORMAT: {
      // Attributes without a bit in wParam stay as they are. The off bit is tested after the on
      // bit, so it wins when both are set.
      auto apply = [wParam](CharFormat& f) {
        if (wParam & kBoldOn) f.bold = true;
        if (wParam & kBoldOff) f.bold = false;
        if (wParam & kItalicOn) f.italic = true;
        if (wParam & kItalicOff) f.italic = false;
        if (wParam & kUnderlineOn) f.underline = true;
        if (wParam & kUnderlineOff) f.underline = false;
      };
      doc.FormatSelection(apply);
      // The format for new text changes along with the selection, so what is typed next has it
      // too.
      apply(doc.InsertFormat());
      return 1;
    }
    case TX_GETVIEWMODE:
      return s.view.viewMode;
    case TX_SETVIEWMODE:
      s.view.viewMode = static_cast<UINT>(wParam);
      return 1;
    case TX_GETPARAFORMAT: {
      int* values = Ptr<int>(lParam);
      if (!values) return 0;
      // The caller's array must hold five ints. With several paragraphs selected, the one where
      // the selection starts answers.
      std::copy_n(doc.Paragraph(doc.ParagraphOf(doc.SelStart())).values, 5, values);
      return 1;
    }
    case TX_SETPARAFORMAT: {
      const int* values = Ptr<const int>(lParam);
      if (!values) return 0;
      ParaFormat format;
      std::copy_n(values, 5, format.values);
      doc.SetParagraphFormat(format);
      return 1;
    }
    case TX_GETTEXTCOLOR: {
      if (COLORREF* out = Ptr<COLORREF>(lParam)) *out = doc.InsertFormat().colour;
      // The result tells whether the colour is automatic, which the colour value alone cannot
      // show.
      return doc.InsertFormat().autoColour ? 1 : 0;
    }
    case TX_SETTEXTCOLOR: {
      const COLORREF colour = static_cast<COLORREF>(lParam);
      // Only kColourSelection recolours existing text; the format for new text is set in every
      // case.
      if (wParam == kColourSelection)
        doc.FormatSelection([colour](CharFormat& f) {
          f.autoColour = false;
          f.colour = colour;
        });
      CharFormat& f = doc.InsertFormat();
      // For kColourDefault the colour in lParam is ignored and 0 is stored.
      f.autoColour = wParam == kColourDefault;
      f.colour = f.autoColour ? 0 : colour;
      return 1;
    }
    case TX_SETSEL: {
      const int* range = Ptr<const int>(lParam);
      if (!range) return 0;
      doc.Select(range[0], range[1]);
      ScrollToSelection(hwnd, s);
      return 1;
    }
    case TX_SETSETTINGS:
      s.view.settings = wParam;
      return 1;
    case TX_SETBACKCOLOR:
      s.view.background = static_cast<COLORREF>(lParam);
      return 1;
    case TX_SETSCROLLBARS:
      s.view.scrollBars = wParam;
      return 1;
    case TX_SETSCROLLPOS:
      // Only the vertical position can be set; any other property is acknowledged and ignored.
      if (wParam == kPropVertScroll) SetScroll(hwnd, s, static_cast<int>(lParam));
      return 1;
    case TX_GETPROPERTY:
      // The view does not scroll sideways, so that position is 0. Any property other than the two
      // positions is answered with the settings.
      return wParam == kPropVertScroll   ? s.view.verticalScroll
             : wParam == kPropHorzScroll ? 0
                                         : static_cast<LRESULT>(s.view.settings);
    case TX_INSERTTEXT:
      doc.InsertText(lParam ? Ptr<const char>(lParam) : "");
      return 1;
    case TX_GETTEXTHEIGHT:
      return TextHeight(hwnd, s);
    case TX_CLEAR:
      doc.Clear();
      s.view.verticalScroll = 0;
      return 1;
    case TX_INPUTPOSFROMPOINT: {
      const POINT* p = Ptr<const POINT>(lParam);
      if (!p) return 0;
      const int pos = PositionFromPoint(hwnd, s, *p);
      // With wParam 1 the caret moves there too; otherwise the message only asks.
      if (wParam == 1) doc.Select(pos, pos);
      return pos;
    }
    case TX_GETSTYLENAME:
      // wParam is the buffer size with the NUL, of which at most 256 bytes are used.
      return CopyOut(doc.Paragraph(doc.ParagraphOf(doc.SelStart())).style,
                     std::min<WPARAM>(wParam, 256), Ptr<char>(lParam));
    case TX_LOAD: {
      const TX_LOADDESC* desc = Ptr<const TX_LOADDESC>(lParam);
      if (!desc || !desc->html || desc->version < kMinVersion) return 0;
      // The scroll goes back to the top only after a successful load.
      if (!LoadHtml(doc, desc->html)) return 0;
      s.view.verticalScroll = 0;
      return 1;
    }
    case TX_FIELDINSERT:
    case TX_FIELDCOUNT:
    case TX_FIELDATINPUTPOS:
    case TX_FIELDNEXT:
    case TX_FIELDSCROLLTO:
    case TX_FIELDGETRANGE:
    case TX_FIELDGETTEXT:
    case TX_FIELDSETTEXT:
    case TX_FIELDGETINFO:
    case TX_FIELDGETDATA:
    case TX_FIELDSETDATA:
    case TX_FIELDSETATTRIBUTES:
    case TX_FIELDSETMARKED:
      return FieldMessage(hwnd, s, message, wParam, lParam);
    default:
      return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterControlClass() { RegisterWindowClass(kControlClass, &ControlProc); }

// The document stays owned by the control. Null means that the handle is no window, or that it has
// no state on this thread.
const Document* DocumentOf(HWND control) {
  const ControlState* s = IsWindow(control) ? Find(control) : nullptr;
  return s ? &s->doc : nullptr;
}

const ViewSettings* SettingsOf(HWND control) {
  const ControlState* s = IsWindow(control) ? Find(control) : nullptr;
  return s ? &s->view : nullptr;
}

std::vector<Line> LinesOf(HWND control) {
  const ControlState* s = IsWindow(control) ? Find(control) : nullptr;
  return s ? Lines(control, *s) : std::vector<Line>{};
}

void SetShownColumns(HWND control, int columns) {
  ControlState* s = IsWindow(control) ? Find(control) : nullptr;
  // An unchanged width returns early, which saves two layouts and keeps a scroll position that
  // lies within a line.
  if (!s || s->view.shownColumns == columns) return;
  // The line at the top breaks anew: the one that then holds its first character goes there.
  const std::vector<Line> before = Lines(control, *s);
  // The old layout is needed for this, so it has to be made before shownColumns changes.
  const int top =
      std::clamp(s->view.verticalScroll / kLineHeightTwips, 0, static_cast<int>(before.size()) - 1);
  s->view.shownColumns = columns;
  const int line = LineOf(Lines(control, *s), before[static_cast<std::size_t>(top)].start);
  SetScroll(control, *s, line * kLineHeightTwips);
}

// The font is only stored: Columns measures with kCharWidthTwips, so the lines break as before.
void SetControlFont(HWND control, const TxFontDesc& font) {
  if (ControlState* s = IsWindow(control) ? Find(control) : nullptr) s->view.font = font;
}

}  // namespace richtext
