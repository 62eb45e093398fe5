// Speech over espeak-ng into a WAV file, the idiom dictionary and the translation memory
// with their dialogs: answers, recorded calls and what a user sees.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/uidriver.h"
#include "platform/hostlibs/memoview/memoview.h"
#include "platform/hostlibs/phrasebank/phrasebank.h"
#include "platform/hostlibs/sayengine/sayengine.h"
#include "tests/support/temp_folder.h"

namespace {

// Reads in binary mode so that the header offsets checked below are true byte positions. A file
// that cannot be opened gives an empty string, which the size check then catches.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The recorded calls, the switched answer and the output path belong to the engine and outlast a
// test, so each test starts by resetting them and gets a WAV path in a folder of its own.
struct SpeechTest : ::testing::Test {
  void SetUp() override {
    SayengineClearCalls();
    SayengineSetAnswer(std::nullopt);
    wav = folder.Native("said.wav");
    SayengineSetWavOutput(wav);
  }
  // Runs before the members are destroyed, so the engine gives up the path while the folder still
  // exists.
  void TearDown() override { SayengineSetWavOutput(""); }
  testsupport::TempFolder folder{"speech"};
  std::string wav;
};

TEST_F(SpeechTest, SpeaksAnInitialisedLanguageIntoAWavFile) {
  ASSERT_EQ(Sayengine_a_initlangdir(1031, 1033), 0);
  // The literal is split because a hex escape takes every hex digit that follows; written in one
  // piece, the "e" would be read as part of \xDF.
  ASSERT_EQ(Sayengine_v_speak(1031,
                              "Stra\xDF"
                              "e",
                              0, 0),
            0);
  const std::string bytes = ReadFile(wav);
  ASSERT_GT(bytes.size(), 44u + 1000u);  // a header and some speech
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // In a plain WAV header the format tag follows the RIFF tag and a four-byte size, the data tag
  // stands at 36 and the samples start at 44.
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  // No partial file may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(wav + ".part"));
  const auto calls = SayengineCalls();
  // The first call recorded is the one that initialised the languages, the second is the speech.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].function, "speak");
  EXPECT_EQ(calls[1].text,
            "Stra\xDF"
            "e");
}

TEST_F(SpeechTest, LanguagesWithoutAVoiceOrNotInitialisedAreRefused) {
  EXPECT_EQ(Sayengine_a_initlangdir(0, 0), kSayNoVoice);
  EXPECT_EQ(Sayengine_v_speak(0, "x", 0, 0), kSayNoVoice);
  // Chooses two languages. 1033 is not one of them and is refused, although the test above
  // initialises it without trouble.
  ASSERT_EQ(Sayengine_a_initlangdir(1031, 1036), 0);
  EXPECT_EQ(Sayengine_v_speak(1033, "house", 0, 0), kSayNoVoice);  // not chosen
  EXPECT_EQ(Sayengine_v_speak(1036, "", 0, 0), 0);                 // nothing to say
  // Neither the refused calls nor the one with nothing to say may create a file.
  EXPECT_FALSE(std::filesystem::exists(wav));
  // The folder in this path does not exist, so the language is accepted but writing fails, which
  // has an answer different from that of a missing voice.
  SayengineSetWavOutput(folder.Native("missing/dir/x.wav"));
  EXPECT_EQ(Sayengine_v_speak(1036, "maison", 0, 0), kSayEngineFailed);
}

TEST_F(SpeechTest, AnswersSwitchedByATestLeaveTheEngineAlone) {
  SayengineSetAnswer(7);
  EXPECT_EQ(Sayengine_a_initlangdir(1031, 1033), 7);
  EXPECT_EQ(Sayengine_v_speak(1031, "Haus", 0, 0), 7);
  EXPECT_FALSE(std::filesystem::exists(wav));
  // The switched answer would otherwise stay in force after this test.
  SayengineSetAnswer(std::nullopt);
}

TEST(Phrasebank, ShowsTheIdiomsOfAWordOnlyWhenInUse) {
  PhrasebankClearCalls();
  PhrasebankSetAnswer(std::nullopt);
  PhrasebankSetInUse(false);
  EXPECT_EQ(PHBKIsInUse(), 0);
  EXPECT_EQ(PHBKShowDlg(0, 0, nullptr, "Haus", 0), kPhrasebankNotShown);

  PhrasebankSetInUse(true);
  EXPECT_NE(PHBKIsInUse(), 0);
  EXPECT_EQ(PhrasebankIdiomsFor(0, "haus").size(), 2u);
  EXPECT_TRUE(PhrasebankIdiomsFor(4, "haus").empty());
  EXPECT_EQ(PHBKShowDlg(0, 0, nullptr, "", 0), kPhrasebankNotShown);
  std::vector<std::string> shown;
  // The script has to be in place before the call that opens the dialog. It collects the list rows
  // first and Text(0) after them, which is why "Idioms" comes last in the expected values.
  UiDriver::Current().ExpectDialog(kPhrasebankDialog, [&](DialogPlayer& p) {
    shown = p.Items(kPhrasebankList);
    shown.push_back(p.Text(0));
    p.Click(1);
  });
  EXPECT_EQ(PHBKShowDlg(1, 1, nullptr, "home", 0), 0);
  UiDriver::Current().VerifyDone();
  EXPECT_EQ(shown, (std::vector<std::string>{"to stay at home - das Haus h\xFCten", "Idioms"}));
  const auto calls = PhrasebankCalls();
  // Two questions whether it is in use and three attempts to show the dialog, refused ones
  // included; the idiom lookups are not recorded.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls.back().function, "show");
  EXPECT_EQ(calls.back().english, 1);

  // The second number of the pair is what showing the dialog answers.
  PhrasebankSetAnswer(std::pair{1, 5});
  EXPECT_EQ(PHBKShowDlg(0, 0, nullptr, "Haus", 0), 5);  // no dialog
  PhrasebankSetAnswer(std::nullopt);
  PhrasebankSetInUse(false);
  EXPECT_EQ(LiveWindowCount(), 0);
}

TEST(Memoview, SearchesTheArchiveOnlyWhenInUse) {
  MemoviewClearCalls();
  MemoviewSetAnswer(std::nullopt);
  MemoviewSetInUse(false);
  EXPECT_EQ(TranslationMemoryIsUsed(), 0);
  EXPECT_EQ(VXTMSucheDlg("Haus", 0, 0, 0), kMemoviewNotShown);
  MemoviewSetInUse(true);
  EXPECT_NE(TranslationMemoryIsUsed(), 0);
  std::vector<std::string> shown;
  UiDriver::Current().ExpectDialog(kMemoviewDialog, [&](DialogPlayer& p) {
    shown = p.Items(kMemoviewList);
    p.PressEscape();
  });
  EXPECT_EQ(VXTMSucheDlg("STRASSE", 0, 0, 0), 0);  // no such text: an empty list is shown
  UiDriver::Current().VerifyDone();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(MemoviewSentencesFor("haus").size(), 1u);
  // Two questions about use and two searches; looking up sentences directly does not count.
  EXPECT_EQ(MemoviewCalls().size(), 4u);
  MemoviewSetInUse(false);
  EXPECT_EQ(LiveWindowCount(), 0);
}

}  // namespace
