// Windows, messages and controls without a dialog around them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/classlib/cdc.h"
#include "platform/classlib/clipboard.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/ctooltipctrl.h"
#include "platform/classlib/ddx.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/windowpos.h"

namespace {

// Drives windows, controls and the message queue through their public calls and checks return
// codes, rectangles, paint logs and recorded notifications. The fixture creates one top-level
// parent for a test, most controls are made as its children with an id, and their WM_COMMAND
// messages end up in the parent's list for comparison. Keyboard and mouse input goes through a
// DialogPlayer bound to a window handle, which addresses controls by id. Small derived windows log
// what their handlers see, so that the order of events can be compared as a whole. After a test
// the parent is destroyed, the queue reset and the number of live windows expected to be zero.
class Recorder : public CWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> commands;
  std::string copied;
  int copyCode = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The high word is the notification code and the low word the control id, so a change in edit
    // 5 is stored as {EN_CHANGE, 5}. The base still gets the message afterwards.
    commands.emplace_back(HIWORD(wParam), LOWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
  BOOL OnCopyData(CWnd*, COPYDATASTRUCT* data) override {
    copyCode = static_cast<int>(data->dwData);
    // Copies by length, because cbData need not count a terminator, and copies at once, because
    // the sender's buffer is only good during the call.
    copied.assign(static_cast<const char*>(data->lpData), data->cbData);
    return TRUE;
  }
};

struct WindowTest : ::testing::Test {
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so tests may rely on a live parent.
    ASSERT_TRUE(
        parent.Create("Frame", "p", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
  }
  void TearDown() override {
    // The parent goes first and takes its remaining children along. Then the queue is emptied, so
    // that nothing posted here reaches the next test, and the count shows any window still left.
    parent.DestroyWindow();
    wndlayer::ResetQueue();
    EXPECT_EQ(LiveWindowCount(), 0);
  }
  Recorder parent;
};

TEST_F(WindowTest, StaleHandleIsDetectedNotUsed) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 5));
  // Keeps the raw value, because DestroyWindow clears m_hWnd and the checks below need the stale
  // handle.
  const HWND h = edit.m_hWnd;
  EXPECT_TRUE(IsWindow(h));
  edit.DestroyWindow();
  EXPECT_EQ(edit.m_hWnd, nullptr);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(CWnd::FromHandle(h), nullptr);
  EXPECT_EQ(SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")), 0);
  EXPECT_FALSE(PostMessage(h, WM_USER));
  EXPECT_EQ(parent.GetDlgItem(5), nullptr);
}

TEST_F(WindowTest, PostedMessageToAWindowThatDiedIsDropped) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{}, &parent, 5));
  // Posted while the edit still lives, so the message does enter the queue. Only the pump finds
  // that its target has gone.
  edit.PostMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("late"));
  edit.DestroyWindow();
  EXPECT_EQ(PumpMessages(), 1);  // taken from the queue, not delivered
}

TEST_F(WindowTest, ControlsNotifyTheirParent) {
  CEdit edit;
  CButton check;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{}, &parent, 5));
  ASSERT_TRUE(check.Create("c", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, RECT{}, &parent, 6));
  edit.SetWindowText("abc");
  check.SendMessage(BM_CLICK);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  check.EnableWindow(FALSE);
  check.SendMessage(BM_CLICK);  // a disabled button does not react
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  // The text change gives EN_UPDATE and then EN_CHANGE, the first click gives BN_CLICKED. The
  // click on the disabled button must add no fourth entry.
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {EN_UPDATE, 5}, {EN_CHANGE, 5}, {BN_CLICKED, 6}};
  EXPECT_EQ(parent.commands, expected);
}

