// The German verb complement dialog. The example is built on a copy of the verb; OK reads and
// checks every row before it writes anything, so a refused OK leaves the verb untouched.
#include "editing_german/germanverbcompldlg.h"

#include <memory>

#include "editing/help.h"
#include "editing/messagebox.h"
#include "editing/worddialogs/languagenames.h"
#include "editing/worddialogs/verbcancel.h"
#include "editing_german/editgermanverb.h"
#include "editing_german/germandialogs.h"
#include "editing_german/germantext.h"
#include "editing_german/germanverbdialogs.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/partvaluelist.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/casenames.h"
#include "platform/classlib/winmsg.h"
#include "wordclasses/german/words/germanverb.h"

namespace {

using Row = CGermanVerbComplDlg::Row;

// The values are bit, check box, filler box, preposition box and case code. An id of 0 means the
// row has no such control; the subject has no check box and so counts as present. The bits are
// also compared with slot codes in InitTransferRow.
constexpr Row kSubjectRow{1, 0, 1385, 0, 100};
constexpr Row kAccusativeRow{2, 1387, 1384, 0, 101};
constexpr Row kDativeRow{4, 1388, 1383, 0, 102};
constexpr Row kGenitiveRow{8, 1391, 1376, 0, 103};
constexpr Row kFirstPrepRow{0x10, 1389, 1382, 1386, 124};
constexpr Row kSecondPrepRow{0x20, 1390, 1381, 1380, 125};
// Source rows in reading order; transfer rows in the order OK reads them.
const Row* const kSourceRows[] = {&kSubjectRow,  &kAccusativeRow, &kDativeRow,
                                  &kGenitiveRow, &kFirstPrepRow,  &kSecondPrepRow};
// ReadTransfer stops at the first row that fails, so this order decides which error is reported.
const Row* const kTransferRows[] = {&kSecondPrepRow, &kFirstPrepRow, &kGenitiveRow, &kDativeRow,
                                    &kAccusativeRow};
// The rows that have a check box, hence without the subject.
const Row* const kCheckedRows[] = {&kAccusativeRow, &kDativeRow, &kGenitiveRow, &kFirstPrepRow,
                                   &kSecondPrepRow};

constexpr int kExample = 1508;
constexpr int kTargetExample = 1003;
// Holds because OnInitDialog adds the placeholder first and "sich" second, before InitSourceRow
// fills in the semantic types.
constexpr int kReflexiveItem = 1;  // "sich" in the accusative and dative filler boxes

constexpr int kSelectPreposition = 424;
constexpr int kSamePrepositions = 429;
constexpr int kTwoReflexives = 431;
constexpr int kTransferError = 436;
constexpr int kUnassigned = 724;

// A copy of the verb for the example: forms, slots and syntax parts of its own, the same
// source word behind it.
struct PreviewVerb {
  // edit points at word, so word is declared first and thereby destroyed last.
  std::unique_ptr<CGermanVerb> word;
  std::unique_ptr<CEditGermanVerb> edit;
  PreviewVerb(CEditGermanVerb& original, int isTarget) {
    auto* verb = dynamic_cast<CGermanVerb*>(original.m_pWord);
    // Both pointers then stay null; UpdatePreview tests edit before it uses the copy.
    if (verb == nullptr) return;
    word = std::make_unique<CGermanVerb>(verb);
    word->CopyWord(verb);
    word->m_VerbFlags = verb->m_VerbFlags;
    edit = std::make_unique<CEditGermanVerb>(word.get(), original.m_pSourceEditWord, isTarget,
                                             kStateNew);
  }
};

}  // namespace

CGermanVerbComplDlg::CGermanVerbComplDlg(UINT templateId, CWnd* parent, CEditGermanVerb* editWord,
                                         int isTarget, int uiOffset)
    : CDialog(templateId, parent),
      m_templateId(templateId),
      m_pVerb(editWord),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr),
      m_isTarget(isTarget),
      m_uiOffset(uiOffset) {}

