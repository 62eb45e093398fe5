// The entry window: creating the control, the link vocabulary, the display mask and the
// display pass over pages rendered through the real sheets, collapsing and expanding,
// colours, icons and the preferred-translation arrow.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "display/hvvw.h"
#include "entrywindow_fixture.h"
#include "platform/classlib/clipboard.h"
#include "platform/richtext/txtextcontrol.h"

namespace entrywindow_test {
namespace {

using richtext::Document;

// InterpretLink splits a field's link into three results: the kind as return value, the display
// state, and the link text without its "collapsed" prefix. The table fixes the order of its
// checks. "collapsedleer" is no match for "leer" while it still has its prefix, so what remains
// falls to the first-character rule and gives 64 instead of 256.
TEST(InterpretLink, KindsAndStates) {
  struct Case {
    const char* link;
    int kind;
    int state;
    const char* text;
  };
  // State 100 is a collapsed field and 200 a shown one; a G after the slashes marks the picture of
  // a kind and adds 200. So "collapsed//GsyntaxComplex" gives kind 2 with state 300, and
  // "//GsyntaxComplex" the same kind with 400. An empty link counts as collapsed. A T needs digits
  // and then a hyphen to be a translation: "T12-f3" is 128, "T12a" is 0.
  const Case cases[] = {
      {"leer", 256, 100, "leer"},
      {"collapsedleer", 64, 100, "leer"},  // "leer" is tested before the prefix goes
      {"", 0, 100, ""},
      {"collapsed", 0, 100, ""},
      {"S117/1", 64, 200, "S117/1"},
      {"T12-f3", 128, 200, "T12-f3"},
      {"T1-2-", 128, 200, "T1-2-"},
      {"collapsedT1-2-", 128, 100, "T1-2-"},
      {"T12a", 0, 200, "T12a"},
      {"Tx", 0, 200, "Tx"},
      {"T", 0, 200, "T"},
      {"?!.", 0, 200, "?!."},
      {"//REVTRANS", 2048, 200, "//REVTRANS"},
      {"//revtranslist", 4096, 200, "//revtranslist"},
      {"//wortart", 8192, 200, "//wortart"},
      {"//default", 16384, 200, "//default"},
      {"//text2speech", 1024, 200, "//text2speech"},
      {"//syntaxSimple", 1, 200, "//syntaxSimple"},
      {"//syntaxComplex/1.1", 2, 200, "//syntaxComplex/1.1"},
      {"a//syntaxComplex", 64, 200, "a//syntaxComplex"},  // the first-character rule wins
      {"//semtype", 4, 200, "//semtype"},
      {"//tcondition", 8, 200, "//tcondition"},
      {"collapsed//subjarea", 16, 100, "//subjarea"},
      {"//descr", 32, 200, "//descr"},
      {"//termdbname", 16384, 200, "//termdbname"},
      {"//termdbnameuser", 16385, 200, "//termdbnameuser"},
      {"//termdbnameadd", 16386, 200, "//termdbnameadd"},
      {"//intro", 512, 200, "//intro"},
      {"//GsyntaxComplex", 2, 400, "//GsyntaxComplex"},
      {"collapsed//GsyntaxComplex", 2, 300, "//GsyntaxComplex"},
      {"collapsed//GsyntaxSimple", 1, 300, "//GsyntaxSimple"},
      {"//Gdescr", 32, 400, "//Gdescr"},
      {"//Gintro", 512, 400, "//Gintro"},
      {"//nothing", 0, 200, "//nothing"},
  };
  // No InitTX here: reading a link needs no control.
  OpenWindow window;
  for (const Case& c : cases) {
    // Starts with a wrong text, so a case in which InterpretLink leaves its output untouched
    // fails, the empty links included.
    CString text("stale");
    int state = 0;
    EXPECT_EQ(window.InterpretLink(CString(c.link), text, &state), c.kind) << c.link;
    EXPECT_EQ(state, c.state) << c.link;
    EXPECT_EQ(text, CString(c.text)) << c.link;
  }
  // The picture test looks through the "collapsed" prefix, so a picture field is recognised in
  // either state.
  EXPECT_TRUE(window.IsPictureField(CString("collapsed//GsyntaxSimple")));
  EXPECT_TRUE(window.IsPictureField(CString("//Gdescr")));
  EXPECT_FALSE(window.IsPictureField(CString("//descr")));
  EXPECT_FALSE(window.IsPictureField(CString("T1")));
}

// The hidden kinds are the bits of 16447 (16384 + 63) that the mask does not show. 63 leaves 16384
// hidden, 0x403F leaves nothing, and ~0x20 leaves 32. Bits outside 16447, such as 64, 128 and 512,
// have no effect, so showing just those still counts as everything hidden.
TEST(DisplayMask, HiddenKindsAndAllFieldsHidden) {
  struct Case {
    long shown;
    unsigned hidden;
    int allHidden;
  };
  for (const Case& c : {Case{63, 16384, 0}, Case{0, 16447, 1}, Case{0x403F, 0, 0},
                        Case{~0x20L, 32, 0}, Case{64 | 128 | 512, 16447, 1}}) {
    // The mask is worked out without a control, so an owner can set it before or after InitTX.
    TXWindow window;
    window.SetPreferredDisplay(c.shown);
    EXPECT_EQ(window.m_HiddenKinds, c.hidden) << c.shown;
    EXPECT_EQ(window.AllFieldsHidden(), c.allHidden) << c.shown;
  }
}

TEST(HvvwValue, DefaultCopyAndAssignment) {
  hvvw none;
  EXPECT_EQ(none.m_Number, 0);
  hvvw seven;
  seven.m_Number = 7;
  const hvvw copy(seven);
  EXPECT_EQ(copy.m_Number, 7);
  hvvw assigned;
  // The assignment must return its own left side, not a copy, which is why the addresses are
  // compared.
  EXPECT_EQ(&(assigned = seven), &assigned);
  EXPECT_EQ(assigned.m_Number, 7);
}

// The id passed to InitTX chooses the sort of control: 1000 makes a class control object, which
// m_pTX then holds. The test pins the settings that InitTX applies before any page is shown.
TEST_F(EntryWindowTest, InitCreatesAClassControlWithItsSettings) {
  Init(1000);
  ASSERT_NE(window.GetTXHwnd(), nullptr);
  EXPECT_NE(window.GetTXCtrl(), nullptr);
  EXPECT_TRUE(window.m_bTXObject);
  EXPECT_EQ(window.m_pTX->m_hWnd, window.GetTXHwnd());
  EXPECT_EQ(::GetParent(window.GetTXHwnd()), parent.m_hWnd);
  const richtext::ViewSettings* view = richtext::SettingsOf(window.GetTXHwnd());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->background, RGB(249, 243, 231));
  EXPECT_EQ(view->viewMode, 6177u);
  EXPECT_EQ(view->scrollBars, 0x8006u);
  EXPECT_STREQ(view->font.lfFaceName, "Trebuchet MS");
  EXPECT_EQ(view->font.lfHeight, 18);
  // 16444 is 16384 + 32 + 16 + 8 + 4: the kinds that have an intro label in front, which must
  // collapse and expand with them. The two frame kinds, 1 and 2, are not in it.
  EXPECT_EQ(window.m_IntroKinds, 16444u);
  EXPECT_EQ(window.m_pParent, &parent);
  EXPECT_EQ(CString(window.m_WorkingDir), helpers.GetWorkingDir());
  EXPECT_EQ(window.m_LoadDesc.version, richtext::kTxVersion);
  EXPECT_STREQ(reinterpret_cast<const char*>(window.m_LoadDesc.font + 54), "Trebuchet MS");
}

// An id other than 1000 gives a bare control window: there is no class object to ask for, and the
// view mode differs from that of the class control. Code that works on the control must therefore
// go through its window handle.
TEST_F(EntryWindowTest, InitMakesAPlainControlForAnyOtherId) {
  Init(1010);
  EXPECT_FALSE(window.m_bTXObject);
  EXPECT_EQ(window.GetTXCtrl(), nullptr);
  EXPECT_EQ(richtext::SettingsOf(window.GetTXHwnd())->viewMode, 2089u);
  // The plain control works like the class control.
  EXPECT_EQ(Show(kBank), 0);
  EXPECT_NE(Doc().Text().find("bench"), std::string::npos);
}

// The owner may attach the window object to a plain control window: the control still
// answers its messages.
TEST_F(EntryWindowTest, AttachedToAPlainControlTheControlStillAnswers) {
  Init(1010);
  ASSERT_TRUE(window.SubclassWindow(window.GetTXHwnd()));
  // The mask takes effect when a page is displayed, so it has to be set before Show. With 0 the
  // description starts out collapsed, and the click below has something to expand.
  window.SetPreferredDisplay(0);
  ASSERT_EQ(Show(kBank), 0);
  EXPECT_EQ(LinkOf(FieldByLink("//descr")), "collapsed//descr");
  EXPECT_EQ(MouseOn(FieldByLink("T1-1-"), WM_LBUTTONDOWN), 1);
  EXPECT_EQ(LinkOf(FieldByLink("//descr")), "//descr");
  // Lets go of the control's window before the fixture tears down, so the window object is no
  // longer attached when it is destroyed.
  window.UnsubclassWindow();
}

// A second InitTX replaces the control: the class control object of the first call goes
// with its window, and a plain control made next is not taken for one.
TEST_F(EntryWindowTest, InitTwiceReplacesTheControl) {
  Init(1000);
  const HWND first = window.GetTXHwnd();
  ASSERT_EQ(window.InitTX(&parent, 1000, kControlRect), 1);
  EXPECT_NE(window.GetTXHwnd(), first);
  EXPECT_FALSE(::IsWindow(first));
  // The class object must belong to the new window; one left from the first call would refer to a
  // window that is gone.
  EXPECT_EQ(window.m_pTX->m_hWnd, window.GetTXHwnd());

  const HWND second = window.GetTXHwnd();
  ASSERT_EQ(window.InitTX(&parent, 1010, kControlRect), 1);
  EXPECT_FALSE(::IsWindow(second));
  EXPECT_FALSE(window.m_bTXObject);
  EXPECT_EQ(window.GetTXCtrl(), nullptr);
  // The new plain control has to take a page under the mask in force and then again under a
  // changed one, where the descriptions collapse.
  ASSERT_EQ(Show(kBank), 0);
  window.SetPreferredDisplay(0);
  ASSERT_EQ(Show(kBank), 0);
  EXPECT_EQ(LinkOf(FieldByLink("//descr")), "collapsed//descr");
}

// The parent dialog destroys the control with itself; the window object that outlives it
// then has no control to show on or to hand messages to.
TEST_F(EntryWindowTest, AControlDestroyedWithItsParentIsNotUsed) {
  for (const UINT id : {1000u, 1010u}) {
    SCOPED_TRACE(id);
    // A parent of its own for each round, since it is destroyed halfway through while the
    // fixture's parent must live on.
    RecordingParent dialog;
    dialog.Create("EntryParent", "", 0, RECT{0, 0, 800, 600}, nullptr, 0);
    OpenWindow entry;
    ASSERT_EQ(entry.InitTX(&dialog, id, kControlRect), 1);
    OpenHelpers source;
    entry.setXMLSource(&source);
    source.XMLEntry(Ansi(kBank));
    CString unused;
    source.XML2HTML(CString(), unused);
    CString html = source.m_html;
    ASSERT_EQ(entry.ShowHTML(html, 0, 0, 4), 0);
    // Leaves a sense and a preferred translation noted in the window object, so that ShowPreferred
    // below has work pending and must notice for itself that the control is gone.
    ASSERT_EQ(entry.HighLightPreferred(CString("S117/1"), nullptr, 0), 0);
    // Destroying the parent destroys its child windows too, so the control goes without the window
    // object being asked.
    dialog.DestroyWindow();

    EXPECT_EQ(entry.ShowHTML(html, 0, 0, 4), -1);
    MSG msg{};
    msg.hwnd = entry.GetTXHwnd();
    msg.message = WM_PAINT;
    EXPECT_EQ(entry.PreTranslateMessage(&msg), 0);
    // There is no result to check; the call just has to return without using the destroyed
    // control.
    entry.ShowPreferred();
    RECT rect{0, 0, 100, 100};
    EXPECT_EQ(entry.adjustTX(&rect), 0);
  }
}

// One failed creation is absorbed: the second attempt makes the control, and InitTX reports
// success as usual.
TEST_F(EntryWindowTest, PlainControlIsTriedTwice) {
  richtext::FailNextCreationsForTesting(1);
  EXPECT_EQ(window.InitTX(&parent, 1010, kControlRect), 1);
  EXPECT_NE(window.GetTXHwnd(), nullptr);
}

TEST_F(EntryWindowTest, PlainControlThatCannotBeMadeIsReported) {
  // Both attempts of a plain control fail. The message box has to be announced before InitTX runs,
  // because the driver answers it during the call.
  richtext::FailNextCreationsForTesting(2);
  UiDriver::Current().ExpectMessageBox(
      IDOK, "Could not create TX control: ErrNum: 1002, Module: 2, GroupCode: 1");
  EXPECT_EQ(window.InitTX(&parent, 1010, kControlRect), 0);
  EXPECT_EQ(window.GetTXHwnd(), nullptr);
}

TEST_F(EntryWindowTest, ClassControlThatCannotBeMadeGivesZeroSilently) {
  // A single failure is enough here: the class control gets no second attempt, and the caller
  // learns of it from the 0 alone.
  richtext::FailNextCreationsForTesting(1);
  EXPECT_EQ(window.InitTX(&parent, 1000, kControlRect), 0);
  EXPECT_TRUE(UiDriver::Current().MessageBoxes().empty());
}

TEST_F(EntryWindowTest, OldControlLibraryIsRefused) {
  // A library that reports 1011 is refused and its number is kept in the load record. One that
  // reports 0 is refused as well, but the record then holds 1012. The result is -1, distinct from
  // the 0 of a control that could not be created.
  for (const DWORD version : {DWORD{1011}, DWORD{0}}) {
    richtext::SetVersionForTesting(version);
    // A new window object for each version, so the load record of the first round cannot show
    // through in the second.
    OpenWindow fresh;
    EXPECT_EQ(fresh.InitTX(&parent, 1000, kControlRect), -1) << version;
    EXPECT_EQ(fresh.GetTXHwnd(), nullptr);
    EXPECT_EQ(fresh.m_LoadDesc.version, version == 0 ? 1012 : 1011);
  }
}

// The icon size is stored before the page is checked, so a refused call still changes it.
TEST_F(EntryWindowTest, EmptyHtmlIsRefusedButKeepsTheIconSize) {
  Init();
  CString empty;
  EXPECT_EQ(window.ShowHTML(empty, 0, 5, 8), -1);
  EXPECT_EQ(window.m_IconSize, 8);
  EXPECT_EQ(window.EndOfLastField(), 0u);
}

TEST_F(EntryWindowTest, WorkingFolderPlaceholderBecomesTheLibrarysFolder) {
  Init();
  CString html("<html><body><p><img src=\"__LumoDictWorkingDir\\Img\\a.png\">x</p></body></html>");
  // The placeholder alone is replaced; the backslash that follows it in the page stays and becomes
  // part of the path.
  ASSERT_EQ(window.ShowHTML(html, 0, 0, 4), 0);
  ASSERT_EQ(Doc().Pictures().size(), 1u);
  EXPECT_EQ(Doc().Pictures()[0].path, std::string(window.m_WorkingDir) + "\\Img\\a.png");
  // The page text is dropped once it is on display.
  EXPECT_TRUE(window.m_HTMLToShow.IsEmpty());
}

// With the look-up window's mask only the dictionary names would be hidden: the page keeps
// its texts, words and labels get their colours.
TEST_F(EntryWindowTest, DisplayPassColoursWordsAndLabels) {
  Init();
  window.SetPreferredDisplay(63);
  ASSERT_EQ(Show(kBank), 0);
  const int word = FieldByLink("S117/1");
  EXPECT_EQ(TextOf(word), "Bank");
  const Document& doc = Doc();
  const auto colourOf = [&](int field) {
    const richtext::CharFormat& f = doc.FormatAt(doc.FindField(field)->start);
    // Fields without a colour of their own are mapped to 0xFFFFFFFF. RGB leaves the top byte zero,
    // so this value cannot be mistaken for a real colour.
    return f.autoColour ? COLORREF(0xFFFFFFFF) : f.colour;
  };
  EXPECT_EQ(colourOf(word), RGB(96, 96, 97));
  EXPECT_EQ(colourOf(FieldByLink("//wortart")), RGB(0, 0, 153));
  EXPECT_EQ(colourOf(FieldByLink("//intro")), RGB(0, 0, 153));
  EXPECT_EQ(colourOf(FieldByLink("T1-1-")), COLORREF(0xFFFFFFFF));  // translations keep theirs
  EXPECT_EQ(TextOf(FieldByLink("//descr")), "Geld");
  EXPECT_EQ(doc.FindField(word)->attributes, 5122);
  // Nothing stays selected after the pass.
  EXPECT_EQ(doc.SelStart(), 0);
  EXPECT_EQ(doc.SelEnd(), 0);
  EXPECT_EQ(window.LastField(), static_cast<UINT>(doc.Fields().back().id));
  EXPECT_EQ(window.EndOfLastField(), 0u);
}

// Collapsing moves a field's text into its data, leaves one blank as its text and puts "collapsed"
// in front of its link. The stored text ends in exactly one blank: "Finanzen" gains one,
// "Sachgebiet: " already has it.
TEST_F(EntryWindowTest, HiddenKindsAreCollapsedWithTheirIntroLabel) {
  Init();
  window.SetPreferredDisplay(0);
  ASSERT_EQ(Show(kBank), 0);
  const int subject = FieldByLink("//subjarea");
  EXPECT_EQ(LinkOf(subject), "collapsed//subjarea");
  EXPECT_EQ(TextOf(subject), " ");
  EXPECT_EQ(DataOf(subject), "Finanzen ");  // one blank appended
  // Field ids follow the order on the page, so the label of a field is the one with the id before
  // it.
  const int intro = subject - 1;
  EXPECT_EQ(LinkOf(intro), "collapsed//intro");
  EXPECT_EQ(DataOf(intro), "Sachgebiet: ");  // already ends in a blank
  const int description = FieldByLink("//descr");
  EXPECT_EQ(LinkOf(description), "collapsed//descr");
  EXPECT_EQ(DataOf(description), "Geld ");
  // Simple frames have no intro label: the field in front (its picture) is left alone
  // apart from being collapsed itself.
  const int frame = FieldByLink("//syntaxSimple");
  EXPECT_EQ(LinkOf(frame), "collapsed//syntaxSimple");
  EXPECT_EQ(LinkOf(frame - 1), "collapsed//GsyntaxSimple");
  // Words, translations and parts of speech are never hidden.
  EXPECT_EQ(TextOf(FieldByLink("T1-2-")), "bench");
  // The kinds of words (64), translations (128) and parts of speech (8192) have no bit in 16447,
  // so even a mask of 0 leaves them shown.
  EXPECT_EQ(LinkOf(FieldByLink("//wortart")), "//wortart");
}

// Dictionary names: the look-up window's mask hides all three kinds, with their labels; shown,
// the user's and the added dictionary's names get their colours.
TEST_F(EntryWindowTest, DictionaryNamesByKind) {
  // The kind attribute decides the link: none gives //termdbname, "user" gives //termdbnameuser
  // and "add" gives //termdbnameadd. Their kinds 16384, 16385 and 16386 share the bit 16384, so
  // that one bit of the mask shows or hides all three.
  const std::string entry = R"(<dict><entry><sourcelemma>Bank</sourcelemma>
<sense sid="1"><entryid>1</entryid><termdbname>Basis</termdbname>
<trans tid="-1-"><entryid>1.1</entryid><targetlemma>bank</targetlemma></trans></sense>
<sense sid="2"><entryid>2</entryid><termdbname kind="user">Meins</termdbname>
<trans tid="-1-"><entryid>2.1</entryid><targetlemma>bench</targetlemma></trans></sense>
<sense sid="3"><entryid>3</entryid><termdbname kind="add">Dazu</termdbname>
<trans tid="-1-"><entryid>3.1</entryid><targetlemma>shore</targetlemma></trans></sense>
</entry></dict>)";
  Init();
  window.SetPreferredDisplay(63);
  ASSERT_EQ(Show(entry), 0);
  for (const char* link : {"//termdbname", "//termdbnameuser", "//termdbnameadd"}) {
    const int name = FieldByLink(link);
    EXPECT_EQ(LinkOf(name), std::string("collapsed") + link);
    EXPECT_EQ(LinkOf(name - 1), "collapsed//intro");
  }
  window.SetPreferredDisplay(63 | 16384);
  // Shown again because a changed mask does not touch the page already on display.
  ASSERT_EQ(Show(entry), 0);
  const auto colourOf = [&](const char* link) {
    return Doc().FormatAt(Doc().FindField(FieldByLink(link))->start).colour;
  };
  EXPECT_EQ(colourOf("//termdbnameuser"), RGB(153, 0, 0));
  EXPECT_EQ(colourOf("//termdbnameadd"), RGB(102, 51, 51));
  // The name without a kind attribute keeps the automatic colour.
  EXPECT_TRUE(Doc().FormatAt(Doc().FindField(FieldByLink("//termdbname"))->start).autoColour);
}

