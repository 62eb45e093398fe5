// The German verb dialog. A refresh applies the word-form choice to the verb's forms only
// (prefixes, base form, inflection class) and puts them back afterwards; the complement
// slots are never touched before an OK that passed its checks.
#include "editing_german/germanverbdlg.h"

#include "editing/help.h"
#include "editing/messagebox.h"
#include "editing/worddialogs/verbcancel.h"
#include "editing_german/editgermanverb.h"
#include "editing_german/germandialogs.h"
#include "editing_german/germanverbdialogs.h"
#include "lexicon/words/verb.h"
#include "platform/classlib/ddx.h"
#include "platform/classlib/winmsg.h"

namespace {

using namespace germanverbdlg;  // NOLINT: the dialog's own controls and helpers

constexpr int kSubjectOnly = 1305, kAccusative = 1361, kDative = 1363, kBoth = 1362;

constexpr int kSelectPattern = 381;
constexpr int kSelectAuxiliary = 382;
constexpr int kSelectForm = 383;
constexpr int kUsageError = 430;
constexpr int kDropsComplements = 435;
// The roles the sentence patterns show: subject, objects, the "sich" of either case.
constexpr int kPatternRoles = 1 | 2 | 4 | 0x40 | 0x80 | 0x400 | 0x800;
constexpr int kLanguageNames = 466;

}  // namespace

CGermanVerbDlg::CGermanVerbDlg(UINT templateId, CWnd* parent, CEditGermanVerb* editWord,
                               int isTarget, int uiOffset)
    : CDialog(templateId, parent),
      m_templateId(templateId),
      m_pVerb(editWord),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr),
      m_isTarget(isTarget),
      m_uiOffset(uiOffset) {}

// One row per handler, in the order of the dialog's description.
BEGIN_MESSAGE_MAP(CGermanVerbDlg, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 1371, 1371, &CGermanVerbDlg::OnFormClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1370, 1370, &CGermanVerbDlg::OnFormClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1373, 1373, &CGermanVerbDlg::OnFormClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1369, 1369, &CGermanVerbDlg::OnFormClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1372, 1372, &CGermanVerbDlg::OnFormClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1305, 1305, &CGermanVerbDlg::OnPatternClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1361, 1361, &CGermanVerbDlg::OnPatternClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1363, 1363, &CGermanVerbDlg::OnPatternClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1362, 1362, &CGermanVerbDlg::OnPatternClicked)
  ON_BN_CLICKED(9, &CGermanVerbDlg::OnHelp)
  ON_MESSAGE(WM_COMMANDHELP, &CGermanVerbDlg::OnHelpRequest)
END_MESSAGE_MAP()

void CGermanVerbDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kVariant3, m_variant3);
  DDX_Control(dx, kVariant2, m_variant2);
  DDX_Control(dx, kVariant2Weak, m_variant2Weak);
  DDX_Control(dx, kVariant1, m_variant1);
  DDX_Control(dx, kVariant1Weak, m_variant1Weak);
  DDX_Control(dx, kHaben, m_haben);
  DDX_Control(dx, kSein, m_sein);
}

bool CGermanVerbDlg::IsChecked(int id) const { return germanverbdlg::IsChecked(*this, id); }

void CGermanVerbDlg::Enable(int id, bool on) { germanverbdlg::Enable(*this, id, on); }

int CGermanVerbDlg::CheckedVariant() const { return germanverbdlg::CheckedVariant(*this); }

int CGermanVerbDlg::WeakChecked() const { return germanverbdlg::WeakChecked(*this); }

BOOL CGermanVerbDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pVerb == nullptr || m_pVerb->m_pWord == nullptr) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  CWord* word = m_pVerb->m_pWord;
  int codes = 0;
  if (m_isTarget == 0) {
    word->SaveSlots();
    codes = m_pVerb->GetComplementCodes();
  } else {
    word->SaveSlots();
    word->SaveSyntaxParts();
    const int language = m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetLanguage() : -1;
    CString name;
    if (language >= 0) name.LoadString(static_cast<UINT>(kLanguageNames + language + m_uiOffset));
    // Without a source word (or a name for its language) the caption stays as it is,
    // without a blank at its end.
    if (!name.IsEmpty()) {
      CString caption;
      GetWindowText(caption);
      SetWindowText(caption + " " + name);
    }
  }

  germanverbdlg::InitFormButtons(*this, *m_pVerb);
  CheckDlgButton(m_pVerb->UsesBeAuxiliary() ? kSein : kHaben, BST_CHECKED);

  if (m_isTarget == 0) {
    if (m_pVerb->GetReflexive() != 0) Enable(kBoth, false);
    // German verbs report an accusative or dative "sich" as 0x400/0x800, never as 0x40/0x80:
    // a reflexive verb opens on the pattern that its other complements give and saves the
    // same mask again (reading 0x400 as an object would add one on every OK).
    int pattern = kAccusative;
    if ((codes & (2 | 0x40)) && (codes & (4 | 0x80)))
      pattern = kBoth;
    else if (codes & (2 | 0x40))
      pattern = kAccusative;
    else if (codes & (4 | 0x80))
      pattern = kDative;
    else if (codes & 1)
      pattern = kSubjectOnly;
    CheckDlgButton(pattern, BST_CHECKED);
    m_openingPattern = pattern;
  }
  RefreshCaptions();
  return TRUE;
}