// One row per handler, in the order of the dialog's description.
BEGIN_MESSAGE_MAP(CGermanVerbComplDlg, CDialog)
  ON_BN_CLICKED(9, &CGermanVerbComplDlg::OnHelp)
  ON_CONTROL_RANGE(BN_CLICKED, 1371, 1371, &CGermanVerbComplDlg::OnFormClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1370, 1370, &CGermanVerbComplDlg::OnFormClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1373, 1373, &CGermanVerbComplDlg::OnFormClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1369, 1369, &CGermanVerbComplDlg::OnFormClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1372, 1372, &CGermanVerbComplDlg::OnFormClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1394, 1395, &CGermanVerbComplDlg::OnFormClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1387, 1388, &CGermanVerbComplDlg::OnCheckClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1391, 1391, &CGermanVerbComplDlg::OnCheckClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 1389, 1390, &CGermanVerbComplDlg::OnCheckClicked)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1384, 1384, &CGermanVerbComplDlg::OnReflexiveChoice)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1383, 1383, &CGermanVerbComplDlg::OnReflexiveChoice)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1386, 1386, &CGermanVerbComplDlg::OnPrepositionChanged)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1380, 1380, &CGermanVerbComplDlg::OnPrepositionChanged)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1385, 1385, &CGermanVerbComplDlg::OnFillerChanged)
  ON_CONTROL_RANGE(CBN_EDITCHANGE, 1385, 1385, &CGermanVerbComplDlg::OnFillerChanged)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1376, 1376, &CGermanVerbComplDlg::OnFillerChanged)
  ON_CONTROL_RANGE(CBN_EDITCHANGE, 1376, 1376, &CGermanVerbComplDlg::OnFillerChanged)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1381, 1382, &CGermanVerbComplDlg::OnFillerChanged)
  ON_CONTROL_RANGE(CBN_EDITCHANGE, 1381, 1382, &CGermanVerbComplDlg::OnFillerChanged)
  ON_CONTROL_RANGE(CBN_EDITCHANGE, 1383, 1384, &CGermanVerbComplDlg::OnFillerChanged)
  ON_MESSAGE(WM_COMMANDHELP, &CGermanVerbComplDlg::OnHelpRequest)
END_MESSAGE_MAP()

CComboBox* CGermanVerbComplDlg::Combo(int id) {
  // Id 0 gives null, so callers can treat rows without a preposition box like the others.
  return id != 0 ? dynamic_cast<CComboBox*>(GetDlgItem(id)) : nullptr;
}

// Id 0 reads as unchecked. For the subject row that would be wrong, so ReadSourceRow tests for 0
// first.
bool CGermanVerbComplDlg::IsChecked(int id) const {
  return id != 0 && IsDlgButtonChecked(id) == BST_CHECKED;
}

void CGermanVerbComplDlg::Enable(int id, bool on) { germanverbdlg::Enable(*this, id, on); }

CWord* CGermanVerbComplDlg::SourceWord() const {
  return m_pSourceEditWord != nullptr ? m_pSourceEditWord->m_pWord : nullptr;
}

// Index among all source slots, the subject included. Notations start after the subject, so
// callers subtract 1; the -1 for a missing source word becomes -2 there and fails their range
// tests.
int CGermanVerbComplDlg::SourceReflexiveIndex() const {
  CWord* source = SourceWord();
  return source != nullptr ? source->FindSlotIndex(1024, 1) : -1;
}