TEST_F(WindowTest, ComboBoxKindsKeepTheirTextAndItems) {
  CComboBox drop, list;
  ASSERT_TRUE(drop.Create(WS_CHILD | CBS_DROPDOWN | CBS_SORT, RECT{}, &parent, 1));
  ASSERT_TRUE(list.Create(WS_CHILD | CBS_DROPDOWNLIST, RECT{}, &parent, 2));
  for (CComboBox* c : {&drop, &list})
    for (const char* s : {"Zebra", "apfel", "\xC4pfel", "Birne"}) c->AddString(s);
  CString t;
  drop.GetLBText(0, t);
  EXPECT_EQ(t, "apfel");  // sorted without regard to case
  list.GetLBText(0, t);
  EXPECT_EQ(t, "Zebra");  // unsorted: in insertion order
  struct Case {
    const char* find;
    int start;
    int exact;
    int prefix;
  };
  // Sorted, the items are apfel 0, Birne 1, Zebra 2 and the one beginning with \xC4 3. "b" is only
  // the start of Birne, so the exact search gives -1 and the prefix search 1. With start 0 the
  // search begins after item 0 and wraps round, which finds apfel at 0 again.
  const Case cases[] = {{"APFEL", -1, 0, 0},    {"birne", -1, 1, 1}, {"b", -1, -1, 1},
                        {"\xC4PFEL", -1, 3, 3}, {"apfel", 0, 0, 0},  {"x", -1, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.find);
    EXPECT_EQ(drop.FindStringExact(c.start, c.find), c.exact);
    EXPECT_EQ(drop.FindString(c.start, c.find), c.prefix);
  }
  drop.SetWindowText("free text");
  drop.GetWindowText(t);
  EXPECT_EQ(t, "free text");
  // A drop-down list has no edit field, so its text can only be that of the selected item.
  EXPECT_EQ(list.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("free text")), CB_ERR);
  // Unsorted, Birne was added last and is item 3. Deleting item 0 below moves it to 2, and the
  // selection with it.
  list.SetCurSel(3);
  list.GetWindowText(t);
  EXPECT_EQ(t, "Birne");
  list.DeleteString(0);
  EXPECT_EQ(list.GetCurSel(), 2);  // the selection follows its item
  EXPECT_EQ(list.SetCurSel(9), CB_ERR);
  // Item data is unsigned, so the error value has to be cast before the two can be compared.
  EXPECT_EQ(list.GetItemData(9), static_cast<DWORD_PTR>(CB_ERR));
}

TEST_F(WindowTest, ListBoxKeepsDataSelectionAndTopIndex) {
  CListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | LBS_NOTIFY, RECT{}, &parent, 3));
  // AddString returns the row it used, which ties the data to the item: row i carries 100 + i.
  // After a row is inserted at 0, the selected row 3 is row 4 and still carries 103.
  for (int i = 0; i < 5; ++i) box.SetItemData(box.AddString(std::to_string(i).c_str()), 100 + i);
  box.SetCurSel(3);
  box.InsertString(0, "new");
  EXPECT_EQ(box.GetCurSel(), 4);
  EXPECT_EQ(box.GetItemData(4), 103u);
  // Success is reported as 0, not as the new or old top index, so the position is read back
  // separately. Index 99 lies past the six rows and is an error.
  EXPECT_EQ(box.SetTopIndex(2), 0);
  EXPECT_EQ(box.GetTopIndex(), 2);
  EXPECT_EQ(box.SetTopIndex(99), LB_ERR);
  box.ResetContent();
  EXPECT_EQ(box.GetCount(), 0);
  EXPECT_EQ(box.GetCurSel(), LB_ERR);
}

TEST_F(WindowTest, CopyDataReachesTheWindow) {
  const char payload[] = "Haus";
  COPYDATASTRUCT cds;
  cds.dwData = 1036;
  // Four bytes leave out the terminator of the payload, so the receiver has to go by the count.
  cds.cbData = 4;
  cds.lpData = const_cast<char*>(payload);
  EXPECT_EQ(parent.SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), TRUE);
  EXPECT_EQ(parent.copyCode, 1036);
  EXPECT_EQ(parent.copied, "Haus");
}

TEST_F(WindowTest, ClipboardPlatformSequence) {
  ASSERT_TRUE(OpenClipboard(parent.m_hWnd));
  EXPECT_FALSE(OpenClipboard(parent.m_hWnd));  // already open
  EmptyClipboard();
  // Five letters and the terminator make 6 bytes. GHND gives a movable block, which must be locked
  // to get a pointer to it.
  HGLOBAL block = GlobalAlloc(GHND, 6);
  std::memcpy(GlobalLock(block), "Katze", 6);
  GlobalUnlock(block);
  // Once this succeeds the block belongs to the clipboard, so the test must not free it.
  EXPECT_NE(SetClipboardData(CF_TEXT, block), nullptr);
  CloseClipboard();
  std::string text;
  ASSERT_TRUE(GetClipboardText(text));
  EXPECT_EQ(text, "Katze");
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The handle stays the clipboard's own. The text is therefore read while the clipboard is open
  // and is not freed here.
  const char* got =
      static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))));
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got, "Katze");
  CloseClipboard();
  EXPECT_EQ(SetClipboardData(CF_TEXT, GlobalAlloc(GHND, 1)), nullptr);  // closed
}

