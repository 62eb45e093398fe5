#pragma once
// The engine's headword order: case- and accent-insensitive comparison of Windows-1252
// texts first ("Äpfel" beside "apfel", "Straße" as "strasse"), bytes second, so that the
// order is total and two texts compare equal only when they are the same bytes.

namespace lexstore {

int CollateHeadwords(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB);

}  // namespace lexstore