// Fills the rows from the verb, then sets which controls are enabled, then takes the opening
// reading and draws the example. Each step reads the controls as the one before left them.
BOOL CGermanVerbComplDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Ends the dialog before the word has saved anything. A translation also needs its source word,
  // because its rows are filled from the source's slots.
  if (m_pVerb == nullptr || m_pVerb->m_pWord == nullptr ||
      (m_isTarget && SourceWord() == nullptr)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  CWord* word = m_pVerb->m_pWord;
  germanverbdlg::InitFormButtons(*this, *m_pVerb);
  CheckDlgButton(m_pVerb->UsesBeAuxiliary() ? germanverbdlg::kSein : germanverbdlg::kHaben,
                 BST_CHECKED);
  CString text;
  if (m_isTarget) {
    // The saved copies stay with the word while the dialog is open; OnOK deletes them once its
    // checks have passed.
    word->SaveSlots();
    word->SaveSyntaxParts();
    ShowSourceLanguage(*this, m_pSourceEditWord, m_uiOffset);
    ShowTransferUsages(*this, m_pSourceEditWord, *m_pVerb);
    for (const Row* row : {&kFirstPrepRow, &kSecondPrepRow}) {
      if (CComboBox* box = Combo(row->preposition)) {
        m_pVerb->FillPrepositionCombo(box, m_uiOffset);
        box->SetCurSel(0);
      }
    }
    // The first source complement is not mapped. A source with three complements gives 2: slots 1
    // and 2, with notations 0 and 1.
    m_mappedCount = m_pSourceEditWord->GetComplementCount() - 1;
    // Must run in ascending order: each call appends one label to every filler box, so item i - 1
    // stands for source slot i.
    for (int i = 1; i <= m_mappedCount; ++i) InitTransferRow(i);
  } else {
    SetDlgItemText(kExample, m_pVerb->GetSyntaxText(text));
    word->SaveSlots();
    // These strings go in before InitSourceRow runs, which keeps the placeholder at item 0 and
    // "sich" at item 1.
    if (CComboBox* subject = Combo(kSubjectRow.filler)) subject->AddString("Sie");
    if (CComboBox* box = Combo(kAccusativeRow.filler)) {
      box->AddString("jemanden/etwas");
      box->AddString("sich");
    }
    if (CComboBox* box = Combo(kDativeRow.filler)) {
      box->AddString("jemandem/etwas");
      box->AddString("sich");
    }
    if (CComboBox* box = Combo(kGenitiveRow.filler)) box->AddString("jemandes/etwas");
    for (const Row* row : {&kFirstPrepRow, &kSecondPrepRow})
      if (CComboBox* box = Combo(row->filler)) box->AddString("etwas");
    const int codes = m_pVerb->GetComplementCodes();
    const int reflexive = m_pVerb->GetReflexive();
    InitSourceRow(kSubjectRow, codes, 0);
    InitSourceRow(kAccusativeRow, codes, reflexive);
    InitSourceRow(kDativeRow, codes, reflexive);
    InitSourceRow(kGenitiveRow, codes, 0);
    InitSourceRow(kFirstPrepRow, codes, 0);
    InitSourceRow(kSecondPrepRow, codes, 0);
  }
  UpdateRowStates();
  // Taken after UpdateRowStates, which may clear the second preposition row. OnOK compares its own
  // reading with this one; if the rows cannot be read at opening, it rebuilds the complements.
  if (!m_isTarget) m_openingReadable = ReadSource(m_openingReading) == 0;
  UpdatePreview();
  return TRUE;
}

void CGermanVerbComplDlg::InitSourceRow(const Row& row, int codes, int reflexive) {
  CComboBox* filler = Combo(row.filler);
  CComboBox* prepositions = Combo(row.preposition);
  if (filler == nullptr) return;
  // The reflexive kind counts only for its own row.
  const bool ownReflexive = (row.bit == 2 && reflexive == 1) || (row.bit == 4 && reflexive == 2);
  // The subject is always present; another row needs its bit in codes or its own reflexive.
  const bool present = row.bit == 1 || (codes & row.bit) != 0 || ownReflexive;
  m_pVerb->FillSemTypeCombo(filler, 0);
  if (prepositions != nullptr) {
    m_pVerb->FillPrepositionCombo(prepositions, m_uiOffset);
    prepositions->SetCurSel(0);
  }
  // An absent row is disabled but still gets a valid first item, so it has something to show when
  // it is checked later.
  if (!present) {
    filler->EnableWindow(FALSE);
    if (prepositions != nullptr) {
      germancompl::ReplaceFirstItem(
          *filler, germancompl::Placeholder(germancompl::PrepositionCase(*prepositions)));
      prepositions->EnableWindow(FALSE);
    }
    filler->SetCurSel(0);
    return;
  }
  // Both prepositional rows use role 16 and differ only by occurrence: bit 0x20 asks for role 16,
  // occurrence 2.
  const int role = row.bit >= 0x10 ? 16 : row.bit;
  const int occurrence = row.bit == 0x20 ? 2 : 1;
  CString semType, typeText, preposition, caseKeyword;
  m_pVerb->GetComplement(role, occurrence, semType, typeText, preposition, caseKeyword);
  if (prepositions != nullptr) {
    germancompl::SelectPreposition(*prepositions, preposition, caseKeyword, m_uiOffset);
    germancompl::ReplaceFirstItem(*filler, germancompl::Placeholder(CaseNameToCode(caseKeyword)));
  }
  // A reflexive takes precedence over a semantic type. A type that is not in the list goes into
  // the edit field as free text with a capital first letter.
  if (ownReflexive) {
    filler->SetCurSel(kReflexiveItem);
  } else if (!semType.IsEmpty()) {
    const int found = filler->FindStringExact(-1, semType);
    if (found >= 0)
      filler->SetCurSel(found);
    else
      filler->SetWindowText(germantext::UpperFirst(semType));
  } else {
    filler->SetCurSel(0);
  }
  // Only present rows get this far; SyncRow later enables their boxes by this check.
  if (row.check != 0) CheckDlgButton(row.check, BST_CHECKED);
}

