// Message maps: rows of each kind reach their handler, a derived class's rows come before its
// base's, and what no row takes goes on to the window's default procedure.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/controls.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/msgmap.h"

namespace {

// A private number in the WM_USER range, known at compile time, so its row is a plain ON_MESSAGE;
// the registered message below needs a row kind of its own.
constexpr UINT kRefresh = WM_USER + 5;
constexpr UINT kFieldActivated = 0x0701;  // a notification code of the test's own
// The number is handed out at run time, so this cannot be constexpr. It is fetched during static
// initialisation, before the first test sends it.
const UINT g_changedMessage = RegisterWindowMessage("Wordforge.Test.Changed");

class Base : public CWnd {
 public:
  // Base and Derived handlers write to the same log, so one comparison shows which handlers ran,
  // in what order, and that no other did.
  std::vector<std::string> log;

 protected:
  void OnSave() { log.push_back("base save"); }
  void OnOpen() { log.push_back("base open"); }
  void OnCase(UINT id) { log.push_back("case " + std::to_string(id)); }
  void OnEditChange() { log.push_back("edit change"); }
  void OnColourChange(UINT id) { log.push_back("colour " + std::to_string(id)); }
  // 77 is distinctive so that the test can tell this handler's answer, passed back through
  // SendMessage, from a default 0.
  LRESULT OnRefresh(WPARAM wParam, LPARAM) {
    log.push_back("refresh " + std::to_string(wParam));
    return 77;
  }
  DECLARE_MESSAGE_MAP()
};

// Ranges include both ends: 1348 to 1351 takes 1349 but not 1352. Command 100 has a row here and
// in Derived, 101 only here, so the two show the override and the fall-through to the base.
BEGIN_MESSAGE_MAP(Base, CWnd)
  ON_COMMAND(100, &Base::OnSave)
  ON_COMMAND(101, &Base::OnOpen)
  ON_COMMAND_RANGE(1348, 1351, &Base::OnCase)
  ON_EN_CHANGE(1400, &Base::OnEditChange)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1380, 1384, &Base::OnColourChange)
  ON_MESSAGE(kRefresh, &Base::OnRefresh)
END_MESSAGE_MAP()

class Derived : public Base {
 protected:
  // Hides Base::OnSave without overriding it, as neither is virtual. Which one runs depends only
  // on Derived's rows being searched first.
  void OnSave() { log.push_back("derived save"); }
  // A notification handler answers through the result pointer. The 5 here and the 6 below show
  // which of the two rows took the notification.
  void OnField(NMHDR* header, LRESULT* result) {
    log.push_back("field " + std::to_string(header->idFrom));
    *result = 5;
  }
  void OnAnyField(UINT id, NMHDR*, LRESULT* result) {
    log.push_back("any field " + std::to_string(id));
    *result = 6;
  }
  LRESULT OnChanged(WPARAM, LPARAM lParam) {
    log.push_back("changed " + std::to_string(lParam));
    return 1;
  }
  void OnTimer(UINT_PTR id) override { log.push_back("timer " + std::to_string(id)); }
  DECLARE_MESSAGE_MAP()
};

// The single id 1343 and the range from 1344 do not overlap, so the outcome does not depend on the
// order of these two rows.
BEGIN_MESSAGE_MAP(Derived, Base)
  ON_COMMAND(100, &Derived::OnSave)
  ON_NOTIFY(kFieldActivated, 1343, &Derived::OnField)
  ON_NOTIFY_RANGE(kFieldActivated, 1344, 1350, &Derived::OnAnyField)
  ON_REGISTERED_MESSAGE(g_changedMessage, &Derived::OnChanged)
  ON_WM_TIMER()
END_MESSAGE_MAP()

// A handler of the wrong signature does not fit a row (checked when the map compiles).
struct WrongSignatures : CWnd {
  // These bodies are never run; the assertions below use only the types of the member pointers.
  void TakesId(UINT) {}
  int AnswersInt() { return 0; }
  LRESULT Message(WPARAM, LPARAM) { return 0; }
};
struct Unrelated : CWnd {
  void Command() {}
};
// The accepted case comes first: it shows that the refusals below come from the signature and not
// from a check that refuses everything.
static_assert(msgmap::HandlerOf<WrongSignatures, &WrongSignatures::TakesId, void(UINT)>);
static_assert(!msgmap::HandlerOf<WrongSignatures, &WrongSignatures::TakesId, void()>);
static_assert(!msgmap::HandlerOf<WrongSignatures, &WrongSignatures::AnswersInt, void()>);
static_assert(!msgmap::HandlerOf<WrongSignatures, &WrongSignatures::Message, void(UINT)>);
// The signature void() fits here, but the member belongs to a class that WrongSignatures does not
// derive from.
static_assert(!msgmap::HandlerOf<WrongSignatures, &Unrelated::Command, void()>);

