// Changes of the active dictionary's subject-area list through the tree: add under the
// selected row, remove the selected subject area with everything below it, move it under
// another. Each refreshes the working copy from the engine before and after, and leaves the
// rows showing what the dictionary now holds. Each writes only what it changed in the list
// it read, to the list as the dictionary holds it then: another session's areas stay.
#include <string>
#include <vector>

#include "editing/messagebox.h"
#include "editing/subjectareas/sanames.h"
#include "editing/subjectareas/sgfields.h"
#include "editing/subjectareas/subjectarealistbox.h"

using subjectareas::Field;
using subjectareas::IsRootKey;
using subjectareas::kMaxDepth;
using subjectareas::SameText;
using subjectareas::SetField;

namespace {

using ListPtr = std::unique_ptr<SGList, CSubjectAreaListBox::FreeList>;

// The root's name in each language, as a move target.
constexpr const char* kRootTargetNames[6] = {
    "Sachgebiete", "Subject Areas", "Areas temáticas", "", "Domaines", ""};

// Keys of the children of key in a list, in list order.
std::vector<std::string> ChildKeys(const SGList* list, const std::string& key) {
  // The keys are copied out as strings, so a caller may remove records from the list while it
  // walks the result.
  std::vector<std::string> keys;
  // FindChildSG takes in i the index to search from and leaves there the index of the child it
  // found. The increment moves past that child; without it the same one would be found again.
  for (int i = 0; FindChildSG(list, key.c_str(), &i); ++i)
    keys.emplace_back(Field(list->records[i].key));
  return keys;
}

}  // namespace

void CSubjectAreaListBox::AddSubjectArea() {
  char name[64] = {};
  const int asked = GetNewSGName(m_nLanguage, this, name);
  // Result 1 ends the command without a message; any other nonzero result is reported.
  if (asked == 1) return;
  if (asked != 0) {
    ShowMessageEx(m_hWnd, Message(334), MB_OK | MB_ICONERROR);
    return;
  }
  // Starts as 1, so having no row selected leads to the same message as code 1 from DictInsertSG.
  int code = 1;
  const int index = GetCurSel();
  if (SARowRecord* row = RowAt(index)) {
    LoadSubjectAreas(0);
    const std::string parent(Field(row->record.key));
    code = DictInsertSG(name, parent.c_str(), m_nHandle, LEX_DICT_ACTIVE);
    if (code == 0) {
      LoadSubjectAreas(0);
      row->hasChildren = 1;
      // A row that is already open is closed first, so the second toggle opens it in both cases
      // and its children, the new one among them, are inserted from the reloaded working copy.
      if (row->expanded) ToggleRow(index);
      ToggleRow(index);
    }
  }
  switch (code) {
    case 1:
      ShowMessageEx(m_hWnd, Message(322), MB_OK | MB_ICONERROR);
      break;
    case 2:
      ShowMessageArg(m_hWnd, Message(326), name, MB_OK | MB_ICONERROR);
      break;
    case 3:
      ShowMessageArg(m_hWnd, Message(401), name, MB_OK | MB_ICONERROR);
      break;
    case 4:
      ShowMessageEx(m_hWnd, Message(327), MB_OK | MB_ICONERROR);
      break;
    case 5:
      ShowMessageEx(m_hWnd, Message(330), MB_OK | MB_ICONERROR);
      break;
    default:
      break;
  }
}

