/*
 * Offers the parts of speech a new sense may still take and hands the choice to the entry's
 * AddSense. Set-up has a fixed order: the radio buttons of unavailable parts of speech are
 * disabled first, then one of the rest is checked, because Preselect knows what is available only
 * from the enabled state of the buttons. After that the controls themselves hold the choice, and
 * OnOK reads part of speech, translation and generic term back from them. A reflexive verb takes a
 * detour through AddReflexiveVerb, which changes the headword for the length of one call.
 */
#include "editing/dialogs/transposdlg.h"

#include <memory>
#include <vector>

#include "editing/dialogs/hostedition.h"
#include "editing/dialogs/translationtext.h"
#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/editword.h"
#include "editing/help.h"
#include "editing/messagebox.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/words/lextools.h"
#include "lexicon/words/word.h"
#include "platform/classlib/ddx.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

namespace {

constexpr UINT kChoosePos = 324;
constexpr UINT kNoFurtherDefinitions = 380;
constexpr int kProperNameOfSeveralWords = 111;
constexpr int kEnglish = 1;

// The radio button and example label of each part of speech, in the order the preselection
// walks them.
struct PosRow {
  int pos;
  int radio;
  int label;
};
// The order decides which button is checked at opening. An entry that has a proper name and a
// noun, without extended coding, has both buttons disabled, so the walk stops at the verb.
constexpr PosRow kPreselectionOrder[] = {
    {2, CTransPosDlg::kProperName, 1476}, {1, CTransPosDlg::kNoun, 1475},
    {3, CTransPosDlg::kVerb, 1477},       {4, CTransPosDlg::kAdjective, 13130},
    {5, CTransPosDlg::kAdverb, 1479},
};

int RadioOf(int pos) {
  for (const PosRow& row : kPreselectionOrder)
    if (row.pos == pos) return row.radio;
  return 0;
}

// The headword made reflexive in the source language, unless it is already.
CString ReflexiveForm(const CString& headword, int sourceLanguage) {
  // The blank belongs to each test: "sichern" begins with "siche", not "sich ", and so becomes
  // "sich sichern", while "sich waschen" stays as it is. Languages other than these three keep the
  // headword unchanged.
  switch (sourceLanguage) {
    case 0:
      return headword.Left(5) == "sich " ? headword : CString("sich ") + headword;
    case 1:
      return CLexTools::EndsWith(headword, " oneself") ? headword : headword + " oneself";
    case 4:
      return headword.Left(3) == "se " ? headword : CString("se ") + headword;
    default:
      return headword;
  }
}

}  // namespace

CTransPosDlg::CTransPosDlg(UINT templateNumber, CWnd* parent, CEditLemma* entry, CString text,
                           int uiOffset, int extended, int reflexive)
    : CDialog(templateNumber, parent),
      m_Edition(HostEdition()),
      m_pEntry(entry),
      m_Text(text),
      m_UiOffset(uiOffset),
      m_TemplateNumber(static_cast<int>(templateNumber)),
      m_Extended(extended),
      m_Reflexive(reflexive) {}

BEGIN_MESSAGE_MAP(CTransPosDlg, CDialog)
  ON_BN_CLICKED(CTransPosDlg::kNoun, &CTransPosDlg::OnCommonPos)
  ON_BN_CLICKED(CTransPosDlg::kVerb, &CTransPosDlg::OnCommonPos)
  ON_BN_CLICKED(CTransPosDlg::kAdjective, &CTransPosDlg::OnCommonPos)
  ON_BN_CLICKED(CTransPosDlg::kAdverb, &CTransPosDlg::OnCommonPos)
  ON_BN_CLICKED(CTransPosDlg::kProperName, &CTransPosDlg::OnProperName)
  ON_BN_CLICKED(IDHELP, &CTransPosDlg::OnHelp)
END_MESSAGE_MAP()

void CTransPosDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kGenericLabel, m_GenericLabel);
  DDX_Control(dx, kGenericCombo, m_GenericCombo);
}

CString CTransPosDlg::Headword() const {
  return m_pEntry != nullptr ? m_pEntry->m_pLemma->m_Headword : CString();
}