TEST_F(WindowTest, DestroyingAParentTakesItsChildrenAndTimers) {
  CWnd child;
  ASSERT_TRUE(child.Create("Pane", "", WS_CHILD | WS_VISIBLE, RECT{}, &parent, 9));
  EXPECT_EQ(child.SetTimer(3, 100), 3u);
  parent.DestroyWindow();
  EXPECT_EQ(child.m_hWnd, nullptr);
  // The clock moves ten times the timer's interval of 100, so a timer that had outlived its window
  // would have left messages in the queue.
  AdvanceUiClock(1000);  // no timer of a dead window fires
  EXPECT_EQ(PendingMessageCount(), 0);
  ASSERT_TRUE(parent.Create("Frame", "p", WS_OVERLAPPED, RECT{}, nullptr, 0));  // for TearDown
}

// An owner-drawn button draws itself: the parent's WM_DRAWITEM comes back to it.
class SwatchButton : public CButton {
 public:
  void DrawItem(DRAWITEMSTRUCT* item) override {
    // The item carries only a raw device handle, and FromHandle finds the CDC that belongs to it
    // for the length of the paint.
    CDC* dc = CDC::FromHandle(item->hDC);
    dc->FillSolidRect(&item->rcItem,
                      (item->itemState & ODS_DISABLED) ? RGB(128, 128, 128) : RGB(255, 0, 0));
  }
};

TEST_F(WindowTest, OwnerDrawnButtonDrawsThroughItsParent) {
  SwatchButton button;
  ASSERT_TRUE(
      button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 20, 10}, &parent, 7));
  button.UpdateWindow();
  EXPECT_EQ(GetPaintLog(button.m_hWnd), std::vector<std::string>{"fill 0,0-20,10 #ff0000"});
  button.EnableWindow(FALSE);
  // No UpdateWindow follows, so reading the log must already show the repaint. The grey fill
  // stands alone in it: the red one from the earlier paint is not kept.
  button.Invalidate();
  EXPECT_EQ(GetPaintLog(button.m_hWnd), std::vector<std::string>{"fill 0,0-20,10 #808080"});
  // A device handle is only good during its paint.
  EXPECT_EQ(CDC::FromHandle(reinterpret_cast<HDC>(&button)), nullptr);
}

TEST_F(WindowTest, EditStylesShapeTheText) {
  struct Case {
    DWORD style;
    int limit;
    const char* typed;
    const char* shown;
  };
  // Some literals are split after \xDF, because a following e or E is a hex digit and would be
  // read as part of the escape. In the number case the letter and the dash are dropped one by one
  // and the digits around them stay.
  const Case cases[] = {
      {ES_UPPERCASE, 0,
       "stra\xDF"
       "e \xE4",
       "STRA\xDF"
       "E \xC4"},  // sharp s has no capital
      {ES_LOWERCASE, 0, "\xC4PFEL", "\xE4pfel"},
      {ES_NUMBER, 0, "12a3-4", "1234"},
      {0, 3, "abcdef", "abc"},
  };
  // The id is raised before use, so the rounds run from 21 to 24 and a lookup by id cannot find
  // the edit of another round.
  int id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | c.style, RECT{}, &parent, ++id));
    // A limit of 0 means no limit of the test's choosing: the first three cases pass it and their
    // text is not cut short.
    edit.LimitText(c.limit);
    DialogPlayer(parent.m_hWnd).Type(id, c.typed);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, c.shown);
    edit.DestroyWindow();
  }
}

TEST_F(WindowTest, ChildRectangleComesBackInParentClientCoordinates) {
  // The parent's client area starts right at 100,50 and is the full 300 by 200, with nothing taken
  // off for a frame. The child at 15,16 is therefore at 115,66 on the screen, and its bottom of 85
  // there comes back as 35.
  parent.MoveWindow(100, 50, 300, 200);
  CWnd child;
  ASSERT_TRUE(child.Create("Pane", "", WS_CHILD | WS_VISIBLE, RECT{15, 16, 135, 35}, &parent, 4));
  RECT r;
  child.GetWindowRect(&r);
  EXPECT_EQ(r.left, 115);
  EXPECT_EQ(r.top, 66);
  parent.ScreenToClient(&r);
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.bottom, 35);
  parent.GetClientRect(&r);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200);
}

TEST_F(WindowTest, PlacementRoundTrips) {
  WINDOWPLACEMENT wp;
  wp.showCmd = SW_SHOWMAXIMIZED;
  // The normal position is the rectangle to restore to, so it must come back unchanged although
  // the window is maximized.
  wp.rcNormalPosition = RECT{10, 20, 410, 320};
  ASSERT_TRUE(parent.SetWindowPlacement(&wp));
  WINDOWPLACEMENT back;
  ASSERT_TRUE(parent.GetWindowPlacement(&back));
  EXPECT_EQ(back.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(back.rcNormalPosition.right, 410);
  EXPECT_EQ(back.rcNormalPosition.top, 20);
  parent.ShowWindow(SW_HIDE);
  ASSERT_TRUE(parent.GetWindowPlacement(&back));
  EXPECT_EQ(back.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));  // hidden is no placement
}