// Works from the bottom up: an area goes only when everything below it went. If A has the children
// B and C and the list does not hold C, B is removed, C and A stay, and the result is 0. Removals
// already made in the list are not undone.
int CSubjectAreaListBox::RemoveSubtree(SGList* list, const char* key) {
  // Children by the working copy (the whole hierarchy) and by the list itself. A subject
  // area the list does not hold belongs to another dictionary: it stays, and so does every
  // subject area above it.
  struct Walk {
    CSubjectAreaListBox& box;
    SGList* list;
    bool Remove(const std::string& key, int depth) {
      // Ends the recursion if parent links form a ring. Reaching the limit counts as something
      // that stayed, so the areas above stay too.
      if (depth > kMaxDepth) return false;
      std::vector<std::string> children = ChildKeys(box.m_pWorkingCopy.get(), key);
      // Only keys the working copy lacks are added. A child visited twice would be missing from
      // the list the second time, count as one that stayed and so keep its parent.
      for (std::string& k : ChildKeys(list, key)) {
        bool known = false;
        for (const std::string& c : children) known = known || SameText(c, k);
        if (!known) children.push_back(std::move(k));
      }
      bool everything = true;
      // The call stands to the left of && so that the remaining children are still tried after one
      // has failed.
      for (const std::string& child : children) everything = Remove(child, depth + 1) && everything;
      if (!everything || !IsInListSG(list, key.c_str())) {
        // RemoveSubjectArea does not use the return value; it learns from this flag that something
        // stayed.
        box.m_bRemoved = 0;
        return false;
      }
      while (IsInListSG(list, key.c_str()))
        if (RemoveEntrySG(list, key.c_str()) != LEX_OK) return false;
      return true;
    }
  };
  if (list == nullptr || key == nullptr) return 0;
  return Walk{*this, list}.Remove(key, 0) ? 1 : 0;
}

int CSubjectAreaListBox::RemoveSubjectArea() {
  LoadSubjectAreas(0);
  const int index = GetCurSel();
  SARowRecord* row = RowAt(index);
  if (row == nullptr) return 1;
  if (index == 0) return 2;
  // Assumed done until something is found to have stayed: RemoveSubtree, the pass over the shown
  // rows and the last look at the key can each clear it.
  m_bRemoved = 1;
  SGList* read = nullptr;
  const int rc = DictGetSGList(m_nHandle, LEX_DICT_ACTIVE, &read);
  // Takes ownership before rc is examined, so the early returns free the list as well.
  ListPtr list(read);
  if (rc != LEX_OK && rc != LEX_NOT_FOUND) return 3;
  if (ShowMessageEx(m_hWnd, Message(336), MB_YESNO | MB_ICONQUESTION) != IDYES) return 9;
  const std::string key(Field(row->record.key));
  const std::string parent(Field(row->record.parent));
  // Must be copied before RemoveSubtree runs; copied afterwards, the two lists would be equal and
  // no removal would be written.
  const ListPtr asRead = CopyList(list.get());
  RemoveSubtree(list.get(), key.c_str());
  if (!asRead || DictChangeSGList(m_nHandle, LEX_DICT_ACTIVE, asRead.get(), list.get()) != LEX_OK)
    return 4;
  LoadSubjectAreas(0);

  if (row->expanded) {
    // The shown descendants are the rows that follow directly with a higher level. The index
    // advances only past a row that stays, because deleting one moves the next row into its place.
    for (int i = index + 1; RowAt(i) && RowAt(i)->level > row->level;) {
      if (IsInListSG(m_pWorkingCopy.get(), std::string(Field(RowAt(i)->record.key)).c_str())) {
        m_bRemoved = 0;
        ++i;
      } else {
        DeleteString(static_cast<UINT>(i));
      }
    }
  }
  if (m_bRemoved && IsInListSG(m_pWorkingCopy.get(), key.c_str())) m_bRemoved = 0;
  if (m_bRemoved) {
    DeleteString(static_cast<UINT>(index));
    if (!HasChild(parent)) {
      if (SARowRecord* above = RowAt(FindRow(parent.c_str()))) {
        above->expanded = 0;
        above->hasChildren = 0;
      }
    }
    // The row that moved up into the gap is selected, or the new last row. With rows 0 to 4,
    // removing row 4 leaves a count of 4, so row 3 is selected. The root was refused above, so the
    // result is at least 0.
    SetCurSel(index < GetCount() ? index : index - 1);
    Invalidate();
    return 0;
  }
  // Closing the row lets the next expansion build its children from the reloaded working copy.
  if (row->expanded) ToggleRow(index);
  row->hasChildren = HasChild(key);
  Invalidate();
  return 5;
}