// Adds source slot index to every row's choices and, if the verb has a slot linked to it, checks
// the matching row and selects that item.
void CGermanVerbComplDlg::InitTransferRow(int index) {
  CWord* source = SourceWord();
  CComplementSlot* slot = source->GetSlot(index);
  CString label;
  // For a null slot the empty label is still added, so that item numbers and slot numbers do not
  // drift apart.
  if (slot != nullptr) slot->GetRoleLabel(label, m_uiOffset);
  for (const Row* row : kCheckedRows)
    if (CComboBox* filler = Combo(row->filler)) filler->AddString(label);

  CWord* word = m_pVerb->m_pWord;
  const CComplementSlot* linked = word->GetLinkedSlot(index);
  if (linked == nullptr) return;
  const int code = word->GetSlotCode(word->GetLinkedSlotIndex(index));
  for (const Row* row : kCheckedRows) {
    // The code must equal the row's bit. A link to the verb's subject matches none of these rows
    // and checks nothing.
    if (row->bit != code) continue;
    CheckDlgButton(row->check, BST_CHECKED);
    if (CComboBox* filler = Combo(row->filler)) filler->SetCurSel(index - 1);
    if (CComboBox* prepositions = Combo(row->preposition)) {
      CString preposition, caseKeyword;
      if (linked->m_pValues) linked->m_pValues->FindPreposition(preposition, caseKeyword);
      germancompl::SelectPreposition(*prepositions, preposition, caseKeyword, m_uiOffset);
    }
  }
}

// Brings a row's boxes in line with its check. The follower is a row that may be used only while
// this one is checked: clearing this row clears and locks the follower too.
void CGermanVerbComplDlg::SyncRow(const Row& row, const Row* follower) {
  const bool checked = IsChecked(row.check);
  CComboBox* filler = Combo(row.filler);
  // Gives a transfer row without a selection the first source complement that no checked row uses.
  // An existing choice is kept.
  const auto preselect = [this](CComboBox* box) {
    if (m_isTarget && box != nullptr && box->GetCurSel() < 0) {
      const int free = FirstFreeSourceIndex();
      if (free >= 0 && free < box->GetCount()) box->SetCurSel(free);
    }
  };
  if (checked) {
    Enable(row.filler, true);
    // Runs before the follower's preselection, so the follower sees this choice as taken and gets
    // the next one.
    preselect(filler);
    Enable(row.preposition, true);
    if (follower != nullptr) {
      Enable(follower->check, true);
      const bool followerOn = IsChecked(follower->check);
      Enable(follower->filler, followerOn);
      if (followerOn) preselect(Combo(follower->filler));
      Enable(follower->preposition, followerOn);
    }
  } else {
    Enable(row.filler, false);
    Enable(row.preposition, false);
    if (follower != nullptr) {
      CheckDlgButton(follower->check, BST_UNCHECKED);
      Enable(follower->check, false);
      Enable(follower->filler, false);
      Enable(follower->preposition, false);
    }
  }
}

