#pragma once
// UiDriver: the person in front of the headless windows. Tests (or a terminal front end)
// script it: each expectation answers the next modal dialog, message box, file dialog or
// popup menu, in order. Whatever arrives without an expectation, or differs from the one
// waiting, throws UiScriptError at once, so an unscripted box can never pass silently. A
// dialog script acts through DialogPlayer like a person: it can only type into, click and
// choose from controls that are visible and enabled.

#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/exceptions.h"  // UiScriptError
#include "platform/classlib/wintypes.h"

class CDialog;

// One message box as it was shown (texts as Windows-1252 bytes) and how it was answered.
struct MessageBoxRecord {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  int answer = 0;
  // Buttons that show a text of their own, by command id; the others keep the standard one.
  std::map<int, std::string> buttonTexts;
};

// One popup menu as it was opened (the point TrackPopupMenu got, in screen coordinates) and
// the command the person chose (0: dismissed).
struct PopupMenuRecord {
  HWND owner = nullptr;
  int x = 0;
  int y = 0;
  UINT flags = 0;
  std::vector<std::pair<UINT, std::string>> enabledCommands;
  UINT chosen = 0;
};

class DialogPlayer {
 public:
  explicit DialogPlayer(HWND dialog);
  explicit DialogPlayer(CDialog& dialog);

  HWND Hwnd() const { return m_dialog; }
  bool IsOpen() const;

  // --- looking (texts are Windows-1252 bytes) ---
  std::string Text(int id) const;  // a control's window text; the caption for id 0
  bool IsChecked(int id) const;
  bool IsEnabled(int id) const;
  bool IsVisible(int id) const;
  bool Exists(int id) const;
  std::vector<std::string> Items(int id) const;  // items of a combo or list box
  int Selection(int id) const;                   // selected index, -1 none
  int FocusId() const;                           // control with the focus, 0 none
  std::string Snapshot() const;

  // --- acting; each action ends by pumping posted messages ---
  DialogPlayer& Type(int id, std::string_view text);  // replaces the text, as far as the limit
  DialogPlayer& Click(int id);                        // a button
  DialogPlayer& Check(int id, bool on = true);        // a check box (or radio: on only)
  DialogPlayer& Choose(int id, std::string_view itemText);  // combo/list item by its exact text
  DialogPlayer& ChooseIndex(int id, int index);
  DialogPlayer& DoubleClick(int id, int index);  // list item: select and LBN_DBLCLK
  // Presses and releases a mouse button at a point of a control's client area (pixels).
  DialogPlayer& ClickAt(int id, int x, int y);
  DialogPlayer& RightClickAt(int id, int x, int y);
  // A key while the control has the focus: a character (WM_CHAR) or a virtual key
  // (WM_KEYDOWN and WM_KEYUP), posted, so that message filters see it first.
  DialogPlayer& PressChar(int id, char ch);
  DialogPlayer& PressKey(int id, UINT virtualKey);
  // Uses a control's vertical scroll bar: SB_LINEDOWN, SB_PAGEUP ... (position for
  // SB_THUMBPOSITION).
  DialogPlayer& Scroll(int id, UINT code, int position = 0);
  DialogPlayer& Focus(int id);
  // Enter and Escape are first offered to the message filters (CWnd::PreTranslateMessage of
  // the focus and its parents); when none takes them the dialog acts: Enter presses the
  // focused push button or the default button, Escape cancels.
  DialogPlayer& PressEnter();
  DialogPlayer& PressEscape();
  DialogPlayer& PressF1();
  // The mouse moves to a point of a control's client area (id 0: the dialog's own); the
  // control it left gets its leave report (mousetrack.h). Leave moves it off our windows.
  DialogPlayer& MoveMouse(int id, int x, int y);
  DialogPlayer& Leave();
  // Drags the sizing frame until the window is width x height, as far as the window's
  // WM_GETMINMAXINFO allows; the top-left corner stays.
  DialogPlayer& Resize(int width, int height);
  // The person turns to another window (a click on it): it becomes the active one.
  DialogPlayer& ActivateOther(HWND other);
  DialogPlayer& Maximize();  // the title bar's buttons
  DialogPlayer& Restore();
  DialogPlayer& Close();                   // the title bar's close button
  DialogPlayer& Wait(DWORD milliseconds);  // lets time pass: timers fire
  DialogPlayer& Pump();

  // Answers a message box that the next action will show, before other expectations; boxes
  // given one after another are answered in that order.
  DialogPlayer& ThenMessageBox(int answer, std::optional<std::string> expectedText = {});
  // The answers the last F1 request got from the dialog (nonzero: handled).
  LRESULT LastHelpAnswer() const { return m_lastHelpAnswer; }

