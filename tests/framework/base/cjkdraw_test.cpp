/*
 * Drives the CJK text functions with a recording device context and compares the recorded output
 * calls, returned heights and rectangles with values worked out by hand. The fixture fixes the
 * list of installed fonts before the CJK font choice is initialised, so the expected widths do not
 * depend on the machine. Text that takes the CJK path leaves ExtTextOut records, which the fixture
 * filters out of the recording, while the plain system path leaves DrawText records. Tests that
 * draw more than once clear the recording in between, since it keeps growing.
 */
#include "framework/base/cjkdraw.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using win::TextOutRecord;

// Lets unique_ptr release the device context through DeleteDC instead of a plain delete.
struct DcDeleter {
  void operator()(win::DeviceContext* dc) const { win::DeleteDC(dc); }
};
using Dc = std::unique_ptr<win::DeviceContext, DcDeleter>;

class CjkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The font list has to be in place before InitCjkFonts, which makes its choice from it.
    // Without Malgun Gothic or Meiryo in the list, the older fonts are chosen.
    win::SetInstalledFonts(
        std::vector<std::u16string>{u"MS Sans Serif", u"MS UI Gothic", u"Gulim", u"SimSun"});
    InitCjkFonts();
    dc_.reset(win::CreateRecordingDC());
  }
  void TearDown() override {
    dc_.reset();
    win::SetInstalledFonts(std::nullopt);
    // Runs again after the override is gone, so the font choice made for this list does not stay
    // behind for later tests.
    InitCjkFonts();
  }
  win::HDC dc() { return dc_.get(); }
  // Copies only the ExtTextOut records, in drawing order, so a test sees one entry per drawn run.
  std::vector<TextOutRecord> Drawn() {
    std::vector<TextOutRecord> out;
    for (const auto& r : win::Recorded(dc())) {
      if (r.kind == TextOutRecord::ExtTextOut) out.push_back(r);
    }
    return out;
  }

 private:
  Dc dc_;
};

TEST_F(CjkTest, LanguageNoneCallsTheSystemDirectly) {
  const std::u16string texts[] = {u"plain", u"\uD55C\uAE00 and \u65E5\u672C", u"a\nb c", u""};
  for (const auto& text : texts) {
    for (uint32_t format : {win::DT_SINGLELINE, win::DT_WORDBREAK, win::DT_CALCRECT}) {
      // Both rectangles start out equal because DT_CALCRECT writes its result into them, so they
      // are compared after the calls as well as the return values.
      win::RECT viaCjk{0, 0, 40, 100};
      win::RECT direct = viaCjk;
      const int a = CjkDrawTextW(dc(), text.c_str(), -1, &viaCjk, format);
      const int b = win::DrawTextW(dc(), text.c_str(), -1, &direct, format);
      EXPECT_EQ(a, b);
      EXPECT_EQ(viaCjk, direct);
    }
  }
  for (const auto& r : win::Recorded(dc())) EXPECT_EQ(r.kind, TextOutRecord::DrawText);
  EXPECT_FALSE(UsesCjkPath(CjkLanguage));
}

TEST_F(CjkTest, LanguageChosenFromTheText) {
  struct Case {
    std::u16string text;
    TLanguage language;
  };
  const Case cases[] = {
      {u"\u3042\uAC00\u4E00", LANG_KOREAN},  // Hangul wins over kana and Han
      {u"\u3042\u4E00", LANG_JAPANESE},
      {u"\u4E00abc", LANG_CHINESE_SIMPLIFIED},
      {u"abc\uFF21", LANG_JAPANESE},  // full-width forms
      {u"abc", LANG_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CjkLanguageOfText(c.text.c_str(), -1, NoLanguage), c.language);
    // A language passed in wins without regard to the text: Korean comes back even for kana or
    // plain Latin.
    EXPECT_EQ(CjkLanguageOfText(c.text.c_str(), -1, LANG_KOREAN), LANG_KOREAN);
  }
}

TEST_F(CjkTest, SelectCjkFontPrefersNewerFontsAndEnlargesOlderOnes) {
  struct Case {
    int32_t height, adjusted;
  };
  // Only negative heights from -11 to -13 grow here, by one or two units; -14 and the positive 12
  // stay as they are.
  for (const Case& c :
       {Case{-11, -12}, Case{-12, -13}, Case{-13, -15}, Case{-14, -14}, Case{12, 12}}) {
    win::LOGFONTW font;
    font.lfHeight = c.height;
    SelectCjkFont(font, u"\uAC00", 1, NoLanguage);
    EXPECT_EQ(win::FaceName(font), u"Gulim");
    EXPECT_EQ(font.lfHeight, c.adjusted);
  }
  win::SetInstalledFonts(std::vector<std::u16string>{u"Malgun Gothic", u"Meiryo"});
  InitCjkFonts();
  win::LOGFONTW font;
  font.lfHeight = -11;
  SelectCjkFont(font, u"\uAC00", 1, NoLanguage);
  EXPECT_EQ(win::FaceName(font), u"Malgun Gothic");
  EXPECT_EQ(font.lfHeight, -11);
  // The explicit language decides here although the text is Latin. SimSun is the fallback name
  // even though the list just set does not contain it.
  SelectCjkFont(font, u"x", 1, LANG_CHINESE_SIMPLIFIED);
  EXPECT_EQ(win::FaceName(font), u"SimSun");  // YaHei is not installed
  // With no language given and no East Asian character in the text, the font must keep the face it
  // came with.
  win::SetFaceName(font, u"Arial");
  SelectCjkFont(font, u"abc", 3, NoLanguage);
  EXPECT_EQ(win::FaceName(font), u"Arial");
}

