// The rich-text view over a real control: rendering calls, field selection and the keys.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/entrytextview.h"
#include "editing/numberfield.h"
#include "platform/classlib/clipboard.h"
#include "platform/classlib/winstyles.h"
#include "platform/richtext/control.h"
#include "platform/richtext/document.h"
#include "platform/richtext/dump.h"
#include "platform/richtext/tx32.h"
#include "platform/richtext/txmessages.h"

namespace {

using richtext::DocumentOf;

// Drives the view as a dialog would: a parent window, a control inside it and the view attached to
// that control. Rendering calls and key messages go in through the view; results are read from the
// control's document and from what the parent recorded. Fields get their ids in the order they are
// written, and selection, keys and click notifications refer to them by these ids, so most tests
// render the same small entry first. The recognition of number texts is checked separately at the
// end, without a window.
class CommandRecorder : public CWnd {
 public:
  std::vector<UINT> commands;         // from the view (no control window)
  std::vector<WPARAM> notifications;  // from the control window

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // A notification carries the control's window handle in lParam, a command from the view
    // carries 0. Commands are kept as the bare id, notifications as the whole wParam, because its
    // high word holds the notification code.
    if (lParam == 0)
      commands.push_back(LOWORD(wParam));
    else
      notifications.push_back(wParam);
    return TRUE;
  }
};

// Command ids by position. The key tests show four of them: 2 is sent for Delete on a sense, 4 for
// Delete on a translation, 6 for going back and 7 for going on. An entry of -1 sends nothing.
const int kEditorTable[10] = {308, 304, 306, 305, 307, 303, 1324, 1323, -1, -1};
// Has just positions 6 and 7, so Delete has no command to send.
const int kMergeTable[10] = {-1, -1, -1, -1, -1, -1, 1348, 1349, -1, -1};

// A dialog-like parent, a control made by the control library, and the view attached.
struct ViewFixture {
  // A null table selects the view's default constructor, which is given no commands at all.
  explicit ViewFixture(const int* table = kEditorTable) {
    richtext::ResetTx32ForTesting();
    parent.Create("Parent", "", WS_VISIBLE, RECT{0, 0, 600, 400}, nullptr, 0);
    view = table ? std::make_unique<CEntryTextView>(table) : std::make_unique<CEntryTextView>();
    control = Tx32CreateControl(parent.m_hWnd, 433, RECT{10, 10, 510, 310}, nullptr);
    CWnd::FromHandle(control)->ShowWindow(SW_SHOW);
    // Attached last, once the control exists and is shown; from here on the view is the permanent
    // window object for that handle.
    EXPECT_TRUE(view->AttachControl(control));
  }
  // Looks the document up through the control, so it can be used only while the control exists,
  // not after the view has been deleted.
  const richtext::Document& Doc() const { return *DocumentOf(control); }
  std::string Text() const { return richtext::DumpText(Doc()); }
  std::string Html() const { return richtext::DumpHtml(Doc()); }
  // SendMessage returns after the key has been handled, so the parent's record can be read
  // straight away.
  LRESULT Key(UINT key) const { return view->SendMessage(WM_KEYDOWN, key, 0); }

  // Declared before the view so that it is destroyed after it: the view takes the control down
  // while the parent window still exists.
  CommandRecorder parent;
  std::unique_ptr<CEntryTextView> view;
  HWND control = nullptr;
};

// A small entry as the renderers write it: headword, a sense with a translation, and sense 12.
void RenderEntry(CEntryTextView& v) {
  // Lets the numbering start at 1 again, which the ids noted beside the calls rely on.
  v.Clear();
  v.FieldText("Haus");  // 1
  v.NewLine();
  v.FieldText("1. ");   // 2
  v.FieldText("noun");  // 3
  v.NewLine();
  v.Indent(1);
  v.FieldText("1.1. ");  // 4
  v.FieldText("house");  // 5
  v.NewLine();
  v.FieldText("12. ");  // 6
}

TEST(EntryTextView, AttachingSetsTheControlUp) {
  ViewFixture f;
  EXPECT_EQ(CWnd::FromHandlePermanent(f.control), f.view.get());
  const richtext::ViewSettings* s = richtext::SettingsOf(f.control);
  EXPECT_EQ(s->viewMode, 2089u);
  EXPECT_EQ(s->scrollBars, 0x8006u);
  EXPECT_EQ(s->settings, 10u);
}