// A checked row without a selection reports -1 and blocks nothing, which includes the row being
// filled. Example: with items 0 and 2 in use the answer is 1; with 0 to 3 all in use it is -1.
int CGermanVerbComplDlg::FirstFreeSourceIndex() const {
  // Four positions are tried whatever the source has; the caller compares the answer with the
  // box's item count.
  for (int index = 0; index <= 3; ++index) {
    bool taken = false;
    for (const Row* row : kCheckedRows) {
      if (!IsChecked(row->check)) continue;
      const auto* box = dynamic_cast<const CComboBox*>(GetDlgItem(row->filler));
      if (box != nullptr && box->GetCurSel() == index) taken = true;
    }
    if (!taken) return index;
  }
  return -1;
}

void CGermanVerbComplDlg::UpdateRowStates() {
  const auto syncAll = [this]() {
    SyncRow(kAccusativeRow, nullptr);
    SyncRow(kDativeRow, nullptr);
    SyncRow(kGenitiveRow, nullptr);
    SyncRow(kFirstPrepRow, &kSecondPrepRow);
    SyncRow(kSecondPrepRow, nullptr);
  };
  // Runs before the count, because it may uncheck the second preposition row.
  syncAll();
  if (!m_isTarget) return;
  int checked = 0;
  for (const Row* row : kCheckedRows) checked += IsChecked(row->check) ? 1 : 0;
  if (checked < m_mappedCount) {
    // The second preposition row is left out: its check box depends on the first one and is set by
    // SyncRow.
    for (const Row* row : {&kAccusativeRow, &kDativeRow, &kGenitiveRow, &kFirstPrepRow})
      Enable(row->check, true);
  } else {
    for (const Row* row : kCheckedRows)
      if (!IsChecked(row->check)) Enable(row->check, false);
  }
  // This pass can unlock the second preposition's check box again, hence the loop after it.
  // Example: one mapped complement and the first preposition checked: the branch above locks the
  // second, this pass enables it, and the last loop locks it for good.
  syncAll();
  // No more rows than the source has complements to give.
  if (checked >= m_mappedCount)
    for (const Row* row : kCheckedRows)
      if (!IsChecked(row->check)) Enable(row->check, false);
}

// Answers 0 or a message number. An unchecked row adds nothing to mask and leaves the texts as
// they were.
int CGermanVerbComplDlg::ReadSourceRow(const Row& row, int& mask, CString& preposition,
                                       CString& caseKeyword, CString& filler) {
  if (row.check != 0 && !IsChecked(row.check)) return 0;
  if (CComboBox* prepositions = Combo(row.preposition)) {
    if (!germancompl::ReadPreposition(*prepositions, preposition, caseKeyword))
      return kSelectPreposition;
  }
  CComboBox* box = Combo(row.filler);
  if (box == nullptr) return 0;
  // "sich" sets 0x400 or 0x800 instead of the row's own bit and leaves the filler empty, so
  // WriteSourceComplements can tell it from an ordinary object.
  if ((row.bit == 2 || row.bit == 4) && box->GetCurSel() == kReflexiveItem) {
    mask |= row.bit == 2 ? 0x400 : 0x800;
    return 0;
  }
  mask |= row.bit;
  filler = germancompl::ReadExample(*box);
  return 0;
}

int CGermanVerbComplDlg::ReadSource(SourceReading& reading) {
  int prepositional = 0;
  for (int i = 0; i < 6; ++i) {
    const Row& row = *kSourceRows[i];
    CString unusedPreposition, unusedCase;
    const bool hasPreposition = row.preposition != 0;
    // The two prepositional rows write to entries 0 and 1 of the reading; the others write to
    // throwaway strings.
    CString& preposition = hasPreposition ? reading.prepositions[prepositional] : unusedPreposition;
    CString& caseKeyword = hasPreposition ? reading.cases[prepositional] : unusedCase;
    if (const int message =
            ReadSourceRow(row, reading.mask, preposition, caseKeyword, reading.fillers[i]))
      return message;
    // Counts unchecked rows as well, so the second preposition always lands in entry 1.
    if (hasPreposition) ++prepositional;
  }
  // Only the prepositions are compared, not the cases: the same preposition with accusative and
  // with dative is refused too. Empty entries from unchecked rows do not count as equal.
  if (!reading.prepositions[0].IsEmpty() && reading.prepositions[0] == reading.prepositions[1])
    return kSamePrepositions;
  return 0;
}

