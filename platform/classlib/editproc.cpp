// The edit control: its text, selection, limit, case conversion, typing and the clipboard.
#include <algorithm>
#include <cstdint>

#include "platform/classlib/clipboard.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/controlproc.h"
#include "platform/win/charcase.h"
#include "platform/win/controlbytes.h"

namespace wndlayer {
namespace {

// Edits with ES_UPPERCASE or ES_LOWERCASE convert whatever text they take.
std::string EditCase(const WindowState& s, std::string text) {
  // Uppercase wins when both styles are set.
  if (s.style & ES_UPPERCASE)
    for (char& c : text) c = static_cast<char>(win::ToUpper1252(static_cast<unsigned char>(c)));
  else if (s.style & ES_LOWERCASE)
    for (char& c : text) c = static_cast<char>(win::ToLower1252(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Typing, cutting, clearing and pasting all call back in with EM_REPLACESEL, so case conversion,
// the limit, the modified flag and the parent's notifications are handled in one place.
// EM_REPLACESEL does not test ES_READONLY itself; those callers do so before they reach it.
ProcResult EditProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  // Brings the selection inside the text and puts its ends in order, so that selEnd - selStart is
  // never negative below. EM_SETSEL with 5 and 2 on ten characters gives 2 to 5.
  const auto clampSel = [&]() {
    const int len = static_cast<int>(s.text.size());
    s.selStart = std::clamp(s.selStart, 0, len);
    s.selEnd = std::clamp(s.selEnd, 0, len);
    if (s.selStart > s.selEnd) std::swap(s.selStart, s.selEnd);
  };
  switch (message) {
    case WM_SETTEXT: {
      // The limit is not applied here, so the text may end up longer than s.limit.
      s.text = EditCase(s, ArgText(lParam));
      s.selStart = s.selEnd = 0;
      s.modified = false;
      NotifyParent(s.hwnd, EN_UPDATE);
      NotifyParent(s.hwnd, EN_CHANGE);
      return TRUE;
    }
    case EM_LIMITTEXT:
      s.limit = static_cast<int>(wParam);
      return 0;
    case EM_GETLIMITTEXT:
      // A limit of 0 means none is set, and EM_REPLACESEL then cuts nothing.
      return s.limit ? s.limit : 0x7FFFFFFE;
    case EM_SETSEL: {
      const int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
      const int end = static_cast<int>(lParam);
      // A start of -1 drops the selection and leaves the caret at its end.
      if (start == -1) {
        s.selStart = s.selEnd = std::clamp(s.selEnd, 0, static_cast<int>(s.text.size()));
        return 0;
      }
      s.selStart = start;
      // A negative end reaches to the end of the text, so 0 and -1 select everything.
      s.selEnd = end < 0 ? static_cast<int>(s.text.size()) : end;
      clampSel();
      return 0;
    }
    case EM_GETSEL:
      clampSel();
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s.selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s.selEnd);
      // The packed answer holds only the low 16 bits of each position; the pointers receive them
      // whole.
      return MAKELONG(static_cast<WORD>(s.selStart), static_cast<WORD>(s.selEnd));
    case WM_CHAR: {
      // A key typed into the edit: a character replaces the selection, Backspace takes the
      // selection or the character before the caret, Enter breaks the line of a multi-line
      // edit that wants it.
      if (s.style & ES_READONLY) return 0;
      const char ch = static_cast<char>(wParam);
      clampSel();
      if (ch == '\b') {
        // With nothing selected, the character before the caret becomes the selection: in "abc"
        // with the caret at 3, 2 to 3 is replaced by nothing, leaving "ab".
        if (s.selStart == s.selEnd && s.selStart > 0) --s.selStart;
        return EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
      }
      if (ch == '\r') {
        if ((s.style & ES_MULTILINE) && (s.style & ES_WANTRETURN))
          return EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("\r\n"));
        return 0;
      }
      // Must follow the Backspace and Enter cases, which are control bytes themselves.
      if (win::IsControlByte(static_cast<unsigned char>(ch))) return 0;
      // Filters typed characters only; pasted text does not pass through here.
      if ((s.style & ES_NUMBER) && (ch < '0' || ch > '9')) return 0;
      const char typed[2] = {ch, '\0'};
      return EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(typed));
    }
    case EM_REPLACESEL: {
      clampSel();
      std::string insert = EditCase(s, ArgText(lParam));
      if (s.limit > 0) {
        // The selection is about to go, so its length counts as free: limit 10, text 8 and 3
        // selected leave room for 5 bytes. The result is negative when the text already exceeds
        // the limit, hence the max with 0.
        const int room = s.limit - static_cast<int>(s.text.size()) + (s.selEnd - s.selStart);
        if (static_cast<int>(insert.size()) > std::max(room, 0))
          insert.resize(static_cast<std::size_t>(std::max(room, 0)));
      }
      s.text.replace(static_cast<std::size_t>(s.selStart),
                     static_cast<std::size_t>(s.selEnd - s.selStart), insert);
      // Uses the length after any cut, so the caret lands right behind what was really inserted.
      // The parent is told last and finds the new text in place.
      s.selStart = s.selEnd = s.selStart + static_cast<int>(insert.size());
      s.modified = true;
      NotifyParent(s.hwnd, EN_UPDATE);
      NotifyParent(s.hwnd, EN_CHANGE);
      return 0;
    }
    case WM_COPY:
    case WM_CUT: {
      clampSel();
      // A password edit gives nothing to the clipboard, and cutting leaves its text alone.
      if (s.selEnd > s.selStart && !(s.style & ES_PASSWORD)) {
        SetClipboardText(s.text.substr(static_cast<std::size_t>(s.selStart),
                                       static_cast<std::size_t>(s.selEnd - s.selStart)));
        // In a read-only edit, cutting only copies.
        if (message == WM_CUT && !(s.style & ES_READONLY))
          EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
      }
      return 0;
    }
    case WM_CLEAR:
      if (!(s.style & ES_READONLY)) EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
      return 0;
    case WM_PASTE: {
      if (s.style & ES_READONLY) return 0;
      std::string t;
      if (GetClipboardText(t)) EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(t.c_str()));
      return 0;
    }
    case EM_SETREADONLY:
      if (wParam)
        s.style |= ES_READONLY;
      else
        s.style &= ~ES_READONLY;
      return TRUE;
    case EM_GETMODIFY:
      return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      s.modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      if (!(s.style & ES_MULTILINE)) return 1;
      // Counts line feeds, so "a\r\nb" is 2 lines and empty text is 1.
      return 1 + std::count(s.text.begin(), s.text.end(), '\n');
    default:
      return kNotHandled;
  }
}

}  // namespace wndlayer
