// A window with controls of one kind, shown at the terminal by the display until Escape
// (or a button with id 2) closes it: the program the rendering tests run in tmux. It prints
// the controls as they were and the buttons pressed, in order.
// showcase KIND [COLS ROWS]: the window's client area is COLS x ROWS cells (default 30 x 6).
// SHOWCASE_UI=de|fr in the environment: the display's own words in German or French.

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/progressbar.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winstyles.h"
#include "platform/classlib/wndclass.h"
#include "platform/richtext/control.h"
#include "platform/richtext/txmessages.h"
#include "platform/termdisplay/cells.h"
#include "platform/termdisplay/terminaldisplay.h"
#include "platform/win/shellexecute.h"

namespace {

using termdisplay::kCellHeightPx;
using termdisplay::kCellWidthPx;

// Cells to the layer's pixels: col, row, cols, rows.
RECT At(int col, int row, int cols, int rows) {
  return RECT{col * kCellWidthPx, row * kCellHeightPx, (col + cols) * kCellWidthPx,
              (row + rows) * kCellHeightPx};
}

// The window: Escape or a click of id 2 ends it; what the person chose is printed after.
class ShowcaseWindow : public CWnd {
 public:
  bool closed = false;
  std::string snapshot;                         // the controls as the window closed
  std::string pressed;                          // " ID" for each button pressed
  std::vector<std::unique_ptr<CWnd>> controls;  // freed with the window

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(static_cast<DWORD_PTR>(wParam));
    const int code = HIWORD(static_cast<DWORD_PTR>(wParam));
    if (code == BN_CLICKED) pressed += " " + std::to_string(id);
    if (id == IDCANCEL && code == BN_CLICKED) {
      closed = true;
      snapshot = DialogPlayer(GetSafeHwnd()).Snapshot();
      DestroyWindow();
      return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
  }
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

void Build(const std::string& kind, ShowcaseWindow& w) {
  const auto make = [&](const char* cls, const char* text, DWORD style, RECT r, int id) {
    CWnd* c = w.controls.emplace_back(std::make_unique<CWnd>()).get();
    c->Create(cls, text, kChild | style, r, &w, static_cast<UINT>(id));
    return c->GetSafeHwnd();
  };
  if (kind == "static") {
    make("Static", "&Left text", SS_LEFT, At(0, 0, 30, 1), 10);
    make("Static", "Centred", SS_CENTER, At(0, 1, 30, 1), 11);
    make("Static", "Right", SS_RIGHT, At(0, 2, 30, 1), 12);
    make("Static", "A longer text broken onto two rows", SS_LEFT, At(0, 3, 20, 2), 13);
  } else if (kind == "group") {
    make("Button", "&Group", BS_GROUPBOX, At(0, 0, 30, 5), 10);
    make("Static", "inside", SS_LEFT, At(2, 2, 10, 1), 11);
  } else if (kind == "edit") {
    const HWND one = make("Edit", "Haus und Hof", WS_TABSTOP | ES_AUTOHSCROLL, At(0, 0, 20, 1), 10);
    ::SendMessage(one, EM_SETSEL, 5, 8);
    const HWND many = make("Edit", "line one\r\nline two\r\nline three\r\nline four",
                           WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, At(0, 2, 20, 3), 11);
    ::SendMessage(many, EM_SETSEL, 0, 0);
    ::SetFocus(one);
  } else if (kind == "buttons") {
    make("Button", "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, At(0, 0, 10, 1), 1);
    make("Button", "&Cancel", BS_PUSHBUTTON | WS_TABSTOP, At(12, 0, 10, 1), 2);
    const HWND check = make("Button", "C&heck", BS_AUTOCHECKBOX | WS_TABSTOP, At(0, 2, 14, 1), 12);
    ::SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    make("Button", "Off", BS_AUTOCHECKBOX | WS_TABSTOP, At(15, 2, 14, 1), 13);
    const HWND radio =
        make("Button", "&One", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, At(0, 3, 14, 1), 14);
    make("Button", "&Two", BS_AUTORADIOBUTTON, At(15, 3, 14, 1), 15);
    ::SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    make("Button", "Owner", BS_OWNERDRAW | WS_TABSTOP, At(0, 5, 10, 1), 16);
  } else if (kind == "combo") {
    const HWND list = make("ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, At(0, 0, 16, 5), 10);
    for (const char* item : {"Apfel", "Birne", "Kirsche"})
      ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ::SendMessage(list, CB_SETCURSEL, 1, 0);
    const HWND edit = make("ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, At(0, 1, 16, 5), 11);
    ::SendMessage(edit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Rot"));
    CWnd::FromHandle(edit)->SetWindowText("Gr\xFCn");
    ::SetFocus(list);
  } else if (kind == "emptycombo") {
    make("Static", "&Fruit", SS_LEFT, At(0, 0, 6, 1), 9);
    const HWND list = make("ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, At(7, 0, 16, 5), 10);
    for (const char* item : {"Apfel", "Birne"})
      ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    make("Button", "&Cancel", BS_PUSHBUTTON | WS_TABSTOP, At(0, 2, 10, 1), 2);
    // An editable box without text, after Cancel in the Tab order.
    make("ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, At(12, 2, 12, 5), 11);
    ::SetFocus(list);
  } else if (kind == "list") {
    const HWND list =
        make("ListBox", "", LBS_NOTIFY | WS_TABSTOP | WS_VSCROLL, At(0, 0, 16, 4), 10);
    for (const char* item : {"eins", "zwei", "drei", "vier", "f\xFCnf", "sechs"})
      ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ::SendMessage(list, LB_SETCURSEL, 1, 0);
    // Owner-drawn rows without strings: the owner's labels.
    auto owned = std::make_unique<CListBox>();
    owned->Create(kChild | LBS_OWNERDRAWFIXED | WS_TABSTOP, At(17, 0, 12, 4), &w, 11);
    owned->AddString(reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(1)));
    owned->AddString(reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(2)));
    owned->SetItemLabel(0, "+ Recht");
    owned->SetItemLabel(1, "  - Handel");
    w.controls.push_back(std::move(owned));
    ::SetFocus(list);
  } else if (kind == "progress") {
    RegisterProgressBarClass();
    const HWND bar = make(kProgressBarClass, "", 0, At(0, 0, 30, 1), 10);
    ::SendMessage(bar, PBM_SETRANGE32, 0, 200);
    ::SendMessage(bar, PBM_SETPOS, 50, 0);
  } else if (kind == "richtext") {
    richtext::RegisterControlClass();
    const HWND view = make(richtext::kControlClass, "", WS_TABSTOP, At(0, 0, 30, 4), 10);
    ::SendMessage(view, richtext::TX_INSERTTEXT, 0, reinterpret_cast<LPARAM>("Haus "));
    ::SendMessage(view, richtext::TX_FIELDINSERT, 0, reinterpret_cast<LPARAM>("house"));
    ::SendMessage(view, richtext::TX_INSERTTEXT, 0, reinterpret_cast<LPARAM>("\n  das "));
    ::SendMessage(view, richtext::TX_FIELDINSERT, 0, reinterpret_cast<LPARAM>("Heim"));
  } else if (kind == "richwrap") {  // a paragraph wider than its control: two lines
    richtext::RegisterControlClass();
    const HWND view = make(richtext::kControlClass, "", WS_TABSTOP, At(0, 0, 30, 4), 10);
    ::SendMessage(view, richtext::TX_INSERTTEXT, 0,
                  reinterpret_cast<LPARAM>("Haus house home building dwelling residence"));
  } else if (kind == "states") {
    const HWND hidden = make("Button", "Hidden", BS_PUSHBUTTON, At(0, 0, 10, 1), 10);
    CWnd::FromHandle(hidden)->ShowWindow(SW_HIDE);
    const HWND off = make("Button", "&Disabled", BS_PUSHBUTTON, At(0, 1, 14, 1), 11);
    ::EnableWindow(off, FALSE);
    make("Static", "\x80 5, \xE4\xF6\xFC \xDF", SS_LEFT, At(0, 2, 20, 1), 12);
  } else if (kind == "messagebox") {
    make("Button", "&Ask", BS_PUSHBUTTON | WS_TABSTOP, At(0, 0, 10, 1), 20);
    make("Button", "&Question", BS_PUSHBUTTON | WS_TABSTOP, At(12, 0, 12, 1), 21);
  } else if (kind == "captions") {  // captions longer than their buttons
    make("Button", "&Definition hinzuf\xFCgen", BS_PUSHBUTTON, At(0, 0, 14, 1), 10);
    make("Button", "Erweiterte Kodierung", BS_AUTOCHECKBOX, At(0, 2, 12, 1), 11);
    make("Button", "Zusammenf\xFChren", BS_PUSHBUTTON, At(0, 4, 12, 1), 12);
    make("Button", "Weiter", BS_PUSHBUTTON, At(12, 4, 10, 1), 13);
  } else if (kind == "rowroom") {  // rows of a tick box and boxes, as a dialog unit layout
                                   // leaves them: too narrow for the tick box's caption
    make("Button", "Rows", BS_GROUPBOX, At(0, 0, 44, 5), 10);
    make("Button", "mit Prep (1)", BS_AUTOCHECKBOX | WS_TABSTOP, At(1, 1, 10, 1), 11);
    const HWND list = make("ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, At(11, 1, 6, 4), 12);
    ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("an"));
    ::SendMessage(list, CB_SETCURSEL, 0, 0);
    make("ComboBox", "etwas", CBS_DROPDOWN | WS_TABSTOP, At(18, 1, 24, 4), 13);
    // No cells to spare after it: the caption is cut, a blank before the edit.
    make("Button", "mit Prep (2)", BS_AUTOCHECKBOX | WS_TABSTOP, At(1, 3, 10, 1), 14);
    make("Edit", "a text that needs every cell", WS_TABSTOP, At(11, 3, 31, 1), 15);
  } else if (kind == "requests") {  // help and a file to open
    make("Button", "&Help", BS_PUSHBUTTON, At(0, 0, 10, 1), 30);
    make("Button", "&View", BS_PUSHBUTTON, At(12, 0, 10, 1), 31);
  }
}

// The "messagebox" window asks when its buttons are pressed; the "requests" window asks
// for help and for a file to be opened.
class AskingWindow : public ShowcaseWindow {
 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(static_cast<DWORD_PTR>(wParam));
    if (id == 20 || id == 21) {
      const int answer =
          id == 20 ? ::MessageBox(GetSafeHwnd(), "Save the changes?", "Showcase",
                                  MB_YESNOCANCEL | MB_ICONQUESTION)
                   : ::MessageBox(GetSafeHwnd(), "Go on?", "Showcase", MB_YESNO | MB_ICONQUESTION);
      SetWindowText(("answer " + std::to_string(answer)).c_str());
      return TRUE;
    }
    if (id == 30) {
      HtmlHelpA(GetSafeHwnd(), "C:\\Programs\\qhelpproE.chm", HH_HELP_CONTEXT, 131563);
      return TRUE;
    }
    if (id == 31) {
      ShellExecuteA(GetSafeHwnd(), "open", "notepad.exe", "C:\\Export\\words.dic", nullptr, 5);
      return TRUE;
    }
    return ShowcaseWindow::OnCommand(wParam, lParam);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: showcase KIND [COLS ROWS]\n";
    return 2;
  }
  const std::string kind = argv[1];
  const int cols = argc > 3 ? std::atoi(argv[2]) : 30;
  const int rows = argc > 3 ? std::atoi(argv[3]) : 6;
  const char* ui = std::getenv("SHOWCASE_UI");
  const std::string language = ui ? ui : "";
  termdisplay::TerminalDisplay display(language == "de"   ? termdisplay::DisplayLanguage::German
                                       : language == "fr" ? termdisplay::DisplayLanguage::French
                                                          : termdisplay::DisplayLanguage::English);
  UiDriver::Current().SetResponder(&display);
  AskingWindow window;
  window.CreateEx(0, "Showcase", "Controls", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                  At(0, 0, cols, rows), nullptr, 0);
  Build(kind, window);
  ::SetActiveWindow(window.GetSafeHwnd());
  {
    DialogPlayer player(window.GetSafeHwnd());
    display.PlayDialog(0, player);
  }
  UiDriver::Current().SetResponder(nullptr);
  std::cout << window.snapshot << "closed, pressed:" << window.pressed << "\n";
  return 0;
}
