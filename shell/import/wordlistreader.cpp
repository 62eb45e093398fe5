#include "shell/import/wordlistreader.h"

#include <string_view>

namespace {
constexpr std::size_t kBlock = 65536;
}  // namespace

CWordListReader::CWordListReader(Source source) : m_Source(std::move(source)) {
  m_Buffer.resize(kBlock);
}

int CWordListReader::NextByte() {
  if (m_At == m_Filled) {
    if (m_End) return -1;
    m_Filled = m_Source(m_Buffer.data(), m_Buffer.size());
    m_At = 0;
    if (m_Filled == 0) {
      m_End = true;
      return -1;
    }
  }
  ++m_BytesRead;
  return static_cast<unsigned char>(m_Buffer[m_At++]);
}

bool CWordListReader::ReadLine(WordListLine& line) {
  line.text.clear();
  line.length = 0;
  line.holdsNul = false;
  line.ended = false;
  while (true) {
    const int c = NextByte();
    if (c < 0) break;
    if (c == '\n') {
      line.ended = true;
      break;
    }
    if (c == '\r') {
      line.ended = true;
      // A carriage return and a line feed are one line end. The byte after a lone one
      // stays in the buffer: at most one byte is ever put back, right after it was taken.
      const int next = NextByte();
      if (next >= 0 && next != '\n') {
        PutBack();
        --m_BytesRead;
      }
      break;
    }
    ++line.length;
    if (line.text.size() < kKeptBytes) {
      line.text += static_cast<char>(c);
      line.holdsNul = line.holdsNul || c == 0;
    }
  }
  if (line.ended) line.text += '\n';
  return line.ended || line.length > 0;
}
