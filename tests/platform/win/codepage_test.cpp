#include "platform/win/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, EveryByteRoundTripsThroughUtf16AndUtf8) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(win::Utf16ToCp1252(win::Cp1252ToUtf16(byte)), byte) << b;
    EXPECT_EQ(win::Utf8ToCp1252(win::Cp1252ToUtf8(byte)), byte) << b;
  }
}

// The one UTF-8 encoder: each character in its shortest form, at the edges of each length.
TEST(Codepage, AppendUtf8WritesEachLengthAtItsEdges) {
  const struct {
    char32_t code;
    std::string utf8;
  } cases[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xE01B, "\xEE\x80\x9B"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    win::AppendUtf8(out, c.code);
    EXPECT_EQ(out, "x" + c.utf8) << static_cast<unsigned>(c.code);
  }
}

// Whole texts convert as their characters one by one: runs of ASCII and of other bytes
// side by side, a malformed sequence cut short by ASCII in the middle of a text.
TEST(Codepage, TextsConvertAsTheirCharacters) {
  std::string text;
  std::string utf8;
  for (int b = 255; b >= 0; --b) {
    const std::string run(static_cast<std::size_t>(b % 3 + 1), static_cast<char>(b));
    text += run + "ab";
    for (const char c : run) utf8 += win::Cp1252ToUtf8(std::string(1, c));
    utf8 += "ab";
  }
  EXPECT_EQ(win::Cp1252ToUtf8(text), utf8);
  EXPECT_EQ(win::Utf8ToCp1252(utf8), text);
  EXPECT_EQ(win::Utf8ToCp1252("ab\xE2\x82x\xC3\xA4\xF0\x9F\x98\x80z"), "ab?x\xE4?z");
}

TEST(Codepage, MapsTheWindowsSpecificRange) {
  struct Case {
    unsigned char byte;
    char16_t unit;
  };
  const Case cases[] = {{0x80, u'\u20AC'}, {0x81, 0x0081},    {0x8A, u'\u0160'}, {0x8D, 0x008D},
                        {0x8F, 0x008F},    {0x90, 0x0090},    {0x93, u'\u201C'}, {0x9D, 0x009D},
                        {0x9F, u'\u0178'}, {0xE4, u'\u00E4'}, {0x41, u'A'}};
  for (const Case& c : cases) {
    EXPECT_EQ(win::Cp1252ToUnicode(c.byte), c.unit);
    EXPECT_EQ(win::UnicodeToCp1252(c.unit), c.byte);
  }
}

TEST(Codepage, CharactersWithoutAForm) {
  EXPECT_EQ(win::Utf16ToCp1252(u"a\u0100b"), "a?b");              // A with macron
  EXPECT_EQ(win::Utf16ToCp1252(u"\U0001F600"), "?");              // one '?' for a pair
  EXPECT_EQ(win::Utf16ToCp1252(std::u16string(1, 0xD800)), "?");  // lone surrogate
  EXPECT_EQ(win::Utf8ToCp1252("x\xE2\x82\xAC"), "x\x80");         // euro sign
  EXPECT_EQ(win::Utf8ToCp1252("\xC3"), "?");                      // truncated sequence
  EXPECT_EQ(win::Utf8ToCp1252("\xC0\xAF"), "??");                 // overlong, both bytes bad
  EXPECT_EQ(win::Utf8ToCp1252("\xE0\x80\xAF"), "?");              // overlong three-byte form
  EXPECT_EQ(win::Utf8ToCp1252("\xC3x"), "?x");                    // resumes at the stray byte
}

TEST(Codepage, Utf8AndUtf16AgreeOnAstralCharacters) {
  const std::string utf8 = "\xF0\x9F\x98\x80 \xC3\xA9";
  EXPECT_EQ(win::Utf16ToUtf8(win::Utf8ToUtf16(utf8)), utf8);
  EXPECT_EQ(win::Utf8ToUtf16(utf8).size(), 4u);
}

}  // namespace
