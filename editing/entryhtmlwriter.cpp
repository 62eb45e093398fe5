#include "editing/entryhtmlwriter.h"

#include <cstring>

#include "platform/markup/escape.h"

namespace {

// <font color="#rrggbb"> with lower-case hex digits; written by hand, as every coloured
// piece of an entry needs one.
std::string FontTag(COLORREF c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string tag = "<font color=\"#";
  for (const int shift : {0, 8, 16}) {
    const unsigned byte = (c >> shift) & 0xFF;
    tag += kDigits[byte >> 4];
    tag += kDigits[byte & 0xF];
  }
  tag += "\">";
  return tag;
}

std::string Escape(const char* text) { return markup::HtmlEscaped(text ? text : ""); }

}  // namespace

CEntryHtmlWriter::CEntryHtmlWriter() : m_growing(true) {}

CEntryHtmlWriter::CEntryHtmlWriter(char* position, std::size_t room)
    : m_start(position), m_position(position), m_room(position ? room : 0) {
  if (m_room == 0)
    m_overflowed = true;
  else
    *m_position = '\0';
}

const char* CEntryHtmlWriter::GetOutput() const {
  if (m_growing) return m_grown.c_str();
  return m_start && m_room ? m_start : "";
}

std::size_t CEntryHtmlWriter::GetLength() const {
  return m_growing ? m_grown.size() : static_cast<std::size_t>(m_position - m_start);
}

void CEntryHtmlWriter::AppendRaw(const char* text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  if (m_growing) {
    m_grown.append(text ? text : "", n);
    return;
  }
  // The piece and its NUL must fit whole; after one refusal nothing more is written, so the
  // buffer holds a prefix of the rendering.
  const std::size_t used = static_cast<std::size_t>(m_position - m_start);
  if (m_overflowed || n + 1 > m_room - used) {
    m_overflowed = true;
    return;
  }
  std::memcpy(m_position, text ? text : "", n + 1);
  m_position += n;
}

void CEntryHtmlWriter::NewLine() { AppendRaw("\n<br>"); }

void CEntryHtmlWriter::SetColour(COLORREF colour) { AppendRaw(FontTag(colour).c_str()); }

void CEntryHtmlWriter::Underline(int on) { AppendRaw(on ? "<u>" : "</u>"); }
void CEntryHtmlWriter::Italic(int on) { AppendRaw(on ? "<i>" : "</i>"); }
void CEntryHtmlWriter::Bold(int on) { AppendRaw(on ? "<b>" : "</b>"); }

LRESULT CEntryHtmlWriter::ColouredText(const char* text, COLORREF colour) {
  std::string piece = FontTag(colour);
  piece += Escape(text);
  piece += "</font>";
  AppendRaw(piece.c_str());
  return 0;
}

void CEntryHtmlWriter::Text(const char* text) { AppendRaw(Escape(text).c_str()); }
