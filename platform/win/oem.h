#pragma once
// Conversion between the DOS code page 850 ("OEM") and Windows-1252 ("ANSI"), byte by
// byte. Bytes below 0x80 are the same in both and pass unchanged. A character that the
// other code page lacks takes a best-fit byte:
//
//   850 -> 1252: shade, block and vertical-line characters become the broken bar 0xA6,
//     box corners, tees and crossings '+', horizontal lines '-', dotless i 'i', the lower
//     half block '_', the upper half block the macron 0xAF, the double low line '='.
//   1252 -> 850: typographic quotes become the apostrophe or the quotation mark, dashes
//     '-', the ellipsis '.', the letters with caron and the ligatures their base letters
//     (S s Z z O o Y), the dagger and double dagger a box crossing, the bullet 0x07, the
//     undefined positions '_'; the euro sign 'E', the modifier circumflex '^', the small
//     tilde '~', per mille '%', trade mark 'T'.
//
// Every 1252 character that 850 has (0xA0-0xFF and the florin 0x83) round-trips.

#include <string>
#include <string_view>

namespace win {

unsigned char OemToAnsiByte(unsigned char oem);
unsigned char AnsiToOemByte(unsigned char ansi);

std::string OemToAnsi(std::string_view oem);
std::string AnsiToOem(std::string_view ansi);

}  // namespace win
