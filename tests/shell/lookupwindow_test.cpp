// The look-up window over dictionaries built through the engine: search, headword list,
// paging, the word-list toggle, the entry display and the commands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/clipboard.h"
#include "platform/classlib/loadicon.h"
#include "platform/classlib/sizing.h"
#include "platform/hostlibs/sayengine/sayengine.h"
#include "tests/shell/lookupfixture.h"

namespace {

using namespace exportfixture;
using lookupfixture::LookupTest;

// Drives the look-up window through scripts that RunModal hands to the UI driver: a script runs
// while the window is open, checks it by control id (1322 the search field, 1307 the headword
// list, 303 Edit, 304 New) and ends by closing it. SetUp loads the options, then spreads four
// headwords over the active and the system dictionary, so the unfiltered list mixes both. An entry
// is built a moment after its headword is selected, so scripts wait before they look at built or
// ask for the menu.
class LookupWindowTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    LoadOptions(kGermanEnglish, 0, 0);
    Store(kActive, "Haus", kNoun, {"house", "home"});
    Store(kActive, "waschen", kVerb, {"wash"});
    Store(kSystem, "Hausarbeit", kNoun, {"housework"});
    Store(kSystem, "Baum", kNoun, {"tree"});
  }
  // Two padded digits keep alphabetical and numeric order the same, which the paging tests count
  // on. That holds up to 100 words: "Wort100" would sort between "Wort10" and "Wort11".
  void StoreWords(int count) {
    for (int i = 0; i < count; ++i) {
      char word[16];
      std::snprintf(word, sizeof word, "Wort%02d", i);
      Store(kActive, word, kNoun, {"word"});
    }
  }
};

TEST_F(LookupWindowTest, AnExactMatchIsSelectedShownAndMakesEditTheDefault) {
  RunModal("Haus", [&](DialogPlayer& p) {
    EXPECT_EQ(p.Text(0), "W\xF6rterbuch");
    EXPECT_EQ(p.Text(1322), "Haus");
    // The list starts at the searched word and runs on through both dictionaries; "Baum" sorts
    // before "Haus" and is left out.
    EXPECT_EQ(p.Items(1307), (std::vector<std::string>{"Haus", "Hausarbeit", "waschen"}));
    EXPECT_EQ(p.Selection(1307), 0);
    EXPECT_TRUE(p.IsEnabled(303));
    EXPECT_TRUE(p.IsVisible(303));
    EXPECT_FALSE(p.IsEnabled(304));
    EXPECT_FALSE(p.IsVisible(304));
    // DM_GETDEFID answers with the button id in the low word and a flag in the high word, so only
    // the low word is compared.
    EXPECT_EQ(LOWORD(::SendMessage(p.Hwnd(), DM_GETDEFID, 0, 0)), 303);
    p.Wait(100);
    EXPECT_EQ(built, (std::vector<std::string>{"Haus"}));
    // Without an exact match New is allowed and the default.
    p.Type(1322, "Hausx");
    EXPECT_TRUE(p.IsEnabled(304));
    EXPECT_FALSE(p.IsEnabled(303));
    EXPECT_EQ(LOWORD(::SendMessage(p.Hwnd(), DM_GETDEFID, 0, 0)), 304);
    p.Close();
  });
}

TEST_F(LookupWindowTest, AnEmptySearchFieldSearchesABlankAndTheSystemSelectorAllowsNoEdits) {
  RunModal("", [&](DialogPlayer& p) {
    // A blank sorts ahead of the stored words, so the list starts at the first of them.
    EXPECT_EQ(p.Items(1307).front(), "Baum");
    p.Choose(1308, "Systemw\xF6rterbuch");
    EXPECT_EQ(p.Items(1307), (std::vector<std::string>{"Baum", "Hausarbeit"}));
    p.Type(1322, "Baum");
    // The exact match is still selected here, but neither Edit nor New is enabled, so the default
    // falls back to IDOK.
    EXPECT_EQ(p.Selection(1307), 0);
    EXPECT_FALSE(p.IsEnabled(303));
    EXPECT_FALSE(p.IsEnabled(304));
    EXPECT_EQ(LOWORD(::SendMessage(p.Hwnd(), DM_GETDEFID, 0, 0)), IDOK);
    p.Close();
  });
}

struct ReflexiveCase {
  int pair;
  int source;  // the headword's language, for the stored entry's target
  const char* stored;
  const char* typed;
};