TEST_F(EntryWindowTest, CollapseAndExpandRoundTrip) {
  Init();
  window.SetPreferredDisplay(63);
  ASSERT_EQ(Show(kBank), 0);
  const int description = FieldByLink("//descr");
  // The caller passes the kind and the current link. "Geld" is stored as "Geld " and the field is
  // left with a single blank.
  window.CollapseField(32, description, CString("//descr"));
  EXPECT_EQ(LinkOf(description), "collapsed//descr");
  EXPECT_EQ(TextOf(description), " ");
  EXPECT_EQ(DataOf(description), "Geld ");
  window.ExpandField(description, CString("collapsed//descr"));
  EXPECT_EQ(LinkOf(description), "//descr");
  // The appended blank stays after expanding: the text is now "Geld ", not the "Geld" of the page.
  // The data is emptied, so a further collapse starts afresh.
  EXPECT_EQ(TextOf(description), "Geld ");
  EXPECT_EQ(DataOf(description), "");
  window.CollapseField(32, 0, CString("//descr"));  // field 0: nothing
  // ChangeActiveField toggles, and acts on the next field when given a picture field.
  EXPECT_EQ(window.ChangeActiveField(description), 1);
  EXPECT_EQ(LinkOf(description), "collapsed//descr");
  EXPECT_EQ(window.ChangeActiveField(description), 1);
  EXPECT_EQ(LinkOf(description), "//descr");
  const int frame = FieldByLink("//syntaxSimple");
  // Given the picture, the call toggles the frame behind it, and the picture's own link follows,
  // so the two stay in the same state.
  EXPECT_EQ(window.ChangeActiveField(frame - 1), 1);
  EXPECT_EQ(LinkOf(frame), "collapsed//syntaxSimple");
  EXPECT_EQ(LinkOf(frame - 1), "collapsed//GsyntaxSimple");
  // Ids run from 1 to LastField; 0 and the id after the last are refused with 0.
  EXPECT_EQ(window.ChangeActiveField(0), 0);
  EXPECT_EQ(window.ChangeActiveField(static_cast<int>(window.LastField()) + 1), 0);
}