// Answers 0, a positive message number, or -1 for a missing, out-of-range or doubly used source
// complement, which OnOK turns into message 436.
int CGermanVerbComplDlg::ReadTransferRow(const Row& row, CTransferAssignments& notations,
                                         int& count) {
  if (!IsChecked(row.check)) return 0;
  CComboBox* filler = Combo(row.filler);
  const int index = filler != nullptr ? filler->GetCurSel() : -1;
  // Counted before the checks that can fail, so count is the number of checked rows reached.
  ++count;
  CString preposition, caseKeyword;
  CComboBox* prepositions = Combo(row.preposition);
  if (prepositions != nullptr &&
      !germancompl::ReadPreposition(*prepositions, preposition, caseKeyword))
    return kSelectPreposition;
  if (index < 0 || index >= notations.Count()) return -1;
  // Asked before the notation is written. A second use still overwrites the first and then reports
  // the error.
  const bool twice = notations.IsTaken(index);
  if (prepositions != nullptr)
    notations.At(index).Format("pc('%s',%s)", preposition.GetString(), caseKeyword.GetString());
  else
    CaseCodeToName(row.code, notations.At(index));
  return twice ? -1 : 0;
}

// Rows after a failing one stay unread. The preview ignores the result and shows the notations
// gathered so far.
int CGermanVerbComplDlg::ReadTransfer(CTransferAssignments& notations, int& count) {
  for (const Row* row : kTransferRows)
    if (const int result = ReadTransferRow(*row, notations, count)) return result;
  return 0;
}

// The filler indexes follow kSourceRows: 0 subject, 1 accusative, 2 dative, 3 genitive, 4 and 5
// the prepositions. Reordering that table means changing them here.
void CGermanVerbComplDlg::WriteSourceComplements(CEditGermanVerb& verb,
                                                 const SourceReading& reading) const {
  const int mask = reading.mask;
  verb.SetComplement(1, 1, reading.fillers[0], "", "", "");
  // A reflexive goes to role 1024 with "a" or "d" for its case, in place of the object of that
  // row. Example: mask 0x411 writes the subject, a reflexive with "a" and the first preposition.
  if (mask & 0x400)
    verb.SetComplement(1024, 1, "", "a", "", "");
  else if (mask & 2)
    verb.SetComplement(2, 1, reading.fillers[1], "", "", "");
  if (mask & 0x800)
    verb.SetComplement(1024, 1, "", "d", "", "");
  else if (mask & 4)
    verb.SetComplement(4, 1, reading.fillers[2], "", "", "");
  if (mask & 8) verb.SetComplement(8, 1, reading.fillers[3], "", "", "");
  if (mask & 0x10)
    verb.SetComplement(16, 1, reading.fillers[4], "", reading.prepositions[0], reading.cases[0]);
  if (mask & 0x20)
    verb.SetComplement(16, 2, reading.fillers[5], "", reading.prepositions[1], reading.cases[1]);
}

