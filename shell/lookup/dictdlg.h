#pragma once
// CDictDlg: the look-up window. The user types a search text; the window lists the
// headwords that follow it in the chosen set of dictionaries (incrementally, a page at a
// time as the list scrolls) and shows the entry of the selected headword in the entry
// window; its commands read aloud, copy, edit and add entries, and open the idiom
// dictionary and the sentence archive. Opened by the look-up exports (lookupexports.h):
// modal, or modeless as one reused window that closing only hides.
//
// Layout: the search field and the entry display on the left, the dictionary selector and
// the headword list on the right, a row of picture buttons below. The headword list can
// be hidden (compact) and shown with the word-list buttons; the window starts compact and
// opens the list when a search finds no exact match, unless the user hid it.
//
// Files: dictdlg.cpp (set-up, the message map, closing), dictdlg_search.cpp (search,
// paging, word-list toggle, buttons), dictdlg_display.cpp (the entry, painting, colours),
// dictdlg_commands.cpp (context menu, read aloud, copy, edit, idioms, archive).

#include <memory>

#include "display/txwindow.h"
#include "display/xmlhelpers.h"
#include "lexicon/headwords/lemmalist.h"
#include "lexicon/words/lextools.h"
#include "platform/classlib/cfont.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/ctooltipctrl.h"
#include "platform/classlib/loadicon.h"
#include "shell/lookup/hoverbutton.h"
#include "shell/lookup/lemmalistbox.h"
#include "shell/lookup/resizabledlg.h"
#include "shell/windowlife.h"

inline constexpr UINT_PTR kDisplayTimer = 123;

class CDictDlg : public CResizableDlg, public virtual CLexTools {
 public:
  CDictDlg(UINT templateId, HWND owner, int interfaceOffset, CString word, int modeless);
  ~CDictDlg() override;

  // Cleans the word, puts it into the search field (which searches it) and focuses it.
  void SearchAgain(const CString& word);
  void SetDictionaryHandle(int handle, int value);
  // The entry display exists (its rich-text control could be made).
  bool HasEntryDisplay() const { return m_pEntryDisplay != nullptr; }
  // Remembered as shown before the host hid it (SetVisibleState).
  int& ShownFlag() { return m_Shown; }
  // The host's colours: the list's and the field's (search field, selector, entry display).
  void SetColors(COLORREF list, COLORREF field);
  // The window's cancel, as Escape and the exports use it.
  void Cancel() { OnCancel(); }
  // Its handlers on the stack (windowlife.h).
  EndMark& Ending() { return m_Ending; }

  // Cleans a search text: white space collapsed, more than 80 characters cut to 80, else a
  // blank-separated word longer than 60 cuts the text to 60.
  CString CleanWord(CString word);

 protected:
  // The window's messages run under the library's module state (its resources), also when
  // the host's message loop dispatches them.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // --- search and headword list (dictdlg_search.cpp) ---
  void OnSearchChanged();
  void OnSelectorChanged();
  void OnHeadwordSelected();
  void OnHeadwordDoubleClicked();
  void OnListEndReached();
  void OnListTopReached();
  void OnShowWordList();
  void OnHideWordList();
  void OnShowWindow(BOOL show, UINT status) override;
  void Search();
  int Selector() const;  // of the selector's item; -1 with none selected
  bool ActiveDictionaryWritable() const;
  CString StripReflexive(const CString& text) const;
  void ToggleWordList();
  // The template shows buttons 1006 and 1007 (all but the edition-4 layout).
  bool HasWordListButtons() const { return m_TemplateId % 10000 != 103; }
  void SetDefaultButton();
  void RefreshButtons();
  int ExpandUp(int selector);
  void ExpandDown(int selector);

  // --- the entry (dictdlg_display.cpp) ---
  void OnTimer(UINT_PTR id) override;
  void RestartDisplayTimer();
  void DisplaySelectedEntry();
  // The entry page of the headword in the dictionaries of `selector` (the XML it was made
  // of in xml); the converter made for it becomes the entry window's source.
  CString BuildEntryHtml(const CString& headword, int selector, int interfaceLanguage,
                         CString& xml);
  // Another session holds the headword's entry for editing.
  bool IsBeingEdited(const CString& headword) const;
  // A page with the note that the entry is being edited, over the other dictionaries' senses.
  CString BeingEditedPage(const CString& headword, int selector, int interfaceLanguage);
  void OnPaint();
  void FitEntryDisplay();
  void OnSysColorChange();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType);
  void Recolour();
  void LoadButtonStrips();
  void NameOwnerDrawnButtons();
  void OnDestroy() override;

  // --- commands (dictdlg_commands.cpp) ---
  BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data) override;
  void ShowContextMenu();
  void ReadAloud();
  void CopyClickedTranslation();
  CString TranslationAtClickedField();
  bool PutOnClipboard(const CString& text);
  void OnEdit();
  // Offers to copy an entry that only the system dictionary holds into the active one;
  // false when the editor is not to open (declined, or the copy failed). copied says whether
  // a copy was stored.
  bool CopySystemOnlyEntry(const CString& headword, bool& copied);
  // Deletes the copy CopySystemOnlyEntry stored, in the editor's transaction, and commits:
  // a cancelled edit leaves the active dictionary as it was (said when it cannot).
  void TakeBackCopy(long handle, const CString& headword);
  // Commits the editor's transaction; false (and said) when the commit failed.
  bool EndEditTransaction(long handle);
  // After an editor closed without storing its entry: says so when the subject-area tree
  // changed meanwhile (committedBefore: AreaChangesCommitted() before it opened), for those
  // changes were stored as they were made.
  void SayAreaChangesKept(long committedBefore);
  void OnNew();
  void OnEditInActiveDictionary();
  void OnIdioms();
  void OnArchive();
  void OnHelp();
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
  void OnJumpToEntry();
  CString CommandText() const;  // the selected headword, else the search field's text

  // Members in the order of the window's description.
  TXWindow m_EntryWindow;
  TXWindow* m_pEntryDisplay = nullptr;
  CWnd* m_pTXControl = nullptr;
  HWND m_hTXControl = nullptr;
  std::unique_ptr<XMLHelpers> m_pXMLConverter;
  int m_ClickedField = 0;
  int m_LanguagePair = 0;
  int m_InterfaceOffset = 0;
  CLemmaList m_LemmaList;
  CString m_CurrentWord;
  int m_Modeless = 0;
  int m_ExtendedCoding = 0;
  CLemmaListBox m_ListBox;
  UINT m_TemplateId = 0;
  HWND m_hOwner = nullptr;  // the host's window: a handle, it may go first
  int m_Edition = 0;
  CHoverButton m_HoverButtons[8];
  CComboBox m_Selector;
  std::unique_ptr<CBrush> m_pFieldBrush;
  std::unique_ptr<CBrush> m_pListBrush;
  COLORREF m_FieldColor = 0;
  COLORREF m_ListColor = 0;
  COLORREF m_FaceColor = 0;
  COLORREF m_LightColor = 0;
  int m_Shown = 0;
  int m_Compact = 0;
  int m_HiddenByUser = 0;
  int m_Speech = 0;
  int m_HostFlagA = 0;
  int m_HostFlagB = 0;
  HICON m_hIcon = nullptr;
  int m_DictHandle = 0;
  int m_Value = 0;
  CToolTipCtrl m_ToolTip;
  EndMark m_Ending;

  DECLARE_MESSAGE_MAP()
};