TEST_F(EntryWindowTest, ToggleFieldsStopsAtTheNextTranslationAndShowsIcons) {
  Init();
  // With everything collapsed at first, the first toggle has to expand and the second to collapse.
  window.SetPreferredDisplay(0);
  ASSERT_EQ(Show(kBank), 0);
  const int word = FieldByLink("S117/1");
  const int subject = FieldByLink("//subjarea");
  const int frame = FieldByLink("//syntaxSimple");
  // The word's own fields: intro label, subject area and frame expand (3); the frame's
  // picture gets its icon; the translations' descriptions stay collapsed.
  EXPECT_EQ(window.ToggleFields(word), 3);
  EXPECT_EQ(TextOf(subject), "Finanzen ");
  EXPECT_EQ(LinkOf(subject - 1), "//intro");
  EXPECT_EQ(LinkOf(frame - 1), "//GsyntaxSimple");
  EXPECT_EQ(TextOf(frame - 1), "  ");
  const auto& pictures = Doc().Pictures();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].path, std::string(window.m_WorkingDir) + "Img\\m.png");
  EXPECT_EQ(pictures[0].flags, 768);
  EXPECT_EQ(LinkOf(FieldByLink("//descr")), "collapsed//descr");
  // Again: the hidden kinds collapse (intro with them); the shown picture collapses too,
  // uncounted.
  EXPECT_EQ(window.ToggleFields(word), 2);
  EXPECT_EQ(LinkOf(subject), "collapsed//subjarea");
  EXPECT_EQ(LinkOf(subject - 1), "collapsed//intro");
  EXPECT_EQ(LinkOf(frame - 1), "collapsed//GsyntaxSimple");
}