TEST_F(LookupWindowTest, TheReflexiveMarkerOfTheSourceLanguageIsNotSearched) {
  const ReflexiveCase cases[] = {
      {0, 0, "waschen", "sich waschen"}, {0, 0, "waschen", "SICH waschen"},
      {1, 1, "wash", "wash oneself"},    {7, 4, "laver", "se laver"},
      {7, 4, "habiller", "s'habiller"},
  };
  for (const ReflexiveCase& c : cases) {
    LoadOptions(c.pair, 0, 0);
    // Pair 0 finds the "waschen" that SetUp stored; the other pairs need a headword of their own
    // source language first.
    if (c.pair != 0) StoreFor(c.pair, kActive, c.stored, kVerb, "x", 0);
    RunModal(c.typed, [&](DialogPlayer& p) {
      ASSERT_FALSE(p.Items(1307).empty()) << c.typed;
      EXPECT_EQ(p.Items(1307).front(), c.stored) << c.typed;
      // The selection is the real proof. A list read from "sich waschen" would also begin with
      // "waschen", the next word after it, but without an exact match.
      EXPECT_EQ(p.Selection(1307), 0) << c.typed;
      EXPECT_EQ(p.Text(1322), c.typed);  // the field keeps what was typed
      p.Close();
    });
  }
}

TEST_F(LookupWindowTest, TheListHoldsAsManyHeadwordsAsTheHeightShows) {
  // The tallest list below takes 75 headwords, so 80 keep it from running out of words.
  StoreWords(80);
  RunModal("Wort", [&](DialogPlayer& p) {
    EXPECT_EQ(p.Items(1307).size(), 15u);  // 170 pixels high
    p.Resize(400, 600);
    // The text changes after each change of size so that a new search reads the list for the new
    // height.
    p.Type(1322, "Wort0");
    EXPECT_EQ(p.Items(1307).size(), 45u);
    p.Maximize();
    p.Type(1322, "Wort");
    EXPECT_EQ(p.Items(1307).size(), 75u);
    p.Restore();
    p.Close();
  });
}

TEST_F(LookupWindowTest, ScrollingPastEitherEndReadsAPageAndKeepsTheSelection) {
  StoreWords(80);
  RunModal("Wort40", [&](DialogPlayer& p) {
    ASSERT_EQ(p.Items(1307).front(), "Wort40");
    // Reaching the top reads a page of 15 above the 15 already there: "Wort25" to "Wort39" go in
    // front, and "Wort40" moves from index 0 to 15. The selection is therefore compared by its
    // text, not by its index.
    p.Scroll(1307, SB_THUMBPOSITION, 0);  // at the top
    auto items = p.Items(1307);
    ASSERT_EQ(items.size(), 30u);
    EXPECT_EQ(items.front(), "Wort25");
    EXPECT_EQ(items[static_cast<std::size_t>(p.Selection(1307))], "Wort40");
    // Ten pages are more than the 30 items hold, so the scrolling is sure to meet the lower end
    // and read on.
    for (int i = 0; i < 10; ++i) p.Scroll(1307, SB_PAGEDOWN);
    items = p.Items(1307);
    EXPECT_GT(items.size(), 30u);
    EXPECT_EQ(items[static_cast<std::size_t>(p.Selection(1307))], "Wort40");
    p.Close();
  });
}

TEST_F(LookupWindowTest, TheWindowStartsCompactAndTypingOpensTheListUnlessTheUserHidIt) {
  RunModal("Haus", [&](DialogPlayer& p) {
    // An exact match leaves a compact window compact and shows the entry.
    EXPECT_FALSE(p.IsVisible(1307));
    // The two toggle buttons exclude each other: 1006 shows while the list is hidden and opens it,
    // 1007 shows while it is open and hides it.
    EXPECT_TRUE(p.IsVisible(1006));
    EXPECT_FALSE(p.IsVisible(1007));
    p.Type(1322, "Hau");
    EXPECT_TRUE(p.IsVisible(1307));
    EXPECT_TRUE(p.IsVisible(1007));
    p.Click(1007);
    EXPECT_FALSE(p.IsVisible(1307));
    // "Bau" has no exact match either, yet the list stays hidden: the click on 1007 outweighs the
    // typing until 1006 is clicked.
    p.Type(1322, "Bau");
    EXPECT_FALSE(p.IsVisible(1307));
    p.Click(1006);
    EXPECT_TRUE(p.IsVisible(1307));
    p.Close();
  });
}