TEST(EntryTextView, RenderingNumbersFieldsFromOneAfterClear) {
  ViewFixture f;
  RenderEntry(*f.view);
  EXPECT_EQ(f.view->GetLastFieldId(), 6);
  // The dump writes a field as its id and text in brackets, with text outside fields left bare.
  EXPECT_EQ(f.Text(), "[1|Haus]\n[2|1. ][3|noun]\n[4|1.1. ][5|house]\n[6|12. ]");
  RenderEntry(*f.view);  // Clear empties the control: the ids start again
  EXPECT_EQ(f.view->GetLastFieldId(), 6);
  EXPECT_EQ(f.Text(), "[1|Haus]\n[2|1. ][3|noun]\n[4|1.1. ][5|house]\n[6|12. ]");
}

TEST(EntryTextView, ClearOnAnEmptyControlLeavesTheLastFieldId) {
  ViewFixture f;
  EXPECT_EQ(f.view->FieldText(""), 1);  // a field without text leaves the control empty
  f.view->Clear();
  // Clear resets the id only when the control holds text. The empty field took id 1 but left no
  // characters, so the id stays 1; once "x" is there, the next Clear brings it to 0.
  EXPECT_EQ(f.view->GetLastFieldId(), 1);
  f.view->Text("x");
  f.view->Clear();
  EXPECT_EQ(f.view->GetLastFieldId(), 0);
  EXPECT_EQ(f.view->GetWindowTextLength(), 0);
}

TEST(EntryTextView, FieldsInTheFieldColourAndTheColourRestored) {
  ViewFixture f;
  f.view->Text("a");
  f.view->FieldText("f");
  f.view->Text("b");
  f.view->SetColour(RGB(200, 0, 0));
  // Fields have their own colour, whatever is set at the time. Afterwards the earlier one is back:
  // "c" is red again, as "b" was uncoloured after the first field.
  f.view->FieldText("g");
  f.view->Text("c");
  // Colours just its own text, so "e" returns to the red set before.
  f.view->ColouredText("d", RGB(0, 0, 200));
  f.view->Text("e");
  EXPECT_EQ(f.Html(),
            "<p>a<a data-field=\"1\"><font color=\"#007d7d\">f</font></a>b"
            "<a data-field=\"2\"><font color=\"#007d7d\">g</font></a>"
            "<font color=\"#c80000\">c</font><font color=\"#0000c8\">d</font>"
            "<font color=\"#c80000\">e</font></p>\n");
}

TEST(EntryTextView, FormatSwitchesAndIndent) {
  ViewFixture f;
  f.view->Bold(1);
  f.view->Text("b");
  f.view->Bold(0);
  f.view->Italic(1);
  f.view->Text("i");
  f.view->Italic(0);
  f.view->Underline(1);
  f.view->Text("u");
  f.view->Underline(0);
  f.view->NewLine();
  // Called after NewLine, so it formats the paragraph just begun and leaves the one above without
  // a margin.
  f.view->Indent(0);
  f.view->Text("x");
  f.view->NewLine();
  f.view->Indent(1);
  f.view->Text("y");
  EXPECT_EQ(f.Html(),
            "<p><b>b</b><i>i</i><u>u</u></p>\n"
            "<p style=\"margin-left:200tw\">x</p>\n"
            "<p style=\"margin-left:300tw\">y</p>\n");
  // Paragraphs count from 0, so this is the one with "y". The value is read directly because the
  // HTML dump shows only the left margin.
  EXPECT_EQ(f.Doc().Paragraph(2).values[2], -100);
}

TEST(EntryTextView, AppendRawWritesAtTheEndWhereverTheCaretIs) {
  ViewFixture f;
  f.view->Text("ab");
  f.view->SelectField(0);  // caret to the start
  // Text goes in at the caret and lands before "ab", while AppendRaw goes to the end although the
  // caret is not there.
  f.view->Text(">");
  f.view->AppendRaw("<");
  EXPECT_EQ(f.Text(), ">ab<");
}

