#pragma once
// CTranListDlg: the translation-list popup. Opened by the host at a screen point for a word:
// its caption is the word's base form, its list the word's translations in all
// dictionaries (sorted). A double click (or Copy) puts a translation on the clipboard and
// closes the popup; a right click offers Copy, "Dictionary entry" (the modal look-up window
// for the word) and Help; turning to another window closes it. Closing tells the host's
// notify window (TranListClosed: wParam 1, or 0 after "Dictionary entry"). The window only
// ends; the object stays until the next StartTranListDlg replaces it (windowlife.h).

#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/loadicon.h"
#include "shell/windowlife.h"

// The user message base plus 127.
inline constexpr UINT TranListClosed = WM_USER + 127;

class CTranListDlg : public CDialog {
 public:
  // The host's windows are kept as handles: either may go while the popup shows.
  CTranListDlg(HWND parent, int dictionaryHandle, int languagePair, CString word, POINT* position,
               HWND notify, int interfaceLanguage, UINT iconId);
  ~CTranListDlg() override;

  // Its handlers on the stack ("Dictionary entry" runs the look-up window in one).
  EndMark& Ending() { return m_Ending; }

 protected:
  // The window's messages run under the library's module state (its resources), also when
  // the host's message loop dispatches them.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnCopyItem();
  void OnDictionaryEntry();
  void OnHelp();
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
  void OnClose() override;
  LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam);
  void OnRButtonUp(UINT flags, POINT point) override;

  int m_DictHandle = 0;
  int m_LanguagePair = 0;
  CString m_Word;
  POINT* m_pPosition = nullptr;
  HWND m_hNotify = nullptr;
  int m_InterfaceLanguage = 0;
  HICON m_hIcon = nullptr;
  int m_Shown = 0;
  int m_EntryOpened = 0;
  CListBox m_List;
  CEdit m_CopyEdit;

  DECLARE_MESSAGE_MAP()

 private:
  EndMark m_Ending;
};
