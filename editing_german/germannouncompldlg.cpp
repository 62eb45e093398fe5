// The noun complement dialog. The example text and OK work on the noun itself: the example
// gives back the noun's complement slots and syntax parts after every refresh, and OK
// checks everything before it writes, so a refused OK leaves the noun as it was.

#include "editing_german/germannouncompldlg.h"

#include "editing/editword.h"
#include "editing/help.h"
#include "editing/messagebox.h"
#include "editing/worddialogs/languagenames.h"
#include "editing_german/editgermannoun.h"
#include "editing_german/germandialogs.h"
#include "editing_german/germantext.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/partvaluelist.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/casenames.h"
#include "lexicon/words/word.h"
#include "platform/classlib/ddx.h"

namespace {

constexpr int kMasculine = 1306, kFeminine = 1307, kNeuter = 1452;
constexpr int kFormIds[4] = {1400, 1402, 1404, 1406};
constexpr int kCompound = 1367;
constexpr int kGenericTerm = 1376;
constexpr int kAppositionBox = 1385, kAppositionFiller = 1384;
constexpr int kGenitiveBox = 1377, kGenitiveFiller = 1375;
constexpr int kPrepositionalBox = 1378, kPrepositionList = 1379, kPrepositionalFiller = 1380;
constexpr int kExample = 1508;
constexpr int kTargetPhrase = 1003;
constexpr int kFormLimit = 80;
// The role codes 2, 16 and 0x4000 are single bits, so each serves both as a slot's code and as a
// flag in a role mask: genitive attribute plus prepositional complement gives 18.
constexpr int kApposition = 0x4000;
constexpr int kSelectPreposition = 424;
constexpr int kTransferError = 436;
constexpr int kUnassigned = 724;

}  // namespace

// A null editWord is accepted here because OnInitDialog closes the dialog before the noun would be
// used.
CGermanNounComplDlg::CGermanNounComplDlg(UINT templateId, CWnd* parent, CEditGermanNoun* editWord,
                                         int isTarget, int uiOffset)
    : CDialog(templateId, parent),
      m_templateId(templateId),
      m_pNoun(editWord),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr),
      m_isTarget(isTarget),
      m_uiOffset(uiOffset) {}

BEGIN_MESSAGE_MAP(CGermanNounComplDlg, CDialog)
  ON_BN_CLICKED(9, &CGermanNounComplDlg::OnHelp)
  ON_BN_CLICKED(1306, &CGermanNounComplDlg::OnMasculine)
  ON_BN_CLICKED(1307, &CGermanNounComplDlg::OnFeminine)
  ON_BN_CLICKED(1452, &CGermanNounComplDlg::OnNeuter)
  ON_EN_CHANGE(1400, &CGermanNounComplDlg::OnNominativeChange)
  ON_EN_KILLFOCUS(1400, &CGermanNounComplDlg::OnNominativeKillFocus)
  ON_EN_KILLFOCUS(1404, &CGermanNounComplDlg::OnPluralKillFocus)
  ON_BN_CLICKED(1385, &CGermanNounComplDlg::OnCheckClicked)
  ON_BN_CLICKED(1377, &CGermanNounComplDlg::OnCheckClicked)
  ON_BN_CLICKED(1378, &CGermanNounComplDlg::OnCheckClicked)
  ON_CBN_SELCHANGE(1384, &CGermanNounComplDlg::OnFillerChanged)
  ON_CBN_EDITCHANGE(1384, &CGermanNounComplDlg::OnFillerChanged)
  ON_CBN_SELCHANGE(1375, &CGermanNounComplDlg::OnFillerChanged)
  ON_CBN_EDITCHANGE(1375, &CGermanNounComplDlg::OnFillerChanged)
  ON_CBN_SELCHANGE(1380, &CGermanNounComplDlg::OnFillerChanged)
  ON_CBN_EDITCHANGE(1380, &CGermanNounComplDlg::OnFillerChanged)
  ON_CBN_SELCHANGE(1379, &CGermanNounComplDlg::OnPrepositionChanged)
END_MESSAGE_MAP()

