#pragma once
// The code page of a word list. The library reads Windows-1252; people write UTF-8 (or
// UTF-16 with a byte-order mark). A list that is not Windows-1252 is turned into it before
// the library sees it: line ends stay as they are, so the lines keep their numbers, and a
// byte-order mark is dropped, never stored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlora {

enum class WordListEncoding { Windows1252, Utf8, Utf16LittleEndian, Utf16BigEndian };

// A byte-order mark names the encoding; else a list whose lines with bytes over 0x7F are
// mostly valid UTF-8 is UTF-8 (its other lines hold bytes that are not, and are refused);
// else Windows-1252 (plain ASCII included).
WordListEncoding DetectEncoding(std::string_view bytes);
// "utf-8" or "windows-1252" (any case) as given to --encoding; nullopt for another name.
std::optional<WordListEncoding> EncodingNamed(std::string_view name);

// A character the list holds and Windows-1252 does not, or a byte that is not of the list's
// encoding: the line is named with it.
struct UnmappedCharacter {
  long line = 0;          // counted from 1, as the import counts lines
  std::string character;  // UTF-8, or "byte 0xNN" for a byte that is no character
};

struct ConvertedList {
  std::string bytes;                        // Windows-1252
  std::vector<UnmappedCharacter> unmapped;  // the first per line, in line order
};

// The list in Windows-1252, a UTF-8 byte-order mark dropped whatever the encoding (it is
// never a word). A character it cannot hold becomes the control byte SUB
// (0x1A), which the import refuses: the line is one error line and the rest imports.
ConvertedList ToWindows1252(std::string_view bytes, WordListEncoding encoding);

}  // namespace parlora
