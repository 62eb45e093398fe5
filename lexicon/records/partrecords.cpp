/*
 * Zeroes whole records, padding included, and writes terminated text into their fields.
 */
#include "lexicon/records/partrecords.h"

#include <cstring>

void ClearSourcePart(sourcepart& part) { std::memset(&part, 0, sizeof part); }

void InitTransferPart(transpart& part) {
  std::memset(&part, 0, sizeof part);
  part.number = 1;
}

void CopyField(char* field, std::size_t width, const char* text) {
  if (width == 0) return;
  // Leaves room for the terminator: a 9-byte field keeps at most 8 bytes.
  std::size_t length = text == nullptr ? 0 : ::strnlen(text, width - 1);
  std::memcpy(field, text == nullptr ? "" : text, length);
  field[length] = '\0';
}
