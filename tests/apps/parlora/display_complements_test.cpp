// The German verb's complement dialog at a real terminal (tmux), worked with keys alone as a
// person does: where each Tab takes the focus, with the accusative row ticked and unticked,
// read from what the screen shows reversed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace {

using testsupport::CellOf;
using testsupport::ReversedTexts;
using testsupport::TmuxSession;

class ParloraComplementsDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "no tmux";
  }

  // parlora with the German interface, its own user folder and options, in cols x rows.
  std::unique_ptr<TmuxSession> Start(const std::string& args, int cols, int rows) const {
    const std::string command =
        "cd " + folder_.Native() + " && XDG_CONFIG_HOME=" + folder_.Native("config") + " " +
        PARLORA_PROGRAM + " --user-dict " + folder_.Native("user.lxd") + " --ui de " + args;
    return std::make_unique<TmuxSession>(command, cols, rows);
  }

  testsupport::TempFolder folder_{"parlora-complements"};
};

// The entry of "anrufen" copied into the user dictionary, Extended Coding ticked and the
// verb's syntax field opened: the complement dialog, drawn whole.
::testing::AssertionResult OpenComplements(const TmuxSession& tmux) {
  std::string screen;
  if (!tmux.WaitFor("< Ja > [ Nein ]", &screen))
    return ::testing::AssertionFailure() << "no copy question:\n" << screen;
  tmux.SendKeys({"Enter"});
  if (!tmux.WaitForAll({"W\xC3\xB6rterbucheintrag editieren", "[ ] Erweiterte Kodierung",
                        "Syntax: tr (jdn./etw.) anrufen"},
                       &screen))
    return ::testing::AssertionFailure() << "no entry dialog:\n" << screen;
  // Alt+K ticks Extended Coding; the focus is back in the entry text, on the headword.
  tmux.SendKeys({"M-k"});
  if (!tmux.WaitFor("[x] Erweiterte Kodierung", &screen))
    return ::testing::AssertionFailure() << "not ticked:\n" << screen;
  tmux.SendKeys({"Right", "Right", "Right"});
  if (!tmux.WaitUntil(
          [](const std::string& s) { return ReversedTexts(s) == "tr (jdn./etw.) anrufen|"; },
          &screen, true))
    return ::testing::AssertionFailure() << "syntax field not chosen: " << ReversedTexts(screen);
  tmux.SendKeys({"Enter"});
  if (!tmux.WaitForAll({"Deutsche Verben", "[x] Akkusativobjekt", "[ ] Dativobjekt",
                        "[ ] Genitivobjekt", "[ Abbrechen ]"},
                       &screen))
    return ::testing::AssertionFailure() << "no complement dialog:\n" << screen;
  return ::testing::AssertionSuccess();
}

// Waits until the focus (the last text shown reversed; the entry dialog's chosen field
// shows under the dialog) is `want`.
::testing::AssertionResult FocusShows(const TmuxSession& tmux, const std::string& want) {
  std::string screen;
  const auto last = [](const std::string& s) {
    const std::string texts = ReversedTexts(s);
    const std::size_t end = texts.size() > 0 ? texts.rfind('|', texts.size() - 2) : 0;
    return end == std::string::npos ? texts : texts.substr(end + 1);
  };
  if (tmux.WaitUntil([&](const std::string& s) { return last(s) == want + "|"; }, &screen, true))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "want \"" << want << "\", reversed: \"" << ReversedTexts(screen) << "\"";
}

// The same for a focus above the entry dialog's chosen field (the top word form): the
// first text shown reversed.
::testing::AssertionResult FocusAboveShows(const TmuxSession& tmux, const std::string& want) {
  std::string screen;
  if (tmux.WaitUntil([&](const std::string& s) { return ReversedTexts(s).starts_with(want + "|"); },
                     &screen, true))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "want \"" << want << "\" first, reversed: \"" << ReversedTexts(screen) << "\"";
}

