/*
 * Converts text among Windows-1252, UTF-16 and UTF-8 with the code point as the common step: a
 * decoder hands each code point to a callback, which appends it in the target encoding. One
 * 32-entry table serves both directions of Windows-1252, indexed by byte one way and searched by
 * code point the other, so the two cannot disagree. Input that cannot be decoded or has no byte in
 * the code page is replaced rather than reported. No call leaves state behind for the next.
 */
#include "platform/win/codepage.h"

#include <array>
#include <cstddef>

namespace win {
namespace {

// 0x80..0x9F: the only range where Windows-1252 differs from Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The code page has no byte for it, so malformed input bound for Windows-1252 ends as '?'.
constexpr char32_t kReplacement = 0xFFFD;

// Calls emit(codePoint) for each code point of UTF-8 text; malformed input gives U+FFFD.
// A template, not a std::function: it runs for every character of every entry text.
template <class Emit>
void DecodeUtf8(std::string_view text, Emit&& emit) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      emit(lead);
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      // C0 and C1 could only begin overlong forms of ASCII; leaving them to the last branch spares
      // two-byte forms the overlong check below.
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      // A stray continuation byte, C0, C1 or F5 and above costs one replacement, and the next byte
      // is tried as a new lead.
      emit(kReplacement);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // E2 82 AC builds 0x2, then 0x82, then 0x20AC, the euro sign.
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    // A complete but forbidden sequence is skipped whole: ED A0 80 (0xD800) gives one replacement,
    // not three. A cut one gives up only what fitted: E2 82 41 gives one replacement, then 'A'.
    if (!ok || overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      emit(kReplacement);
      i = j;  // resume at the first byte that did not fit the sequence
      continue;
    }
    emit(cp);
    i = j;
  }
}

template <class Emit>
void DecodeUtf16(std::u16string_view text, Emit&& emit) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      emit(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      emit(kReplacement);
    } else {
      emit(unit);
    }
  }
}

// Reverses the pair arithmetic of DecodeUtf16: 0x1F600 less 0x10000 is 0xF600, which splits into
// D83D and DE00. A value above 0x10FFFF would overrun the high surrogates; DecodeUtf8 emits none.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

char ToCp1252OrQuestionMark(char32_t cp) {
  const int byte = UnicodeToCp1252(cp);
  return static_cast<char>(byte < 0 ? '?' : byte);
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char16_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

bool Cp1252Defines(unsigned char byte) {
  return byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D;
}

// U+0081 gives 0x81, since the table holds the undefined bytes as themselves, but U+0080 gives -1
// because that byte means the euro sign.
int UnicodeToCp1252(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<int>(codePoint);
  }
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == codePoint) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::u16string Cp1252ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char c : text) out += Cp1252ToUnicode(static_cast<unsigned char>(c));
  return out;
}

// Each code point uses at least one unit and gives one byte, so the reserved size is enough.
std::string Utf16ToCp1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  DecodeUtf16(text, [&](char32_t cp) { out += ToCp1252OrQuestionMark(cp); });
  return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  // The extra eighth is an estimate: a byte from 0x80 up becomes two or three, and the string
  // grows if there are many.
  out.reserve(text.size() + text.size() / 8);
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs of ASCII, most of any text, are copied whole.
    const std::size_t start = i;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    out.append(text.data() + start, i - start);
    if (i < text.size()) {
      AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(text[i])));
      ++i;
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    out.append(text.data() + start, i - start);
    // The rest of a sequence that starts here: up to the next ASCII byte (which no
    // sequence contains, so a sequence never spans the cut).
    const std::size_t from = i;
    while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80) ++i;
    // A sequence cut short by ASCII ends with this piece: C3 41 gives '?' here, and 'A' is copied
    // in the next round.
    DecodeUtf8(text.substr(from, i - from),
               [&](char32_t cp) { out += ToCp1252OrQuestionMark(cp); });
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  DecodeUtf16(text, [&](char32_t cp) { AppendUtf8(out, cp); });
  return out;
}

// UTF-16 needs no more units than UTF-8 has bytes (four bytes become two units), so the reserved
// size is enough.
std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  DecodeUtf8(text, [&](char32_t cp) { AppendUtf16(out, cp); });
  return out;
}

}  // namespace win
