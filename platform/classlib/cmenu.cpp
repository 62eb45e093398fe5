/*
 * Keeps menus in a per-thread table from handle to MenuState and implements CMenu as a thin object
 * over a handle. An attached CMenu owns its menu and destroys it, sub-menus included, when it
 * goes; FromHandle lends a wrapper for menus that have no such object. Items are found through
 * Locate, by position or by command, and the edits then work on the menu that holds the item.
 * TrackPopupMenu lets the owner update the menu, asks the UiDriver for a choice and returns or
 * posts the command.
 */
#include "platform/classlib/cmenu.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"

namespace {

struct Item {
  UINT id = 0;
  std::string text;
  UINT flags = 0;
  HMENU sub = nullptr;
};

// object is the attached CMenu and isn't owned here. wrapper is owned here, so a pointer that
// FromHandle took from it dies with the menu.
struct MenuState {
  std::vector<Item> items;
  CMenu* object = nullptr;
  std::unique_ptr<CMenu> wrapper;
};

// Atomic because all threads draw from it while each has its own table: handles differ across
// threads, but a menu is found only on the thread that made it.
std::atomic<std::uintptr_t> g_nextMenu{0x2000};

std::map<HMENU, std::unique_ptr<MenuState>>& Menus() {
  thread_local std::map<HMENU, std::unique_ptr<MenuState>> menus;
  return menus;
}

MenuState* Find(HMENU h) {
  auto it = Menus().find(h);
  return it == Menus().end() ? nullptr : it->second.get();
}

HMENU NewMenu() {
  const HMENU h = reinterpret_cast<HMENU>(g_nextMenu.fetch_add(4));
  Menus().emplace(h, std::make_unique<MenuState>());
  return h;
}

// Handles in the CMenu objects are cleared first, so none is left naming a dead menu. The state
// leaves the table before the recursion, so a sub-menu that leads back to h finds nothing and the
// recursion ends.
void Destroy(HMENU h) {
  MenuState* m = Find(h);
  if (!m) return;
  std::vector<HMENU> subs;
  for (const Item& i : m->items)
    if (i.sub) subs.push_back(i.sub);
  if (m->object) m->object->m_hMenu = nullptr;
  if (m->wrapper) m->wrapper->m_hMenu = nullptr;
  auto node = Menus().extract(h);
  for (HMENU s : subs) Destroy(s);
}

HMENU Build(const MenuItemTemplate* items, std::size_t count) {
  const HMENU h = NewMenu();
  for (std::size_t i = 0; i < count; ++i) {
    Item item;
    item.id = items[i].id;
    item.text = items[i].text ? items[i].text : "";
    item.flags = items[i].flags & ~MF_POPUP;
    if (items[i].flags & MF_POPUP) {
      item.sub = Build(items[i].children, items[i].childCount);
      item.flags |= MF_POPUP;
      item.id = 0;
    }
    Find(h)->items.push_back(std::move(item));
  }
  return h;
}

// The item that `item` names: by position, or by command anywhere below.
Item* Locate(HMENU h, UINT item, UINT flags, HMENU* owner = nullptr) {
  // A position counts only in h itself, while a command is searched depth first through the
  // sub-menus, and the first match wins. Popups and separators never match a command. The pointer
  // returned goes into the items vector, so it is good only until that vector changes; owner is
  // written only on success.
  MenuState* m = Find(h);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = h;
    return &m->items[item];
  }
  for (Item& i : m->items) {
    if (!(i.flags & MF_POPUP) && !(i.flags & MF_SEPARATOR) && i.id == item) {
      if (owner) *owner = h;
      return &i;
    }
    if (i.sub)
      if (Item* found = Locate(i.sub, item, flags, owner)) return found;
  }
  return nullptr;
}

