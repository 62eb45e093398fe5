/*
 * Works out which encoding a word list is in and turns its lines into Windows-1252. MarkOf looks
 * at the first bytes; without a mark, Vote judges the lines one by one. Utf16Source stands between
 * the raw bytes and the line reader, and ToWindows1252 takes the lines that come out. Vote,
 * Utf8Character and ToWindows1252 share DecodeUtf8 as their one test of valid UTF-8. What
 * Utf16Source cannot turn into a character it writes as bytes that test refuses, so ToWindows1252
 * must be told when a line came from UTF-16 to name them rightly.
 */
#include "shell/import/wordlistencoding.h"

#include <algorithm>
#include <cstdio>

#include "platform/win/codepage.h"

namespace wordlistencoding {
namespace {

constexpr char kSubstitute = 0x1A;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
// Stands for the odd last byte of a UTF-16 list: never a byte of UTF-8.
constexpr unsigned char kOddByte = 0xFF;
constexpr std::size_t kPiece = 65536;

// One code point of UTF-8 at text[at]: its value and length; length 0 for bytes that are
// not UTF-8 (overlong forms, surrogates and values over 0x10FFFF included).
struct Decoded {
  char32_t value = 0;
  std::size_t length = 0;
};

// The caller keeps at below text.size(), for the lead byte is read unchecked. E2 82 AC gives 0x02,
// then 0x82, then 0x20AC, with length 3.
Decoded DecodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {};
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  // C0 80 comes to 0, below the least 0x80 of two bytes, and is refused as overlong. ED A0 80
  // comes to 0xD800 and is refused too, which is what leads ToWindows1252 to CarriedSurrogate.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
  return {value, length};
}

// The value of a surrogate written as three bytes of UTF-8 (how Utf16Source carries a unit
// that is no character), 0 when text[at] starts none.
char32_t CarriedSurrogate(std::string_view text, std::size_t at) {
  if (at + 3 > text.size()) return 0;
  const auto b0 = static_cast<unsigned char>(text[at]);
  const auto b1 = static_cast<unsigned char>(text[at + 1]);
  const auto b2 = static_cast<unsigned char>(text[at + 2]);
  // A second byte of A0 to BF limits the result to 0xD800 to 0xDFFF, so 0 is free to mean none: ED
  // A0 80 gives 0xD000 | 0x800 = 0xD800.
  if (b0 != 0xED || (b1 & 0xE0) != 0xA0 || (b2 & 0xC0) != 0x80) return 0;
  return 0xD000 | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
}

std::string Named(const char* format, unsigned value) {
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

Mark MarkOf(std::string_view start) {
  if (start.substr(0, kUtf8Mark.size()) == kUtf8Mark)
    return {ImportListEncoding::Utf8, kUtf8Mark.size()};
  if (start.substr(0, 2) == kUtf16LittleMark) return {ImportListEncoding::Utf16LittleEndian, 2};
  if (start.substr(0, 2) == kUtf16BigMark) return {ImportListEncoding::Utf16BigEndian, 2};
  return {};
}

// One bad sequence puts the whole line among the others, whatever was valid before it; a plain
// ASCII line counts on neither side.
void Vote::Add(std::string_view line, bool cut) {
  bool utf8 = false;
  for (std::size_t at = 0; at < line.size();) {
    const Decoded decoded = DecodeUtf8(line, at);
    if (decoded.length == 0) {
      // The kept bytes of a long line may end inside a sequence.
      if (cut && line.size() - at < 4) break;
      ++m_otherLines;
      return;
    }
    utf8 = utf8 || decoded.length > 1;
    at += decoded.length;
  }
  if (utf8) ++m_utf8Lines;
}

ImportListEncoding Vote::Decision() const {
  return m_utf8Lines > m_otherLines ? ImportListEncoding::Utf8 : ImportListEncoding::Windows1252;
}

std::string Utf8Character(std::string_view line) {
  std::string_view first;
  for (std::size_t at = 0; at < line.size();) {
    const Decoded decoded = DecodeUtf8(line, at);
    if (decoded.length == 0) return {};
    // The walk goes on after the first find, because a bad byte further along must still empty the
    // answer.
    if (decoded.length > 1 && first.empty()) first = line.substr(at, decoded.length);
    at += decoded.length;
  }
  return std::string(first);
}

Line ToWindows1252(std::string_view utf8, bool fromUtf16) {
  Line line;
  line.text.reserve(utf8.size());
  const auto unmapped = [&](std::string name) {
    line.text += kSubstitute;
    if (line.unmapped.empty()) line.unmapped = std::move(name);
  };
  for (std::size_t at = 0; at < utf8.size();) {
    const Decoded decoded = DecodeUtf8(utf8, at);
    if (decoded.length == 0) {
      const auto byte = static_cast<unsigned char>(utf8[at]);
      // Without fromUtf16 the same three bytes are three bad bytes, each giving its own
      // substitute.
      const char32_t unit = fromUtf16 ? CarriedSurrogate(utf8, at) : 0;
      if (unit != 0) {
        unmapped(Named("unit 0x%04X", static_cast<unsigned>(unit)));
        at += 3;
      } else {
        unmapped(fromUtf16 && byte == kOddByte ? std::string("an odd last byte")
                                               : Named("byte 0x%02X", byte));
        // Only one byte is skipped, so reading picks up again at the next: E2 41 gives a
        // substitute and then "A".
        ++at;
      }
      continue;
    }
    const int mapped = decoded.value < 0x80 ? static_cast<int>(decoded.value)
                                            : win::UnicodeToCp1252(decoded.value);
    if (mapped < 0) {
      std::string character;
      win::AppendUtf8(character, decoded.value);
      unmapped(std::move(character));
    } else {
      line.text += static_cast<char>(mapped);
    }
    at += decoded.length;
  }
  return line;
}

Utf16Source::Utf16Source(Source raw, bool littleEndian)
    : m_raw(std::move(raw)), m_little(littleEndian) {}

std::size_t Utf16Source::operator()(char* buffer, std::size_t size) {
  if (m_at == m_out.size()) Refill();
  const std::size_t given = std::min(size, m_out.size() - m_at);
  m_out.copy(buffer, given, m_at);
  m_at += given;
  return given;
}

void Utf16Source::Refill() {
  m_out.clear();
  m_at = 0;
  // A piece may yield no text yet, a single byte for instance; returning then would hand out 0,
  // which the reader takes for the end.
  while (m_out.empty() && !m_end) {
    std::string piece(kPiece, '\0');
    const std::size_t got = m_raw(piece.data(), piece.size());
    m_end = got == 0;
    m_in.append(piece, 0, got);
    const auto unit = [&](std::size_t at) -> char32_t {
      const auto first = static_cast<unsigned char>(m_in[at]);
      const auto second = static_cast<unsigned char>(m_in[at + 1]);
      return m_little ? (second << 8 | first) : (first << 8 | second);
    };
    std::size_t at = 0;
    for (; at + 1 < m_in.size(); at += 2) {
      const char32_t value = unit(at);
      if (value >= 0xD800 && value <= 0xDBFF) {
        if (at + 3 >= m_in.size() && !m_end) break;  // its partner is in the next piece
        const char32_t low = at + 3 < m_in.size() ? unit(at + 2) : 0;
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The loop's own step passes the
          // first unit, the extra 2 its partner.
          win::AppendUtf8(m_out, 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00));
          at += 2;
          continue;
        }
      }
      // A lone surrogate is carried as its three bytes, which ToWindows1252 names.
      if (value >= 0xD800 && value <= 0xDFFF) {
        m_out += static_cast<char>(0xED);
        m_out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        m_out += static_cast<char>(0x80 | (value & 0x3F));
        continue;
      }
      win::AppendUtf8(m_out, value);
    }
    // What stays for the next piece is at most three bytes: a first surrogate and an odd byte.
    m_in.erase(0, at);
    if (m_end && !m_in.empty()) {
      m_out += static_cast<char>(kOddByte);
      m_in.clear();
    }
  }
}

}  // namespace wordlistencoding
