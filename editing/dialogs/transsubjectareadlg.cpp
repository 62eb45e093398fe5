/*
 * Edits the text, region and subject areas of one translation: the sense's current one, or a new
 * one when none is current. OnInitDialog fills the controls from it, and the tree keeps the
 * checked areas until OnOK asks for them. OnOK makes its field checks before it collects area
 * objects or touches the sense, so a refusal leaves the sense unchanged and the dialog open. The
 * area objects then have one owner at a time, first the local array and after ReplaceSubjectAreas
 * the target word. Add, Move and Remove work on the tree's list of areas itself, apart from OK,
 * each under its own AreaChangeCommit.
 */
#include "editing/dialogs/transsubjectareadlg.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editing/dialogs/translationtext.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/help.h"
#include "editing/messagebox.h"
#include "editing/subjectareas/areachangecommit.h"
#include "editing/subjectareas/sanames.h"
#include "editing/viewstates.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/lextools.h"
#include "lexicon/words/notationtables.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/word.h"
#include "platform/classlib/controls.h"

namespace {

constexpr UINT kTooManyAreas = 433;
constexpr UINT kChooseRegion = 423;
constexpr UINT kNoListAccess = 330;
constexpr UINT kInvalidName = 334;
constexpr UINT kWriteError = 327;
constexpr UINT kBritish = 418;
constexpr UINT kAmerican = 419;
constexpr int kLanguageEnglish = 1;
constexpr int kLanguageFrench = 4;

// Messages of the tree's results; 0 shows nothing.
UINT RemoveMessage(int result) {
  switch (result) {
    case 1:
      return 322;
    case 2:
      return 328;
    case 3:
    case 4:
      return 330;
    case 5:
      return 332;
    default:
      return 0;
  }
}

UINT MoveMessage(int result) {
  switch (result) {
    case 1:
      return 322;
    case 2:
      return 319;
    case 3:
      return 320;
    case 4:
      return 330;
    case 5:
      return 321;
    case 6:
      return 327;
    case 7:
      return 335;
    default:
      return 0;
  }
}

// Whether the translation's subject-area field holds the region and every one of the keys;
// the store leaves out what does not fit, so a set that does not is refused here.
bool AreasFit(int region, const std::vector<std::string>& keys) {
  // The real writer runs on a throwaway word and record, so the limit is the size of the field as
  // written, not a fixed number of areas.
  CNoun scratch;
  scratch.m_Region = region;
  for (const std::string& key : keys)
    scratch.m_SubjectAreas.Add(new CWordSubjectArea("", key.c_str()));
  transpart record{};
  return scratch.WriteTransferSubjectAreas(record.subjectAreas, sizeof record.subjectAreas) == 0;
}

// Whether the sense's line, the union of its translations' areas and regions with this
// translation's new ones, is stored whole. The source's feature field holds the line after
// the word's own markers and before its semantic types; those keep the room left here.
constexpr int kRoomForOtherFeatures = 55;

// The new region and keys stand in for the edited translation, whose old ones are therefore
// skipped, as are deleted translations. When a translation is being added, edited is null and the
// loop skips only the deleted ones.
bool UnionFits(CEditSense& sense, const CEditTStruct* edited, int region,
               const std::vector<std::string>& keys) {
  CNoun scratch;
  scratch.m_Region = region;
  std::vector<std::string> all;
  const auto add = [&](const std::string& key) {
    // An area shared by several translations is stored once in the line, so it may take up room
    // only once here.
    if (std::find(all.begin(), all.end(), key) == all.end()) all.push_back(key);
  };
  for (const std::string& key : keys) add(key);
  // A translation left with neither area nor region makes this false from the start, and the set
  // is then accepted without a trial write.
  bool everyOneMarked = !keys.empty() || region != 0;
  for (int i = 0; i < sense.m_Translations.GetSize(); ++i) {
    auto* view = static_cast<CEditTStruct*>(sense.m_Translations.GetAt(i));
    if (view == edited || viewstates::IsDeleted(view->m_EditState)) continue;
    if (!view->IsMarked()) everyOneMarked = false;
    // Regions combine as bits: a translation with 1 and another with 2 give 3.
    scratch.m_Region |= view->GetRegion();
    CString key;
    for (int k = 0; k < view->GetSubjectAreaCount(); ++k) {
      view->GetSubjectArea(key, k);
      add(key.str());
    }
  }
  // Without an area or region on every translation the sense keeps no line at all.
  if (!everyOneMarked || all.empty()) return true;
  for (const std::string& key : all)
    scratch.m_SubjectAreas.Add(new CWordSubjectArea("", key.c_str()));
  sourcepart record{};
  // The record is zeroed and the width stops short of the field's end, so what is written can be
  // read below as a terminated string.
  const int width = static_cast<int>(sizeof record.features) - kRoomForOtherFeatures;
  if (scratch.WriteSubjectAreas(record.features, width) != 0) return false;
  // Every key made it when the group holds as many as were given (the region adds one).
  const std::string written = record.features;
  // Keys are joined with '&', one fewer than there are parts: three areas and a region that has a
  // keyword make four, so three '&' must be found. A combined region for which RegionKeyword gives
  // null adds no part.
  const std::size_t given = all.size() + (RegionKeyword(scratch.m_Region) != nullptr ? 1 : 0);
  return static_cast<std::size_t>(std::count(written.begin(), written.end(), '&')) + 1 == given;
}

CWord* TargetWord(CEditTStruct* translation) {
  return translation != nullptr && translation->m_pTransfer != nullptr
             ? translation->m_pTransfer->m_pWord
             : nullptr;
}

}  // namespace

