// The working copy, the rows and their registry: loading, checking, inserting children,
// expanding and collapsing, marking, and saving the checked subject areas.
#include "editing/subjectareas/subjectarealistbox.h"

#include <algorithm>
#include <string>

#include "editing/subjectareas/sgfields.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/word.h"

using subjectareas::Field;
using subjectareas::IsRootKey;
using subjectareas::kMaxDepth;
using subjectareas::SameText;
using subjectareas::SetField;

namespace {

constexpr UINT kGlyphIds[5] = {20000, 20001, 20002, 20003, 20004};
constexpr int kCheckLimit = 13;

// The root row's display names by language code 0 to 5.
constexpr const char* kRootNames[6] = {"Sachgebiete",   "Subject Areas", "SachgebieteSP",
                                       "SachgebieteIT", "domaines",      "SachgebieteDU"};

}  // namespace

CSubjectAreaListBox::CSubjectAreaListBox() {
  FreeItems(nullptr, 0);
  for (int i = 0; i < 5; ++i) m_Glyphs[i].LoadBitmap(kGlyphIds[i]);
  BITMAP info;
  // The third glyph sets the glyph size and the row height; if it did not load, the members keep
  // their initial values.
  if (m_Glyphs[2].GetBitmap(&info)) {
    m_nGlyphWidth = info.bmWidth;
    m_nGlyphHeight = info.bmHeight;
    m_nRowHeight = info.bmHeight;
  }
}

// The control goes back to its dialog, empty: no row is left pointing at a freed record.
CSubjectAreaListBox::~CSubjectAreaListBox() {
  FreeItems(nullptr, 2);
  if (m_hWnd != nullptr && IsWindow(m_hWnd)) UnsubclassWindow();
}

// Order matters here: the control is subclassed before it is used, the working copy is loaded
// before areas are checked in it, and the root row is added before its children. FALSE means that
// nothing was set up.
BOOL CSubjectAreaListBox::SetUp(CWnd* dialog, UINT controlId, int uiOffset,
                                const CObArray* checked) {
  if (dialog == nullptr || !SubclassDlgItem(controlId, dialog)) return FALSE;
  // The value indexes the names array of a record: offset 10000 shows names[1], every other offset
  // names[0].
  m_nLanguage = uiOffset == 10000 ? 1 : 0;
  m_nHandle = static_cast<int>(GetTransHandle());
  m_nMode = 2;
  SetItemHeight(0, static_cast<UINT>(m_nRowHeight));
  // m_nMode must be 2 by now; otherwise this call would take marks over from the global list.
  LoadSubjectAreas(1);
  auto root = std::make_unique<SARowRecord>();
  SetField(root->record.key, "1root");
  for (int i = 0; i < 6; ++i) SetField(root->record.names[i], kRootNames[i]);
  root->record.dictionary = LEX_DICT_SYSTEM;
  root->expanded = 1;
  root->hasChildren = 1;
  SARowRecord* const rootRow = root.release();
  // Mode 1 hands the released record to m_Rows, which frees it later; the list box holds just its
  // address.
  FreeItems(rootRow, 1);
  SetItemLabel(AddString(reinterpret_cast<LPCTSTR>(rootRow)), RowName(*rootRow).c_str());
  SetCurSel(0);
  // Checks come before the rows, because InsertChildren opens branches by the marks it finds and
  // copies each mark into its row.
  if (checked != nullptr) CheckSubjectAreas(*checked);
  int start = 0;
  InsertChildren("1root", 1, 1, &start);
  return TRUE;
}

// Gives 0 without a working copy, so loops bounded by Count() never touch a null list.
int CSubjectAreaListBox::Count() const {
  return m_pWorkingCopy && m_pWorkingCopy->count > 0 ? m_pWorkingCopy->count : 0;
}

const SGRecord* CSubjectAreaListBox::Working(int index) const {
  return index >= 0 && index < Count() ? &m_pWorkingCopy->records[index] : nullptr;
}

bool CSubjectAreaListBox::HasChild(std::string_view key) const {
  int index = 0;
  // The key is copied into a string because a view of a full 64-byte field has no NUL behind it.
  return FindParentSG(m_pWorkingCopy.get(), std::string(key).c_str(), &index) != 0;
}