TEST_F(LookupWindowTest, ARunOfSelectionsBuildsOnlyTheLastEntry) {
  RunModal("Hau", [&](DialogPlayer& p) {
    // Lets anything still pending from the opening finish, so that it cannot be counted after the
    // clear.
    p.Wait(200);
    built.clear();
    // The selections fall at 0, 50 and 100 ms. Nothing is built by then, because each selection
    // starts the delay anew; a delay counted from the first one would have run out.
    p.ChooseIndex(1307, 1).Wait(50).ChooseIndex(1307, 2).Wait(50).ChooseIndex(1307, 1);
    EXPECT_TRUE(built.empty());
    p.Wait(100);
    EXPECT_EQ(built, (std::vector<std::string>{"Hausarbeit"}));
    p.Close();
  });
}

TEST_F(LookupWindowTest, TheContextMenuFollowsEditionHostAndSpeech) {
  struct MenuCase {
    int edition;
    bool options;
    const char* caption;
    std::vector<UINT> commands;
  };
  // 2054 is Read aloud, 2056 Copy and 2064 Edit. Copy is offered in every case; the other two
  // depend on edition, host and options.
  const MenuCase cases[] = {
      {0, true, "Parlora", {2054, 2056, 2064}},
      {2, true, "Parlora", {2056}},            // edition 2: no edit; no speech either
      {0, true, "Web Parlora", {2054, 2056}},  // a host flag
      {0, false, "Parlora", {2056, 2064}},     // no options: no speech
  };
  for (const MenuCase& c : cases) {
    // Options stay loaded until they are dropped, so without this the last case would still run
    // with those of the case before.
    PrefdeckUnload();
    if (c.options) LoadOptions(kGermanEnglish, 0, c.edition);
    // The window tells the kind of host from its owner's caption, so the caption has to be set
    // before the window opens.
    host.SetWindowText(c.caption);
    RunModal("Haus", [&](DialogPlayer& p) {
      p.Wait(100);
      // Answering 0 picks no command: the menu is opened just to be read.
      UiDriver::Current().ExpectPopupMenu(0);
      AskForMenu(p.Hwnd(), 1, EntryControl(p.Hwnd()));
      const auto& menu = UiDriver::Current().PopupMenus().back();
      std::vector<UINT> commands;
      for (const auto& [command, text] : menu.enabledCommands) commands.push_back(command);
      EXPECT_EQ(commands, c.commands) << c.edition << " " << c.caption;
      p.Close();
    });
  }
}

TEST_F(LookupWindowTest, TheBigIconNamesHostAndEdition) {
  struct IconCase {
    int edition;
    const char* caption;
    unsigned icon;
  };
  // Both values count: edition 0 gives 125, 129 or 127 depending on the caption, and "Parlora"
  // gives 125, 124 or 536 depending on the edition.
  for (const IconCase& c :
       {IconCase{0, "Parlora", 125}, IconCase{1, "Parlora", 124}, IconCase{2, "Parlora", 536},
        IconCase{0, "Web Parlora", 129}, IconCase{2, "Web Parlora", 109},
        IconCase{0, "Parlora Direct", 127}, IconCase{1, "Parlora Click", 108}}) {
    LoadOptions(kGermanEnglish, 0, c.edition);
    host.SetWindowText(c.caption);
    RunModal("Haus", [&](DialogPlayer& p) {
      const IconResource* icon = GetIconResource(CWnd::FromHandle(p.Hwnd())->GetIcon(TRUE));
      ASSERT_NE(icon, nullptr) << c.caption;
      EXPECT_EQ(icon->id, c.icon) << c.caption << " " << c.edition;
      p.Close();
    });
  }
}

TEST_F(LookupWindowTest, OnlyTheWindowsOwnEntryDisplayAsksForTheMenu) {
  RunModal("Haus", [&](DialogPlayer& p) {
    p.Wait(100);
    // No popup menu is expected in this test; the count taken here must be unchanged after all
    // three requests.
    const std::size_t menus = UiDriver::Current().PopupMenus().size();
    AskForMenu(p.Hwnd(), 1, nullptr);      // no sender
    AskForMenu(p.Hwnd(), 1, host.m_hWnd);  // another window
    int shortPayload = kContextMenuRequest;
    COPYDATASTRUCT copy;
    // A request carries two ints. With one sent, reading the field would run past the sender's
    // data unless the size is checked.
    copy.cbData = sizeof shortPayload;  // the field is missing
    copy.lpData = &shortPayload;
    ::SendMessage(p.Hwnd(), WM_COPYDATA, reinterpret_cast<WPARAM>(EntryControl(p.Hwnd())),
                  reinterpret_cast<LPARAM>(&copy));
    EXPECT_EQ(UiDriver::Current().PopupMenus().size(), menus);
    p.Close();
  });
}

