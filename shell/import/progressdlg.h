#pragma once
// CProgressDlg: the small modeless window that shows that a long operation runs: an animated
// picture (24 bitmaps, one every 200 ms), a caption, a status line, a message line and a
// Cancel button. The operation's owner runs its loop on the UI thread, lets the dialog's
// messages through between its steps and reads m_Cancelled; Cancel (or Escape, or closing)
// only sets the flag and hides the window, the owner deletes it.
//
// Templates: 440 (German) and 486 (English); both are visible once created.

#include <memory>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cstring.h"

class CAnimationButton;

class CProgressDlg : public CDialog {
 public:
  CProgressDlg(int english, CString caption, CString status);
  ~CProgressDlg() override;  // stops the timer, gives control 444 back, then the window goes
  CProgressDlg(const CProgressDlg&) = delete;
  CProgressDlg& operator=(const CProgressDlg&) = delete;

  void SetMessage(const char* text);
  // The picture the animation shows now (its bitmap number).
  UINT GetPictureId() const;

  int m_Frame = 0;
  int m_English = 0;
  CString m_Message;
  CString m_Caption;
  CString m_Status;
  std::unique_ptr<CAnimationButton> m_pAnimation;
  int m_Cancelled = 0;
  UINT m_TemplateId = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnTimer(UINT_PTR id) override;

  DECLARE_MESSAGE_MAP()
};

inline constexpr UINT kProgressTimer = 20;
inline constexpr UINT kProgressTimerPeriod = 200;
inline constexpr int kProgressFrames = 24;

// Makes the dialog and its window (template 486 when english is non-zero, else 440) with
// the given parent; the dictionary handle is accepted and not used. nullptr when the
// window cannot be created.
CProgressDlg* CreateProgressDlg(int english, CString caption, CString status, CWnd* parent,
                                int dictionaryHandle);
// The message line 1500 shows the text; nothing for a null dialog.
void SetProgressText(CProgressDlg* dialog, const char* text);
// Deletes the dialog; nothing for a null dialog.
void DeleteProgressDlg(CProgressDlg* dialog);