void CGermanVerbDlg::OnFormClicked(UINT id) {
  if (IsChecked(static_cast<int>(id))) RefreshCaptions();
}

void CGermanVerbDlg::OnPatternClicked(UINT id) {
  if (IsChecked(static_cast<int>(id))) RefreshCaptions();
}

void CGermanVerbDlg::RefreshCaptions() {
  const FormsSnapshot snapshot(*m_pVerb);
  CString s1, s2, p, stem;
  m_pVerb->AnalyseFullVerb(s1, s2, p, stem);
  const int variant = CheckedVariant() != 0 ? CheckedVariant() : 1;
  const int sein = IsChecked(kSein) && !IsChecked(kHaben) ? 1 : 0;
  ApplyForms(*m_pVerb, variant, s1, s2, p, stem, sein, WeakChecked());
  const int noAccusative =
      m_isTarget == 0 && (IsChecked(kSubjectOnly) || IsChecked(kDative)) ? 1 : 0;
  RefreshFormCaptions(noAccusative);
  RefreshAuxiliaryCaptions();
  if (m_isTarget == 0) RefreshUsageCaptions();
}

void CGermanVerbDlg::RefreshFormCaptions(int noAccusative) {
  germanverbdlg::RefreshFormCaptions(*this, *m_pVerb, noAccusative);
}

void CGermanVerbDlg::RefreshAuxiliaryCaptions() {
  CString text;
  SetDlgItemText(kHaben, m_pVerb->GetAuxiliaryCaption(0, text));
  SetDlgItemText(kSein, m_pVerb->GetAuxiliaryCaption(1, text));
}

void CGermanVerbDlg::RefreshUsageCaptions() {
  const struct {
    int id;
    int pattern;
  } rows[] = {{kSubjectOnly, 1}, {kAccusative, 3}, {kDative, 5}, {kBoth, 7}};
  CString text;
  for (const auto& row : rows) SetDlgItemText(row.id, m_pVerb->GetUsageText(row.pattern, text));
}

void CGermanVerbDlg::OnHelp() {
  // The help-file selector stays as it is for this dialog.
  ShowHelp(GetSafeHwnd(), static_cast<int>(m_templateId));
}

void CGermanVerbDlg::OnOK() {
  CString s1, s2, p, stem;
  m_pVerb->AnalyseFullVerb(s1, s2, p, stem);
  const int variant = CheckedVariant();
  if (variant == 0) return germandlg::Refuse(*this, kSelectForm, m_uiOffset);
  const int weak = WeakChecked();
  int sein = 0;
  if (IsChecked(kHaben))
    sein = 0;
  else if (IsChecked(kSein))
    sein = 1;
  else
    return germandlg::Refuse(*this, kSelectAuxiliary, m_uiOffset);
  const int reflexive = m_pVerb->GetReflexive();
  CWord* word = m_pVerb->m_pWord;

  if (m_isTarget == 0) {
    int mask = 0;
    if (IsChecked(kSubjectOnly))
      mask = 1;
    else if (IsChecked(kAccusative))
      mask = 3;
    else if (IsChecked(kDative))
      mask = 5;
    else if (IsChecked(kBoth))
      mask = 7;
    else
      return germandlg::Refuse(*this, kSelectPattern, m_uiOffset);
    if (reflexive != 0) {
      if (mask == 7) return germandlg::Refuse(*this, kUsageError, m_uiOffset);
      // The "sich" keeps its case: "sich etwas leisten" stays dative.
      mask |= reflexive == 2 ? 0x800 : 0x400;
    }
    // Another pattern is built from its roles alone: a preposition, a genitive or another
    // complement the patterns do not show goes, and with it the translations' links to it.
    if (!IsChecked(m_openingPattern) && (m_pVerb->GetComplementCodes() & ~kPatternRoles) != 0 &&
        ShowMessageEx(GetSafeHwnd(), static_cast<UINT>(kDropsComplements + m_uiOffset),
                      MB_ICONQUESTION | MB_YESNO) != IDYES)
      return;
    word->DeleteSavedSlots();
    // The pattern the verb opened on stands for the complements it has: rebuilding them from
    // the mask would drop what the pattern does not show (a preposition, a filler, a
    // genitive) and the translations' links to them.
    if (IsChecked(m_openingPattern))
      ApplyForms(*m_pVerb, variant, s1, s2, p, stem, sein, weak);
    else
      m_pVerb->ApplyVerbForms(variant, s1, s2, p, stem, sein, mask, weak, reflexive);
  } else {
    word->DeleteSavedSlots();
    word->DeleteSavedSyntaxParts();
    int codes[10] = {};
    if (m_pSourceEditWord != nullptr && m_pSourceEditWord->m_pWord != nullptr)
      m_pSourceEditWord->m_pWord->GetSlotCodes(codes);
    m_pVerb->SyncComplements(codes);
    // The re-matched slots keep their links to the source's complements: rebuilding them
    // from the role mask would drop every link, so only the forms and auxiliary are written.
    ApplyForms(*m_pVerb, variant, s1, s2, p, stem, sein, weak);
  }
  EndDialog(IDOK);
}

void CGermanVerbDlg::OnCancel() {
  RestoreVerbAndCancel(*this, m_pVerb != nullptr ? m_pVerb->m_pWord : nullptr, m_isTarget);
}

LRESULT CGermanVerbDlg::OnHelpRequest(WPARAM, LPARAM) {
  OnHelp();
  return 1;
}