// Takes the global list afresh. With reload 0 outside mode 2 only the marks are transferred into
// the existing working copy; otherwise a new copy is built and replaces the old one at the very
// end, so a failed copy leaves the old one in use.
void CSubjectAreaListBox::LoadSubjectAreas(int reload) {
  const long handle = m_nHandle;
  ReloadGlobalSGList(handle);
  const SGList* global = GetGlobalSGList(handle);
  if (global == nullptr) return;  // no session: the working copy stays as it was
  if (!reload && m_nMode != 2) {
    if (m_pWorkingCopy) TransferSelectionsSG(m_pWorkingCopy.get(), global);
    return;
  }
  std::unique_ptr<SGList, FreeList> fresh(CreateSGList(global->count));
  if (!fresh || CopySGList(fresh.get(), global, kCheckLimit, m_nLanguage) != LEX_OK) return;
  if (reload && m_nMode != 2)
    TransferSelectionsSG(fresh.get(), global);
  else if (!reload && m_pWorkingCopy)
    TransferSelectionsSG(fresh.get(), m_pWorkingCopy.get());  // the user's checks survive
  // Rows hold copies of the records, not pointers into this list, so replacing it leaves no row
  // dangling.
  m_pWorkingCopy = std::move(fresh);
}

void CSubjectAreaListBox::CheckSubjectAreas(const CObArray& areas) {
  for (int i = 0; i < areas.GetSize(); ++i) {
    const auto* area = dynamic_cast<const CWordSubjectArea*>(areas.GetAt(i));
    int index = 0;
    // A key the working copy does not have is passed over, as is an element of another class.
    if (area != nullptr && FindInternSG(m_pWorkingCopy.get(), area->m_Key, &index))
      m_pWorkingCopy->records[index].mark = 1;
  }
}

int CSubjectAreaListBox::CheckLimitOk() const {
  int marked = 0;
  for (int i = 0; i < Count(); ++i) marked += m_pWorkingCopy->records[i].mark != 0;
  // 13 marks still pass, 14 do not.
  return marked <= kCheckLimit ? 1 : 0;
}

std::vector<std::string> CSubjectAreaListBox::CheckedKeys() const {
  std::vector<std::string> keys;
  for (int i = 0; i < Count(); ++i) {
    const SGRecord& record = m_pWorkingCopy->records[i];
    // Field yields up to 64 characters when the field has no NUL; the cut gives the 63 that a
    // word's record keeps.
    if (record.mark) keys.emplace_back(Field(record.key).substr(0, 63));
  }
  return keys;
}

// The area's own mark does not count, only marks below it. The search runs over the working copy,
// so areas without a row are found too.
int CSubjectAreaListBox::HasCheckedDescendant(const char* key) const {
  // Depth-first over the working copy, bounded so that a parent cycle ends.
  struct Walk {
    const CSubjectAreaListBox& box;
    bool Below(const std::string& parent, int depth) const {
      if (depth > kMaxDepth) return false;
      // FindChildSG moves i to the next child at or after it, so ++i resumes behind the last
      // match.
      for (int i = 0; FindChildSG(box.m_pWorkingCopy.get(), parent.c_str(), &i); ++i) {
        const SGRecord& child = box.m_pWorkingCopy->records[i];
        if (child.mark || Below(std::string(Field(child.key)), depth + 1)) return true;
      }
      return false;
    }
  };
  return key != nullptr && Walk{*this}.Below(key, 0) ? 1 : 0;
}

// Adds rows in tree order, each followed by its own subtree. Level 1 is shown whole; a deeper
// level appears only with force or when something below its parent is checked. With one checked
// area on level 3, its ancestors on levels 1 and 2 are opened, and their other children show as
// well. Returns 1 when this call added a row.
int CSubjectAreaListBox::InsertChildren(const char* parentKey, int level, int force, int* start) {
  if (parentKey == nullptr || level > kMaxDepth) return 0;
  const std::string parent(parentKey);
  const bool markedBelow = !IsRootKey(parent) && HasCheckedDescendant(parent.c_str());
  int added = 0;
  for (int i = start != nullptr ? *start : 0; FindChildSG(m_pWorkingCopy.get(), parent.c_str(), &i);
       ++i) {
    if (level >= 2 && !markedBelow && !force) continue;
    SARowRecord row{};
    row.record = m_pWorkingCopy->records[i];
    const std::string key(Field(row.record.key));
    // This is the same test that decides in the recursive call whether the children are added, so
    // the flag agrees with what is shown.
    row.expanded = HasCheckedDescendant(key.c_str());
    row.level = level;
    row.hasChildren = HasChild(key);
    AddRow(row, -1);
    added = 1;
    if (row.hasChildren) {
      int childStart = 0;
      InsertChildren(key.c_str(), level + 1, 0, &childStart);
    }
  }
  return added;
}