void CGermanNounComplDlg::DoDataExchange(CDataExchange* dx) {
  // The translation's template has no apposition row.
  if (GetDlgItem(kAppositionBox) != nullptr) {
    DDX_Control(dx, kAppositionBox, m_apposition);
    DDX_Control(dx, kAppositionFiller, m_appositionFiller);
  }
  DDX_Control(dx, kGenitiveBox, m_genitive);
  DDX_Control(dx, kGenitiveFiller, m_genitiveFiller);
  DDX_Control(dx, kPrepositionalBox, m_prepositional);
  DDX_Control(dx, kPrepositionalFiller, m_prepositionalFiller);
  DDX_Control(dx, kPrepositionList, m_prepositions);
}

// The index counts the source word's slots, which is also how the transfer notations are numbered;
// a negative one means no apposition.
int CGermanNounComplDlg::SourceAppositionIndex() const {
  const CWord* source = m_pSourceEditWord != nullptr ? m_pSourceEditWord->m_pWord : nullptr;
  return source != nullptr ? source->FindSlotIndex(kApposition, 1) : -1;
}

// The callback holds a bare pointer to this dialog, so it may be used only while the dialog lives.
// The four results come in the order of kFormIds: nominative singular, genitive singular,
// nominative plural, dative plural.
germannounforms::ComputeFormsFn CGermanNounComplDlg::Compute() {
  return [this](const CString& text, int gender, const CString& classCode, CString forms[4]) {
    m_pNoun->ComputeForms(text, gender, classCode, forms[0], forms[1], forms[2], forms[3]);
  };
}

// The base call comes first because it runs DoDataExchange, which attaches the control members.
// Enabling comes after the loading since it depends on the ticks and on m_sourceCount.
BOOL CGermanNounComplDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pNoun == nullptr || m_pNoun->m_pWord == nullptr ||
      (m_isTarget && m_pSourceEditWord == nullptr)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  InitForms();
  if (m_isTarget)
    InitTarget();
  else
    InitSource();
  UpdateEnabling();
  // Filling field 1400 can itself raise the change notification, so the flag is cleared last;
  // otherwise merely leaving the field would recompute the stored forms.
  m_nominativeChanged = 0;
  return TRUE;
}

void CGermanNounComplDlg::InitForms() {
  for (const int id : kFormIds) SendDlgItemMessage(id, EM_LIMITTEXT, kFormLimit);
  SendDlgItemMessage(kCompound, EM_LIMITTEXT, kFormLimit);
  CString forms[4];
  const int gender = m_pNoun->GetForms(forms[0], forms[1], forms[2], forms[3]);
  germannounforms::EnableGender(*this, !forms[0].IsEmpty());
  germannounforms::CheckGenderButton(*this, gender);
  germannounforms::ShowForms(*this, forms, gender);
  // A lemma ending with a dot gets no compound form: the field is locked here, UpdateCompoundForm
  // leaves it alone and OnOK hands over an empty compound code.
  if (m_pNoun->LemmaEndsWithDot()) {
    if (CWnd* compound = GetDlgItem(kCompound)) compound->EnableWindow(FALSE);
  } else {
    CString compound;
    m_pNoun->GetCompoundForm(forms[0], forms[2], compound);
    SetDlgItemText(kCompound, germantext::UpperFirst(compound));
  }
}

// Each listed source slot becomes an item in both filler lists; where it is already linked to a
// slot of this noun, the matching row is ticked and the item selected.
void CGermanNounComplDlg::InitTarget() {
  ShowSourceLanguage(*this, m_pSourceEditWord, m_uiOffset);
  ShowTransferUsages(*this, m_pSourceEditWord, *m_pNoun);
  m_pNoun->FillPrepositionCombo(&m_prepositions, m_uiOffset);
  m_prepositions.SetCurSel(0);

  // This count includes an apposition, although the lists leave it out; OnOK compares it with the
  // number of assigned complements, to which the apposition is added.
  m_sourceCount = m_pSourceEditWord->GetComplementCount();
  CWord* source = m_pSourceEditWord->m_pWord;
  CWord* word = m_pNoun->m_pWord;
  for (int i = 0; i < m_sourceCount; ++i) {
    CComplementSlot* slot = source->GetSlot(i);
    if (slot == nullptr || slot->m_Code == kApposition) continue;
    CString label;
    slot->GetRoleLabel(label, m_uiOffset);
    // The item data is the source slot's index: the apposition is not listed, so an item's
    // position is not the slot's.
    const int genitiveItem = m_genitiveFiller.AddString(label);
    // With an apposition in slot 0 and a genitive attribute in slot 1, the attribute is item 0 and
    // carries the value 1, which ReadMapping uses as the notation index.
    m_genitiveFiller.SetItemData(genitiveItem, static_cast<DWORD_PTR>(i));
    const int prepositionalItem = m_prepositionalFiller.AddString(label);
    m_prepositionalFiller.SetItemData(prepositionalItem, static_cast<DWORD_PTR>(i));
    const CComplementSlot* linked = word->GetLinkedSlot(i);
    if (linked == nullptr) continue;
    if (linked->m_Code == 2) {
      m_genitive.SetCheck(BST_CHECKED);
      m_genitiveFiller.SetCurSel(genitiveItem);
    } else if (linked->m_Code == 16) {
      m_prepositional.SetCheck(BST_CHECKED);
      m_prepositionalFiller.SetCurSel(prepositionalItem);
      CString preposition, caseKeyword;
      if (linked->m_pValues) linked->m_pValues->FindPreposition(preposition, caseKeyword);
      germancompl::SelectPreposition(m_prepositions, preposition, caseKeyword, m_uiOffset);
    }
  }
}

