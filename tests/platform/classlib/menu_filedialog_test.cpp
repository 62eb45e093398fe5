// Menus from templates, popup menus chosen by the scripted user, file dialogs, tool tips.

#include <gtest/gtest.h>

#include "platform/classlib/cfiledialog.h"
#include "platform/classlib/cmenu.h"
#include "platform/classlib/ctooltipctrl.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"

namespace {

// Drives menus, file dialogs and tool tips without a person: answers are queued on the UI driver
// first, and the menu or dialog calls then use them up in order. Menus are loaded as number 300
// from static templates in a module that the fixture makes current. A choice from a popup is
// posted to the owner window, whose message map records it once PumpMessages runs. The fixture
// resets the driver before each test, and after it destroys the owner, empties the queue and has
// the driver verify its script.
constexpr UINT kRead = 32771, kCopy = 32772, kEdit = 32773, kDeep = 32774;

// The tables are nested, so the innermost comes first: the bar's only item opens kPopup, whose
// last item opens this one. Its single command starts grayed, which the tests on states and
// choices rely on.
const MenuItemTemplate kMore[] = {{kDeep, "Deep", MF_GRAYED, nullptr, 0}};
// Positions matter to the tests: 0 is read, 1 the separator, 2 copy, 3 edit and 4 the sub-menu.
const MenuItemTemplate kPopup[] = {
    {kRead, "&Read aloud", 0, nullptr, 0},    {0, "", MF_SEPARATOR, nullptr, 0},
    {kCopy, "&Copy", MF_CHECKED, nullptr, 0}, {kEdit, "&Edit", 0, nullptr, 0},
    {0, "&More", MF_POPUP, kMore, 1},
};
const MenuItemTemplate kBar[] = {{0, "Context", MF_POPUP, kPopup, std::size(kPopup)}};
const MenuTemplate kMenus[] = {{300, kBar, 1}};
const ResourceModule kModule = {"menus", nullptr, 0, nullptr, 0, kMenus, 1};

class Owner : public CWnd {
 public:
  std::vector<UINT> commands;
  int initPopups = 0;