TEST_F(LookupWindowTest, CopyPutsTheTranslationAtTheClickedFieldAndAFailedAllocationLosesNothing) {
  RunModal("Haus", [&](DialogPlayer& p) {
    p.Wait(100);
    SetClipboardText("before");
    // Fails a single allocation, so the first Copy fails and the second works. For "before" to
    // survive, the memory must be obtained before the clipboard is emptied.
    FailNextGlobalAllocForTesting();
    UiDriver::Current().ExpectPopupMenu(2056);
    AskForMenu(p.Hwnd(), 0, EntryControl(p.Hwnd()));
    std::string text;
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, "before");
    UiDriver::Current().ExpectPopupMenu(2056);
    AskForMenu(p.Hwnd(), 0, EntryControl(p.Hwnd()));
    ASSERT_TRUE(GetClipboardText(text));
    // A click before every pair takes the first pair's translation.
    EXPECT_TRUE(text == "house" || text == "home") << text;
    const std::string first = text;
    // Replaces the copied text, so that finding it again proves that the IDOK button wrote it.
    SetClipboardText("");
    p.Click(IDOK);  // Copy with no translation clicked: the field of the last request
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, first);
    EXPECT_TRUE(p.IsOpen());
    p.Close();
  });
}

TEST_F(LookupWindowTest, ReadAloudSpeaksWithThePairSpeechWasInitialisedWith) {
  SayengineClearCalls();
  SayengineSetAnswer(0);
  Store(kActive, "Bus", kNoun, {"bus 10"});
  RunModal("Bus", [&](DialogPlayer& p) {
    p.Wait(100);
    // Pair 1 has English as its source; if speech followed the options, "Bus" would be read as
    // English instead of German (1031).
    LoadOptions(1, 0, 0);  // the options' pair changes meanwhile
    UiDriver::Current().ExpectPopupMenu(2054);
    AskForMenu(p.Hwnd(), 1, EntryControl(p.Hwnd()));
    p.Close();
  });
  SayengineSetAnswer(std::nullopt);
  const auto calls = SayengineCalls();
  // One call sets up the language pair, one speaks the headword and one the translation.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].first, 1031);
  EXPECT_EQ(calls[0].second, 1033);
  EXPECT_EQ(calls[1].first, 1031);
  EXPECT_EQ(calls[1].text, "Bus");
  EXPECT_EQ(calls[2].first, 1033);
  EXPECT_NE(calls[2].text.find("us 10. "), std::string::npos) << calls[2].text;  // no "0" removed
}

TEST_F(LookupWindowTest, CancelOfTheModalWindowTellsItsOwner) {
  RunModal("Haus", [&](DialogPlayer& p) { p.PressEscape(); });
  // The closing notice is posted, not sent, so it reaches the host only when the queue is pumped.
  PumpMessages();
  ASSERT_FALSE(host.heard.empty());
  EXPECT_EQ(host.heard.back(), (std::pair<UINT, WPARAM>{DictDlgClosed, 0}));
}

TEST_F(LookupWindowTest, EditCancelledAbortsItsTransactionAndLeavesTheEntry) {
  RunModal("Haus", [&](DialogPlayer& p) {
    p.Wait(100);
    // The expectation must stand before the click, since Edit runs its dialog modally inside
    // Click.
    UiDriver::Current().ExpectDialog(433, [](DialogPlayer& editor) { editor.Click(IDCANCEL); });
    p.Click(303);
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(p.Text(1322), "Haus");
    EXPECT_EQ(p.Items(1307)[static_cast<std::size_t>(p.Selection(1307))], "Haus");
    p.Close();
  });
  // Another session can take the entry: nothing of the edit holds it.
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  // Opens the file of the active dictionary a second time for writing; a transaction left open by
  // the cancelled edit would get in the way of the calls below.
  ASSERT_EQ(LexAttachDictionary(other, kActive, temp_.Native("user.lxd").c_str(), LEX_OPEN_WRITE),
            0);
  ASSERT_EQ(DictBeginTransaction(other, kActive), 0);
  std::string index(LEX_MAX_INDEX, '\0');
  EXPECT_EQ(DictGetLemmaIndexes(other, kActive, "Haus", LEX_MODE_EXACT, index.data(), nullptr), 0);
  DictAbortTransaction(other, kActive);
  LexCloseSession(other);
}