// Copies the row to the heap, because the list box keeps the address as item data, which RowAt
// reads back. m_Rows owns the copy; when the vector grows it moves the pointers, not the records,
// so the addresses stay valid. A negative at appends.
int CSubjectAreaListBox::AddRow(const SARowRecord& row, int at) {
  auto record = std::make_unique<SARowRecord>(row);
  SARowRecord* const address = record.get();
  m_Rows.push_back(std::move(record));
  const int index = at < 0 ? AddString(reinterpret_cast<LPCTSTR>(address))
                           : InsertString(at, reinterpret_cast<LPCTSTR>(address));
  if (index >= 0) SetItemLabel(index, RowName(*address).c_str());
  return index;
}

std::string CSubjectAreaListBox::RowName(const SARowRecord& row) const {
  return std::string(Field(row.record.names[m_nLanguage]));
}

// Modes 0 and 2 empty the list box and free every record; mode 1 takes ownership of row, which
// must come from new. Returns 0 when done, 1 for a null row in mode 1 or an unknown mode.
int CSubjectAreaListBox::FreeItems(SARowRecord* row, int mode) {
  switch (mode) {
    case 0:
    case 2:
      // Rows first, so that no row points at a record freed here.
      if (m_hWnd != nullptr && IsWindow(m_hWnd)) ResetContent();
      m_Rows.clear();
      return 0;
    case 1:
      if (row == nullptr) return 1;
      // Registering an address twice must not free it twice.
      for (const auto& held : m_Rows)
        if (held.get() == row) return 0;
      m_Rows.emplace_back(row);
      return 0;
    default:
      return 1;
  }
}

// Null for an index outside the list lets callers use it as their loop end, and lets MarkRow pass
// on FindRow's -1 unchecked.
SARowRecord* CSubjectAreaListBox::RowAt(int index) const {
  if (m_hWnd == nullptr || index < 0 || index >= GetCount()) return nullptr;
  return reinterpret_cast<SARowRecord*>(GetItemData(index));
}

int CSubjectAreaListBox::FindRow(const char* key) const {
  for (int i = 0; i < GetCount(); ++i)
    if (const SARowRecord* row = RowAt(i); row && SameText(Field(row->record.key), key)) return i;
  return -1;
}

// Descendants stand directly below their row with higher levels. For levels 0, 1, 2, 3, 2, 1 and
// index 1, three rows go and the last 1 stops the loop.
void CSubjectAreaListBox::DeleteShownDescendants(int index) {
  const SARowRecord* row = RowAt(index);
  if (row == nullptr) return;
  while (const SARowRecord* next = RowAt(index + 1)) {
    if (next->level <= row->level) break;
    // The index stays the same because the rows behind move up. Only the list entry goes; its
    // record stays in m_Rows until FreeItems clears it.
    DeleteString(static_cast<UINT>(index + 1));
  }
}

// Expanding shows one level only: the new rows start collapsed, even where something below them is
// checked. Collapsing removes the whole shown subtree.
void CSubjectAreaListBox::ToggleRow(int index) {
  SARowRecord* row = RowAt(index);
  if (row == nullptr) return;
  if (row->expanded) {
    DeleteShownDescendants(index);
    row->expanded = 0;
  } else {
    // Every child from the first one on, in the working copy's order, to its end.
    const std::string key(Field(row->record.key));
    int at = index + 1;
    for (int i = 0; FindChildSG(m_pWorkingCopy.get(), key.c_str(), &i); ++i) {
      SARowRecord child{};
      // The record comes from the working copy, so marks changed while the child had no row show
      // up now.
      child.record = *Working(i);
      child.level = row->level + 1;
      child.hasChildren = HasChild(Field(child.record.key));
      AddRow(child, at++);
    }
    row->expanded = 1;
  }
  Invalidate();
}