TEST_F(EntryWindowTest, FieldIconsByKind) {
  Init();
  window.SetPreferredDisplay(63);
  ASSERT_EQ(Show(kBank), 0);
  const int picture = FieldByLink("//GsyntaxSimple");
  // Kind 1024 has no icon, so nothing is inserted and the result is -1.
  EXPECT_EQ(window.ShowFieldIcon(picture, 1024, CString("collapsed//Gtext2speech")), -1);
  // The kind and link passed in decide the icon and the new link, not what the field held: a
  // //GsyntaxSimple field becomes //Gsemtype here. The result is the position of the inserted
  // icon, one after the start of the field.
  const int position = window.ShowFieldIcon(picture, 4, CString("collapsed//Gsemtype"));
  EXPECT_EQ(position, Doc().FindField(picture)->start + 1);
  EXPECT_EQ(LinkOf(picture), "//Gsemtype");
  EXPECT_EQ(Doc().Pictures().back().path, std::string(window.m_WorkingDir) + "Img\\pfeilblau.png");
}

// A kind with a colour needs a field that can be selected, so ids -1 and 999 fail. A kind without
// one, such as 32, succeeds before the field matters.
TEST_F(EntryWindowTest, LinkStyleNeedsASelectableField) {
  Init();
  window.SetPreferredDisplay(63);
  ASSERT_EQ(Show(kBank), 0);
  EXPECT_FALSE(window.SetLinkStyle(-1, 64));
  EXPECT_FALSE(window.SetLinkStyle(999, 512));
  EXPECT_TRUE(window.SetLinkStyle(999, 32));  // kinds without a colour are left alone
  const int name = FieldByLink("//wortart");
  // The colour follows the kind passed in, not the field's link: a part of speech gets the colour
  // of an added dictionary's name.
  EXPECT_TRUE(window.SetLinkStyle(name, 16386));
  EXPECT_EQ(Doc().FormatAt(Doc().FindField(name)->start).colour, RGB(102, 51, 51));
}