TEST_F(ParloraComplementsDisplay, TabGoesFromTheAccusativeRowToTheDativeBoxTickedOrNot) {
  const auto tmux = Start("edit anrufen", 120, 45);
  ASSERT_TRUE(OpenComplements(*tmux));
  // The focus starts on the checked word form; Tab goes to the checked auxiliary, each group
  // one stop, then to the subject's box and the accusative box; Shift-Tab goes back the
  // same way.
  EXPECT_TRUE(FocusAboveShows(*tmux, "Sie rufen an (angerufen)"));
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(FocusShows(*tmux, "Sie haben angerufen"));
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(FocusShows(*tmux, "Sie"));
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(FocusShows(*tmux, "Akkusativobjekt"));
  tmux->SendKeys({"BTab"});
  EXPECT_TRUE(FocusShows(*tmux, "Sie"));
  tmux->SendKeys({"BTab"});
  EXPECT_TRUE(FocusShows(*tmux, "Sie haben angerufen"));
  tmux->SendKeys({"BTab"});
  EXPECT_TRUE(FocusAboveShows(*tmux, "Sie rufen an (angerufen)"));
  tmux->SendKeys({"Tab", "Tab", "Tab"});
  // Ticked: the accusative box, its filler, then the dative box.
  EXPECT_TRUE(FocusShows(*tmux, "Akkusativobjekt"));
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(FocusShows(*tmux, "jemanden/etwas"));
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(FocusShows(*tmux, "Dativobjekt"));
  tmux->SendKeys({"BTab"});
  EXPECT_TRUE(FocusShows(*tmux, "jemanden/etwas"));
  tmux->SendKeys({"BTab"});
  EXPECT_TRUE(FocusShows(*tmux, "Akkusativobjekt"));
  // Unticked: its filler is out of the way, the next Tab is the dative box, then the
  // genitive's; Shift-Tab comes back the same way.
  tmux->SendKeys({"Space"});
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("[ ] Akkusativobjekt", &screen)) << screen;
  EXPECT_TRUE(FocusShows(*tmux, "Akkusativobjekt"));
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(FocusShows(*tmux, "Dativobjekt"));
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(FocusShows(*tmux, "Genitivobjekt"));
  tmux->SendKeys({"BTab"});
  EXPECT_TRUE(FocusShows(*tmux, "Dativobjekt"));
  // Space there ticks the dative, not the genitive; its filler comes into the walk.
  tmux->SendKeys({"Space"});
  ASSERT_TRUE(
      tmux->WaitForAll({"[ ] Akkusativobjekt", "[x] Dativobjekt", "[ ] Genitivobjekt"}, &screen))
      << screen;
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(FocusShows(*tmux, "jemandem/etwas"));
  tmux->SendKeys({"BTab", "BTab"});
  EXPECT_TRUE(FocusShows(*tmux, "Akkusativobjekt"));
  // The example follows: the verb with a dative object and no accusative.
  ASSERT_TRUE(tmux->WaitFor("(jdm./etw.) anrufen", &screen)) << screen;
}

// The preposition rows' tick boxes show their whole captions, a blank before the
// preposition's box: the row's boxes make the room.
TEST_F(ParloraComplementsDisplay, ThePrepositionRowsShowTheirWholeCaptions) {
  const auto tmux = Start("edit anrufen", 120, 45);
  ASSERT_TRUE(OpenComplements(*tmux));
  std::string screen;
  EXPECT_TRUE(tmux->WaitForAll(
      {"[ ] mit Pr\xC3\xA4position (1) als (", "[ ] mit Pr\xC3\xA4position (2) als ("}, &screen))
      << screen;
}

// On a terminal too low for the dialog the view follows the focus: a combo box is one row
// there, so the view stays while the focus goes from a row's tick box to its box.
TEST_F(ParloraComplementsDisplay, TheViewStaysWhenTheFocusGoesIntoARowsBox) {
  const auto tmux = Start("edit anrufen", 120, 45);
  ASSERT_TRUE(OpenComplements(*tmux));
  tmux->Resize(80, 24);
  std::string screen;
  ASSERT_TRUE(tmux->WaitForAll({"[x] Akkusativobjekt", "\xCB\x85\xCB\x85\xCB\x85"}, &screen))
      << screen;
  // From the word forms over the auxiliary and the subject's box.
  tmux->SendKeys({"Tab", "Tab", "Tab"});
  ASSERT_TRUE(FocusShows(*tmux, "Akkusativobjekt"));
  const int row = CellOf(tmux->Screen(), "[x] Akkusativobjekt").second;
  tmux->SendKeys({"Tab"});
  ASSERT_TRUE(FocusShows(*tmux, "jemanden/etwas"));
  screen = tmux->Screen();
  EXPECT_EQ(CellOf(screen, "[x] Akkusativobjekt").second, row) << screen;
  // The next row's box, further down, is brought into view.
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(FocusShows(*tmux, "Dativobjekt"));
}

}  // namespace