struct MessageMapTest : ::testing::Test {
  void SetUp() override {
    // The frame must exist before its children. Their ids are chosen to meet Base's rows: 1400 for
    // the edit, and 1382 inside the range 1380 to 1384 for the combo box.
    ASSERT_TRUE(wnd.Create("Frame", "", WS_OVERLAPPED, RECT{}, nullptr, 0));
    ASSERT_TRUE(edit.Create(WS_CHILD, RECT{}, &wnd, 1400));
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, RECT{}, &wnd, 1382));
  }
  void TearDown() override {
    // Only the frame is destroyed by hand; the count of zero below also proves that the edit and
    // the combo box went with it.
    wnd.DestroyWindow();
    wndlayer::ResetQueue();
    EXPECT_EQ(LiveWindowCount(), 0);
  }
  LRESULT Command(UINT id, UINT code, HWND control) {
    // The id travels in the low word and the code in the high word. SendMessage returns after the
    // handler has run, so the log can be read at once.
    return wnd.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
  }
  LRESULT Notify(UINT id, UINT code) {
    NMHDR header;
    header.idFrom = id;
    header.code = code;
    return wnd.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
  }
  Derived wnd;
  CEdit edit;
  CComboBox combo;
};

TEST_F(MessageMapTest, CommandsReachTheirRowsAndDerivedRowsComeFirst) {
  Command(100, 0, nullptr);  // a menu item
  Command(101, 1, nullptr);  // an accelerator: still a command
  Command(1349, 0, nullptr);
  Command(1352, 0, nullptr);  // outside the range: nobody
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"derived save", "base open", "case 1349"}));
}

TEST_F(MessageMapTest, ControlNotificationsMatchIdAndCode) {
  // EN_UPDATE has no row, so this one call leaves a single "edit change" in the log.
  edit.SetWindowText("Haus");  // EN_UPDATE, then EN_CHANGE
  Command(1400, EN_KILLFOCUS, edit.m_hWnd);
  Command(1400, BN_CLICKED, edit.m_hWnd);  // a command row is not an edit notification
  combo.AddString("rot");
  combo.SetCurSel(0);  // no notification when the program selects
  Command(1382, CBN_SELCHANGE, combo.m_hWnd);
  // The id lies in the range but the code differs from CBN_SELCHANGE, so nothing is logged.
  Command(1382, CBN_EDITCHANGE, combo.m_hWnd);
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"edit change", "colour 1382"}));
}

TEST_F(MessageMapTest, NotificationsCarryTheirHeaderAndResult) {
  EXPECT_EQ(Notify(1343, kFieldActivated), 5);
  EXPECT_EQ(Notify(1347, kFieldActivated), 6);
  // Right id with the wrong code, then right code with an id one past the range: both fall through
  // to the default answer 0.
  EXPECT_EQ(Notify(1343, kFieldActivated + 1), 0);
  EXPECT_EQ(Notify(1351, kFieldActivated), 0);
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"field 1343", "any field 1347"}));
}

TEST_F(MessageMapTest, WindowMessagesReachTheirHandlersAndTheRestGoesToTheDefault) {
  EXPECT_EQ(wnd.SendMessage(kRefresh, 3), 77);
  EXPECT_EQ(wnd.SendMessage(g_changedMessage, 0, 9), 1);
  wnd.SendMessage(WM_TIMER, 4);
  wnd.SetWindowText("Titel");  // no row: the default procedure keeps the text
  CString text;
  wnd.GetWindowText(text);
  EXPECT_EQ(text, "Titel");
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"refresh 3", "changed 9", "timer 4"}));
}

TEST(RegisterWindowMessage, OneNumberPerNameIgnoringCase) {
  const UINT a = RegisterWindowMessage("Wordforge.Test.Changed");
  // Registering the same name again gives the number that the global received at start-up.
  EXPECT_EQ(a, g_changedMessage);
  EXPECT_EQ(RegisterWindowMessage("WORDFORGE.TEST.CHANGED"), a);
  const UINT b = RegisterWindowMessage("Wordforge.Test.Other");
  EXPECT_NE(b, a);
  // Registered messages start at 0xC000, well above the WM_USER range, so they cannot meet a
  // window's private numbers such as kRefresh.
  EXPECT_GE(a, 0xC000u);
  EXPECT_GE(b, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

}  // namespace
