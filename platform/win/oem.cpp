#include "platform/win/oem.h"

#include <array>

namespace win {

namespace {

// Code page 850 bytes 0x80-0xFF as Windows-1252 bytes, best fit where 1252 lacks the
// character (the box-drawing, shade and block characters, dotless i, the double low
// line). 0xA6 is the broken bar, 0xAF the macron.
constexpr std::array<unsigned char, 128> kOemToAnsi = {
    // 0x80: C, u, e, a, a, a, a, c  (with their accents)
    0xC7,
    0xFC,
    0xE9,
    0xE2,
    0xE4,
    0xE0,
    0xE5,
    0xE7,
    // 0x88
    0xEA,
    0xEB,
    0xE8,
    0xEF,
    0xEE,
    0xEC,
    0xC4,
    0xC5,
    // 0x90
    0xC9,
    0xE6,
    0xC6,
    0xF4,
    0xF6,
    0xF2,
    0xFB,
    0xF9,
    // 0x98: y diaeresis, O, U, o slash, pound, O slash, multiply, florin
    0xFF,
    0xD6,
    0xDC,
    0xF8,
    0xA3,
    0xD8,
    0xD7,
    0x83,
    // 0xA0
    0xE1,
    0xED,
    0xF3,
    0xFA,
    0xF1,
    0xD1,
    0xAA,
    0xBA,
    // 0xA8: inverted ?, registered, not, 1/2, 1/4, inverted !, guillemets
    0xBF,
    0xAE,
    0xAC,
    0xBD,
    0xBC,
    0xA1,
    0xAB,
    0xBB,
    // 0xB0: three shades, vertical line, tee, A acute, A circumflex, A grave
    0xA6,
    0xA6,
    0xA6,
    0xA6,
    '+',
    0xC1,
    0xC2,
    0xC0,
    // 0xB8: copyright, double tee, double vertical, two double corners, cent, yen, corner
    0xA9,
    '+',
    0xA6,
    '+',
    '+',
    0xA2,
    0xA5,
    '+',
    // 0xC0: corner, two tees, tee, horizontal line, crossing, a tilde, A tilde
    '+',
    '+',
    '+',
    '+',
    '-',
    '+',
    0xE3,
    0xC3,
    // 0xC8: two double corners, three double tees, double horizontal, double crossing, currency
    '+',
    '+',
    '+',
    '+',
    '+',
    '-',
    '+',
    0xA4,
    // 0xD0: eth, Eth, E circumflex, E diaeresis, E grave, dotless i, I acute, I circumflex
    0xF0,
    0xD0,
    0xCA,
    0xCB,
    0xC8,
    'i',
    0xCD,
    0xCE,
    // 0xD8: I diaeresis, two corners, full block, lower half block, broken bar, I grave,
    // upper half block
    0xCF,
    '+',
    '+',
    0xA6,
    '_',
    0xA6,
    0xCC,
    0xAF,
    // 0xE0: O acute, sharp s, O circumflex, O grave, o tilde, O tilde, micro, thorn
    0xD3,
    0xDF,
    0xD4,
    0xD2,
    0xF5,
    0xD5,
    0xB5,
    0xFE,
    // 0xE8: Thorn, U acute, U circumflex, U grave, y acute, Y acute, macron, acute accent
    0xDE,
    0xDA,
    0xDB,
    0xD9,
    0xFD,
    0xDD,
    0xAF,
    0xB4,
    // 0xF0: soft hyphen, plus-minus, double low line, 3/4, pilcrow, section, divide, cedilla
    0xAD,
    0xB1,
    '=',
    0xBE,
    0xB6,
    0xA7,
    0xF7,
    0xB8,
    // 0xF8: degree, diaeresis, middle dot, superscripts 1 3 2, black square, no-break space
    0xB0,
    0xA8,
    0xB7,
    0xB9,
    0xB3,
    0xB2,
    0xA6,
    0xA0,
};

// Windows-1252 bytes 0x80-0x9F as code page 850 bytes, all but the florin best fit.
// 0xC5 is the single and 0xCE the double box crossing.
constexpr std::array<unsigned char, 32> kAnsiToOemLow = {
    // 0x80: euro, undefined, low quote, florin, low double quote, ellipsis, dagger, double
    'E',
    '_',
    '\'',
    0x9F,
    '"',
    '.',
    0xC5,
    0xCE,
    // 0x88: circumflex, per mille, S caron, single guillemet, OE, undefined, Z caron, undefined
    '^',
    '%',
    'S',
    '\'',
    'O',
    '_',
    'Z',
    '_',
    // 0x90: undefined, single quotes, double quotes, bullet, en dash, em dash
    '_',
    '\'',
    '\'',
    '"',
    '"',
    0x07,
    '-',
    '-',
    // 0x98: small tilde, trade mark, s caron, single guillemet, oe, undefined, z caron, Y diaeresis
    '~',
    'T',
    's',
    '\'',
    'o',
    '_',
    'z',
    'Y',
};

// The inverse of kOemToAnsi for 1252 bytes 0xA0-0xFF: each of them has exactly one byte
// in 850.
constexpr std::array<unsigned char, 96> MakeAnsiToOemHigh() {
  std::array<unsigned char, 96> table{};
  for (int oem = 0x80; oem <= 0xFF; ++oem) {
    const unsigned char ansi = kOemToAnsi[static_cast<std::size_t>(oem - 0x80)];
    // Best-fit targets (0xA6 broken bar, 0xAF macron) also have an exact source in 850.
    const bool bestFit = (ansi == 0xA6 && oem != 0xDD) || (ansi == 0xAF && oem != 0xEE);
    if (ansi >= 0xA0 && !bestFit) table[ansi - 0xA0] = static_cast<unsigned char>(oem);
  }
  return table;
}
constexpr std::array<unsigned char, 96> kAnsiToOemHigh = MakeAnsiToOemHigh();

}  // namespace

unsigned char OemToAnsiByte(unsigned char oem) { return oem < 0x80 ? oem : kOemToAnsi[oem - 0x80]; }

unsigned char AnsiToOemByte(unsigned char ansi) {
  if (ansi < 0x80) return ansi;
  if (ansi < 0xA0) return kAnsiToOemLow[ansi - 0x80];
  return kAnsiToOemHigh[ansi - 0xA0];
}

std::string OemToAnsi(std::string_view oem) {
  std::string out(oem);
  for (char& c : out) c = static_cast<char>(OemToAnsiByte(static_cast<unsigned char>(c)));
  return out;
}

std::string AnsiToOem(std::string_view ansi) {
  std::string out(ansi);
  for (char& c : out) c = static_cast<char>(AnsiToOemByte(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace win
