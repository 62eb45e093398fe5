// Look-ups over the semantic-type table and the small table that carries a few codes
// between languages whose type inventories differ.

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "lexicon/complements/semtypetable.h"

namespace {

// Failed look-ups return this object instead of null, which is why ConvertSemTypeLabel can read
// the first byte of a result without a null test.
const char kEmpty[] = "";

// Column 0: languages other than German and French; 1: German; 2: French.
const char* const kSemTypeMap[][3] = {
    {"a", "liv", "liv"},      {"h", "human", "human"},   {"h", "sent", "sent"},
    {"genh", "genh", "genh"}, {"genh", "genh1", "genh"},
};

// Languages 1 and 2 share column 0, so a code mapped between those two comes back with the same
// text.
int MapColumn(int language) {
  if (language == 0) return 1;
  if (language == 4) return 2;
  return 0;
}

// Language as signed 16-bit values, then the codes as unsigned bytes; a prefix sorts first.
int CompareRecords(const void* a, const void* b) {
  const auto* x = static_cast<const SemTypeRecord*>(a);
  const auto* y = static_cast<const SemTypeRecord*>(b);
  if (x->language != y->language) return x->language - y->language;
  return std::strcmp(x->code, y->code);  // strcmp compares as unsigned char
}

}  // namespace

const char* SemTypeLabelFromCode(const char* code, int language, int* found) {
  if (code == nullptr) return kEmpty;
  // The code field has 24 bytes including its terminator, so 23 bytes is the longest code that can
  // match. strnlen also stops the read there when the caller passes a longer text.
  const std::size_t length = ::strnlen(code, sizeof(SemTypeRecord::code));
  if (length >= sizeof(SemTypeRecord::code)) return kEmpty;
  // Zero-filled because the copy below leaves out the terminator, and CompareRecords needs one for
  // strcmp.
  SemTypeRecord key{};
  key.language = static_cast<std::int16_t>(language);
  std::memcpy(key.code, code, length);
  const auto* hit = static_cast<const SemTypeRecord*>(
      std::bsearch(&key, SemTypeTable, SemTypeTableSize, sizeof(SemTypeRecord), CompareRecords));
  if (hit == nullptr) return kEmpty;
  // Lets the caller tell a record whose label is empty from a missing record, since both return an
  // empty text.
  if (found != nullptr) *found = 1;
  return hit->label;
}

const char* SemTypeCodeFromLabel(const char* label, int language, int mode, int any) {
  if (label == nullptr) return kEmpty;
  // The table is ordered by code, not by label, so this has to be a linear scan. When several
  // codes share a label, the lowest qualifying code wins.
  for (const SemTypeRecord& record : SemTypeTable) {
    if (record.language != language || std::strcmp(record.label, label) != 0) continue;
    if (any != 0 || (mode == 1 && record.nounFlag != 0) ||
        (mode == 2 && record.properNounFlag != 0)) {
      return record.code;
    }
  }
  return kEmpty;
}

const char* MapSemTypeCode(const char* code, int sourceLanguage, int targetLanguage) {
  if (code == nullptr) return kEmpty;
  const int from = MapColumn(sourceLanguage);
  const int to = MapColumn(targetLanguage);
  // The first matching row wins, so row order matters. German "sent" becomes "h" in English, but
  // English "h" becomes "human" in German because that row stands first.
  for (const auto& row : kSemTypeMap) {
    if (std::strcmp(row[from], code) == 0) return row[to];
  }
  return code;
}

const char* ConvertSemTypeLabel(const char* label, int sourceLanguage, int targetLanguage) {
  // The last argument accepts any record, so the noun and proper-noun flags play no part in a
  // conversion.
  const char* code = SemTypeCodeFromLabel(label, sourceLanguage, 1, 1);
  code = MapSemTypeCode(code, sourceLanguage, targetLanguage);
  if (*code == '\0') return kEmpty;
  return SemTypeLabelFromCode(code, targetLanguage, nullptr);
}

char GermanToUpper(char c) {
  // The C library case functions need a value in the unsigned char range; a negative char would be
  // undefined behaviour.
  const auto u = static_cast<unsigned char>(c);
  switch (u) {
    case 0xE4:
      return static_cast<char>(0xC4);
    case 0xF6:
      return static_cast<char>(0xD6);
    case 0xFC:
      return static_cast<char>(0xDC);
    default:
      break;
  }
  if (std::islower(u)) return static_cast<char>(std::toupper(u));
  return c;
}

char GermanToLower(char c) {
  const auto u = static_cast<unsigned char>(c);
  switch (u) {
    case 0xC4:
      return static_cast<char>(0xE4);
    case 0xD6:
      return static_cast<char>(0xF6);
    case 0xDC:
      return static_cast<char>(0xFC);
    default:
      break;
  }
  if (std::isupper(u)) return static_cast<char>(std::tolower(u));
  return c;
}

int UndoubleApostrophes(char* text) {
  if (text == nullptr || *text == '\0') return 0;
  // The test looks at the text as passed in, so read ahead of the write position.
  char previous = text[0];
  char* out = text + 1;
  for (const char* in = text + 1; *in != '\0'; ++in) {
    const char c = *in;
    // previous moves on even when a byte is dropped, so a run of apostrophes shrinks to one: a'''b
    // gives a'b.
    if (!(c == '\'' && previous == '\'')) *out++ = c;
    previous = c;
  }
  *out = '\0';
  return 0;
}
