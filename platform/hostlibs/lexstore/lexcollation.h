#pragma once
// The engine's headword order: case- and accent-insensitive comparison of Windows-1252
// texts first ("Äpfel" beside "apfel", "Straße" as "strasse"), bytes second, so that the
// order is total and two texts compare equal only when they are the same bytes.

#include <string>
#include <string_view>

namespace lexstore {

int CollateHeadwords(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB);

// The first text of the order among those that compare equal to text without regard to case
// and accents: its letters folded and written as capitals ("Straße" gives "STRASSE"), which
// sort before every other spelling of the same letters.
std::string CollationFloor(std::string_view text);

// A key whose byte order (memcmp, the shorter first) is the headword order: the primary
// bytes, a NUL, the text's own bytes. Texts hold no NUL.
std::string CollationKey(std::string_view text);

// CollationKey(CollationFloor(text)): the least key of the texts equal to text without
// regard to case and accents. Its primary bytes, the NUL, then the floor.
std::string FloorKey(std::string_view text);

}  // namespace lexstore