CTransSubjectAreaDlg::CTransSubjectAreaDlg(UINT templateNumber, CWnd* parent, CEditSense* sense,
                                           int uiOffset)
    : CDialog(templateNumber, parent),
      m_pSense(sense),
      m_UiOffset(uiOffset),
      m_TemplateNumber(static_cast<int>(templateNumber)) {}

BEGIN_MESSAGE_MAP(CTransSubjectAreaDlg, CDialog)
  ON_BN_CLICKED(CTransSubjectAreaDlg::kAdd, &CTransSubjectAreaDlg::OnAdd)
  ON_BN_CLICKED(CTransSubjectAreaDlg::kMove, &CTransSubjectAreaDlg::OnMove)
  ON_BN_CLICKED(CTransSubjectAreaDlg::kRemove, &CTransSubjectAreaDlg::OnRemove)
  ON_BN_CLICKED(IDHELP, &CTransSubjectAreaDlg::OnHelp)
END_MESSAGE_MAP()

BOOL CTransSubjectAreaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static_cast<CEdit*>(GetDlgItem(kTranslationEdit))->LimitText(kMaxTranslation);
  // Null means a translation is to be added: the tree gets no areas to check, and the edit and the
  // region start empty.
  CEditTStruct* current = m_pSense != nullptr ? m_pSense->GetCurrentTransfer() : nullptr;
  CWord* target = TargetWord(current);
  m_TreeList.SetUp(this, kTree, m_UiOffset, target != nullptr ? &target->m_SubjectAreas : nullptr);
  if (current != nullptr) {
    current->getTranslation(m_TextAtOpening);
    SetDlgItemText(kTranslationEdit, m_TextAtOpening);
  }
  int source = 0;
  int targetLanguage = 0;
  if (m_pSense != nullptr) m_pSense->m_pSense->GetLanguages(source, targetLanguage);
  FillRegions(source, targetLanguage, current != nullptr ? current->GetRegion() : 0);
  return TRUE;
}

void CTransSubjectAreaDlg::FillRegions(int source, int target, int region) {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kRegionCombo));
  // Stays the only item when neither language is English, so OK then stores region 0.
  combo->SetItemData(combo->AddString(""), 0);
  int selected = 0;
  if (source == kLanguageEnglish || target == kLanguageEnglish) {
    for (const auto& [base, data] : {std::pair{kBritish, 1}, std::pair{kAmerican, 2}}) {
      CString label;
      label.LoadString(base + static_cast<UINT>(m_UiOffset));
      const int at = combo->AddString(label);
      // The region travels with its item, and OnOK reads it from there instead of working it out
      // from the position.
      combo->SetItemData(at, static_cast<DWORD_PTR>(data));
      if (region == data) selected = at;
    }
  }
  combo->SetCurSel(selected);
}

void CTransSubjectAreaDlg::Report(UINT base) {
  ShowMessageEx(m_hWnd, base + static_cast<UINT>(m_UiOffset), MB_ICONERROR);
}