// Each filler list gets its placeholder before LoadRole fills in the rest, because item 0 stands
// for no example: ReadExample returns nothing for it and ReplaceFirstItem rewrites it.
void CGermanNounComplDlg::InitSource() {
  CString phrase;
  SetDlgItemText(kExample, m_pNoun->GetSyntaxText(phrase));
  germannounforms::FillGenericTerms(*this, kGenericTerm, *m_pNoun);
  m_appositionFiller.AddString("Zahl oder Eigenname");
  m_genitiveFiller.AddString("jemandes/etwas");
  m_prepositionalFiller.AddString("etwas");
  const int mask = m_pNoun->GetComplementCodes();
  for (const int role : {2, 16, kApposition}) LoadRole(role, mask);
}

void CGermanNounComplDlg::LoadRole(int role, int mask) {
  CButton& box = role == 2 ? m_genitive : role == 16 ? m_prepositional : m_apposition;
  CComboBox& filler = role == 2    ? m_genitiveFiller
                      : role == 16 ? m_prepositionalFiller
                                   : m_appositionFiller;
  m_pNoun->FillSemTypeCombo(&filler, 0);
  if (role == 16) {
    m_pNoun->FillPrepositionCombo(&m_prepositions, m_uiOffset);
    m_prepositions.SetCurSel(0);
  }
  // A role the noun lacks gets a disabled list resting on its placeholder. The prepositional
  // placeholder takes the case of the preposition selected just above, so the two agree once the
  // box is ticked.
  if (!(mask & role)) {
    filler.EnableWindow(FALSE);
    if (role == 16) {
      germancompl::ReplaceFirstItem(
          filler, germancompl::Placeholder(germancompl::PrepositionCase(m_prepositions)));
      m_prepositions.EnableWindow(FALSE);
    }
    filler.SetCurSel(0);
    return;
  }
  CString semType, typeText, preposition, caseKeyword;
  m_pNoun->GetComplement(role, 1, semType, typeText, preposition, caseKeyword);
  if (role == 16) {
    germancompl::SelectPreposition(m_prepositions, preposition, caseKeyword, m_uiOffset);
    germancompl::ReplaceFirstItem(filler, germancompl::Placeholder(CaseNameToCode(caseKeyword)));
  }
  if (semType.IsEmpty()) {
    filler.SetCurSel(0);
  } else {
    // An example missing from the list is shown as typed text with a capital first letter;
    // ReadExample lower-cases typed text again when it is read back.
    const int found = filler.FindStringExact(-1, semType);
    if (found >= 0)
      filler.SetCurSel(found);
    else
      filler.SetWindowText(germantext::UpperFirst(semType));
  }
  box.SetCheck(BST_CHECKED);
}