// Draws the example and the button captions from a copy of the verb with the current choices
// applied, so the real verb is not written while the user is still choosing.
void CGermanVerbComplDlg::UpdatePreview() {
  PreviewVerb preview(*m_pVerb, m_isTarget);
  if (preview.edit == nullptr) return;
  CEditGermanVerb& verb = *preview.edit;
  CString s1, s2, p, stem;
  // The parts come from the dialog's own verb, not from the copy.
  m_pVerb->AnalyseFullVerb(s1, s2, p, stem);
  const int checkedVariant = germanverbdlg::CheckedVariant(*this);
  // The preview falls back to variant 1 when no form is checked, whereas OnOK refuses with 383.
  const int variant = checkedVariant != 0 ? checkedVariant : 1;
  const int weak = germanverbdlg::WeakChecked(*this);
  const int sein = IsChecked(germanverbdlg::kSein) ? 1 : 0;
  if (m_isTarget) {
    CTransferAssignments notations(m_mappedCount);
    int count = 0;
    // Errors are ignored on purpose here: a half-filled dialog still gets an example.
    ReadTransfer(notations, count);
    // The source's reflexive, wherever it stands, keeps the "e" its syntax part had.
    const int reflexiveIndex = SourceReflexiveIndex() - 1;
    if (reflexiveIndex >= 0 && reflexiveIndex < notations.Count()) {
      CWord* word = m_pVerb->m_pWord;
      // The extra 1 turns the notation index back into a source slot index, since notation 0
      // belongs to slot 1.
      const int part = word->GetLinkedSyntaxPartIndex(reflexiveIndex + 1);
      CString text;
      if (const CSyntaxPart* linked = word->GetSyntaxPart(part)) linked->GetValuesText(text);
      if (text == "e") notations.At(reflexiveIndex) = "e";
    }
    verb.ApplyVerbForms(variant, s1, s2, p, stem, sein, 0, weak, verb.GetReflexive());
    WriteFrame(*verb.m_pWord, notations, m_mappedCount);
  } else {
    SourceReading reading;
    ReadSource(reading);
    // In source mode the mask carries the reflexive, so the last argument is 0; the transfer
    // branch passes mask 0 and the verb's own reflexive.
    verb.ApplyVerbForms(variant, s1, s2, p, stem, sein, reading.mask, weak, 0);
    WriteSourceComplements(verb, reading);
  }
  CString text;
  SetDlgItemText(m_isTarget ? kTargetExample : kExample, verb.GetSyntaxText(text));
  // Inverted on purpose: 1 means that the verb has no accusative object.
  const int noAccusative = (verb.GetComplementCodes() & 2) == 0 ? 1 : 0;
  // The captions show the verb as chosen, "sich" included.
  germanverbdlg::RefreshFormCaptions(*this, verb, noAccusative);
  SetDlgItemText(germanverbdlg::kHaben, verb.GetAuxiliaryCaption(0, text));
  SetDlgItemText(germanverbdlg::kSein, verb.GetAuxiliaryCaption(1, text));
}

void CGermanVerbComplDlg::OnFormClicked(UINT id) {
  // A click that leaves the button unchecked changes nothing in the example.
  if (IsChecked(static_cast<int>(id))) UpdatePreview();
}

void CGermanVerbComplDlg::OnCheckClicked(UINT) {
  // Comes first because it may check, clear or preselect rows that the preview then reads.
  UpdateRowStates();
  UpdatePreview();
}

void CGermanVerbComplDlg::OnFillerChanged(UINT) {
  if (!m_isTarget) UpdatePreview();
}

void CGermanVerbComplDlg::OnReflexiveChoice(UINT id) {
  if (m_isTarget) return;
  // Two ids reach this handler, so whatever is not the accusative box is the dative one.
  const Row& changed = static_cast<int>(id) == kAccusativeRow.filler ? kAccusativeRow : kDativeRow;
  const Row& other = &changed == &kAccusativeRow ? kDativeRow : kAccusativeRow;
  CComboBox* box = Combo(changed.filler);
  CComboBox* otherBox = Combo(other.filler);
  // Only one row may hold "sich". The box just changed falls back to its placeholder and the other
  // keeps its choice; an unchecked row does not stand in the way.
  if (box != nullptr && otherBox != nullptr && box->GetCurSel() == kReflexiveItem &&
      IsChecked(other.check) && otherBox->GetCurSel() == kReflexiveItem) {
    germandlg::Refuse(*this, kTwoReflexives, m_uiOffset);
    box->SetCurSel(0);
  }
  UpdatePreview();
}

void CGermanVerbComplDlg::OnPrepositionChanged(UINT id) {
  // Source mode only: there item 0 is a placeholder that names the case the preposition takes. In
  // a translation item 0 is the label of a source complement and must stay.
  if (!m_isTarget) {
    const Row& row =
        static_cast<int>(id) == kFirstPrepRow.preposition ? kFirstPrepRow : kSecondPrepRow;
    CComboBox* prepositions = Combo(row.preposition);
    CComboBox* filler = Combo(row.filler);
    if (prepositions != nullptr && filler != nullptr && prepositions->GetCurSel() >= 0)
      germancompl::ReplaceFirstItem(
          *filler, germancompl::Placeholder(germancompl::PrepositionCase(*prepositions)));
  }
  UpdatePreview();
}