BOOL CTransPosDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The steps below use the entry without a further test. The cancel is posted, not called, so it
  // is handled after initialisation has returned.
  if (m_pEntry == nullptr) {
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  m_Text = Headword();
  SetDlgItemText(kTranslationEdit, m_Text);
  static_cast<CEdit*>(GetDlgItem(kTranslationEdit))->LimitText(kMaxTranslation);
  GetLanguageCodes(m_pEntry->GetLanguagePair(), &m_SourceLanguage, &m_TargetLanguage);
  for (const PosRow& row : kPreselectionOrder) {
    CString example;
    SetDlgItemText(row.label, m_pEntry->createPosText(row.pos, example));
  }
  DisableTakenPartsOfSpeech();
  if (!Preselect()) {
    ShowMessageEx(m_hWnd, kNoFurtherDefinitions + m_UiOffset, MB_ICONERROR);
    PostMessage(WM_COMMAND, IDCANCEL, 0);
  }
  FillGenericTerms();
  return TRUE;
}

void CTransPosDlg::DisableTakenPartsOfSpeech() {
  // One slot for each sense and one more that stays 0, so the loop finds its end even when every
  // sense reports a part of speech.
  std::vector<int> taken(static_cast<std::size_t>(m_pEntry->m_Senses.GetSize()) + 1, 0);
  m_pEntry->getAllPos(taken.data());
  for (const int pos : taken) {
    if (pos == 0) break;
    bool unavailable = false;
    switch (pos) {
      case 1:
      case 4:
        unavailable = !m_Extended;
        break;
      case 3:
        // Only a verb of the same kind blocks the button: with m_Reflexive set, an entry that
        // holds just a plain verb still offers the verb.
        unavailable = !m_Extended && m_pEntry->FindVerbDef(m_Reflexive ? 1 : 0) != nullptr;
        break;
      case 2:
      case 5:
        unavailable = true;
        break;
      default:
        break;
    }
    if (unavailable) GetDlgItem(RadioOf(pos))->EnableWindow(FALSE);
  }
}

bool CTransPosDlg::Preselect() {
  auto available = [this](int radio) { return GetDlgItem(radio)->IsWindowEnabled() != FALSE; };
  int chosen = 0;
  // A reflexive request goes to the verb ahead of the table's order, which would otherwise pick
  // the proper name first. If the verb is disabled, the normal order applies.
  if (m_Reflexive && available(kVerb)) chosen = kVerb;
  for (const PosRow& row : kPreselectionOrder) {
    if (chosen != 0) break;
    if (available(row.radio)) chosen = row.radio;
  }
  if (chosen == 0) return false;
  CheckDlgButton(chosen, BST_CHECKED);
  return true;
}

void CTransPosDlg::FillGenericTerms() {
  if (m_Edition != 0) {
    m_GenericCombo.EnableWindow(FALSE);
    m_GenericCombo.ShowWindow(SW_HIDE);
    m_GenericLabel.EnableWindow(FALSE);
    m_GenericLabel.ShowWindow(SW_HIDE);
    return;
  }
  // A new proper noun of the source language offers the labels; it has no broader term, so
  // the empty first item stays selected.
  std::unique_ptr<CWord> word(CSense::CreateWord(2, m_SourceLanguage, nullptr));
  if (word == nullptr) return;
  // Made from the word above and declared after it, so it is destroyed first.
  std::unique_ptr<CEditWord> editWord(
      CEditSense::CreateEditWord(word.get(), nullptr, kStateNew, 0));
  if (editWord == nullptr) return;
  editWord->FillSemTypeCombo(&m_GenericCombo, 1);
  CString broader;
  editWord->GetFirstBroaderTerm(broader);
  // A term missing from the list gives -1, which as a selection would leave the combo with nothing
  // chosen; the empty first item is taken instead.
  const int at = broader.IsEmpty() ? 0 : m_GenericCombo.FindStringExact(-1, broader);
  m_GenericCombo.SetCurSel(at < 0 ? 0 : at);
}