Item MakeItem(UINT flags, UINT_PTR idOrSubMenu, LPCTSTR text) {
  Item item;
  // MF_BYPOSITION says how the caller addressed an item, not what the item is, so it isn't stored.
  item.flags = flags & ~(MF_BYPOSITION);
  item.text = text ? text : "";
  if (flags & MF_POPUP)
    item.sub = reinterpret_cast<HMENU>(idOrSubMenu);
  else
    item.id = static_cast<UINT>(idOrSubMenu);
  return item;
}

void CollectEnabled(HMENU h, std::vector<std::pair<UINT, std::string>>& out) {
  const MenuState* m = Find(h);
  if (!m) return;
  for (const Item& i : m->items) {
    // A grayed or disabled popup is skipped whole, so enabled commands beneath it aren't offered
    // either.
    if (i.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) continue;
    if (i.sub)
      CollectEnabled(i.sub, out);
    else
      out.emplace_back(i.id, i.text);
  }
}

}  // namespace

BOOL IsMenu(HMENU menu) { return Find(menu) ? TRUE : FALSE; }

CMenu::~CMenu() {
  // Only the attached object destroys the menu; a wrapper leaves it alone.
  if (MenuState* m = Find(m_hMenu); m && m->object == this) Destroy(m_hMenu);
}

// The wrapper is made once and kept, so repeated calls give the same pointer. A null handle gives
// nullptr, which is how GetSubMenu answers for an item without a sub-menu.
CMenu* CMenu::FromHandle(HMENU menu) {
  MenuState* m = Find(menu);
  if (!m) return nullptr;
  if (m->object) return m->object;
  if (!m->wrapper) {
    m->wrapper = std::make_unique<CMenu>();
    m->wrapper->m_hMenu = menu;
  }
  return m->wrapper.get();
}

BOOL CMenu::Attach(HMENU menu) {
  MenuState* m = Find(menu);
  if (!m || m_hMenu || (m->object && m->object != this)) return FALSE;
  m->object = this;
  m_hMenu = menu;
  return TRUE;
}

