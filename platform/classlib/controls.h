#pragma once
// The standard controls over their windows. Each is a thin typed view: the state lives in
// the window (windowstate.h), so a control object may be attached to a dialog's control
// with SubclassDlgItem or DDX_Control, or be the stand-in that GetDlgItem hands out.

#include "platform/classlib/cwnd.h"

class CStatic : public CWnd {
 public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};

class CButton : public CWnd {
 public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  UINT GetState() const;
  void SetState(BOOL highlight);
  // Owner-drawn buttons draw here (called back through their parent's WM_DRAWITEM).
  virtual void DrawItem(DRAWITEMSTRUCT* item) { (void)item; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEdit : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void LimitText(int maxChars = 0);  // 0: no limit
  void SetLimitText(UINT maxChars) { LimitText(static_cast<int>(maxChars)); }
  UINT GetLimitText() const;
  void SetSel(int start, int end, BOOL noScroll = FALSE);  // (0, -1) all; (-1, x) none
  void GetSel(int& start, int& end) const;
  DWORD GetSel() const;
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  void Copy();
  void Cut();
  void Paste();
  void Clear();
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  int GetLineCount() const;
};

class CComboBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetLBText(int index, LPTSTR buffer) const;
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
  int SetItemDataPtr(int index, void* data) {
    return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
  }
  int FindString(int startAfter, LPCTSTR text) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  int SelectString(int startAfter, LPCTSTR text);
  BOOL LimitText(int maxChars);
  DWORD GetEditSel() const;
  BOOL SetEditSel(int start, int end);
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
};

class CListBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetText(int index, LPTSTR buffer) const;
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
  int SetItemDataPtr(int index, void* data) {
    return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
  }
  int FindString(int startAfter, LPCTSTR text) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  int SelectString(int startAfter, LPCTSTR text);
  int GetTopIndex() const;
  int SetTopIndex(int index);
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);
  int GetSel(int index) const;                // multiple selection
  int SetSel(int index, BOOL select = TRUE);  // -1: all
  int GetSelCount() const;
  int GetSelItems(int maxItems, int* items) const;
  // Owner-drawn list boxes without strings keep item data only, so snapshots and the
  // scripted person (DialogPlayer::Items, Choose) would see empty rows: the owner names a
  // row here with the text it draws. The item data stays; a list box that keeps strings,
  // or a row that does not exist, refuses (FALSE). The label moves with its row.
  BOOL SetItemLabel(int index, LPCTSTR text);
  // Owner-drawn list boxes: called back through the parent's WM_MEASUREITEM / WM_DRAWITEM.
  virtual void MeasureItem(MEASUREITEMSTRUCT* item) { (void)item; }
  virtual void DrawItem(DRAWITEMSTRUCT* item) { (void)item; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