void CGermanNounComplDlg::UpdateEnabling() {
  const bool genitiveOn = m_genitive.GetCheck() == BST_CHECKED;
  const bool prepositionalOn = m_prepositional.GetCheck() == BST_CHECKED;
  if (!m_isTarget) {
    if (m_apposition.GetSafeHwnd() != nullptr)
      m_appositionFiller.EnableWindow(m_apposition.GetCheck() == BST_CHECKED ? TRUE : FALSE);
    m_genitiveFiller.EnableWindow(genitiveOn ? TRUE : FALSE);
    m_prepositionalFiller.EnableWindow(prepositionalOn ? TRUE : FALSE);
    m_prepositions.EnableWindow(prepositionalOn ? TRUE : FALSE);
    return;
  }
  const int checked = (genitiveOn ? 1 : 0) + (prepositionalOn ? 1 : 0);
  // The boxes are limited to the source complements other than the apposition. With an apposition
  // and one genitive attribute m_sourceCount is 2 and offered is 1: after one tick 1 < 1 fails and
  // the other box is disabled, while the ticked one can still be cleared.
  const int offered = m_sourceCount - (SourceAppositionIndex() >= 0 ? 1 : 0);
  m_genitive.EnableWindow(checked < offered || genitiveOn ? TRUE : FALSE);
  m_prepositional.EnableWindow(checked < offered || prepositionalOn ? TRUE : FALSE);
  // A row switched on without a selection takes the first item, or the second when the other row
  // holds the first. An existing selection stays, so the rows can still clash; ReadMapping catches
  // that.
  const auto enableRow = [](CComboBox& combo, bool on, bool otherUsesFirst) {
    combo.EnableWindow(on ? TRUE : FALSE);
    if (on && combo.GetCurSel() < 0 && combo.GetCount() > 0)
      combo.SetCurSel(otherUsesFirst && combo.GetCount() > 1 ? 1 : 0);
  };
  enableRow(m_genitiveFiller, genitiveOn,
            prepositionalOn && m_prepositionalFiller.GetCurSel() == 0);
  // Evaluated after the genitive row, which may just have received its selection.
  enableRow(m_prepositionalFiller, prepositionalOn,
            genitiveOn && m_genitiveFiller.GetCurSel() == 0);
  m_prepositions.EnableWindow(prepositionalOn ? TRUE : FALSE);
}

// An unticked or absent box counts as success and leaves mask and complement untouched. A ticked
// prepositional row without a preposition returns its message before its bit is set, so that role
// stays out of the mask.
int CGermanNounComplDlg::ReadRole(int role, int& mask, Complement& complement) {
  CButton& box = role == 2 ? m_genitive : role == 16 ? m_prepositional : m_apposition;
  CComboBox& filler = role == 2    ? m_genitiveFiller
                      : role == 16 ? m_prepositionalFiller
                                   : m_appositionFiller;
  if (box.GetSafeHwnd() == nullptr || box.GetCheck() != BST_CHECKED) return 0;
  if (role == 16 &&
      !germancompl::ReadPreposition(m_prepositions, complement.preposition, complement.caseKeyword))
    return kSelectPreposition;
  mask |= role;
  complement.example = germancompl::ReadExample(filler);
  return 0;
}

// The prepositional complement is the one that can fail and is read last, so the other two are
// already in the reading when a message comes back; ShowExample ignores the message and still
// shows them.
int CGermanNounComplDlg::ReadSource(Reading& reading) {
  if (const int message = ReadRole(kApposition, reading.mask, reading.apposition)) return message;
  if (const int message = ReadRole(2, reading.mask, reading.genitive)) return message;
  return ReadRole(16, reading.mask, reading.prepositional);
}

// Writes one row's notation at the index of the chosen source complement. It gives -1 when nothing
// is selected, the index is out of range or already taken; a missing preposition is reported ahead
// of these.
int CGermanNounComplDlg::ReadMapping(int check, CComboBox& combo, bool prepositional,
                                     CTransferAssignments& notations, int& counted) {
  if (!IsDlgButtonChecked(check)) return 0;
  const int selected = combo.GetCurSel();
  const int position = selected >= 0 ? static_cast<int>(combo.GetItemData(selected)) : -1;
  const bool error = position < 0 || position >= notations.Count() || notations.IsTaken(position);
  ++counted;
  if (prepositional) {
    CString preposition, caseKeyword;
    if (!germancompl::ReadPreposition(m_prepositions, preposition, caseKeyword))
      return kSelectPreposition;
    if (error) return -1;
    // The preposition mit with a case keyword X becomes pc('mit',X).
    notations.At(position).Format("pc('%s',%s)", preposition.GetString(), caseKeyword.GetString());
    return 0;
  }
  if (error) return -1;
  CaseCodeToName(103, notations.At(position));
  return 0;
}