// A list box of its own that acts on the row under the pointer after the base selected it,
// as an owner-drawn tree does.
class RowList : public CListBox {
 public:
  std::vector<std::string> events;

 protected:
  void OnLButtonDown(UINT flags, POINT point) override {
    // The base goes first, so that GetCurSel already names the row that was pressed.
    CListBox::OnLButtonDown(flags, point);
    events.push_back("down " + std::to_string(GetCurSel()) + " x" + std::to_string(point.x));
  }
  void OnRButtonUp(UINT flags, POINT point) override {
    CListBox::OnRButtonUp(flags, point);
    events.push_back("right-up " + std::to_string(GetCurSel()) + " y" + std::to_string(point.y));
  }
  void OnChar(UINT ch, UINT, UINT) override {
    events.push_back(std::string("char ") + static_cast<char>(ch));
  }
  // The base is not called, so the down arrow is logged but does not move the selection.
  void OnKeyDown(UINT key, UINT, UINT) override { events.push_back("key " + std::to_string(key)); }
};

TEST_F(WindowTest, MouseAndKeysReachTheControlsHandlers) {
  RowList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, RECT{0, 0, 100, 60}, &parent, 7));
  for (const char* s : {"a", "b", "c"}) list.AddString(s);
  DialogPlayer p(parent.m_hWnd);
  // Rows are 13 pixels high: y 14 falls in row 1, which the left click selects. y 27 falls in row
  // 2, but a right click does not select, so the log still says row 1 and the parent hears of a
  // single selection change.
  p.ClickAt(7, 30, 14).RightClickAt(7, 2, 27).PressChar(7, '+').PressKey(7, VK_DOWN);
  EXPECT_EQ(list.events,
            (std::vector<std::string>{"down 1 x30", "right-up 1 y27", "char +", "key 40"}));
  const auto selChanges = std::count(parent.commands.begin(), parent.commands.end(),
                                     std::pair<UINT, WPARAM>{LBN_SELCHANGE, 7});
  EXPECT_EQ(selChanges, 1);
}

TEST_F(WindowTest, WindowMessageBoxWithoutCaptionCarriesTheAppName) {
  UiDriver& ui = UiDriver::Current();
  // The driver is reached through Current and may still hold what an earlier test left in it.
  // Reset clears that before expectations are counted here.
  ui.Reset();
  AfxSetAppName("Wordforge");
  // The answer has to be lined up before the call, since MessageBox returns only once it has one.
  ui.ExpectMessageBox(IDOK, "Saved.");
  parent.MessageBox("Saved.");
  ui.ExpectMessageBox(IDOK);
  parent.MessageBox("Saved.", "Own");
  ASSERT_EQ(ui.MessageBoxes().size(), 2u);
  EXPECT_EQ(ui.MessageBoxes()[0].caption, "Wordforge");
  EXPECT_EQ(ui.MessageBoxes()[0].owner, parent.m_hWnd);
  EXPECT_EQ(ui.MessageBoxes()[1].caption, "Own");
  ui.VerifyDone();
}

TEST(SystemMetrics, FixedDesktopMeasuresAndColours) {
  struct Metric {
    int index;
    int value;
  };
  // An index that is not known, here 9999, gives 0 and no error. The colours below follow the same
  // rule.
  const Metric metrics[] = {{SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}, {SM_CXVSCROLL, 16},
                            {SM_CYHSCROLL, 16},  {SM_CXHSCROLL, 16}, {SM_CYVSCROLL, 16},
                            {SM_CYCAPTION, 19},  {9999, 0}};
  for (const Metric& m : metrics) EXPECT_EQ(GetSystemMetrics(m.index), m.value) << m.index;
  struct Colour {
    int index;
    COLORREF value;
  };
  const Colour colours[] = {{COLOR_INFOBK, RGB(255, 255, 225)},
                            {COLOR_WINDOW, RGB(255, 255, 255)},
                            {COLOR_3DSHADOW, RGB(128, 128, 128)},
                            {COLOR_3DHIGHLIGHT, RGB(255, 255, 255)},
                            {COLOR_3DLIGHT, RGB(212, 208, 200)},
                            {COLOR_BTNFACE, RGB(212, 208, 200)},
                            {9999, 0}};
  for (const Colour& c : colours) EXPECT_EQ(GetSysColor(c.index), c.value) << c.index;
}

