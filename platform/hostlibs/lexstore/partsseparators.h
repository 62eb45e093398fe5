#pragma once
// The bytes that divide a parts text (the form in which the engine stores and exchanges
// lists of source and transfer parts) into records and fields. Every reader of such a
// text and every scan over a stored one divides it by these, so that what a reader takes
// for a field the scans take for one too.

namespace lexstore {

inline constexpr char kPartsFieldSeparator = '\x01';
inline constexpr char kPartsRecordSeparator = '\x02';
// Written only after the key that leads a text; a reader takes it for a field separator
// wherever it stands.
inline constexpr char kPartsKeySeparator = '\t';

// Whether c ends a field and a next field of the same record follows.
constexpr bool SeparatesPartsFields(char c) {
  return c == kPartsFieldSeparator || c == kPartsKeySeparator;
}
// Whether c ends the whole text (the readers stop at a line feed as at the terminator).
constexpr bool EndsPartsText(char c) { return c == '\0' || c == '\n'; }

}  // namespace lexstore
