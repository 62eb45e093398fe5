#pragma once
// CSubjectAreaListBox: the hierarchy of subject areas as an owner-drawn tree in a list box.
// Each row shows an expand glyph, a check glyph (all rows but the root) and the subject
// area's name in the interface language, indented by its level. Checks change only the
// list box's working copy of the engine's global subject-area list until the owner saves;
// adding, removing and moving change the active dictionary's list at once.
//
// Rows: each row's item data is the address of its row record (the engine's record and
// three flags); the registry owns every record made for the list box and frees them when
// the list box goes, so a row never outlives its record.
//
// Set-up by an owner dialog (the translation dialog and the import's subject areas dialog
// do exactly this in their initialisation): SetUp, below. The list box control must be
// owner-drawn with fixed rows and without strings.
//
// Codes of RemoveSubjectArea: 0 done, 1 no row selected, 2 the root row, 3 the active
// dictionary's list cannot be read, 4 it cannot be written, 5 something stayed (it belongs
// to the system or a passive dictionary), 9 the user declined.
// Codes of MoveSubjectArea: 0 done, 1 no row selected, 2 no subject area of that name,
// 3 the subject area or one below it belongs to the system or a passive dictionary, 5 the
// list cannot be read or written, 7 the target is the current parent or lies inside the
// moved subject area; another code comes from the engine's removal of the record.
// Codes of SaveSubjectAreas: 0 saved, 3 the list cannot be read (the array is left as it
// was), 4 it cannot be written (the caller's transaction stays open: the caller decides).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/carray.h"
#include "platform/classlib/cbitmap.h"
#include "platform/classlib/controls.h"
#include "platform/hostlibs/lexstore/lexstore.h"

// One row: a subject area and how its row shows (532 bytes).
struct SARowRecord {
  SGRecord record;
  int expanded;
  int hasChildren;
  int level;  // 0 the root row
};
static_assert(sizeof(SARowRecord) == 532);

// Commands of the context menu; the owners' buttons call the operations directly.
inline constexpr UINT kSACmdAdd = 35771;
inline constexpr UINT kSACmdRemove = 35772;
inline constexpr UINT kSACmdExpand = 35773;
inline constexpr UINT kSACmdCollapse = 35774;

class CSubjectAreaListBox : public CListBox {
 public:
  CSubjectAreaListBox();
  ~CSubjectAreaListBox() override;

  // The owners' set-up: takes over the control, sets the language index (1 for the
  // interface offset 10000), the engine handle (GetTransHandle) and mode 2, loads the
  // subject areas, adds the root row and selects it, checks `checked` (CWordSubjectArea
  // objects; may be null) and shows the root's children. FALSE when the control is missing.
  BOOL SetUp(CWnd* dialog, UINT controlId, int uiOffset, const CObArray* checked);

  void LoadSubjectAreas(int reload);
  void CheckSubjectAreas(const CObArray& areas);
  int CheckLimitOk() const;
  // The keys of the checked subject areas, in the order SaveSubjectAreas stores them.
  std::vector<std::string> CheckedKeys() const;
  int InsertChildren(const char* parentKey, int level, int force, int* start);
  int HasCheckedDescendant(const char* key) const;
  int SaveSubjectAreas(CObArray& areas);
  int RemoveSubjectArea();
  // Removes key and everything below it from list; 1 when everything went.
  int RemoveSubtree(SGList* list, const char* key);
  int MoveSubjectArea(const char* targetName);
  // The registry: mode 0 empties it and mode 2 frees every record (both take the rows out
  // of the list box first, so none points at a freed record), mode 1 takes a record over;
  // 0 done, 1 for another mode or a null record.
  int FreeItems(SARowRecord* row, int mode);

  // The row record of a row; nullptr outside the rows.
  SARowRecord* RowAt(int index) const;
  // The name a row shows: its subject area's name in the interface language. Every row
  // also carries it as its label (CListBox::SetItemLabel), so snapshots and the scripted
  // person find rows by the text drawn.
  std::string RowName(const SARowRecord& row) const;
  // Expands a collapsed row and collapses an expanded one.
  void ToggleRow(int index);
  // Marks or unmarks a row; with family, marking reaches the ancestors and unmarking every
  // subject area below (shown or not).
  void MarkRow(int index, bool marked, bool family);
  // The work of the Add command: asks for the name and adds it under the selected row.
  void AddSubjectArea();

  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;

  // Members, in the order of the list box's description.
  struct FreeList {
    void operator()(SGList* list) const { FreeSGList(list); }
  };
  // A copy of list (null when list is null or the copy cannot be made): the list as read,
  // kept beside the one changed, so that only the difference goes to the dictionary.
  static std::unique_ptr<SGList, FreeList> CopyList(const SGList* list);
  std::vector<std::unique_ptr<SARowRecord>> m_Rows;  // the row-record registry
  int m_nRowHeight = 18;
  int m_nGlyphWidth = 0;
  int m_nGlyphHeight = 0;
  int m_nLanguage = 0;  // 0 German, 1 English interface
  int m_nHandle = 0;    // the engine handle
  int m_nMode = 0;      // 2: edit mode (context menu, checks kept when reloading)
  std::unique_ptr<SGList, FreeList> m_pWorkingCopy;
  int m_bRemoved = 0;

 protected:
  void OnAdd();
  void OnRemove();
  void OnExpandCollapse();
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;

  DECLARE_MESSAGE_MAP()

 private:
  // Message numbers by the interface: base + 10000 for English.
  UINT Message(UINT base) const { return m_nLanguage ? base + 10000 : base; }
  int Count() const;
  const SGRecord* Working(int index) const;
  int FindRow(const char* key) const;
  int AddRow(const SARowRecord& row, int at);  // at -1: at the end
  void DeleteShownDescendants(int index);
  bool HasChild(std::string_view key) const;

  CBitmap m_Glyphs[5];  // 20000 to 20004, loaded once
};