// Where a child lies in its parent's client area.
RECT ChildRect(const CWnd& child) {
  RECT r;
  child.GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates. The child must have a parent, as the result of
  // GetParent is used unchecked.
  child.GetParent()->ScreenToClient(&r);
  return r;
}

bool Same(const RECT& a, const RECT& b) {
  // RECT is a plain struct without a comparison of its own, so the four edges are compared one by
  // one.
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(WindowTest, SetWindowPosMovesSizesRestacksAndShows) {
  CStatic a, b, c;
  ASSERT_TRUE(a.Create("a", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 1));
  ASSERT_TRUE(b.Create("b", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 2));
  ASSERT_TRUE(c.Create("c", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 3));
  // SWP_NOSIZE makes the two 99s count for nothing: the size stays 10 by 10 and the right and
  // bottom edges become 15 and 16. In the next call SWP_NOMOVE does the same for the position, and
  // 5,6 plus 30 by 40 gives 35 and 46.
  EXPECT_TRUE(a.SetWindowPos(nullptr, 5, 6, 99, 99, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_TRUE(Same(ChildRect(a), RECT{5, 6, 15, 16}));
  EXPECT_TRUE(a.SetWindowPos(nullptr, 99, 99, 30, 40, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_TRUE(Same(ChildRect(a), RECT{5, 6, 35, 46}));
  // Restacking: c on top, a right after b.
  c.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  a.SetWindowPos(&b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  std::vector<int> order;
  // Walks the children from the top of the stacking order down. With c on top and a directly below
  // b, only 3, 2, 1 is possible, whatever the order was before.
  for (CWnd* w = parent.GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT))
    order.push_back(w->GetDlgCtrlID());
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(Same(ChildRect(c), RECT{0, 0, 10, 10}));  // restacking alone moves nothing
  b.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
  EXPECT_FALSE(b.IsWindowVisible());
  b.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  EXPECT_TRUE(b.IsWindowVisible());
  const HWND dead = c.m_hWnd;
  c.DestroyWindow();
  // Calls the free function with the saved handle, because c no longer holds one after its window
  // is destroyed.
  EXPECT_FALSE(SetWindowPos(dead, HWND_TOP, 0, 0, 1, 1, 0));
}

TEST_F(WindowTest, DeferredPositionsTakeEffectTogetherOrNotAtAll) {
  CStatic a, b;
  ASSERT_TRUE(a.Create("a", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 1));
  ASSERT_TRUE(b.Create("b", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 2));
  HDWP batch = BeginDeferWindowPos(2);
  // Each call may hand back a different batch handle, so the result replaces the old one. Null
  // would mean that the batch has failed.
  batch = DeferWindowPos(batch, a.m_hWnd, nullptr, 1, 2, 3, 4, SWP_NOZORDER | SWP_NOACTIVATE);
  batch = DeferWindowPos(batch, b.m_hWnd, nullptr, 5, 6, 7, 8, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_NE(batch, nullptr);
  EXPECT_TRUE(Same(ChildRect(a), RECT{0, 0, 10, 10}));  // nothing moves before the end
  EXPECT_TRUE(EndDeferWindowPos(batch));
  // The arguments are position and size: 1,2 with 3 by 4 ends at 4,6, and 5,6 with 7 by 8 ends at
  // 12,14.
  EXPECT_TRUE(Same(ChildRect(a), RECT{1, 2, 4, 6}));
  EXPECT_TRUE(Same(ChildRect(b), RECT{5, 6, 12, 14}));
  EXPECT_FALSE(EndDeferWindowPos(batch));  // freed by its end
  // A dead window fails the whole batch.
  CStatic gone;
  ASSERT_TRUE(gone.Create("g", WS_CHILD, RECT{}, &parent, 3));
  const HWND dead = gone.m_hWnd;
  gone.DestroyWindow();
  batch = BeginDeferWindowPos(2);
  batch = DeferWindowPos(batch, a.m_hWnd, nullptr, 50, 50, 5, 5, SWP_NOZORDER);
  // The null result is not stored, so batch still names the failed batch and can be ended below.
  // The move of a to 50,50 that was already in it must be lost as well.
  EXPECT_EQ(DeferWindowPos(batch, dead, nullptr, 0, 0, 1, 1, SWP_NOZORDER), nullptr);
  EXPECT_FALSE(EndDeferWindowPos(batch));
  EXPECT_TRUE(Same(ChildRect(a), RECT{1, 2, 4, 6}));
}

TEST_F(WindowTest, OwnedPopupsGoWithTheirOwner) {
  Recorder owner;
  ASSERT_TRUE(owner.Create("Frame", "o", WS_OVERLAPPED, RECT{}, nullptr, 0));
  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&owner));
  CWnd popup;
  ASSERT_TRUE(popup.Create("Popup", "", WS_POPUP, RECT{}, &owner, 0));
  // Both are top-level windows tied to the owner, not children. Their handles are saved because
  // the objects outlive the windows and have m_hWnd cleared.
  const HWND tipsHwnd = tips.m_hWnd, popupHwnd = popup.m_hWnd;
  owner.DestroyWindow();
  EXPECT_FALSE(IsWindow(tipsHwnd));
  EXPECT_FALSE(IsWindow(popupHwnd));
  EXPECT_EQ(tips.m_hWnd, nullptr);
  EXPECT_EQ(popup.m_hWnd, nullptr);
}

TEST_F(WindowTest, MaxCharsLimitsTypingIntoTheExchangedEditOrComboBox) {
  CEdit edit;
  CComboBox combo;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{}, &parent, 1));
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{}, &parent, 2));
  CString text = "ab", choice = "cd";
  // FALSE means loading, from the variables into the controls. In that direction DDV_MaxChars sets
  // the limit on the control exchanged last, so it must directly follow the DDX call for its own
  // field.
  CDataExchange load(&parent, FALSE);
  DDX_Text(&load, 1, text);
  DDV_MaxChars(&load, text, 4);
  DDX_CBString(&load, 2, choice);
  DDV_MaxChars(&load, choice, 3);
  DialogPlayer p(parent.m_hWnd);
  // Typing replaces the loaded text. Added to "ab" under a limit of 4 it would give "abab", not
  // the expected "abcd".
  p.Type(1, "abcdefg").Type(2, "cdefg");
  EXPECT_EQ(p.Text(1), "abcd");
  EXPECT_EQ(p.Text(2), "cde");
}