// The number picks a translation within the sense: 0 gives the first and 2 the second. S118/2 has
// one translation, so 2 finds nothing there, just as an unknown sense does. An icon size of 4
// takes pfeil.png and 8 takes pfeil14.png.
TEST_F(EntryWindowTest, PreferredTranslationGetsTheArrow) {
  struct Case {
    const char* sense;
    int n;
    int iconSize;
    const char* translation;  // nullptr: no arrow
    const char* icon;
  };
  for (const Case& c :
       {Case{"S117/1", 0, 4, "bank", "Img\\pfeil.png"},
        Case{"S117/1", 2, 8, "bench", "Img\\pfeil14.png"},
        Case{"S118/2", 0, 4, "shore", "Img\\pfeil.png"}, Case{"S118/2", 2, 4, nullptr, nullptr},
        Case{"S999/9", 0, 4, nullptr, nullptr}}) {
    // A new window for each case, so the picture count and the remembered fields come from this
    // case alone.
    OpenWindow fresh;
    ASSERT_EQ(fresh.InitTX(&parent, 1000, kControlRect), 1);
    helpers.SetFontSize(6);
    CString html;
    helpers.XML2HTML(Ansi(kBank), html);
    ASSERT_EQ(fresh.ShowHTML(html, 0, 0, c.iconSize), 0);
    const Document& doc = *richtext::DocumentOf(fresh.GetTXHwnd());
    const int result = fresh.HighLightPreferred(CString(c.sense), nullptr, c.n);
    if (!c.translation) {
      // When nothing is found, no field is remembered and the page gets no picture.
      EXPECT_EQ(result, -1) << c.sense << c.n;
      EXPECT_EQ(fresh.m_PreferredField, 0u);
      EXPECT_TRUE(doc.Pictures().empty());
      continue;
    }
    EXPECT_EQ(result, 0) << c.sense << c.n;
    const richtext::Field* preferred = doc.FindField(static_cast<int>(fresh.m_PreferredField));
    ASSERT_NE(preferred, nullptr);
    EXPECT_EQ(doc.FieldText(preferred->id), c.translation);
    ASSERT_EQ(doc.Pictures().size(), 1u);
    EXPECT_EQ(doc.Pictures()[0].path, std::string(fresh.m_WorkingDir) + c.icon);
    // Two places in front of the translation: in the room the page leaves for it.
    EXPECT_EQ(doc.Pictures()[0].position, preferred->start - 1);
    EXPECT_TRUE(doc.FindField(preferred->id - 1)->marked);
    EXPECT_EQ(doc.SelStart(), doc.SelEnd());
    EXPECT_NE(fresh.m_SenseField, 0u);
    // ShowPreferred uses up the remembered fields: both are 0 afterwards, so a second call has
    // nothing left to scroll to.
    fresh.ShowPreferred();
    EXPECT_EQ(fresh.m_SenseField, 0u);
    EXPECT_EQ(fresh.m_PreferredField, 0u);
  }
}

