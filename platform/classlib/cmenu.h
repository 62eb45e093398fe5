#pragma once
// Menus: a menu is a registry entry of items (command, text, flags, sub-menu) addressed by
// its handle. LoadMenu builds one from a menu template of the current resource module.
// TrackPopupMenu asks the UiDriver which command the person chooses; without
// TPM_RETURNCMD the choice reaches the owner as a posted WM_COMMAND, as on the platform.

#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/wintypes.h"

class CWnd;

class CMenu : public CObject {
 public:
  CMenu() = default;
  ~CMenu() override;  // destroys an attached menu, as the class library does
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;

  // A view of a menu handle that lives as long as the menu; nullptr for a dead handle.
  static CMenu* FromHandle(HMENU menu);
  HMENU GetSafeHmenu() const { return m_hMenu; }
  BOOL Attach(HMENU menu);
  HMENU Detach();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT id);  // FALSE when the template is missing
  BOOL DestroyMenu();      // with its sub-menus

  UINT GetMenuItemCount() const;           // -1 as UINT for a dead menu
  UINT GetMenuItemID(int position) const;  // -1 for a sub-menu, 0 for a separator
  CMenu* GetSubMenu(int position) const;
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  UINT GetMenuState(UINT item, UINT flags) const;  // -1 as UINT when not found

  BOOL AppendMenu(UINT flags, UINT_PTR idOrSubMenu = 0, LPCTSTR text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubMenu = 0, LPCTSTR text = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrSubMenu = 0, LPCTSTR text = nullptr);
  BOOL RemoveMenu(UINT position, UINT flags);  // a removed sub-menu survives
  BOOL DeleteMenu(UINT position, UINT flags);  // a deleted sub-menu is destroyed
  // Answer the item's previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED or MF_CHECKED/
  // MF_UNCHECKED), -1 as UINT when there is no such item. By command, sub-menus are searched.
  UINT EnableMenuItem(UINT item, UINT flags);
  UINT CheckMenuItem(UINT item, UINT flags);

  // Sends WM_INITMENUPOPUP to the owner, then lets the person choose. Answers the command
  // with TPM_RETURNCMD, else TRUE when a command was chosen (and posted); 0 when dismissed.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr);
};

BOOL IsMenu(HMENU menu);