TEST_F(WindowTest, SelectedItemsOfAMultipleSelectionList) {
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | LBS_MULTIPLESEL, RECT{}, &parent, 1));
  for (const char* s : {"a", "b", "c"}) list.AddString(s);
  list.SetSel(0);
  list.SetSel(2);
  int items[3] = {};
  // The return value is the number of selected rows, not the buffer size. Rows 0 and 2 fill the
  // first two places and the third keeps its zero.
  EXPECT_EQ(list.GetSelItems(3, items), 2);
  EXPECT_EQ(items[1], 2);
  EXPECT_EQ(list.GetSelItems(3, nullptr), LB_ERR);  // no buffer: an error, no crash
}

TEST_F(WindowTest, TypingMovesTheFocusAndTheFieldLeftHearsIt) {
  CEdit first, second;
  CComboBox combo;
  ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE, RECT{}, &parent, 1));
  ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE, RECT{}, &parent, 2));
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{}, &parent, 3));
  DialogPlayer p(parent.m_hWnd);
  p.Type(1, "x");
  // Drops what the first typing reported. Control 1 still has the focus, so the next entry is its
  // EN_KILLFOCUS, which has to come before the EN_SETFOCUS of control 2.
  parent.commands.clear();
  p.Type(2, "y").Type(3, "z");
  using C = std::pair<UINT, WPARAM>;
  EXPECT_EQ(parent.commands, (std::vector<C>{{EN_KILLFOCUS, 1},
                                             {EN_SETFOCUS, 2},
                                             {EN_UPDATE, 2},
                                             {EN_CHANGE, 2},
                                             {EN_KILLFOCUS, 2},
                                             {CBN_SETFOCUS, 3},
                                             {CBN_EDITUPDATE, 3},
                                             {CBN_EDITCHANGE, 3}}));
  EXPECT_EQ(p.FocusId(), 3);
}

// A top-level window whose message filter keeps Enter from its children.
class EnterFilter : public CWnd {
 public:
  int taken = 0;
  BOOL PreTranslateMessage(MSG* msg) override {
    // FALSE lets a message go on to its target, TRUE ends its way here. Only the key press of
    // Enter is held back, so other keys and characters still arrive.
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN) return FALSE;
    ++taken;
    return TRUE;
  }
};

TEST_F(WindowTest, QueuedKeysPassTheMessageFiltersUpThroughTheParents) {
  EnterFilter top;
  ASSERT_TRUE(top.Create("Frame", "", WS_OVERLAPPED | WS_VISIBLE, RECT{}, nullptr, 0));
  CWnd middle;
  ASSERT_TRUE(middle.Create("Pane", "", WS_CHILD | WS_VISIBLE, RECT{}, &top, 5));
  RowList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, RECT{}, &middle, 7));
  // The player is bound to the middle window, yet the filter sits one level higher. The keys only
  // meet it if the walk from the list goes on past the player's own window.
  DialogPlayer p(middle.m_hWnd);
  p.PressKey(7, VK_RETURN).PressKey(7, VK_DOWN).PressChar(7, '-');
  EXPECT_EQ(top.taken, 1);
  EXPECT_EQ(list.events, (std::vector<std::string>{"key 40", "char -"}));
  // This tree does not hang under the fixture's parent, so destroying that parent would not reach
  // it.
  top.DestroyWindow();
}