TEST_F(EntryWindowTest, TallTextIsScrolledAndSizedByTheRectangle) {
  Init();
  window.SetPreferredDisplay(63);
  std::string many = "<dict><entry><sourcelemma>Bank</sourcelemma>";
  // Forty senses, numbered so that the word link of sense i is "S" + i + "/" + i; the last is the
  // S40/40 looked up below.
  for (int i = 1; i <= 40; ++i) {
    many += "<sense sid=\"" + std::to_string(i) + "\"><entryid>" + std::to_string(i) +
            "</entryid><trans tid=\"-1-\"><entryid>x</entryid><targetlemma>t" + std::to_string(i) +
            "</targetlemma></trans></sense>";
  }
  many += "</entry></dict>";
  ASSERT_EQ(Show(many), 0);
  RECT small{0, 0, 100, 50};
  RECT tall{0, 0, 100, 5000};
  EXPECT_EQ(window.TextTooBig(&small), 1);
  EXPECT_EQ(window.TextTooBig(&tall), 0);
  // adjustTX sets the scroll bars by whether the text fits the rectangle: 0xC004 when it fits, and
  // the 0x8006 of a new control when it is too tall.
  EXPECT_EQ(window.adjustTX(&tall), 0);
  EXPECT_EQ(richtext::SettingsOf(window.GetTXHwnd())->scrollBars, 0xC004u);
  window.adjustTX(&small);
  EXPECT_EQ(richtext::SettingsOf(window.GetTXHwnd())->scrollBars, 0x8006u);
  EXPECT_FLOAT_EQ(window.m_TwipsPerPixel, 15.0f);

  // The last sense's translation is scrolled into view (as far as the text goes), then a
  // third of the window higher.
  ASSERT_EQ(window.HighLightPreferred(CString("S40/40"), nullptr, 0), 0);
  window.ShowPreferred();
  const int scrolled = richtext::SettingsOf(window.GetTXHwnd())->verticalScroll;
  const int field = FieldByText("t40");
  const int top = Doc().ParagraphOf(Doc().FindField(field)->start) * richtext::kLineHeightTwips;
  const int windowTwips = kControlRect.Height() * 15;
  // The furthest scroll position at which the text still fills the window: the text height less
  // one window height.
  const int most =
      static_cast<int>(::SendMessage(window.GetTXHwnd(), richtext::TX_GETTEXTHEIGHT, 0, 0)) -
      windowTwips;
  // The control is 400 pixels high, which is 400 * 15 = 6000 twips. The expected position is
  // therefore the smaller of the two limits less 2000.
  EXPECT_EQ(scrolled, std::min(top, most) - windowTwips / 3);
}