TEST_F(CjkTest, TextOutDrawsRunsWithTheirFonts) {
  // Default font: height 11, ascent 9; East Asian (Gulim, height 12): ascent 11, width 12.
  const std::u16string text = u"ab\u2E80\u2E81\uAC00cd";
  win::SetBkMode(dc(), win::TRANSPARENT);
  CjkTextOut(dc(), 10, 20, nullptr, text.c_str(), -1, NoLanguage);
  const auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].text, u"ab\u2E80");  // U+2E80 belongs to the lower run
  EXPECT_EQ(drawn[0].face, u"MS Sans Serif");
  EXPECT_EQ(drawn[0].x, 10);
  EXPECT_EQ(drawn[0].y, 20);
  EXPECT_EQ(drawn[1].text, u"\u2E81\uAC00");
  EXPECT_EQ(drawn[1].face, u"Gulim");
  EXPECT_EQ(drawn[1].fontHeight, -12);
  EXPECT_EQ(drawn[1].fontWeight, 400);
  // The lower run has three characters of 6 each, so the upper run starts at 10 + 18 = 28.
  EXPECT_EQ(drawn[1].x, 10 + 3 * 6);
  // Moving the run up by the difference of the ascents puts both fonts on one baseline: 20 + 9 -
  // 11 = 18.
  EXPECT_EQ(drawn[1].y, 20 + (9 - 11));
  EXPECT_FALSE(drawn[1].clip.has_value());  // transparent: no clipping
  EXPECT_EQ(drawn[2].text, u"cd");
  // Two upper characters of 12 each follow the first 18, which gives 52.
  EXPECT_EQ(drawn[2].x, 10 + 18 + 24);
  // The device's own font and state come back.
  win::LOGFONTW after{};
  win::GetObjectW(win::GetCurrentObject(dc(), win::OBJ_FONT), sizeof after, &after);
  EXPECT_EQ(win::FaceName(after), u"MS Sans Serif");
  EXPECT_EQ(win::GetBkMode(dc()), win::TRANSPARENT);

  win::SIZE extent{};
  // Passing an extent turns the call into a measurement that answers -1. The height is 11, that of
  // the device's own font, although the Gulim run is 12 high.
  EXPECT_EQ(CjkTextOut(dc(), 0, 0, &extent, text.c_str(), -1, NoLanguage), -1);
  EXPECT_EQ(extent.cx, 18 + 24 + 12);
  EXPECT_EQ(extent.cy, 11);
  EXPECT_EQ(Drawn().size(), 3u) << "measuring draws nothing";
}

TEST_F(CjkTest, OpaqueBackgroundClipsUpperRunsAndBaselineKeepsTheirHeight) {
  const std::u16string text = u"a\u4E00";
  CjkTextOut(dc(), 5, 7, nullptr, text.c_str(), 2, LANG_JAPANESE);
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FALSE(drawn[0].clip.has_value());
  ASSERT_TRUE(drawn[1].clip.has_value());
  // The clip begins where the upper run begins, 5 + 6 = 11, and covers just the 11 units of the
  // line's height, so the opaque background of the taller font cannot paint above or below the
  // line.
  EXPECT_EQ(*drawn[1].clip, (win::RECT{5 + 6, 7, 2048, 7 + 11}));
  EXPECT_EQ(drawn[1].face, u"MS UI Gothic");

  win::ClearRecorded(dc());
  win::SetTextAlign(dc(), win::TA_BASELINE);
  CjkTextOut(dc(), 5, 7, nullptr, text.c_str(), 2, LANG_JAPANESE);
  drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  // With baseline alignment y already names the baseline, so the upper run needs neither the shift
  // by the ascents nor the clip.
  EXPECT_EQ(drawn[1].y, 7);
  EXPECT_FALSE(drawn[1].clip.has_value());
}

