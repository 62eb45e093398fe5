// The progress dialog: its template by language, the 24 pictures on the UI clock, Cancel
// that only flags and hides, and the null-safe free functions.

#include <gtest/gtest.h>

#include <vector>

#include "platform/classlib/messagequeue.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"
#include "resources/wordforge_resources.h"
#include "shell/import/progressdlg.h"

namespace {

// Creating a dialog needs the resource module registered in SetUp; TearDown resets the message
// queue and the module handle, so neither carries over into the next test.
class ProgressDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { AfxSetResourceHandle(RegisterResourceModule(WordforgeResources())); }
  void TearDown() override {
    wndlayer::ResetQueue();
    AfxSetResourceHandle(nullptr);
  }
};

TEST_F(ProgressDlgTest, GermanAndEnglishTemplatesShowTheGivenTexts) {
  // The language is a flag, not an index: 0 gives template 440, while 1 and 7 both give 486.
  for (int english : {0, 1, 7}) {
    CProgressDlg* dialog = CreateProgressDlg(english, "Importieren...", "Status", nullptr, 3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTemplateId(), english != 0 ? 486u : 440u);
    EXPECT_TRUE(IsWindowVisible(dialog->m_hWnd));
    DialogPlayer player(*dialog);
    EXPECT_EQ(player.Text(0), "Importieren...");
    EXPECT_EQ(player.Text(1310), "Status");
    EXPECT_EQ(player.Text(1500), "");
    // Markup characters and quotes in the text must come back unchanged.
    SetProgressText(dialog, "Zeile 10 von 25: a<&>'b");
    EXPECT_EQ(player.Text(1500), "Zeile 10 von 25: a<&>'b");
    DeleteProgressDlg(dialog);
  }
}

TEST_F(ProgressDlgTest, PicturesCycleEvery200MillisecondsInTheirOrder) {
  CProgressDlg* dialog = CreateProgressDlg(0, "c", "", nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  std::vector<UINT> shown = {dialog->GetPictureId()};
  // One millisecond short of the period; the loop's first step adds the missing 1, so each later
  // step of 200 lands exactly on a change.
  AdvanceUiClock(199);
  EXPECT_EQ(dialog->GetPictureId(), 470u);  // not yet due
  for (int tick = 1; tick <= 24; ++tick) {
    AdvanceUiClock(tick == 1 ? 1 : 200);
    shown.push_back(dialog->GetPictureId());
  }
  // The start picture plus 24 changes: 470 down to 458 is 13 pictures, 475 up to 485 is 11, then
  // 470 again closes the cycle.
  EXPECT_EQ(shown,
            (std::vector<UINT>{470, 469, 468, 467, 466, 465, 464, 463, 462, 461, 460, 459, 458,
                               475, 476, 477, 478, 479, 480, 481, 482, 483, 484, 485, 470}));
  // Copied first, since the dialog must not be read after its deletion.
  const HWND window = dialog->m_hWnd;
  DeleteProgressDlg(dialog);
  EXPECT_FALSE(IsWindow(window));
  AdvanceUiClock(1000);  // no timer of the deleted dialog is left
}

TEST_F(ProgressDlgTest, CancelFlagsAndHidesTheOwnerDeletes) {
  CProgressDlg* dialog = CreateProgressDlg(1, "c", "", nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_Cancelled, 0);
  DialogPlayer(*dialog).PressEscape();
  EXPECT_EQ(dialog->m_Cancelled, 1);
  // The window outlives the cancel, so the flag stays readable until DeleteProgressDlg.
  EXPECT_TRUE(IsWindow(dialog->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(dialog->m_hWnd));
  DeleteProgressDlg(dialog);
}

TEST_F(ProgressDlgTest, NullDialogIsIgnored) {
  SetProgressText(nullptr, "x");
  DeleteProgressDlg(nullptr);
}

}  // namespace