TEST(EntryTextView, SelectFieldSelectsItsCharactersAndMakesItCurrent) {
  ViewFixture f;
  RenderEntry(*f.view);
  EXPECT_EQ(f.view->SelectField(5), 1);
  EXPECT_EQ(f.view->GetCurrentFieldId(), 5);
  const richtext::Field* field = f.Doc().FindField(5);
  EXPECT_EQ(f.Doc().SelStart(), field->start);
  EXPECT_EQ(f.Doc().SelEnd(), field->end);
  // GetFieldText is given no length, so the buffer has the size of the longest field text.
  char text[richtext::kMaxFieldText] = {};
  f.view->GetFieldText(5, text);
  EXPECT_STREQ(text, "house");
  EXPECT_EQ(f.view->SelectField(99), 0);  // unknown: the control's answer
  // The id becomes current even though no such field was found, so a current id does not prove
  // that the field exists.
  EXPECT_EQ(f.view->GetCurrentFieldId(), 99);
}

TEST(EntryTextView, FocusReselectsTheCurrentField) {
  ViewFixture f;
  RenderEntry(*f.view);
  f.view->SelectField(3);
  int none[2] = {0, 0};
  // Moves the selection to the start by a control message instead of SelectField. The view's
  // current field stays 3, and that is what SetFocus selects again.
  f.view->SendMessage(richtext::TX_SETSEL, 1, reinterpret_cast<LPARAM>(none));
  f.view->SetFocus();
  EXPECT_EQ(f.Doc().SelStart(), f.Doc().FindField(3)->start);
  EXPECT_EQ(f.Doc().SelEnd(), f.Doc().FindField(3)->end);
}

struct KeyCase {
  const char* name;
  int field;  // current field before the key
  UINT key;
  // The complete list expected at the parent; empty means the key must send nothing.
  std::vector<UINT> commands;
};

class EditorKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditorKeys, SendTheTableCommandsToTheParent) {
  ViewFixture f;
  RenderEntry(*f.view);
  // Field 0 in a case means that no field is selected before the key.
  if (GetParam().field) f.view->SelectField(GetParam().field);
  f.Key(GetParam().key);
  EXPECT_EQ(f.parent.commands, GetParam().commands);
  // Delete only asks the parent to act; the view's own text stays as rendered.
  EXPECT_EQ(f.Text(), "[1|Haus]\n[2|1. ][3|noun]\n[4|1.1. ][5|house]\n[6|12. ]");
}

