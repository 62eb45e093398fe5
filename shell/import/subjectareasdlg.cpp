/*
 * Lets the user edit the subject-area tree and choose the default areas of an import. The button
 * handlers pass the work to the tree list box, and the result codes of a move or removal are
 * looked up in tables that give the message to show. OnOK gathers the checked areas in a temporary
 * array first and replaces the default set only once that has succeeded.
 */
#include "shell/import/subjectareasdlg.h"

#include <array>

#include "editing/help.h"
#include "editing/messagebox.h"
#include "editing/subjectareas/sanames.h"
#include "lexicon/words/word.h"
#include "platform/classlib/msgmap.h"

namespace {

constexpr int kAreasTree = 1325;
constexpr int kAreasAddButton = 1327;
constexpr int kAreasMoveButton = 1506;
constexpr int kAreasRemoveButton = 1328;
constexpr int kAreasHelpButton = 9;
constexpr int kNameInvalid = 32;
constexpr int kNameCancelled = 1;

// Result of the tree's move and removal -> message (0: none).
struct ResultMessage {
  int result;
  UINT message;
};
// Numbers are those without the interface offset, which Message adds: a move that gives 2 shows
// 319, or 10319 with the offset 10000.
constexpr std::array<ResultMessage, 7> kMoveMessages = {
    {{1, 322}, {2, 319}, {3, 320}, {4, 330}, {5, 321}, {6, 327}, {7, 335}}};
constexpr std::array<ResultMessage, 5> kRemoveMessages = {
    {{1, 322}, {2, 328}, {3, 330}, {4, 330}, {5, 332}}};

// A result without a row, such as 0, gives 0, and the callers then show nothing.
template <std::size_t N>
UINT MessageOf(const std::array<ResultMessage, N>& table, int result) {
  for (const ResultMessage& row : table)
    if (row.result == result) return row.message;
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSubjectAreasDlg, CDialog)
  ON_BN_CLICKED(kAreasAddButton, &CSubjectAreasDlg::OnAdd)
  ON_BN_CLICKED(kAreasMoveButton, &CSubjectAreasDlg::OnMove)
  ON_BN_CLICKED(kAreasRemoveButton, &CSubjectAreasDlg::OnRemove)
  ON_BN_CLICKED(kAreasHelpButton, &CSubjectAreasDlg::OnHelpButton)
  ON_MESSAGE(WM_COMMANDHELP, &CSubjectAreasDlg::OnHelpRequest)
END_MESSAGE_MAP()

CSubjectAreasDlg::CSubjectAreasDlg(UINT templateId, CWnd* parent, CCollection* defaults,
                                   int stringOffset)
    : CDialog(templateId, parent),
      m_pDefaultSubjectAreas(defaults),
      m_StringOffset(stringOffset),
      m_TemplateId(templateId) {}

// The body runs before m_ListBox and the dialog base are destroyed; the handle is null when no
// control was attached.
CSubjectAreasDlg::~CSubjectAreasDlg() {
  if (m_ListBox.m_hWnd != nullptr) m_ListBox.UnsubclassWindow();
}

void CSubjectAreasDlg::Message(UINT number) {
  ShowMessageEx(m_hWnd, number + static_cast<UINT>(m_StringOffset), MB_OK | MB_ICONSTOP);
}

BOOL CSubjectAreasDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_ListBox.SetUp(this, kAreasTree, m_StringOffset, m_pDefaultSubjectAreas);
  return TRUE;
}

void CSubjectAreasDlg::OnAdd() { m_ListBox.AddSubjectArea(); }

void CSubjectAreasDlg::OnMove() {
  char name[64] = {};
  const int asked = GetNewSAName2(m_StringOffset == 10000 ? 1 : 0, this, name);
  // Cancelling is silent, an invalid name is reported, and any other non-zero answer also ends the
  // move without a message.
  if (asked == kNameCancelled) return;
  if (asked == kNameInvalid) return Message(334);
  if (asked != 0) return;
  if (const UINT message = MessageOf(kMoveMessages, m_ListBox.MoveSubjectArea(name)))
    Message(message);
}

void CSubjectAreasDlg::OnRemove() {
  if (const UINT message = MessageOf(kRemoveMessages, m_ListBox.RemoveSubjectArea()))
    Message(message);
}

void CSubjectAreasDlg::OnOK() {
  if (!m_ListBox.CheckLimitOk()) return Message(433);
  CObArray areas;
  // The array does not delete what its pointers refer to, so records gathered before a failure are
  // freed here.
  if (m_ListBox.SaveSubjectAreas(areas) != 0) {
    for (int i = 0; i < areas.GetSize(); ++i) delete areas.GetAt(i);
    return Message(330);
  }
  if (m_pDefaultSubjectAreas != nullptr) {
    // The old records go only now that saving has succeeded; the new pointers then pass to the
    // default set and must not be deleted here.
    m_pDefaultSubjectAreas->FreeAll();
    for (int i = 0; i < areas.GetSize(); ++i) m_pDefaultSubjectAreas->Add(areas.GetAt(i));
  } else {
    for (int i = 0; i < areas.GetSize(); ++i) delete areas.GetAt(i);
  }
  EndDialog(IDOK);
}

void CSubjectAreasDlg::OnHelpButton() { ShowHelp(m_hWnd, static_cast<int>(m_TemplateId)); }

LRESULT CSubjectAreasDlg::OnHelpRequest(WPARAM, LPARAM) {
  ShowHelp(m_hWnd, static_cast<int>(m_TemplateId));
  // A non-zero answer marks the help request as handled.
  return 1;
}