TEST_F(LookupWindowTest, AnEditThatRenamesTheHeadwordSearchesTheNewOne) {
  RunModal("Haus", [&](DialogPlayer& p) {
    p.Wait(100);
    UiDriver::Current().ExpectDialog(433, [](DialogPlayer& editor) {
      // The headword dialog opens from within the editor, so its script is registered inside the
      // editor's. Both have closed by the time the outer click on 303 returns.
      UiDriver::Current().ExpectDialog(489, [](DialogPlayer& headword) {
        headword.Type(1415, "Heim");
        headword.Click(IDOK);
      });
      editor.Click(303);  // field 1, the headword, is the one selected
      editor.Click(IDOK);
    });
    p.Click(303);
    EXPECT_EQ(p.Text(1322), "Heim");
    EXPECT_EQ(p.Items(1307).front(), "Heim");
    EXPECT_EQ(p.Selection(1307), 0);  // an exact match: stored under the new headword
    p.Close();
  });
}

TEST_F(LookupWindowTest, NewOpensTheEditorForTheCleanedSearchText) {
  RunModal("  Garten  ", [&](DialogPlayer& p) {
    ASSERT_TRUE(p.IsEnabled(304));
    CString opened;
    UiDriver::Current().ExpectDialog(433, [&](DialogPlayer& editor) {
      // Taken while the editor is open, because its content cannot be read once it is cancelled.
      opened = editor.Snapshot().c_str();
      editor.Click(IDCANCEL);
    });
    p.Click(304);
    EXPECT_NE(opened.Find("Garten"), -1) << opened.str();
    EXPECT_EQ(p.Text(1322), "Garten");  // a cancelled New changes nothing
    p.Close();
  });
}

TEST_F(LookupWindowTest, ADoubleClickedHeadwordIsSearchedAndShown) {
  RunModal("Hau", [&](DialogPlayer& p) {
    ASSERT_EQ(p.Items(1307)[1], "Hausarbeit");
    p.Wait(200);
    built.clear();
    p.DoubleClick(1307, 1).Wait(100);
    EXPECT_EQ(p.Text(1322), "Hausarbeit");
    // The index is left open, since headwords read in above the match push it down.
    ASSERT_GE(p.Selection(1307), 0);  // an exact match, with the page above it read
    EXPECT_EQ(p.Items(1307)[static_cast<std::size_t>(p.Selection(1307))], "Hausarbeit");
    // A double click selects the headword and then searches it, yet the entry is built once.
    EXPECT_EQ(built, (std::vector<std::string>{"Hausarbeit"}));
    EXPECT_EQ(p.FocusId(), 1322);
    p.Close();
  });
}

// A headword deleted after the list was read has no entry any more: selected, it leaves the
// list and the display is cleared.
TEST_F(LookupWindowTest, AHeadwordWithoutAnEntryLeavesTheList) {
  RunModal("Hau", [&](DialogPlayer& p) {
    ASSERT_EQ(p.Items(1307)[1], "Hausarbeit");
    // Another user deletes it meanwhile.
    long other = 0;
    // A second session deletes the headword behind the window's back, so the list still shows a
    // word that the dictionary no longer has.
    ASSERT_EQ(LexCreateSession(&other), 0);
    ASSERT_EQ(
        LexAttachDictionary(other, kSystem, temp_.Native("system.lxd").c_str(), LEX_OPEN_WRITE), 0);
    ASSERT_EQ(DictDeleteLemmaIndexes(other, kSystem, "Hausarbeit"), 0);
    LexCloseSession(other);
    built.clear();
    p.ChooseIndex(1307, 1).Wait(100);
    // The fixture's writer notes the headword before it builds, so an attempt that yields no entry
    // is counted too.
    EXPECT_EQ(built, (std::vector<std::string>{"Hausarbeit"}));
    EXPECT_EQ(p.Items(1307), (std::vector<std::string>{"Haus", "waschen"}));
    EXPECT_EQ(p.Selection(1307), -1);
    EXPECT_TRUE(p.IsEnabled(304));  // New is offered for it
    p.Close();
  });
}

}  // namespace