// The headword is a suggestion for proper names, which often stay the same in translation.
// Switching to another part of speech clears it if it still stands there, but keeps a text the
// user typed; OnProperName puts it back only into an empty edit.
void CTransPosDlg::OnCommonPos() {
  CString text;
  GetDlgItemText(kTranslationEdit, text);
  if (text.Left(kMaxTranslation - 1) == Headword()) SetDlgItemText(kTranslationEdit, "");
  m_GenericLabel.EnableWindow(FALSE);
  m_GenericCombo.EnableWindow(FALSE);
}

void CTransPosDlg::OnProperName() {
  CString text;
  GetDlgItemText(kTranslationEdit, text);
  if (text.IsEmpty()) SetDlgItemText(kTranslationEdit, Headword());
  // In editions other than 0 both controls stay hidden, so enabling them shows nothing.
  m_GenericLabel.EnableWindow(TRUE);
  m_GenericCombo.EnableWindow(TRUE);
}

int CTransPosDlg::CheckedPos() const {
  for (const PosRow& row : kPreselectionOrder)
    if (IsDlgButtonChecked(row.radio) == BST_CHECKED) return row.pos;
  return 0;
}

CString CTransPosDlg::GenericTerm() {
  CString term;
  const int at = m_GenericCombo.GetCurSel();
  // Leaves out both the empty first item (0) and a combo without a selection (-1).
  if (at > 0) m_GenericCombo.GetLBText(at, term);
  return term;
}

void CTransPosDlg::OnOK() {
  if (m_pEntry == nullptr) return;
  int pos = CheckedPos();
  if (pos == 0) {
    ShowMessageEx(m_hWnd, kChoosePos + m_UiOffset, MB_ICONERROR);
    return;
  }
  CString translation;
  GetDlgItemText(kTranslationEdit, translation);
  // The edit's limit holds back typing only, so the length is tested here too. A text of nothing
  // but blanks collapses to an empty one and is refused; the edit is then cleared of those blanks.
  if (const UINT refusal = CheckTranslationText(translation)) {
    ShowMessageEx(m_hWnd, refusal + m_UiOffset, MB_ICONERROR);
    if (refusal == kTranslationEmpty) SetDlgItemText(kTranslationEdit, "");
    return;
  }
  // Must be read before pos can change to 111 below, or a proper name of several words would lose
  // its term. The test on pos is needed because OnCommonPos disables the combo but leaves its
  // selection in place.
  const CString generic = m_Edition == 0 && pos == 2 ? GenericTerm() : CString();
  if (m_Reflexive && pos == 3) {
    AddReflexiveVerb(translation);
  } else {
    const CString headword = Headword();
    // One blank on either side is enough: "Den Haag" from language 0 into language 4 is added as
    // 111, but into language 1 it stays 2. The translation is already trimmed here, so a blank in
    // it lies between words.
    if (pos == 2 && (headword.Find(' ') >= 0 || translation.Find(' ') >= 0) &&
        m_SourceLanguage != kEnglish && m_TargetLanguage != kEnglish)
      pos = kProperNameOfSeveralWords;
    m_pEntry->AddSense(0, m_SourceLanguage, m_TargetLanguage, pos, translation, "", "", 0, "",
                       generic);
  }
  EndDialog(IDOK);
}

// The new verb sense is made from the reflexive form of the headword; the entry keeps the
// headword it had.
void CTransPosDlg::AddReflexiveVerb(const CString& translation) {
  // A copy, because the field itself is overwritten for the call. Anything added between the two
  // assignments must not return early, or the entry would keep the reflexive headword.
  const CString kept = Headword();
  m_pEntry->m_pLemma->m_Headword = ReflexiveForm(kept, m_SourceLanguage);
  m_pEntry->AddSense(0, m_SourceLanguage, m_TargetLanguage, 3, translation, "", "", 0, "", "");
  m_pEntry->m_pLemma->m_Headword = kept;
}

void CTransPosDlg::OnHelp() { ShowHelp(m_hWnd, m_TemplateNumber); }

LRESULT CTransPosDlg::OnCommandHelp(WPARAM, LPARAM) {
  OnHelp();
  return 1;
}
