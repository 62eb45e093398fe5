/*
 * Folds each byte of a text through one table into one or two primary bytes, and builds both the
 * headword comparison and its byte-comparable keys on that result. CollateHeadwords folds lazily
 * through PrimaryReader, while CollationKey and FloorKey write the folded bytes out through
 * PutPrimary. Both paths read the same table, so a change to a fold moves comparisons and keys
 * together, and keys or indexes stored under the old folds no longer match.
 */
#include "platform/hostlibs/lexstore/lexcollation.h"

#include <array>
#include <cstring>

namespace lexstore {
namespace {

// Primary form of each byte: one or two folded bytes (second 0 when one).
struct Fold {
  unsigned char first;
  unsigned char second;
};

constexpr std::array<Fold, 256> MakeFoldTable() {
  std::array<Fold, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = {static_cast<unsigned char>(c), 0};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = {static_cast<unsigned char>(c + 32), 0};
  auto set = [&t](int c, char f, char s = 0) {
    t[c] = {static_cast<unsigned char>(f), static_cast<unsigned char>(s)};
  };
  for (int c = 0xC0; c <= 0xC5; ++c) set(c, 'a'), set(c + 0x20, 'a');
  set(0xC6, 'a', 'e'), set(0xE6, 'a', 'e');
  set(0xC7, 'c'), set(0xE7, 'c');
  for (int c = 0xC8; c <= 0xCB; ++c) set(c, 'e'), set(c + 0x20, 'e');
  for (int c = 0xCC; c <= 0xCF; ++c) set(c, 'i'), set(c + 0x20, 'i');
  set(0xD0, 'd'), set(0xF0, 'd');
  set(0xD1, 'n'), set(0xF1, 'n');
  // 0xD7 and 0xF7 lie in neither this range nor the next, so each keeps its own byte as its
  // primary form.
  for (int c = 0xD2; c <= 0xD6; ++c) set(c, 'o'), set(c + 0x20, 'o');
  set(0xD8, 'o'), set(0xF8, 'o');
  for (int c = 0xD9; c <= 0xDC; ++c) set(c, 'u'), set(c + 0x20, 'u');
  set(0xDD, 'y'), set(0xFD, 'y'), set(0xFF, 'y'), set(0x9F, 'y');
  set(0xDE, 't', 'h'), set(0xFE, 't', 'h');
  set(0xDF, 's', 's');
  set(0x8A, 's'), set(0x9A, 's');
  set(0x8C, 'o', 'e'), set(0x9C, 'o', 'e');
  set(0x8E, 'z'), set(0x9E, 'z');
  return t;
}

constexpr std::array<Fold, 256> kFold = MakeFoldTable();

// Walks a text's primary bytes, expanding two-letter folds.
class PrimaryReader {
 public:
  PrimaryReader(const unsigned char* text, int length) : text_(text), length_(length) {}
  // Next primary byte, or -1 at the end.
  int Next() {
    if (pending_ != 0) {
      const int c = pending_;
      pending_ = 0;
      return c;
    }
    if (pos_ >= length_) return -1;
    const Fold f = kFold[text_[pos_++]];
    // Zero means nothing is pending, so a fold's second byte can never itself be 0.
    pending_ = f.second;
    return f.first;
  }

 private:
  const unsigned char* text_;
  int length_;
  int pos_ = 0;
  unsigned char pending_ = 0;
};

}  // namespace

int CollateHeadwords(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB) {
  PrimaryReader ra(a, lengthA);
  PrimaryReader rb(b, lengthB);
  for (;;) {
    const int ca = ra.Next();
    const int cb = rb.Next();
    // The end reads as -1, below every byte, so a text whose primary bytes run out first sorts
    // first.
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca < 0) break;
  }
  // Primary bytes tie here, so raw bytes decide: "Strasse" comes before "strasse" because 0x53 is
  // below 0x73. The length guard keeps memcmp from being handed a null pointer for an empty text.
  const int common = lengthA < lengthB ? lengthA : lengthB;
  const int r = common > 0 ? std::memcmp(a, b, static_cast<size_t>(common)) : 0;
  if (r != 0) return r < 0 ? -1 : 1;
  return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

std::string CollationFloor(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  PrimaryReader reader(reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<int>(text.size()));
  for (int c = reader.Next(); c >= 0; c = reader.Next())
    out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return out;
}

namespace {

// Writes text's primary bytes from out on (at most two a byte); returns where they end.
char* PutPrimary(std::string_view text, char* out) {
  for (const char c : text) {
    const Fold f = kFold[static_cast<unsigned char>(c)];
    *out++ = static_cast<char>(f.first);
    if (f.second != 0) *out++ = static_cast<char>(f.second);
  }
  return out;
}

}  // namespace

// The NUL sorts below the primary bytes of any text without one, so a shorter primary form wins
// before the raw bytes count: "ab" against "abc" is settled at the third byte, 0 against 'c'. The
// buffer allows two primary bytes and one raw byte for each input byte, plus the NUL; "ß" fills
// all four.
std::string CollationKey(std::string_view text) {
  // Written in place, then cut to size: a key is asked for on every look-up.
  std::string out(3 * text.size() + 1, '\0');
  char* const begin = out.data();
  char* end = PutPrimary(text, begin);
  *end++ = '\0';
  if (!text.empty()) std::memcpy(end, text.data(), text.size());
  out.resize(static_cast<std::size_t>(end - begin) + text.size());
  return out;
}

// The floor is made by capitalising the primary bytes already written, without folding again. Both
// halves may double the text, hence four times its size plus the NUL: "ß" gives "ss", NUL, "SS",
// five bytes.
std::string FloorKey(std::string_view text) {
  std::string out(4 * text.size() + 1, '\0');
  char* const begin = out.data();
  char* const primaryEnd = PutPrimary(text, begin);
  char* end = primaryEnd;
  *end++ = '\0';
  for (const char* c = begin; c != primaryEnd; ++c)
    *end++ = *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
  out.resize(static_cast<std::size_t>(end - begin));
  return out;
}

}  // namespace lexstore