 protected:
  void OnMenuCommand(UINT id) { commands.push_back(id); }
  LRESULT OnInitMenuPopup(WPARAM, LPARAM) {
    ++initPopups;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

// The range takes in all 16-bit command numbers, so a command posted by mistake would be recorded
// too and spoil the comparison.
BEGIN_MESSAGE_MAP(Owner, CWnd)
  ON_COMMAND_RANGE(0, 0xFFFF, &Owner::OnMenuCommand)
  ON_MESSAGE(WM_INITMENUPOPUP, &Owner::OnInitMenuPopup)
END_MESSAGE_MAP()

struct MenuTest : ::testing::Test {
  void SetUp() override {
    AfxSetResourceHandle(RegisterResourceModule(kModule));
    UiDriver::Current().Reset();
    ASSERT_TRUE(owner.Create("Frame", "", WS_OVERLAPPED | WS_VISIBLE, RECT{}, nullptr, 0));
  }
  void TearDown() override {
    owner.DestroyWindow();
    wndlayer::ResetQueue();
    UiDriver::Current().VerifyDone();
  }
  Owner owner;
  UiDriver& ui = UiDriver::Current();
};

TEST_F(MenuTest, LoadedMenuKeepsItsItemsAndStates) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(300));
  EXPECT_FALSE(CMenu().LoadMenu(301));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetMenuItemCount(), 5u);
  EXPECT_EQ(popup->GetMenuItemID(0), kRead);
  EXPECT_EQ(popup->GetMenuItemID(1), 0u);
  // An item that opens a sub-menu has no command number and gives -1, whereas the separator gives
  // 0.
  EXPECT_EQ(popup->GetMenuItemID(4), static_cast<UINT>(-1));
  CString text;
  popup->GetMenuString(kEdit, text, MF_BYCOMMAND);
  EXPECT_EQ(text, "&Edit");
  // By command the search goes into sub-menus.
  EXPECT_EQ(menu.EnableMenuItem(kDeep, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  // Both calls return the state from before the change, so this one reports the check mark it
  // removes. An unknown command gives -1, as the call for 9999 shows.
  EXPECT_EQ(menu.CheckMenuItem(kCopy, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(popup->GetMenuState(kCopy, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(menu.EnableMenuItem(9999, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(-1));
  EXPECT_TRUE(popup->ModifyMenu(kEdit, MF_BYCOMMAND | MF_STRING, kEdit, "&Change"));
  popup->GetMenuString(3, text, MF_BYPOSITION);
  EXPECT_EQ(text, "&Change");
  // Removing the separator moves later items up by one: copy goes from 2 to 1 and the sub-menu
  // from 4 to 3.
  EXPECT_TRUE(popup->RemoveMenu(1, MF_BYPOSITION));
  EXPECT_EQ(popup->GetMenuItemID(1), kCopy);
  // The raw handle is kept because deleting the item destroys its sub-menu, and the handle is then
  // all that is left to ask about.
  const HMENU sub = popup->GetSubMenu(3)->m_hMenu;
  EXPECT_TRUE(popup->DeleteMenu(3, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  const HMENU h = menu.m_hMenu;
  menu.DestroyMenu();
  EXPECT_FALSE(IsMenu(h));
}

TEST_F(MenuTest, PopupChoiceReachesTheOwner) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(300));
  CMenu* popup = menu.GetSubMenu(0);
  // One answer for each TrackPopupMenu call below, in this order. 0 stands for closing the menu
  // without a choice.
  ui.ExpectPopupMenu(kEdit);
  ui.ExpectPopupMenu(0);
  ui.ExpectPopupMenu(kCopy);
  ui.ExpectPopupMenu(kDeep);  // grayed: a person cannot choose it
  EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 10, 10, &owner));
  EXPECT_TRUE(owner.commands.empty());  // posted, not sent
  PumpMessages();
  EXPECT_EQ(owner.commands, std::vector<UINT>{kEdit});
  // The second answer chose nothing, so the call returns false and posts nothing.
  EXPECT_FALSE(popup->TrackPopupMenu(0, 0, 0, &owner));
  // With TPM_RETURNCMD the choice is the return value and is not posted, so the owner still has
  // one command after the second pump.
  EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), static_cast<BOOL>(kCopy));
  EXPECT_THROW(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), UiScriptError);
  // The refused fourth call counts too: the owner is told that the popup opens before the answer
  // is checked. The list of shown menus below has only three entries.
  EXPECT_EQ(owner.initPopups, 4);
  PumpMessages();
  EXPECT_EQ(owner.commands.size(), 1u);
  // What was shown where, and what the person chose.
  const auto& shown = ui.PopupMenus();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].owner, owner.m_hWnd);
  EXPECT_EQ(shown[0].x, 10);
  EXPECT_EQ(shown[0].y, 10);
  EXPECT_EQ(shown[0].flags, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
  EXPECT_EQ(shown[0].chosen, kEdit);
  EXPECT_EQ(shown[1].chosen, 0u);
  // The grayed item and the separator are not offered.
  std::vector<UINT> offered;
  // Each entry is a pair whose first part is the command number. The grayed command of the nested
  // menu is missing as well.
  for (const auto& item : shown[2].enabledCommands) offered.push_back(item.first);
  EXPECT_EQ(offered, (std::vector<UINT>{kRead, kCopy, kEdit}));
}

TEST_F(MenuTest, FileDialogTakesThePickedPathAndTheDefaultExtension) {
  struct Case {
    const char* picked;  // nullptr: cancelled
    INT_PTR result;
    const char* path;
    const char* name;
    const char* ext;
    const char* title;
  };
  // The default extension is added only when the last part of the path has no dot, so the one in
  // the folder a.b does not count. An extension that was picked stays, even if the filter does not
  // list it. After a cancel, all the parts are empty.
  const Case cases[] = {
      {"C:\\Daten\\liste", IDOK, "C:\\Daten\\liste.txt", "liste.txt", "txt", "liste"},
      {"C:\\Daten\\liste.dic", IDOK, "C:\\Daten\\liste.dic", "liste.dic", "dic", "liste"},
      {"a.b\\name", IDOK, "a.b\\name.txt", "name.txt", "txt", "name"},
      {nullptr, IDCANCEL, "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.picked)
      ui.ExpectFileDialog(c.picked);
    else
      ui.ExpectFileDialogCancel();
    CFileDialog dlg(TRUE, "txt", "*.txt", OFN_HIDEREADONLY, "Text (*.txt)|*.txt||", &owner);
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(dlg.GetPathName(), c.path);
    EXPECT_EQ(dlg.GetFileName(), c.name);
    EXPECT_EQ(dlg.GetFileExt(), c.ext);
    EXPECT_EQ(dlg.GetFileTitle(), c.title);
  }
}

TEST_F(MenuTest, ToolTipsKeepTheirTexts) {
  CWnd button;
  ASSERT_TRUE(button.Create("Button", "b", WS_CHILD | WS_VISIBLE, RECT{}, &owner, 5));
  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&owner));
  EXPECT_TRUE(tips.AddTool(&button, "Speak"));
  // The tool is found by its window, and the new text replaces the old one instead of adding a
  // second tool.
  tips.UpdateTipText("Read aloud", &button);
  CString text;
  tips.GetText(text, &button);
  EXPECT_EQ(text, "Read aloud");
  tips.DelTool(&button);
  EXPECT_EQ(tips.GetToolCount(), 0);
  tips.DestroyWindow();
}