// Records the presses its children report.
class PressWatcher : public CWnd {
 public:
  std::vector<std::string> reports;

 protected:
  LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam) {
    // The position is packed as two 16-bit halves. They are read as short, so that a point left of
    // or above the window stays negative.
    const DWORD_PTR at = static_cast<DWORD_PTR>(lParam);
    reports.push_back(std::to_string(GetDlgCtrlID()) + ": " +
                      std::to_string(LOWORD(static_cast<DWORD_PTR>(wParam))) + " at " +
                      std::to_string(static_cast<short>(LOWORD(at))) + "," +
                      std::to_string(static_cast<short>(HIWORD(at))));
    return 0;
  }
  // The handler overrides nothing virtual. It is reached only through the ON_MESSAGE entry in the
  // map below.
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PressWatcher, CWnd)
  ON_MESSAGE(WM_PARENTNOTIFY, &PressWatcher::OnParentNotify)
END_MESSAGE_MAP()

TEST_F(WindowTest, PressOnAChildIsReportedToItsAncestors) {
  PressWatcher top, pane;
  ASSERT_TRUE(
      top.Create("Frame", "", WS_OVERLAPPED | WS_VISIBLE, RECT{100, 100, 400, 400}, nullptr, 0));
  ASSERT_TRUE(pane.Create("Pane", "", WS_CHILD | WS_VISIBLE, RECT{10, 20, 210, 220}, &top, 5));
  CListBox list, quiet;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, RECT{3, 4, 50, 50}, &pane, 7));
  ASSERT_TRUE(quiet.CreateEx(WS_EX_NOPARENTNOTIFY, "ListBox", "", WS_CHILD | WS_VISIBLE,
                             RECT{60, 4, 90, 50}, &pane, 8));
  DialogPlayer p(pane.m_hWnd);
  // Each ancestor gets the point in its own client coordinates: 1,2 in the list at 3,4 is 4,6 in
  // the pane, and the pane at 10,20 makes that 14,26 in the top window. The second list was
  // created with WS_EX_NOPARENTNOTIFY, so its press adds no report.
  p.RightClickAt(7, 1, 2).ClickAt(8, 1, 1);
  EXPECT_EQ(pane.reports, std::vector<std::string>{"5: 516 at 4,6"});  // WM_RBUTTONDOWN
  EXPECT_EQ(top.reports, std::vector<std::string>{"0: 516 at 14,26"});
  top.DestroyWindow();
}

// Reports what it sees after the list has scrolled, as a list that pages in more rows does.
class ScrollList : public CListBox {
 public:
  std::vector<int> tops;

 protected:
  void OnVScroll(UINT code, UINT position, CWnd* bar) override {
    // The base does the scrolling, so it must run before the top index is read.
    CListBox::OnVScroll(code, position, bar);
    tops.push_back(GetTopIndex());
  }
};

TEST_F(WindowTest, ListScrollsByRowsAndPagesWithinItsRange) {
  ScrollList list;
  // 39 pixels: three rows of 13 fit; ten rows, so the top index goes from 0 to 7.
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 80, 39}, &parent, 7));
  for (int i = 0; i < 10; ++i) list.AddString(std::to_string(i).c_str());
  struct Case {
    UINT code;
    int position;
    int top;
  };
  // The cases build on one another. A page is three rows, so page down goes from 1 to 4 and page
  // up from 7 to 4. Bottom is 10 - 3 = 7, and a thumb position of 9 is cut back to 7. Only the two
  // thumb codes use the position. Steps that move nothing still run the handler and so still add
  // an entry to tops.
  const Case cases[] = {
      {SB_LINEDOWN, 0, 1}, {SB_PAGEDOWN, 0, 4}, {SB_BOTTOM, 0, 7},        {SB_LINEDOWN, 0, 7},
      {SB_PAGEDOWN, 0, 7}, {SB_PAGEUP, 0, 4},   {SB_THUMBPOSITION, 6, 6}, {SB_THUMBTRACK, 9, 7},
      {SB_TOP, 0, 0},      {SB_LINEUP, 0, 0},   {SB_ENDSCROLL, 0, 0},
  };
  DialogPlayer p(parent.m_hWnd);
  std::vector<int> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    p.Scroll(7, c.code, c.position);
    EXPECT_EQ(list.GetTopIndex(), c.top);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), c.top);
    expected.push_back(c.top);
  }
  EXPECT_EQ(list.tops, expected);  // the handler ran after the list had moved
  int lo = -1, hi = -1;
  list.GetScrollRange(SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  // The range ends at the last row, 9, and not at the highest top index, 7.
  EXPECT_EQ(hi, 9);
  // When every row fits there is nothing to scroll.
  while (list.GetCount() > 3) list.DeleteString(0);
  // Three rows of 13 pixels fill the 39 exactly, so the range shrinks to 0 and a line down has no
  // effect.
  list.GetScrollRange(SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 0);
  p.Scroll(7, SB_LINEDOWN);
  EXPECT_EQ(list.GetTopIndex(), 0);
}