 private:
  HWND Control(int id, const char* action) const;  // throws unless visible and enabled
  bool FilterKey(UINT virtualKey) const;           // true when a message filter took the key
  HWND m_dialog;
  LRESULT m_lastHelpAnswer = 0;
};

// Answers what no script expects, e.g. a person at a terminal driving the host stand-in.
// Without a responder such a request throws UiScriptError.
class UiResponder {
 public:
  virtual ~UiResponder() = default;
  virtual void PlayDialog(UINT templateId, DialogPlayer& player) = 0;
  virtual int AnswerMessageBox(const MessageBoxRecord& box) = 0;
  virtual std::optional<std::string> AnswerFileDialog(bool open, const std::string& suggested) = 0;
  virtual UINT AnswerPopupMenu(
      const std::vector<std::pair<UINT, std::string>>& enabledCommands) = 0;
  // A line of status (UTF-8) from a long run, e.g. its progress; empty: the run ended. A
  // responder that owns the screen shows it there and answers true; the others answer
  // false, and the caller writes it where it writes.
  virtual bool ShowStatus(const std::string& text) {
    (void)text;
    return false;
  }
};

// The responder of a program that runs with nobody in front of it: it writes each message
// box to `out` as "[caption] text" (UTF-8; nullptr: nowhere) and declines it: Cancel where
// the box offers it, else No, else Abort, else OK. It cancels dialogs (Escape) and file
// dialogs and dismisses popup menus.
class UnattendedResponder : public UiResponder {
 public:
  explicit UnattendedResponder(std::ostream* out = nullptr) : m_out(out) {}
  void PlayDialog(UINT templateId, DialogPlayer& player) override;
  int AnswerMessageBox(const MessageBoxRecord& box) override;
  std::optional<std::string> AnswerFileDialog(bool open, const std::string& suggested) override;
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>& enabledCommands) override;

 private:
  std::ostream* m_out;
};

class UiDriver {
 public:
  using DialogScript = std::function<void(DialogPlayer&)>;

  // The driver of the calling thread.
  static UiDriver& Current();

  // templateId 0 accepts any dialog.
  void ExpectDialog(UINT templateId, DialogScript script);
  // Answers a message box; with expectedText, a box with another text fails.
  void ExpectMessageBox(int answer, std::optional<std::string> expectedText = {});
  // Answers a file dialog with a path (Windows-1252), or cancels it.
  void ExpectFileDialog(std::string path);
  void ExpectFileDialogCancel();
  // Chooses a command from the next popup menu; 0 dismisses it.
  void ExpectPopupMenu(UINT command);

  // Installs the responder for unscripted requests (nullptr: none); answers the one before.
  // Scripted expectations still come first.
  UiResponder* SetResponder(UiResponder* responder);
  UiResponder* Responder() const { return m_responder; }

  // Fails when expectations are left over; forgets them.
  void VerifyDone();
  // Forgets expectations and records.
  void Reset();
  std::size_t PendingCount() const { return m_expectations.size(); }

  const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_boxes; }
  void ClearMessageBoxes() { m_boxes.clear(); }
  const std::vector<PopupMenuRecord>& PopupMenus() const { return m_popups; }

  // --- called by the window layer ---
  void PlayModal(CDialog& dialog);
  int AnswerMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type,
                       const std::map<int, std::string>& buttonTexts = {});
  std::optional<std::string> AnswerFileDialog(bool open, const std::string& suggested);
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>& enabledCommands);
  UINT AnswerPopupMenu(HWND owner, int x, int y, UINT flags,
                       const std::vector<std::pair<UINT, std::string>>& enabledCommands);

 private:
  friend class DialogPlayer;
  enum class What { Dialog, MessageBox, FileDialog, PopupMenu };
  struct Expectation {
    What what = What::Dialog;
    UINT templateId = 0;
    DialogScript script;
    int answer = 0;
    std::string text;  // expected box text (when checkText), or the file path
    bool checkText = false;
    bool cancel = false;
    bool then = false;  // added by DialogPlayer::ThenMessageBox
  };
  // Moves the next expectation, which must be of kind `what`, into `out`; false when
  // nothing is scripted and a responder will answer.
  bool Take(What what, const std::string& describe, Expectation& out);
  std::deque<Expectation> m_expectations;
  UiResponder* m_responder = nullptr;
  std::vector<MessageBoxRecord> m_boxes;
  std::vector<PopupMenuRecord> m_popups;
};
