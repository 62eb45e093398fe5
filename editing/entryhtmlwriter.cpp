#include "editing/entryhtmlwriter.h"

#include <cstdio>
#include <cstring>

#include "platform/markup/escape.h"

namespace {

std::string FontTag(COLORREF c) {
  char tag[32];
  std::snprintf(tag, sizeof tag, "<font color=\"#%02x%02x%02x\">", static_cast<unsigned>(c & 0xFF),
                static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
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
  AppendRaw((FontTag(colour) + Escape(text) + "</font>").c_str());
  return 0;
}

void CEntryHtmlWriter::Text(const char* text) { AppendRaw(Escape(text).c_str()); }