// What Delete sends depends on the current field's text and on the one before it. Field 5,
// "house", follows "1.1. " and counts as that translation, whereas field 3, "noun", follows the
// sense number "1. " and sends nothing. "12. " shows that a sense number may have more than one
// digit.
INSTANTIATE_TEST_SUITE_P(
    EditorTable, EditorKeys,
    ::testing::Values(KeyCase{"RightIsNext", 1, VK_RIGHT, {1323}},
                      KeyCase{"DownIsNext", 1, VK_DOWN, {1323}},
                      KeyCase{"LeftIsPrevious", 3, VK_LEFT, {1324}},
                      KeyCase{"UpIsPrevious", 3, VK_UP, {1324}},
                      KeyCase{"DeleteOnSenseNumber", 2, VK_DELETE, {306}},
                      KeyCase{"DeleteOnTranslationNumber", 4, VK_DELETE, {307}},
                      KeyCase{"DeleteOnTheFieldAfterATranslationNumber", 5, VK_DELETE, {307}},
                      KeyCase{"DeleteOnSenseTwelve", 6, VK_DELETE, {306}},
                      KeyCase{"DeleteOnPlainField", 3, VK_DELETE, {}},
                      KeyCase{"DeleteWithoutCurrentField", 0, VK_DELETE, {}},
                      KeyCase{"OtherKey", 2, VK_RETURN, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryTextView, MergeTableSendsOnlyItsNavigation) {
  ViewFixture f(kMergeTable);
  RenderEntry(*f.view);
  // The fields on which the editor table does send a command for Delete.
  for (int field : {2, 4, 5, 6}) {
    f.view->SelectField(field);
    f.Key(VK_DELETE);
  }
  EXPECT_TRUE(f.parent.commands.empty());
  f.Key(VK_DOWN);
  f.Key(VK_LEFT);
  // Down gives position 7 and Left position 6 of the merge table, in the order the keys were
  // pressed.
  EXPECT_EQ(f.parent.commands, (std::vector<UINT>{1349, 1348}));
}

TEST(EntryTextView, DefaultTableSendsNothing) {
  ViewFixture f(nullptr);
  RenderEntry(*f.view);
  f.view->SelectField(2);
  for (UINT key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_DELETE}) f.Key(key);
  EXPECT_TRUE(f.parent.commands.empty());
}

TEST(EntryTextView, TypingAndCopyingChangeNothing) {
  ViewFixture f;
  RenderEntry(*f.view);
  const std::string before = f.Text();
  // A known text to start from: a copy that got through would replace it with "house".
  SetClipboardText("clip");
  // With a field selected, a typed character that got through would overwrite it and show up in
  // the dump.
  f.view->SelectField(5);
  f.view->SendMessage(WM_CHAR, 'x');
  // Backspace reaches a window both as a key message and as a character, so both are tried.
  f.view->SendMessage(WM_KEYDOWN, 8);  // Backspace
  f.view->SendMessage(WM_CHAR, 8);
  f.view->SendMessage(WM_KEYUP, 'X');
  f.view->SendMessage(WM_CHAR, 3);        // Ctrl+C
  f.view->SendMessage(WM_KEYDOWN, 0x2D);  // Insert (with Ctrl)
  EXPECT_EQ(f.view->SendMessage(WM_COPY), 0);
  EXPECT_EQ(f.Text(), before);
  std::string clip;
  ASSERT_TRUE(GetClipboardText(clip));
  EXPECT_EQ(clip, "clip");
}

TEST(EntryTextView, FieldClicksReachTheParentThroughTheView) {
  ViewFixture f;
  RenderEntry(*f.view);
  // Field 3 ("noun") starts at column 3 of the second line (16 pixels a line, 8 a character).
  f.view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3 * 8 + 1, 16 + 2));
  f.view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(3 * 8 + 1, 16 + 2));
  // The first message reports a click and the double click a choice, each with field id 3 in the
  // low word.
  EXPECT_EQ(f.parent.notifications,
            (std::vector<WPARAM>{MAKEWPARAM(3, richtext::TXN_FIELDCLICKED),
                                 MAKEWPARAM(3, richtext::TXN_FIELDCHOSEN)}));
  EXPECT_TRUE(f.parent.commands.empty());
}

TEST(EntryTextView, DeletingTheViewDestroysTheControl) {
  ViewFixture f;
  // Copied first, because the check needs the handle after the view is gone.
  const HWND control = f.control;
  f.view.reset();
  EXPECT_FALSE(IsWindow(control));
}

struct NumberCase {
  const char* text;
  editing::NumberField kind;
};

class NumberFields : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFields, AreRecognised) {
  EXPECT_EQ(editing::ClassifyNumberField(GetParam().text), GetParam().kind) << GetParam().text;
}

// A sense is digits and a dot, a translation two such groups, with at most a space after them.
// "123." passes without the space; "1. house" fails for the text that follows, "3.5 inch" because
// no dot closes its second number, and ".1. " because the first number is missing. Empty and null
// texts are accepted as input and give None.
INSTANTIATE_TEST_SUITE_P(Texts, NumberFields,
                         ::testing::Values(NumberCase{"1. ", editing::NumberField::Sense},
                                           NumberCase{"12. ", editing::NumberField::Sense},
                                           NumberCase{"123.", editing::NumberField::Sense},
                                           NumberCase{"2.1. ", editing::NumberField::Translation},
                                           NumberCase{"12.10. ", editing::NumberField::Translation},
                                           NumberCase{"3.5 inch", editing::NumberField::None},
                                           NumberCase{"1.a", editing::NumberField::None},
                                           NumberCase{"1. house", editing::NumberField::None},
                                           NumberCase{".1. ", editing::NumberField::None},
                                           NumberCase{"house", editing::NumberField::None},
                                           NumberCase{"", editing::NumberField::None},
                                           NumberCase{nullptr, editing::NumberField::None}));

}  // namespace
