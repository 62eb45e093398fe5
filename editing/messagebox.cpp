#include "editing/messagebox.h"

#include "platform/classlib/msgbox.h"

CString MessageCaption("Parlora");

namespace {

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);  // stays empty without a resource text
  return text;
}

}  // namespace

void ShowMessage(HWND hwnd, UINT id) { ShowMessageEx(hwnd, id, MB_OK); }

int ShowMessageEx(HWND hwnd, UINT id, UINT type) {
  return ::MessageBox(hwnd, LoadText(id), MessageCaption, type);
}

int ShowMessageText(HWND hwnd, CString text, UINT type) {
  return ::MessageBox(hwnd, text, MessageCaption, type);
}

int ShowMessageTextOkCaption(HWND hwnd, CString text, CString okCaption, UINT type) {
  return ::MessageBox(hwnd, text, MessageCaption, (type & ~MB_TYPEMASK) | MB_OK,
                      {{IDOK, okCaption.str()}});
}

int ShowMessageArg(HWND hwnd, UINT id, CString argument, UINT type) {
  return ::MessageBox(hwnd, FormatMessageInsert(LoadText(id), argument), MessageCaption, type);
}

CString FormatMessageInsert(const CString& pattern, const CString& argument) {
  const std::string& p = pattern.str();
  std::string out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '%' || i + 1 == p.size()) {
      out += p[i];
      continue;
    }
    const char c = p[i + 1];
    if (c == '1' && (i + 2 >= p.size() || p[i + 2] < '0' || p[i + 2] > '9')) {
      out += argument.str();
      i += 1;
      // "%1!s!" names the insert's printf type; the one insert is a text either way.
      if (i + 1 < p.size() && p[i + 1] == '!') {
        const std::size_t close = p.find('!', i + 2);
        if (close != std::string::npos) i = close;
      }
    } else if (c == '0') {
      break;
    } else if (c == 'n') {
      out += "\r\n";
      ++i;
    } else if (c >= '1' && c <= '9') {
      // Inserts beyond the one given: the platform would read past its argument list;
      // the text keeps them as written.
      out += '%';
    } else {
      out += c;  // "%%", "%.", "%!" and the like give the character itself
      ++i;
    }
  }
  return CString(std::move(out));
}