// The menu stays in the table, so the caller must attach the handle again or see to its
// destruction.
HMENU CMenu::Detach() {
  const HMENU h = m_hMenu;
  if (MenuState* m = Find(h); m && m->object == this) m->object = nullptr;
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::CreateMenu() { return m_hMenu ? FALSE : Attach(NewMenu()); }
BOOL CMenu::CreatePopupMenu() { return CreateMenu(); }

BOOL CMenu::LoadMenu(UINT id) {
  // Tested before Build, which would otherwise leave a menu that no object owns.
  if (m_hMenu) return FALSE;
  const MenuTemplate* t = FindMenuResource(id);
  return t ? Attach(Build(t->items, t->itemCount)) : FALSE;
}

BOOL CMenu::DestroyMenu() {
  if (!Find(m_hMenu)) return FALSE;
  Destroy(m_hMenu);
  m_hMenu = nullptr;
  return TRUE;
}

UINT CMenu::GetMenuItemCount() const {
  const MenuState* m = Find(m_hMenu);
  return m ? static_cast<UINT>(m->items.size()) : static_cast<UINT>(-1);
}

UINT CMenu::GetMenuItemID(int position) const {
  const MenuState* m = Find(m_hMenu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
    return static_cast<UINT>(-1);
  const Item& i = m->items[static_cast<std::size_t>(position)];
  return i.sub ? static_cast<UINT>(-1) : i.id;
}

CMenu* CMenu::GetSubMenu(int position) const {
  const MenuState* m = Find(m_hMenu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return nullptr;
  return FromHandle(m->items[static_cast<std::size_t>(position)].sub);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  const Item* i = Locate(m_hMenu, item, flags);
  text = i ? CString(i->text) : CString();
  return text.GetLength();
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  const Item* i = Locate(m_hMenu, item, flags);
  if (!i) return static_cast<UINT>(-1);
  UINT state = i->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
  // The item count of a sub-menu goes above the low byte: 3 items add 0x300.
  if (const MenuState* sub = Find(i->sub)) state |= static_cast<UINT>(sub->items.size()) << 8;
  return state;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubMenu, LPCTSTR text) {
  MenuState* m = Find(m_hMenu);
  if (!m) return FALSE;
  m->items.push_back(MakeItem(flags, idOrSubMenu, text));
  return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCTSTR text) {
  MenuState* m = Find(m_hMenu);
  if (!m) return FALSE;
  if (flags & MF_BYPOSITION) {
    // A position of -1 or past the end appends.
    std::size_t at = position == static_cast<UINT>(-1) ? m->items.size() : position;
    if (at > m->items.size()) at = m->items.size();
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at),
                    MakeItem(flags, idOrSubMenu, text));
    return TRUE;
  }
  // By command: before that item, in whichever sub-menu holds it; no such item, no insert.
  HMENU owner = nullptr;
  const Item* before = Locate(m_hMenu, position, flags, &owner);
  if (!before) return FALSE;
  auto& items = Find(owner)->items;
  // The distance from data() is the index of the found item: if that is 2, the new item becomes 2
  // and the old one 3.
  items.insert(items.begin() + (before - items.data()), MakeItem(flags, idOrSubMenu, text));
  return TRUE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCTSTR text) {
  Item* i = Locate(m_hMenu, position, flags);
  if (!i) return FALSE;
  // Read before the item is overwritten. The new item replaces the old flags too, so a check mark
  // is lost unless flags carries it.
  const HMENU oldSub = i->sub;
  *i = MakeItem(flags, idOrSubMenu, text);
  // A sub-menu that the item no longer opens is destroyed, as on the platform.
  if (oldSub && oldSub != i->sub) Destroy(oldSub);
  return TRUE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
  HMENU owner = nullptr;
  Item* i = Locate(m_hMenu, position, flags, &owner);
  if (!i) return FALSE;
  auto& items = Find(owner)->items;
  // A sub-menu of the item lives on, detached from this menu; DeleteMenu destroys it instead.
  items.erase(items.begin() + (i - items.data()));
  return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
  HMENU owner = nullptr;
  Item* i = Locate(m_hMenu, position, flags, &owner);
  if (!i) return FALSE;
  // Copied first because the erase invalidates i.
  const HMENU sub = i->sub;
  auto& items = Find(owner)->items;
  items.erase(items.begin() + (i - items.data()));
  if (sub) Destroy(sub);
  return TRUE;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags) {
  Item* i = Locate(m_hMenu, item, flags);
  if (!i) return static_cast<UINT>(-1);
  const UINT before = i->flags & (MF_GRAYED | MF_DISABLED);
  // Flags with neither bit enable the item. The answer is the state before the change, and -1
  // means no such item.
  i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return before;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags) {
  Item* i = Locate(m_hMenu, item, flags);
  if (!i) return static_cast<UINT>(-1);
  const UINT before = i->flags & MF_CHECKED;
  i->flags = (i->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return before;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT*) {
  if (!Find(m_hMenu)) return FALSE;
  // The handler of WM_INITMENUPOPUP may change this object, so the steps below use the copy. Items
  // are collected after the message so that the owner's changes count.
  const HMENU self = m_hMenu;
  if (owner) owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(self), 0);
  std::vector<std::pair<UINT, std::string>> enabled;
  CollectEnabled(self, enabled);
  const UINT command =
      UiDriver::Current().AnswerPopupMenu(owner ? owner->m_hWnd : nullptr, x, y, flags, enabled);
  // With TPM_RETURNCMD the command is the result and nothing is posted; 0 means no choice.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  if (command == 0) return FALSE;
  // Posted, so the owner handles the command later, from its message queue, not inside this call.
  if (owner && !(flags & TPM_NONOTIFY)) owner->PostMessage(WM_COMMAND, command, 0);
  return TRUE;
}