// Because the prepositional row goes first, it claims the source complement when both rows name
// the same one, and the genitive row then returns -1.
int CGermanNounComplDlg::ReadMappings(CTransferAssignments& notations, int& counted) {
  counted = 0;
  if (const int result =
          ReadMapping(kPrepositionalBox, m_prepositionalFiller, true, notations, counted))
    return result;
  return ReadMapping(kGenitiveBox, m_genitiveFiller, false, notations, counted);
}

int CGermanNounComplDlg::ApplyFrame(CTransferAssignments& notations) {
  return WriteFrame(*m_pNoun->m_pWord, notations, notations.Count());
}

// The unfinished input is written into the real word, its syntax text taken, and the saved slots
// and syntax parts put back. An early return in between would leave the trial complements in the
// noun.
void CGermanNounComplDlg::ShowExample() {
  CWord* word = m_pNoun->m_pWord;
  word->SaveSlots();
  word->SaveSyntaxParts();
  CString phrase;
  if (m_isTarget) {
    // Source complements that no row has claimed yet keep "del", so an incomplete mapping still
    // has a notation for each slot.
    CTransferAssignments notations(m_sourceCount, "del");
    int counted = 0;
    ReadMappings(notations, counted);
    const int apposition = SourceAppositionIndex();
    if (apposition >= 0 && apposition < m_sourceCount) notations.At(apposition) = "nom";
    ApplyFrame(notations);
    SetDlgItemText(kTargetPhrase, m_pNoun->GetSyntaxText(phrase));
  } else {
    Reading reading;
    ReadSource(reading);
    m_pNoun->SetComplementRoles(reading.mask);
    const auto give = [&](int role, const Complement& c) {
      if (reading.mask & role)
        m_pNoun->SetComplement(role, 1, c.example, "", c.preposition, c.caseKeyword);
    };
    give(kApposition, reading.apposition);
    give(2, reading.genitive);
    give(16, reading.prepositional);
    SetDlgItemText(kExample, m_pNoun->GetSyntaxText(phrase));
  }
  word->RestoreSlots();
  word->RestoreSyntaxParts();
}

void CGermanNounComplDlg::OnMasculine() { OnGender(1, kMasculine); }
void CGermanNounComplDlg::OnFeminine() { OnGender(2, kFeminine); }
void CGermanNounComplDlg::OnNeuter() { OnGender(4, kNeuter); }

// A click that leaves the button unticked is ignored. The compound form comes second because it is
// built from the fields just recomputed.
void CGermanNounComplDlg::OnGender(int gender, int buttonId) {
  if (!IsDlgButtonChecked(buttonId)) return;
  germannounforms::RecomputeForGender(*this, gender, Compute());
  UpdateCompoundForm();
}

void CGermanNounComplDlg::UpdateCompoundForm() {
  if (m_pNoun->LemmaEndsWithDot()) return;
  germannounforms::UpdateCompoundForm(*this, kCompound, germandlg::ReadText(*this, kFormIds[0]),
                                      germandlg::ReadText(*this, kFormIds[2]));
}

void CGermanNounComplDlg::OnNominativeChange() { m_nominativeChanged = 1; }

// The flag limits recomputation to an actual edit: tabbing through the singular keeps forms typed
// by hand. It is cleared at the end because the recomputation may write into the fields and set it
// again.
void CGermanNounComplDlg::OnNominativeKillFocus() {
  if (!m_nominativeChanged) return;
  germannounforms::RecomputeAfterSingular(*this, Compute());
  UpdateCompoundForm();
  germannounforms::EnableGender(*this, !germandlg::ReadText(*this, kFormIds[0]).IsEmpty());
  m_nominativeChanged = 0;
}

void CGermanNounComplDlg::OnPluralKillFocus() { UpdateCompoundForm(); }

// The order matters in translation mode: UpdateEnabling may select an item for the row just
// ticked, and ShowExample reads that selection.
void CGermanNounComplDlg::OnCheckClicked() {
  UpdateEnabling();
  ShowExample();
}

void CGermanNounComplDlg::OnFillerChanged() {
  if (!m_isTarget) ShowExample();
}

// In source mode item 0 is a placeholder that must match the case, such as jemandem/etwas for a
// dative; in a translation item 0 is a source complement and must keep its label.
void CGermanNounComplDlg::OnPrepositionChanged() {
  if (!m_isTarget)
    germancompl::ReplaceFirstItem(
        m_prepositionalFiller,
        germancompl::Placeholder(germancompl::PrepositionCase(m_prepositions)));
  ShowExample();
}