TEST_F(CjkTest, ExtTextOutHonoursCentredAndRightAlignment) {
  const std::u16string text = u"ab";  // 12 wide
  struct Case {
    uint32_t align;
    int x;
  };
  // The recorded x is the left edge of the text: 100 - 12 / 2 = 94 when centred and 100 - 12 = 88
  // when right-aligned.
  for (const Case& c :
       {Case{win::TA_LEFT, 100}, Case{win::TA_CENTER, 94}, Case{win::TA_RIGHT, 88}}) {
    win::ClearRecorded(dc());
    win::SetTextAlign(dc(), c.align);
    CjkExtTextOutW(dc(), 100, 0, win::ETO_CLIPPED, nullptr, text.c_str(), 2, nullptr, NoLanguage);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, c.x);
    EXPECT_EQ(drawn[0].options, 0u) << "options are not used on this path";
    EXPECT_EQ(win::GetTextAlign(dc()), c.align);
  }
}

TEST_F(CjkTest, DrawTextSingleLineWithEllipsis) {
  const std::u16string text = u"abcdefghij";  // 6 per character, "..." is 18
  win::RECT rect{0, 0, 45, 30};
  const int height = CjkDrawText(dc(), text.c_str(), -1, &rect,
                                 win::DT_SINGLELINE | win::DT_END_ELLIPSIS, NoLanguage);
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, u"abcd...");  // 24 + 18 <= 45
  EXPECT_EQ(height, 11);

  win::ClearRecorded(dc());
  // Only 2 units remain beside the 18 of the dots, so no character fits and the dots stand alone.
  rect = win::RECT{0, 0, 20, 30};
  CjkDrawText(dc(), text.c_str(), -1, &rect, win::DT_SINGLELINE | win::DT_END_ELLIPSIS, NoLanguage);
  drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, u"...");

  win::ClearRecorded(dc());
  rect = win::RECT{0, 0, 100, 31};
  const int centred = CjkDrawText(
      dc(), u"ab", -1, &rect, win::DT_SINGLELINE | win::DT_VCENTER | win::DT_CENTER, NoLanguage);
  drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  // Centred vertically: (31 - 11) / 2 = 10. The returned 21 is that offset plus the line height of
  // 11.
  EXPECT_EQ(drawn[0].y, 10);
  EXPECT_EQ(drawn[0].x, 50 - 6);
  EXPECT_EQ(centred, 21);
  EXPECT_EQ(win::GetTextAlign(dc()), win::TA_CENTER) << "the alignment stays set";
}

TEST_F(CjkTest, DrawTextBreaksWordsAndEastAsianCharacters) {
  // Width 40 holds six Latin characters or three East Asian ones (12 each, in Gulim/SimSun).
  const std::u16string text = u"aa bb cc\n\n\u4E00\u4E01\u4E02\u4E03\u3002";
  win::RECT rect{0, 0, 40, 200};
  const int height = CjkDrawText(dc(), text.c_str(), -1, &rect, win::DT_WORDBREAK, NoLanguage);
  std::vector<std::u16string> lines;
  std::vector<int> tops;
  int lastTop = -1;
  std::u16string current;
  // Puts the lines together again from the single runs: runs with the same corrected top belong to
  // one line, and a new top closes the line before it.
  for (const auto& r : Drawn()) {
    // Upper runs are drawn 2 higher (ascent 9 of the own font against 11).
    const int top = r.face == u"MS Sans Serif" ? r.y : r.y + 2;
    if (lastTop != -1 && top != lastTop) {
      lines.push_back(current);
      current.clear();
    }
    current += r.text;
    lastTop = top;
  }
  // No further change of top follows the last line, so it is added by hand.
  lines.push_back(current);
  EXPECT_EQ(lines,
            (std::vector<std::u16string>{u"aa bb", u"cc", u"\u4E00\u4E01\u4E02", u"\u4E03\u3002"}));
  // Four lines of 11; the doubled line break adds no height for an empty line.
  EXPECT_EQ(height, 4 * 11);

  // The bottom of 0 does not cut the measurement short; it is replaced by the full height of 44.
  win::RECT calc{0, 0, 40, 0};
  const int calcHeight =
      CjkDrawText(dc(), text.c_str(), -1, &calc, win::DT_WORDBREAK | win::DT_CALCRECT, NoLanguage);
  EXPECT_EQ(calcHeight, 44);
  EXPECT_EQ(calc.bottom, 44);
  EXPECT_EQ(calc.right, 36);  // the widest line: three East Asian characters
}

TEST_F(CjkTest, DrawTextStopsAtTheBottomWhenDrawing) {
  // A line is drawn when its top lies above the bottom edge of 15, even if it ends below it, as
  // the second one does at 22.
  win::RECT rect{0, 0, 40, 15};
  CjkDrawText(dc(), u"one\ntwo\nthree", -1, &rect, 0, NoLanguage);
  const auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);  // the second line starts at 11, the third would at 22
  EXPECT_EQ(drawn[1].text, u"two");
  EXPECT_EQ(drawn[1].options, 0u);
}

}  // namespace
