// What the entry window does with the mouse and keys the owner hands it, the context-menu
// request to the parent, and the vocabulary list of the shown entry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entrywindow_fixture.h"

namespace entrywindow_test {
namespace {

std::vector<hvVokab> Vocabulary(XMLHelpers& helpers) {
  CList<hvVokab, const hvVokab&> list;
  helpers.VokaExportAbholen(list);
  std::vector<hvVokab> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
  return out;
}

TEST_F(EntryWindowTest, LeftClickOnATranslationTogglesItsDescription) {
  Init();
  window.SetPreferredDisplay(63 & ~32);  // descriptions hidden
  ASSERT_EQ(Show(kBank), 0);
  const int bench = FieldByLink("T1-2-");
  const int description = FieldByLink("//descr", 1);  // the description of "bench"
  const int other = FieldByLink("//descr", 0);        // that of "bank"
  ASSERT_EQ(LinkOf(description), "collapsed//descr");
  EXPECT_TRUE(window.LastTranslationClicked().IsEmpty());

  EXPECT_EQ(MouseOn(bench, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(LinkOf(description), "//descr");
  EXPECT_EQ(TextOf(description), "Sitz ");
  EXPECT_EQ(LinkOf(description - 1), "//intro");  // its label comes back with it
  EXPECT_EQ(LinkOf(other), "collapsed//descr");   // another translation's stays
  EXPECT_EQ(window.LastTranslationClicked(), CString("bench"));
  // After toggling, the caret goes back to the start with nothing selected.
  EXPECT_EQ(Doc().SelStart(), 0);
  EXPECT_EQ(Doc().SelEnd(), 0);

  EXPECT_EQ(MouseOn(bench, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(LinkOf(description), "collapsed//descr");
  EXPECT_EQ(TextOf(description), " ");
  EXPECT_EQ(LinkOf(description - 1), "collapsed//intro");
  EXPECT_EQ(window.LastTranslationClicked(), CString("bench"));
}

TEST_F(EntryWindowTest, LeftClickOnADescriptionChangesNothing) {
  Init();
  window.SetPreferredDisplay(63);
  ASSERT_EQ(Show(kBank), 0);
  const std::string before = richtext::DumpText(Doc());
  EXPECT_EQ(MouseOn(FieldByLink("//descr"), WM_LBUTTONDOWN), 1);
  EXPECT_EQ(richtext::DumpText(Doc()), before);
  EXPECT_TRUE(window.LastTranslationClicked().IsEmpty());
  // Outside any field the click only moves the caret, and is still handled.
  EXPECT_EQ(Message(WM_LBUTTONDOWN, POINT{590, 390}), 1);
  EXPECT_EQ(richtext::DumpText(Doc()), before);
}

TEST_F(EntryWindowTest, LeftClickOnAWordTogglesItsOwnFields) {
  Init();
  window.SetPreferredDisplay(0);
  ASSERT_EQ(Show(kBank), 0);
  const int subject = FieldByLink("//subjarea");
  EXPECT_EQ(MouseOn(FieldByLink("S117/1"), WM_LBUTTONDOWN), 1);
  EXPECT_EQ(TextOf(subject), "Finanzen ");
  EXPECT_TRUE(window.LastTranslationClicked().IsEmpty());  // a word is no translation
  EXPECT_EQ(LinkOf(FieldByLink("//descr")), "collapsed//descr");
}

TEST_F(EntryWindowTest, NewDisplayForgetsTheClickedTranslation) {
  Init();
  window.SetPreferredDisplay(63);
  ASSERT_EQ(Show(kBank), 0);
  MouseOn(FieldByLink("T2-1-"), WM_LBUTTONDOWN);
  EXPECT_EQ(window.LastTranslationClicked(), CString("shore"));
  ASSERT_EQ(Show(kNoun), 0);
  EXPECT_TRUE(window.LastTranslationClicked().IsEmpty());
}

TEST_F(EntryWindowTest, RightClickAsksTheParentForAContextMenu) {
  Init();
  window.SetPreferredDisplay(63);
  ASSERT_EQ(Show(kBank), 0);
  const int bank = FieldByLink("T1-1-");
  const std::string before = richtext::DumpText(Doc());
  EXPECT_EQ(MouseOn(bank, WM_RBUTTONDOWN), 1);
  ASSERT_EQ(parent.received.size(), 1u);
  EXPECT_EQ(parent.received[0].dwData, 1036u);
  EXPECT_EQ(parent.received[0].cbData, 8u);
  EXPECT_EQ(parent.received[0].payload, (std::vector<int>{1036, bank}));
  EXPECT_EQ(Doc().SelEnd(), Doc().FindField(bank)->start);  // the caret went to the click
  EXPECT_EQ(richtext::DumpText(Doc()), before);             // and nothing was toggled
  EXPECT_TRUE(window.LastTranslationClicked().IsEmpty());

  // Outside any field: no request.
  EXPECT_EQ(Message(WM_RBUTTONDOWN, POINT{590, 390}), 1);
  EXPECT_EQ(parent.received.size(), 1u);
}

TEST_F(EntryWindowTest, MessagesByKindAndPointerPosition) {
  Init();
  window.SetPreferredDisplay(63);
  ASSERT_EQ(Show(kBank), 0);
  const POINT inside{5, 5};
  struct Case {
    UINT message;
    WPARAM wParam;
    BOOL handled;
  };
  for (const Case& c :
       {Case{WM_CHAR, 'x', 1}, Case{WM_KEYDOWN, 8, 1}, Case{WM_KEYDOWN, 46, 1},
        Case{WM_KEYDOWN, VK_LEFT, 0}, Case{WM_KEYDOWN, VK_DOWN, 0}, Case{WM_KEYUP, 46, 1},
        Case{WM_MOUSEMOVE, 0, 0}, Case{WM_NCLBUTTONDOWN, 0, 0}, Case{WM_LBUTTONUP, 0, 1},
        Case{WM_LBUTTONDBLCLK, 0, 1}, Case{WM_PAINT, 0, 0}}) {
    EXPECT_EQ(Message(c.message, inside, c.wParam), c.handled) << c.message << " " << c.wParam;
  }
  // With the pointer outside the control, everything goes its normal way.
  EXPECT_EQ(Message(WM_CHAR, POINT{-5, 5}, 'x'), 0);
  EXPECT_EQ(Message(WM_LBUTTONDOWN, POINT{5, 900}), 0);
}

// The owner dispatches what the window does not take: typing and Delete leave the entry as it
// is, the arrow keys reach the control.
TEST_F(EntryWindowTest, EditingKeysAreSwallowedArrowsReachTheControl) {
  Init();
  window.SetPreferredDisplay(63);
  ASSERT_EQ(Show(kBank), 0);
  const std::string before = Doc().Text();
  const auto press = [&](UINT message, WPARAM key) {
    POINT client{5, 5};
    POINT screen = client;
    CWnd::FromHandle(window.GetTXHwnd())->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    MSG msg;
    msg.hwnd = window.GetTXHwnd();
    msg.message = message;
    msg.wParam = key;
    if (!window.PreTranslateMessage(&msg)) DispatchMessage(&msg);
  };
  press(WM_CHAR, 'x');
  press(WM_KEYDOWN, VK_DELETE);
  press(WM_CHAR, 8);
  EXPECT_EQ(Doc().Text(), before);
  EXPECT_EQ(Doc().SelEnd(), 0);
  press(WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(Doc().SelEnd(), 1);
}

TEST_F(EntryWindowTest, VocabularyHoldsOneRecordPerTranslation) {
  Init();
  window.SetPreferredDisplay(63);
  // The first translation has no description, the second has one.
  const std::string entry = R"(<dict><entry><sourcelemma>Bank</sourcelemma>
<sense sid="117"><entryid>1</entryid>
<trans tid="-1-"><entryid>1.1</entryid><targetlemma>bank</targetlemma></trans>
<trans tid="-2-"><entryid>1.2</entryid><targetlemma>bench</targetlemma><descr>Sitz</descr></trans>
</sense>
<sense sid="118"><entryid>2</entryid>
<trans tid="-1-"><entryid>2.1</entryid><targetlemma>shore</targetlemma></trans>
</sense>
</entry></dict>)";
  ASSERT_EQ(Show(entry, 7), 0);
  const std::vector<hvVokab> records = Vocabulary(helpers);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].sourceLink, CString("S117/1"));
  EXPECT_EQ(records[0].sourceText, CString("Bank"));
  EXPECT_EQ(records[0].translation, CString("bank"));
  EXPECT_TRUE(records[0].description.IsEmpty());
  EXPECT_EQ(records[0].sourceField, FieldByLink("S117/1"));
  EXPECT_EQ(records[0].translationField, FieldByLink("T1-1-"));
  EXPECT_EQ(records[0].listArgument, 7);
  EXPECT_EQ(records[1].translation, CString("bench"));
  EXPECT_EQ(records[1].description, CString("Sitz"));
  EXPECT_EQ(records[1].translationField, FieldByLink("T1-2-"));
  EXPECT_EQ(records[2].sourceLink, CString("S118/2"));
  EXPECT_EQ(records[2].translation, CString("shore"));
  EXPECT_EQ(records[2].sourceField, FieldByLink("S118/2"));
}

TEST_F(EntryWindowTest, HiddenDescriptionsAreRecordedAsABlank) {
  Init();
  window.SetPreferredDisplay(0);
  ASSERT_EQ(Show(kBank), 0);
  const std::vector<hvVokab> records = Vocabulary(helpers);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].description, CString(" "));
  EXPECT_EQ(records[1].description, CString(" "));
}

TEST_F(EntryWindowTest, VocabularyIsRebuiltAndCopiedOutByAppending) {
  Init();
  window.SetPreferredDisplay(63);
  ASSERT_EQ(Show(kBank), 0);
  ASSERT_EQ(Show(kBank), 0);  // a second display replaces, never adds
  CList<hvVokab, const hvVokab&> list;
  helpers.VokaExportAbholen(list);
  EXPECT_EQ(list.GetCount(), 3);
  helpers.VokaExportAbholen(list);
  EXPECT_EQ(list.GetCount(), 6);
}

TEST_F(EntryWindowTest, WithoutAVocabularySourceNothingIsCollected) {
  Init();
  window.setXMLSource(nullptr);
  window.SetPreferredDisplay(63);
  helpers.m_vokabs.AddTail(hvVokab{});
  ASSERT_EQ(Show(kBank), 0);
  EXPECT_EQ(helpers.m_vokabs.GetCount(), 1);
  EXPECT_EQ(MouseOn(FieldByLink("T1-1-"), WM_LBUTTONDOWN), 1);
  EXPECT_EQ(window.LastTranslationClicked(), CString("bank"));
}

// A page not written by our sheets: odd and empty links, labels without a field behind them,
// a translation before any word. The window shows it, and every field can be clicked twice
// and right-clicked without harm.
TEST_F(EntryWindowTest, OddPagesAreShownAndClickedSafely) {
  Init();
  window.SetPreferredDisplay(0);
  CString html(
      "<html><body><p><a href=\"//intro\">Label</a><a href=\"collapsed\">c</a>"
      "<a href=\"T1-1-\">early</a><a href=\"//descr\"></a><a href=\"\">empty</a></p>"
      "<p><a href=\"collapsed//Gdescr\">x</a><a href=\"//GsyntaxComplex\">y</a>"
      "<a href=\"collapsedcollapsed//descr\">z</a><a href=\"S/\">w</a>"
      "<a href=\"//syntaxComplex/\">f</a><a name=\"anchor\">n</a></p></body></html>");
  ASSERT_EQ(window.ShowHTML(html, 0, 0, 4), 0);
  const std::size_t fields = Doc().Fields().size();
  ASSERT_GT(fields, 5u);
  for (const richtext::Field& f : std::vector<richtext::Field>(Doc().Fields())) {
    if (Doc().FieldText(f.id).empty()) continue;  // nothing to point at
    MouseOn(f.id, WM_LBUTTONDOWN);
    MouseOn(f.id, WM_LBUTTONDOWN);
    MouseOn(f.id, WM_RBUTTONDOWN);
    window.ChangeActiveField(f.id);
    window.TTSetCurrentText(f.id);
  }
  char link[] = "//syntaxComplex/";
  window.ShowSlotframe(link);
  EXPECT_EQ(Doc().Fields().size(), fields);
}

}  // namespace
}  // namespace entrywindow_test