TEST_F(MenuTest, InsertByCommandAndModifyOfASubMenuItem) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(300));
  CMenu* popup = menu.GetSubMenu(0);
  // By command the item goes before the named one, in whichever sub-menu holds it.
  EXPECT_TRUE(menu.InsertMenu(kDeep, MF_BYCOMMAND | MF_STRING, 40000, "Deeper"));
  CMenu* more = popup->GetSubMenu(4);
  ASSERT_NE(more, nullptr);
  // Two items here, while the bar and the popup keep their counts of 1 and 5, show that the new
  // item went only into the nested menu.
  EXPECT_EQ(more->GetMenuItemCount(), 2u);
  EXPECT_EQ(more->GetMenuItemID(0), 40000u);
  EXPECT_EQ(more->GetMenuItemID(1), kDeep);
  // With no such command to insert before, the call fails rather than appending the item.
  EXPECT_FALSE(menu.InsertMenu(9999, MF_BYCOMMAND | MF_STRING, 40001, "Nowhere"));
  EXPECT_EQ(menu.GetMenuItemCount(), 1u);
  EXPECT_EQ(popup->GetMenuItemCount(), 5u);
  // An item turned into a plain command no longer keeps its sub-menu alive.
  const HMENU sub = more->m_hMenu;
  // Without MF_POPUP in the flags the item becomes a plain command, and the sub-menu it had is
  // destroyed. Its handle is read beforehand, while the CMenu for it is still valid.
  EXPECT_TRUE(popup->ModifyMenu(4, MF_BYPOSITION | MF_STRING, 40002, "Plain"));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_EQ(popup->GetMenuItemID(4), 40002u);
}

TEST_F(MenuTest, SystemMenuGraysCloseAndDiesWithItsWindow) {
  CMenu* menu = owner.GetSystemMenu(FALSE);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(owner.GetSystemMenu(FALSE), menu);  // one menu per window
  // MF_ENABLED is the previous state, so close starts out available on a new system menu.
  EXPECT_EQ(menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(menu->GetMenuState(SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  const HMENU handle = menu->GetSafeHmenu();
  // TRUE restores the default by destroying the changed menu and returns null; the next call with
  // FALSE makes a new one.
  EXPECT_EQ(owner.GetSystemMenu(TRUE), nullptr);  // reverted: the next one is new
  EXPECT_FALSE(IsMenu(handle));
  const HMENU second = owner.GetSystemMenu(FALSE)->GetSafeHmenu();
  // Destroying the window takes its system menu along, and a later request gets null instead of a
  // new menu.
  owner.DestroyWindow();
  EXPECT_FALSE(IsMenu(second));
  EXPECT_EQ(owner.GetSystemMenu(FALSE), nullptr);
}

}  // namespace