// InitTX is never called here. Each query must return 0, and the text queries must also clear
// their output, so a caller that ignores the result does not go on with an old text.
TEST_F(EntryWindowTest, FieldQueriesOnAMissingControlGiveNothing) {
  CString text("stale");
  EXPECT_EQ(window.MyGetLinkLocation(1, text), 0);
  EXPECT_TRUE(text.IsEmpty());
  text = "stale";
  EXPECT_EQ(window.MyFieldGetText(1, text), 0);
  EXPECT_TRUE(text.IsEmpty());
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(window.TextTooBig(&r), 0);
  MSG msg;
  msg.message = WM_CHAR;
  EXPECT_EQ(window.PreTranslateMessage(&msg), 0);
}

TEST_F(EntryWindowTest, LinkAndDataTextsAreReadWithinTheirBlock) {
  Init();
  // A block whose text has no NUL: the copy ends with the block.
  const HGLOBAL block = GlobalAlloc(GHND, 4);
  std::memcpy(GlobalLock(block), "abcd", 4);
  GlobalUnlock(block);
  CString text;
  EXPECT_EQ(window.MyHGlobalToString(block, text), 1);
  EXPECT_EQ(text, CString("abcd"));
  // A null handle gives 0 and clears the text left by the call before.
  EXPECT_EQ(window.MyHGlobalToString(nullptr, text), 0);
  EXPECT_TRUE(text.IsEmpty());

  // A long link comes back whole.
  const std::string longLink = "S1/" + std::string(5000, 'x');
  CString html(("<html><body><p><a href=\"" + longLink + "\">word</a></p></body></html>").c_str());
  ASSERT_EQ(window.ShowHTML(html, 0, 0, 4), 0);
  CString link;
  EXPECT_EQ(window.MyGetLinkLocation(1, link), 1);
  EXPECT_EQ(link.str(), longLink);
  // A field made from a link with an href has no target name, which is reported as 0.
  EXPECT_EQ(window.MyGetTargetName(1, link), 0);
}