void CGermanVerbComplDlg::OnHelp() {
  germandlg::HelpWithSelector(*this, static_cast<int>(m_templateId),
                              germandlg::HelpSelectorFor(TargetLanguageCode));
}

// Checks the form, the auxiliary and then the rows. Each refusal returns with the dialog open and
// the verb unwritten; the writing starts where the saved slots are deleted.
void CGermanVerbComplDlg::OnOK() {
  CString s1, s2, p, stem;
  m_pVerb->AnalyseFullVerb(s1, s2, p, stem);
  const int variant = germanverbdlg::CheckedVariant(*this);
  if (variant == 0) return germandlg::Refuse(*this, 383, m_uiOffset);
  const int weak = germanverbdlg::WeakChecked(*this);
  int sein = 0;
  if (IsChecked(germanverbdlg::kHaben))
    sein = 0;
  else if (IsChecked(germanverbdlg::kSein))
    sein = 1;
  else
    return germandlg::Refuse(*this, 382, m_uiOffset);
  CWord* word = m_pVerb->m_pWord;

  if (m_isTarget) {
    // Read before ApplyVerbForms, which is given this value so the translation keeps the reflexive
    // it had.
    const int reflexive = m_pVerb->GetReflexive();
    // One notation per source complement after the first.
    CTransferAssignments notations(m_mappedCount);
    int count = 0;
    const int reflexiveIndex = SourceReflexiveIndex() - 1;
    const bool sourceReflexive = SourceReflexiveIndex() >= 0;
    // A source reflexive with no counterpart in the translation is preset to "e", so it has a
    // notation even if no row is assigned to it.
    if (sourceReflexive && reflexive == 0 && reflexiveIndex >= 0 &&
        reflexiveIndex < notations.Count())
      notations.At(reflexiveIndex) = "e";
    const int result = ReadTransfer(notations, count);
    if (result != 0)
      return germandlg::Refuse(*this, result < 0 ? kTransferError : result, m_uiOffset);
    // Each source complement needs a row, except that a reflexive source may leave one out. With
    // two mapped complements, one checked row is enough if the source is reflexive; otherwise
    // message 724 appears.
    if (count != m_mappedCount && !(sourceReflexive && count == m_mappedCount - 1)) {
      ShowMessageEx(GetSafeHwnd(), static_cast<UINT>(kUnassigned + m_uiOffset), MB_ICONINFORMATION);
      return;
    }
    // Deleted only after the last check, because OnCancel may still follow a refused OK.
    word->DeleteSavedSlots();
    word->DeleteSavedSyntaxParts();
    m_pVerb->ApplyVerbForms(variant, s1, s2, p, stem, sein, 0, weak, reflexive);
    WriteFrame(*word, notations, m_mappedCount);
  } else {
    SourceReading reading;
    if (const int message = ReadSource(reading))
      return germandlg::Refuse(*this, message, m_uiOffset);
    word->DeleteSavedSlots();
    // With the rows unchanged since opening, only the verb forms are applied and the complement
    // slots are left alone.
    if (m_openingReadable && reading == m_openingReading) {
      // Rebuilding the slots from the rows would reorder them and drop what the rows do not
      // show (a condition, a type text); the translations' links go with them.
      germanverbdlg::ApplyForms(*m_pVerb, variant, s1, s2, p, stem, sein, weak);
    } else {
      // The forms are applied first and the complements written after them, in the same order as
      // in the preview.
      m_pVerb->ApplyVerbForms(variant, s1, s2, p, stem, sein, reading.mask, weak, 0);
      WriteSourceComplements(*m_pVerb, reading);
    }
  }
  EndDialog(IDOK);
}

void CGermanVerbComplDlg::OnCancel() {
  // The verb can be null here, so its word is looked up with a test; m_isTarget tells the two
  // kinds of opening apart.
  RestoreVerbAndCancel(*this, m_pVerb != nullptr ? m_pVerb->m_pWord : nullptr, m_isTarget);
}

LRESULT CGermanVerbComplDlg::OnHelpRequest(WPARAM, LPARAM) {
  OnHelp();
  // A nonzero answer tells the framework that the help request has been handled.
  return 1;
}
