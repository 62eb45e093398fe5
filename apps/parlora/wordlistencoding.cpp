#include "apps/parlora/wordlistencoding.h"

#include <algorithm>
#include <cstdio>

#include "platform/win/charcase.h"
#include "platform/win/codepage.h"

namespace parlora {
namespace {

constexpr char kSubstitute = 0x1A;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// One code point of UTF-8 at text[at]: its value and length; length 0 for bytes that are
// not UTF-8 (overlong forms, surrogates and values over 0x10FFFF included).
struct Decoded {
  char32_t value = 0;
  std::size_t length = 0;
};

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
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
  return {value, length};
}

std::string ByteName(unsigned char byte) {
  char text[16];
  std::snprintf(text, sizeof text, "byte 0x%02X", byte);
  return text;
}

std::string Utf8Of(char32_t value) {
  std::string out;
  if (value < 0x800) {
    out += static_cast<char>(0xC0 | (value >> 6));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    out += static_cast<char>(0xE0 | (value >> 12));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (value >> 18));
    out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  }
  return out;
}

// Builds the Windows-1252 text code point by code point, counting lines as the import
// does (LF, CR LF, a lone CR) and naming the first unmapped character of each line.
class Converter {
 public:
  void Add(char32_t value) {
    if (value == '\n') {
      if (!m_afterCr) ++m_line;
      m_afterCr = false;
    } else if (value == '\r') {
      ++m_line;
      m_afterCr = true;
    } else {
      m_afterCr = false;
    }
    const int mapped = value < 0x80 ? static_cast<int>(value) : win::UnicodeToCp1252(value);
    if (mapped < 0) {
      Unmapped(Utf8Of(value));
      return;
    }
    m_out.bytes += static_cast<char>(mapped);
  }
  void Unmapped(std::string name) {
    m_afterCr = false;
    m_out.bytes += kSubstitute;
    if (m_out.unmapped.empty() || m_out.unmapped.back().line != m_line)
      m_out.unmapped.push_back({m_line, std::move(name)});
  }
  ConvertedList Take() { return std::move(m_out); }

 private:
  ConvertedList m_out;
  long m_line = 1;
  bool m_afterCr = false;  // a CR ended the last line; a LF right after it belongs to it
};

}  // namespace

WordListEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) return WordListEncoding::Utf8;
  if (bytes.substr(0, 2) == kUtf16LittleMark) return WordListEncoding::Utf16LittleEndian;
  if (bytes.substr(0, 2) == kUtf16BigMark) return WordListEncoding::Utf16BigEndian;
  // By lines: a list written in UTF-8 with a stray byte in a few lines is still UTF-8 (those
  // lines are refused and named), while Windows-1252 text holds a UTF-8 sequence only by
  // chance, so the lines that read as UTF-8 must outnumber those that do not.
  long utf8Lines = 0;
  long otherLines = 0;
  bool lineUtf8 = false;
  bool lineOther = false;
  const auto endLine = [&] {
    if (lineOther)
      ++otherLines;
    else if (lineUtf8)
      ++utf8Lines;
    lineUtf8 = lineOther = false;
  };
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes[at] == '\n' || bytes[at] == '\r') endLine();
    const Decoded decoded = DecodeUtf8(bytes, at);
    if (decoded.length == 0) {
      lineOther = true;
      ++at;
      continue;
    }
    lineUtf8 = lineUtf8 || decoded.length > 1;
    at += decoded.length;
  }
  endLine();
  return utf8Lines > otherLines ? WordListEncoding::Utf8 : WordListEncoding::Windows1252;
}

std::optional<WordListEncoding> EncodingNamed(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(win::ToLower1252(static_cast<unsigned char>(c)));
  if (lower == "utf-8") return WordListEncoding::Utf8;
  if (lower == "windows-1252") return WordListEncoding::Windows1252;
  return std::nullopt;
}

ConvertedList ToWindows1252(std::string_view bytes, WordListEncoding encoding) {
  if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) bytes.remove_prefix(kUtf8Mark.size());
  if (encoding == WordListEncoding::Windows1252) return {std::string(bytes), {}};
  Converter out;
  if (encoding == WordListEncoding::Utf8) {
    for (std::size_t at = 0; at < bytes.size();) {
      const Decoded decoded = DecodeUtf8(bytes, at);
      if (decoded.length == 0) {
        out.Unmapped(ByteName(static_cast<unsigned char>(bytes[at])));
        ++at;
        continue;
      }
      out.Add(decoded.value);
      at += decoded.length;
    }
    return out.Take();
  }
  const bool little = encoding == WordListEncoding::Utf16LittleEndian;
  bytes.remove_prefix(std::min<std::size_t>(2, bytes.size()));  // the mark
  const auto unit = [&](std::size_t at) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return little ? (second << 8 | first) : (first << 8 | second);
  };
  std::size_t at = 0;
  for (; at + 1 < bytes.size(); at += 2) {
    const char32_t value = unit(at);
    if (value >= 0xD800 && value <= 0xDBFF && at + 3 < bytes.size()) {
      const char32_t low = unit(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out.Add(0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
        continue;
      }
    }
    if (value >= 0xD800 && value <= 0xDFFF) {
      char name[24];
      std::snprintf(name, sizeof name, "unit 0x%04X", static_cast<unsigned>(value));
      out.Unmapped(name);
      continue;
    }
    out.Add(value);
  }
  if (at < bytes.size()) out.Unmapped(ByteName(static_cast<unsigned char>(bytes[at])));
  return out.Take();
}

}  // namespace parlora