// A mark lives twice, in the row's record and in the working copy, and both must change together.
// With family, marking also marks the ancestors, while unmarking also clears all descendants;
// without it only this area changes.
void CSubjectAreaListBox::MarkRow(int index, bool marked, bool family) {
  SARowRecord* row = RowAt(index);
  if (row == nullptr || index == 0) return;  // the root row has no check
  row->record.mark = marked ? 1 : 0;
  if (family && marked) {
    // Every ancestor up to the top level, in the working copy and in its row.
    std::string parent(Field(row->record.parent));
    // Marking an area on level 3 marks its parents on levels 2 and 1, then stops at the root key.
    // The step bound ends a parent cycle.
    for (int steps = 0; !IsRootKey(parent) && steps < kMaxDepth; ++steps) {
      int i = 0;
      if (!FindInternSG(m_pWorkingCopy.get(), parent.c_str(), &i)) break;
      m_pWorkingCopy->records[i].mark = 1;
      if (SARowRecord* shown = RowAt(FindRow(parent.c_str()))) shown->record.mark = 1;
      parent = std::string(Field(m_pWorkingCopy->records[i].parent));
    }
  } else if (family) {
    // Everything below, shown or not.
    std::vector<std::pair<std::string, int>> pending{{std::string(Field(row->record.key)), 0}};
    while (!pending.empty()) {
      const auto [key, depth] = pending.back();
      pending.pop_back();
      if (depth > kMaxDepth) continue;
      for (int i = 0; FindChildSG(m_pWorkingCopy.get(), key.c_str(), &i); ++i) {
        m_pWorkingCopy->records[i].mark = 0;
        pending.emplace_back(std::string(Field(m_pWorkingCopy->records[i].key)), depth + 1);
      }
    }
    // The shown descendants are the unbroken run of rows with a higher level, so the first row at
    // this level or above ends it.
    for (int i = index + 1; RowAt(i) && RowAt(i)->level > row->level; ++i)
      RowAt(i)->record.mark = 0;
  }
  Invalidate();
  int i = 0;
  // So far the area's own mark is only in its row; CheckedKeys and SaveSubjectAreas read the
  // working copy.
  if (IndexOfParentChildASG(m_pWorkingCopy.get(), &row->record, row->record.mark, &i, m_nLanguage))
    m_pWorkingCopy->records[i].mark = row->record.mark;
  Invalidate();
}

std::unique_ptr<SGList, CSubjectAreaListBox::FreeList> CSubjectAreaListBox::CopyList(
    const SGList* list) {
  if (list == nullptr || list->count < 0) return nullptr;
  std::unique_ptr<SGList, FreeList> copy(CreateSGList(list->count));
  if (copy) std::copy(list->records, list->records + list->count, copy->records);
  return copy;
}

// Replaces areas with the checked ones and adds them, with their hierarchy, to the active
// dictionary's list. Returns 0 on success, 3 when the list cannot be read, with areas untouched,
// and 4 when extending or writing it fails, by which time areas already holds the new selection.
int CSubjectAreaListBox::SaveSubjectAreas(CObArray& areas) {
  SGList* read = nullptr;
  const int rc = DictGetSGList(m_nHandle, LEX_DICT_ACTIVE, &read);
  std::unique_ptr<SGList, FreeList> list(read);
  if (rc != LEX_OK && rc != LEX_NOT_FOUND) return 3;
  // Must be taken before the loop extends list: DictChangeSGList gets both the state as read and
  // the extended one.
  const std::unique_ptr<SGList, FreeList> asRead = CopyList(list.get());
  // The array owns its elements, so pointers a caller took from it earlier are invalid from here
  // on.
  for (int i = 0; i < areas.GetSize(); ++i) delete areas.GetAt(i);
  areas.RemoveAll();
  bool added = true;
  for (int i = 0; i < Count(); ++i) {
    const SGRecord& record = m_pWorkingCopy->records[i];
    if (!record.mark) continue;
    const std::string name(Field(record.names[m_nLanguage]).substr(0, 63));
    const std::string key(Field(record.key).substr(0, 63));
    areas.Add(new CWordSubjectArea(name.c_str(), key.c_str()));
    // The call receives the list's address and may put another list there, so ownership is given
    // up before it and taken back after. It stands before added in the condition, so later areas
    // are still tried after a failure, while one failure keeps added false.
    SGList* grown = list.release();
    added = AddSGHierarchy2List(m_pWorkingCopy.get(), &grown, m_nHandle, LEX_DICT_ACTIVE, record) ==
                LEX_OK &&
            added;
    list.reset(grown);
  }
  // A failed write is reported, never rolled back here: the transaction is the caller's.
  // Only what the checked areas add is written, to the list as the dictionary holds it
  // then; where they add nothing the dictionary is not written at all.
  if (!added || !list || !asRead ||
      DictChangeSGList(m_nHandle, LEX_DICT_ACTIVE, asRead.get(), list.get()) != LEX_OK)
    return 4;
  // Rebuilds the working copy from the reloaded global list; in mode 2 the present checks are
  // carried over.
  LoadSubjectAreas(0);
  return 0;
}
