/*
 * Runs the progress window from creation to deletion. CreateProgressDlg picks the template by
 * language, and OnInitDialog fills the controls from the strings stored in the object and starts
 * the timer that steps the picture. The owner then passes texts through SetProgressText, polls
 * m_Cancelled and ends with DeleteProgressDlg. Timer ticks arrive only while the owner lets
 * messages through, so the picture stands still during a long step.
 */
#include "shell/import/progressdlg.h"

#include "platform/classlib/msgmap.h"
#include "shell/import/animationbutton.h"

namespace {

constexpr UINT kGermanTemplate = 440;
constexpr UINT kEnglishTemplate = 486;
constexpr int kAnimationButton = 444;
constexpr int kStatusLine = 1310;
constexpr int kMessageLine = 1500;

// The pictures in the order they are shown.
constexpr UINT kPictures[kProgressFrames] = {470, 469, 468, 467, 466, 465, 464, 463,
                                             462, 461, 460, 459, 458, 475, 476, 477,
                                             478, 479, 480, 481, 482, 483, 484, 485};

}  // namespace

BEGIN_MESSAGE_MAP(CProgressDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CProgressDlg::CProgressDlg(int english, CString caption, CString status)
    : m_English(english),
      m_Caption(std::move(caption)),
      m_Status(std::move(status)),
      m_TemplateId(english != 0 ? kEnglishTemplate : kGermanTemplate) {}

// The picture control is released while its window still exists, so that DestroyWindow cannot send
// messages to a wrapper already freed.
CProgressDlg::~CProgressDlg() {
  if (m_hWnd != nullptr) KillTimer(kProgressTimer);
  if (m_pAnimation != nullptr && m_pAnimation->m_hWnd != nullptr) m_pAnimation->UnsubclassWindow();
  m_pAnimation.reset();
  DestroyWindow();
}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Frame = 0;
  m_Cancelled = 0;
  m_pAnimation = std::make_unique<CAnimationButton>();
  if (m_pAnimation->SubclassDlgItem(kAnimationButton, this)) {
    m_pAnimation->LoadBitmaps(kPictures[0]);
    m_pAnimation->SizeToContent();
  }
  SetTimer(kProgressTimer, kProgressTimerPeriod);
  SetDlgItemText(kMessageLine, m_Message);
  SetWindowText(m_Caption);
  SetDlgItemText(kStatusLine, m_Status);
  return TRUE;
}

void CProgressDlg::OnTimer(UINT_PTR id) {
  if (id != kProgressTimer) return;
  // Wraps after the last picture: frame 23 (485) gives 24 % 24 = 0, picture 470 again.
  m_Frame = (m_Frame + 1) % kProgressFrames;
  if (m_pAnimation == nullptr || m_pAnimation->m_hWnd == nullptr) return;
  m_pAnimation->LoadBitmaps(kPictures[m_Frame]);
  m_pAnimation->Invalidate(FALSE);
}

void CProgressDlg::OnCancel() {
  m_Cancelled = 1;
  CDialog::OnCancel();
}

// The text is kept even without a window, and OnInitDialog shows it later; null clears the line.
void CProgressDlg::SetMessage(const char* text) {
  m_Message = text != nullptr ? text : "";
  if (m_hWnd != nullptr) SetDlgItemText(kMessageLine, m_Message);
}

UINT CProgressDlg::GetPictureId() const {
  return m_pAnimation != nullptr ? m_pAnimation->GetBitmapId() : 0;
}

CProgressDlg* CreateProgressDlg(int english, CString caption, CString status, CWnd* parent,
                                int /*dictionaryHandle*/) {
  auto dialog = std::make_unique<CProgressDlg>(english, std::move(caption), std::move(status));
  // On failure the unique_ptr deletes the dialog; on success the caller owns it.
  if (!dialog->Create(dialog->m_TemplateId, parent)) return nullptr;
  return dialog.release();
}

void SetProgressText(CProgressDlg* dialog, const char* text) {
  if (dialog != nullptr) dialog->SetMessage(text);
}

void DeleteProgressDlg(CProgressDlg* dialog) { delete dialog; }