// Records its activation changes.
class Activated : public CWnd {
 public:
  std::vector<std::string> events;

 protected:
  void OnActivate(UINT state, CWnd* other, BOOL) override {
    // The other window may be null, and then the entry has no id.
    events.push_back(std::string(state == WA_INACTIVE ? "off" : "on") +
                     (other ? " " + std::to_string(other->GetDlgCtrlID()) : ""));
  }
};

TEST_F(WindowTest, ShowingHidingAndDestroyingMoveTheActivation) {
  Activated owner, popup, other;
  ASSERT_TRUE(owner.Create("Frame", "", WS_OVERLAPPED, RECT{}, nullptr, 1));
  ASSERT_TRUE(popup.Create("Popup", "", WS_POPUP, RECT{}, &owner, 2));
  ASSERT_TRUE(other.Create("Frame", "", WS_OVERLAPPED, RECT{}, nullptr, 3));
  owner.ShowWindow(SW_SHOW);
  popup.ShowWindow(SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), popup.m_hWnd);
  other.ShowWindow(SW_SHOWNA);  // shown without taking the activation
  EXPECT_EQ(GetActiveWindow(), popup.m_hWnd);
  EXPECT_EQ(SetActiveWindow(other.m_hWnd), popup.m_hWnd);  // the person clicks elsewhere
  EXPECT_EQ(popup.events, (std::vector<std::string>{"on 1", "off 3"}));
  popup.ShowWindow(SW_SHOW);
  popup.ShowWindow(SW_HIDE);  // the owner takes over
  EXPECT_EQ(GetActiveWindow(), owner.m_hWnd);
  popup.ShowWindow(SW_SHOW);
  popup.DestroyWindow();
  EXPECT_EQ(GetActiveWindow(), owner.m_hWnd);
  // The owner goes on when shown and off when the popup takes over. The change between popup and
  // other does not touch it. Hiding the popup gives "on 2", showing it again "off 2". The last
  // "on" has no id, because the popup is being destroyed and is no longer passed as the other
  // window.
  EXPECT_EQ(owner.events, (std::vector<std::string>{"on", "off 2", "on 2", "off 2", "on"}));
  // A child activates its top-level window.
  CStatic child;
  ASSERT_TRUE(child.Create("c", WS_CHILD, RECT{}, &other, 4));
  SetActiveWindow(child.m_hWnd);
  EXPECT_EQ(GetActiveWindow(), other.m_hWnd);
  owner.DestroyWindow();
  other.DestroyWindow();
}

TEST_F(WindowTest, CharactersTypedIntoAnEditFollowItsStyle) {
  struct Case {
    DWORD style;
    int limit;
    const char* keys;
    const char* text;
  };
  // Backspace removes the b before c is typed, and Enter adds nothing to a single line. In a
  // multi-line edit Enter becomes \r\n only with ES_WANTRETURN. Backspace in an empty edit changes
  // nothing.
  const Case cases[] = {
      {0, 0, "ab\bc\r", "ac"},
      {ES_NUMBER, 0, "1x2", "12"},
      {ES_MULTILINE | ES_WANTRETURN, 0, "a\rb", "a\r\nb"},
      {ES_MULTILINE, 0, "a\rb", "ab"},
      {ES_READONLY, 0, "ab", ""},
      {ES_UPPERCASE, 0, "ab\xe4", "AB\xc4"},
      {0, 2, "abc", "ab"},
      {0, 0, "\b\b", ""},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | c.style, RECT{}, &parent, ++id));
    if (c.limit) edit.LimitText(c.limit);
    DialogPlayer p(parent.m_hWnd);
    // Sends one character at a time, so backspace and Enter act on the text as it stands at that
    // moment.
    for (const char* k = c.keys; *k; ++k) p.PressChar(id, *k);
    EXPECT_EQ(p.Text(id), c.text);
  }
}

}  // namespace