TEST_F(EntryWindowTest, TooltipsFromFieldDataAndSlotFrames) {
  Init();
  window.SetPreferredDisplay(0);
  ASSERT_EQ(Show(kVerb), 0);
  const int frame = FieldByLink("//syntaxComplex/1.1");
  EXPECT_EQ(window.TTSetCurrentText(frame), 1);
  EXPECT_NE(window.TTGetFieldText().Find("someone"), -1);
  EXPECT_EQ(window.TTSetCurrentText(frame - 1), 1);  // a picture field: the next one's data
  // A word field offers no tooltip: the result is 0 and the text of the previous field is cleared.
  // The slot frame text found below must therefore come from ShowSlotframe itself.
  EXPECT_EQ(window.TTSetCurrentText(FieldByLink("S5/1")), 0);
  EXPECT_TRUE(window.TTGetFieldText().IsEmpty());

  char link[] = "//syntaxComplex/1.1";
  window.ShowSlotframe(link);
  EXPECT_NE(window.TTGetFieldText().Find("someone"), -1) << window.TTGetFieldText().str();
  // A link without a slash names no frame, so the call leaves the tooltip as it was instead of
  // clearing it.
  char noSlash[] = "frame";
  window.ShowSlotframe(noSlash);
  EXPECT_NE(window.TTGetFieldText().Find("someone"), -1);  // unchanged

  window.TTSetClickPoint(CPoint(3, 4));
  EXPECT_EQ(window.TTGetClickPoint().x, 3);
  EXPECT_EQ(window.TTGetClickPoint().y, 4);
}

}  // namespace
}  // namespace entrywindow_test
