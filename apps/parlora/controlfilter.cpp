#include "apps/parlora/controlfilter.h"

#include <ostream>

#include "platform/win/console.h"
#include "platform/win/controlbytes.h"

namespace parlora {
namespace {

// A terminal lays out tab and line feed; a carriage return would overwrite the line.
bool IsC0Control(unsigned char c) { return win::IsControlByte(c) && c != '\t' && c != '\n'; }

}  // namespace

ControlFilter::ControlFilter(std::ostream& stream)
    : m_stream(stream), m_target(stream.rdbuf(this)) {}

ControlFilter::~ControlFilter() {
  Flush();
  m_target->pubsync();
  m_stream.rdbuf(m_target);
}

bool ControlFilter::Put(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (m_leadC2) {
    m_leadC2 = false;
    if (byte >= 0x80 && byte <= 0x9F) return m_target->sputc('?') != traits_type::eof();
    if (m_target->sputc('\xC2') == traits_type::eof()) return false;
  }
  if (byte == 0xC2) {
    m_leadC2 = true;
    return true;
  }
  return m_target->sputc(IsC0Control(byte) ? '?' : c) != traits_type::eof();
}

bool ControlFilter::Flush() {
  if (!m_leadC2) return true;
  m_leadC2 = false;
  return m_target->sputc('\xC2') != traits_type::eof();
}

ControlFilter::int_type ControlFilter::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return Put(traits_type::to_char_type(c)) ? c : traits_type::eof();
}

std::streamsize ControlFilter::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize i = 0; i < count; ++i) {
    if (!Put(text[i])) return i;
  }
  return count;
}

int ControlFilter::sync() {
  // A lead byte at the end of a flush stays held: its second byte decides what it shows.
  return m_target->pubsync();
}

bool StandardOutputIsTerminal() {
  return win::GetFileType(win::GetStdHandle(win::STD_OUTPUT_HANDLE)) == win::FILE_TYPE_CHAR;
}

}  // namespace parlora
