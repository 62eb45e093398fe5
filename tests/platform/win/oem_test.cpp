/*
 * Checks the conversion between the OEM code page 850 and the ANSI code page 1252, byte by byte
 * and for whole texts. The expected values come by way of Unicode: a table gives the character of
 * an upper OEM byte, and where 1252 has that character both directions must agree exactly. Where
 * it does not, a plain look-alike is expected, and only from OEM to ANSI. The ANSI bytes are split
 * between a round-trip test and a list of best fits.
 */
#include "platform/win/oem.h"

#include <gtest/gtest.h>

#include "platform/win/codepage.h"

namespace {

// The Unicode character of each code page 850 byte from 0x80, for checking the table.
constexpr char16_t kCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The best fit of a character that 1252 lacks, by the kind of character.
unsigned char ExpectedBestFit(char16_t u) {
  switch (u) {
    case 0x2591:
    case 0x2592:
    case 0x2593:  // shades
    case 0x2588:
    case 0x25A0:  // full block, black square
    case 0x2502:
    case 0x2551:  // vertical lines
      return 0xA6;
    case 0x2500:
    case 0x2550:
      return '-';
    case 0x0131:
      return 'i';
    case 0x2584:
      return '_';
    case 0x2580:
      return 0xAF;
    case 0x2017:
      return '=';
    default:
      return '+';  // corners, tees and crossings
  }
}

TEST(Oem, EveryOemByteMapsToItsCharacterOrItsBestFit) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const auto oem = static_cast<unsigned char>(b);
    if (b < 0x80) {
      EXPECT_EQ(win::OemToAnsiByte(oem), oem);
      continue;
    }
    const char16_t u = kCp850[b - 0x80];
    const int exact = win::UnicodeToCp1252(u);
    if (exact >= 0) {
      EXPECT_EQ(win::OemToAnsiByte(oem), exact);
      // The way back is checked only for exact matches, since best fits are not reversible: 0xB3,
      // a vertical line, becomes 0xA6, but 0xA6 goes back to 0xDD.
      EXPECT_EQ(win::AnsiToOemByte(static_cast<unsigned char>(exact)), oem);
    } else {
      // 0x0131 is the table's lowest character above 0xFF, so a Latin-1 character that 1252 failed
      // to find would be caught here.
      EXPECT_GE(u, 0x0131);
      EXPECT_EQ(win::OemToAnsiByte(oem), ExpectedBestFit(u));
    }
  }
}

TEST(Oem, AnsiBytesWithAnOemFormRoundTrip) {
  int withForm = 0;
  for (int b = 0; b < 256; ++b) {
    const auto ansi = static_cast<unsigned char>(b);
    // ASCII, the Latin-1 half from 0xA0 and 0x83, the florin sign, exist in both pages.
    const bool hasForm = b < 0x80 || b >= 0xA0 || b == 0x83;
    if (!hasForm) continue;
    ++withForm;
    EXPECT_EQ(win::OemToAnsiByte(win::AnsiToOemByte(ansi)), ansi) << b;
  }
  EXPECT_EQ(withForm, 128 + 96 + 1);
}

TEST(Oem, AnsiBestFits) {
  struct Case {
    unsigned char ansi;
    unsigned char oem;
  };
  // These are the 31 ANSI bytes the round trip leaves out, 0x80 to 0x9F without 0x83. The daggers
  // 0x86 and 0x87 become the single and double line crossings 0xC5 and 0xCE, which would come back
  // as plus signs.
  const Case cases[] = {
      {0x82, '\''}, {0x84, '"'},  {0x91, '\''}, {0x92, '\''}, {0x93, '"'}, {0x94, '"'},
      {0x8B, '\''}, {0x9B, '\''}, {0x96, '-'},  {0x97, '-'},  {0x85, '.'}, {0x8A, 'S'},
      {0x9A, 's'},  {0x8E, 'Z'},  {0x9E, 'z'},  {0x8C, 'O'},  {0x9C, 'o'}, {0x9F, 'Y'},
      {0x86, 0xC5}, {0x87, 0xCE}, {0x95, 0x07}, {0x81, '_'},  {0x8D, '_'}, {0x8F, '_'},
      {0x90, '_'},  {0x9D, '_'},  {0x80, 'E'},  {0x88, '^'},  {0x98, '~'}, {0x89, '%'},
      {0x99, 'T'},
  };
  for (const Case& c : cases) EXPECT_EQ(win::AnsiToOemByte(c.ansi), c.oem) << int(c.ansi);
}

TEST(Oem, TextsConvertByteByByte) {
  // The length is given because the text holds a zero byte, which must not end the conversion.
  const std::string withNul("a\0\xE4", 3);
  // The literal is split because e is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_EQ(win::AnsiToOem("Gr\xFC\xDF"
                           "e \x93x\x94"),
            "Gr\x81\xE1"
            "e \"x\"");
  EXPECT_EQ(win::OemToAnsi("\xC9\xCD\xBB\xB3"), "+-+\xA6");
  EXPECT_EQ(win::OemToAnsi(win::AnsiToOem(withNul)), withNul);
  EXPECT_EQ(win::AnsiToOem(""), "");
}

}  // namespace