void CTransSubjectAreaDlg::OnOK() {
  if (m_pSense == nullptr) return;
  // The order of the checks decides which message a user with several mistakes sees first.
  // CheckTranslationText also changes text in place, so the steps after it work with the collapsed
  // form.
  if (!m_TreeList.CheckLimitOk()) return Report(kTooManyAreas);
  CString text;
  GetDlgItemText(kTranslationEdit, text);
  if (const UINT refusal = CheckTranslationText(text)) return Report(refusal);
  const auto* combo = static_cast<CComboBox*>(GetDlgItem(kRegionCombo));
  const int at = combo->GetCurSel();
  if (at < 0) return Report(kChooseRegion);
  const int region = static_cast<int>(combo->GetItemData(at));
  if (!AreasFit(region, m_TreeList.CheckedKeys())) return Report(kTooManyAreas);
  // Needed beside AreasFit, which looks at this translation's own field: a few areas here can fit
  // there and still make the line shared by the whole sense too long.
  if (!UnionFits(*m_pSense, m_pSense->GetCurrentTransfer(), region, m_TreeList.CheckedKeys()))
    return Report(kTooManyAreas);

  CCollection areas;
  // The array is already empty again when this fails, so nothing has to be freed before returning.
  if (!SaveCheckedAreas(areas)) return;
  int source = 0;
  int target = 0;
  m_pSense->m_pSense->GetLanguages(source, target);
  // An elided pronoun ("s'asseoir") is written out, as a loaded translation's is, so that the
  // verb is read as reflexive whether it is typed over a translation or added.
  if (target == kLanguageFrench) CLexTools().ExpandFrenchReflexive(text, target);
  if (CEditTStruct* current = m_pSense->GetCurrentTransfer()) {
    // An unchanged text skips this call, so a change of areas or region alone leaves the lemma
    // text as it was loaded.
    if (text != m_TextAtOpening) current->SetLemmaText(text);
    current->SetRegion(region);
    // Without a current translation this dialog adds one, so a later opening does not write over
    // this translation unless it is made current again.
    m_pSense->SetCurrentTransfer(nullptr);
    ReplaceSubjectAreas(current, areas);
  } else if (CEditTStruct* added =
                 m_pSense->AddTransfer(target, m_pSense->GetPos(), text, "", 0, "")) {
    added->SetRegion(region);
    ReplaceSubjectAreas(added, areas);
  }
  // Objects remain here only when no translation was added or the translation has no target word;
  // otherwise ReplaceSubjectAreas has emptied the array.
  areas.FreeAll();  // what was not handed over
  EndDialog(IDOK);
}

bool CTransSubjectAreaDlg::SaveCheckedAreas(CObArray& areas) {
  if (m_TreeList.SaveSubjectAreas(areas) == 0) return true;
  // A failed save may have put some objects into the array already; they belong to nobody else
  // yet.
  for (int i = 0; i < areas.GetSize(); ++i) delete areas.GetAt(i);
  areas.RemoveAll();
  Report(kNoListAccess);
  return false;
}

// The target word's subject areas become the saved ones; the objects move over.
void CTransSubjectAreaDlg::ReplaceSubjectAreas(CEditTStruct* translation, CObArray& areas) {
  CWord* word = TargetWord(translation);
  if (word == nullptr) return;
  word->DeleteAllSubjectAreas();
  for (int i = 0; i < areas.GetSize(); ++i) word->m_SubjectAreas.Add(areas.GetAt(i));
  // Drops the pointers without deleting the objects. Left in the array, they would be freed by the
  // caller's FreeAll while the word still holds them.
  areas.RemoveAll();
}

void CTransSubjectAreaDlg::OnAdd() {
  // Needs a name: an unnamed temporary would be destroyed at the end of its own statement, before
  // the tree is changed.
  const AreaChangeCommit commit(static_cast<long>(GetTransHandle()), m_hWnd,
                                kWriteError + m_UiOffset);
  m_TreeList.AddSubjectArea();
}

void CTransSubjectAreaDlg::OnRemove() {
  const AreaChangeCommit commit(static_cast<long>(GetTransHandle()), m_hWnd,
                                kWriteError + m_UiOffset);
  if (const UINT message = RemoveMessage(m_TreeList.RemoveSubjectArea())) Report(message);
}

void CTransSubjectAreaDlg::OnMove() {
  char name[64] = {};
  // The name is asked for before the commit object exists, so nothing is held while the user
  // types. Answer 1 ends without a message, and 32 refuses the name.
  const int answer = GetNewSAName2(m_UiOffset == 10000 ? 1 : 0, this, name);
  if (answer == 1) return;
  if (answer == 32) return Report(kInvalidName);
  const AreaChangeCommit commit(static_cast<long>(GetTransHandle()), m_hWnd,
                                kWriteError + m_UiOffset);
  if (const UINT message = MoveMessage(m_TreeList.MoveSubjectArea(name))) Report(message);
}

void CTransSubjectAreaDlg::OnHelp() { ShowHelp(m_hWnd, m_TemplateNumber); }

LRESULT CTransSubjectAreaDlg::OnCommandHelp(WPARAM, LPARAM) {
  OnHelp();
  return 1;
}