int CSubjectAreaListBox::MoveSubjectArea(const char* targetName) {
  LoadSubjectAreas(0);
  const int index = GetCurSel();
  SARowRecord* row = RowAt(index);
  if (row == nullptr) return 1;
  if (targetName == nullptr) return 2;
  std::string target;
  int found = 0;
  if (FindIndexByExternNameSG(m_pWorkingCopy.get(), targetName, &found, m_nLanguage))
    target = std::string(Field(m_pWorkingCopy->records[found].key));
  else if (*targetName != '\0' && SameText(targetName, kRootTargetNames[m_nLanguage]))
    target = "1root";
  else
    return 2;
  const std::string key(Field(row->record.key));
  const std::string oldParent(Field(row->record.parent));
  // An area placed under its own descendant would form a ring cut off from the root.
  if (SameText(oldParent, target) ||
      IsSubEntrySG(m_pWorkingCopy.get(), target.c_str(), key.c_str()))
    return 7;
  if (!CanDeleteSG2(m_nHandle, key.c_str())) return 3;

  SGList* read = nullptr;
  const int rc = DictGetSGList(m_nHandle, LEX_DICT_ACTIVE, &read);
  ListPtr list(read);
  if (rc != LEX_OK && rc != LEX_NOT_FOUND) return 5;
  const ListPtr asRead = CopyList(list.get());
  if (!asRead) return 5;
  // Only this record is rewritten. The areas below name its key as their parent, so they move
  // along unchanged.
  if (const int removed = RemoveEntrySG(list.get(), key.c_str()); removed != LEX_OK) return removed;
  SGRecord moved = row->record;
  SetField(moved.parent, target);
  // The call may replace the list through the pointer, so ownership is given up here and taken
  // back before the result is tested.
  SGList* grown = list.release();
  const int added =
      AddSGHierarchy2List(m_pWorkingCopy.get(), &grown, m_nHandle, LEX_DICT_ACTIVE, moved);
  list.reset(grown);
  if (added != LEX_OK ||
      DictChangeSGList(m_nHandle, LEX_DICT_ACTIVE, asRead.get(), list.get()) != LEX_OK)
    return 5;

  LoadSubjectAreas(0);
  // The old row still holds the check; it is carried to the reloaded record and to the new row, so
  // moving does not change it.
  const int mark = row->record.mark;
  if (int i = 0; FindInternSG(m_pWorkingCopy.get(), key.c_str(), &i))
    m_pWorkingCopy->records[i].mark = mark;
  DeleteShownDescendants(index);
  DeleteString(static_cast<UINT>(index));
  if (!HasChild(oldParent)) {
    if (SARowRecord* above = RowAt(FindRow(oldParent.c_str()))) {
      above->expanded = 0;
      above->hasChildren = 0;
    }
  }

  // Looked up only after the deletions, which shift the rows below: a target at row 5 is at row 4
  // once a single row above it has gone.
  const int targetRow = FindRow(target.c_str());
  SARowRecord* to = RowAt(targetRow);
  if (to == nullptr) {
    Invalidate();
    return 0;
  }
  SetCurSel(targetRow);
  if (to->expanded) {
    // Among the target's children, in the order of their names.
    SARowRecord fresh{};
    if (int i = 0; FindInternSG(m_pWorkingCopy.get(), key.c_str(), &i))
      fresh.record = m_pWorkingCopy->records[i];
    else
      fresh.record = moved;
    SetField(fresh.record.parent, target);
    fresh.record.mark = mark;
    fresh.level = to->level + 1;
    fresh.hasChildren = HasChild(key);
    const std::string_view name = Field(fresh.record.names[m_nLanguage]);
    int at = targetRow + 1;
    // Deeper rows are passed over so that the new row does not split a sibling from its
    // descendants. With a target of level 1 at row 3, followed by Botany (level 2), Roses (level
    // 3) and Zoology (level 2), Physics passes rows 4 and 5 and goes in at row 6.
    while (const SARowRecord* next = RowAt(at)) {
      if (next->level <= to->level) break;
      if (next->level == fresh.level &&
          win::CompareNoCase1252(Field(next->record.names[m_nLanguage]), name) > 0)
        break;
      ++at;
    }
    AddRow(fresh, at);
  } else {
    to->hasChildren = 1;
    ToggleRow(targetRow);
  }
  Invalidate();
  return 0;
}