void CGermanNounComplDlg::OnHelp() {
  germandlg::HelpWithSelector(*this, static_cast<int>(m_templateId),
                              germandlg::HelpSelectorFor(TargetLanguageCode));
}

// Each check builds on the one before: the class is looked up from forms that passed CheckForms,
// and the compound code needs the class. The first failure returns with the dialog open.
void CGermanNounComplDlg::OnOK() {
  const int gender = germannounforms::CheckedGender(*this);
  CString forms[4];
  for (int i = 0; i < 4; ++i) forms[i] = germandlg::ReadText(*this, kFormIds[i]);
  // A noun without a singular takes its nominative plural as headword: an empty singular with
  // Leute gives Leute.
  const CString headword = forms[0].IsEmpty() ? forms[2] : forms[0];
  if (const int refused = germannounforms::CheckForms(forms, gender)) {
    germandlg::Refuse(*this, refused, m_uiOffset);
    return;
  }
  CString classCode;
  m_pNoun->FindClassForForms(forms[0], forms[1], forms[2], forms[3], gender, classCode);
  if (classCode.IsEmpty()) {
    germandlg::Refuse(*this, germannounforms::kNoClassMessage, m_uiOffset);
    return;
  }
  CString compoundCode;
  if (!m_pNoun->LemmaEndsWithDot()) {
    const int refused = germannounforms::ReadCompoundCode(*this, kCompound, *m_pNoun, classCode,
                                                          forms, compoundCode);
    if (refused != 0) {
      germandlg::Refuse(*this, refused, m_uiOffset);
      return;
    }
  }

  if (m_isTarget) {
    CTransferAssignments notations(m_sourceCount);
    int counted = 0;
    const int result = ReadMappings(notations, counted);
    // A negative result stands for a transfer error; a positive one already is a message number.
    if (result != 0) {
      germandlg::Refuse(*this, result < 0 ? kTransferError : result, m_uiOffset);
      return;
    }
    // The apposition has no row of its own, so it is assigned and counted here.
    const int apposition = SourceAppositionIndex();
    if (apposition >= 0 && apposition < m_sourceCount) {
      notations.At(apposition) = "nom";
      ++counted;
    }
    // Each source complement needs a counterpart. With an apposition, a genitive attribute and a
    // prepositional complement in the source and one box ticked, counted is 2 against 3 and the
    // dialog stays open.
    if (counted != m_sourceCount) {
      ShowMessageEx(GetSafeHwnd(), static_cast<UINT>(kUnassigned + m_uiOffset), MB_ICONINFORMATION);
      return;
    }
    // Written only when the transfer text and the frame fit; otherwise the noun is given
    // back as it was.
    bool frameFits = true;
    // The second callback reports frameFits, which the first one sets, so it has to run after it.
    // A frame that does not fit and an overlong transfer text end in the same message.
    const bool stored = germannounforms::StoreUnlessTransferTooLong(
        *m_pNoun,
        [&]() {
          m_pNoun->StoreForms(headword, gender, classCode, compoundCode, forms[2], m_isTarget);
          m_pNoun->SetComplementRoles(0);
          frameFits = ApplyFrame(notations) == 0;
        },
        [&]() { return frameFits; });
    if (!stored) {
      germandlg::Refuse(*this, germannounforms::kTooLongMessage, m_uiOffset);
      return;
    }
  } else {
    Reading reading;
    if (const int message = ReadSource(reading)) {
      germandlg::Refuse(*this, message, m_uiOffset);
      return;
    }
    m_pNoun->StoreFormsAndComplements(
        headword, gender, classCode, compoundCode, forms[2], reading.mask,
        germannounforms::SelectedGenericTerm(*this, kGenericTerm), m_isTarget);
    m_pNoun->SetComplementRoles(reading.mask);
    const auto give = [&](int role, const Complement& c) {
      if (reading.mask & role)
        m_pNoun->SetComplement(role, 1, c.example, "", c.preposition, c.caseKeyword);
    };
    give(2, reading.genitive);
    give(kApposition, reading.apposition);
    give(16, reading.prepositional);
  }
  EndDialog(IDOK);
}
