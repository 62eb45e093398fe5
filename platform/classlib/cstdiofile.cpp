/*
 * Reads and writes files through one C stream that is opened in binary mode whatever the flags
 * say, so the line-end change happens here and not in the C library. Open sets the stream, the
 * text flag and the name used in error messages. ReadString pulls its bytes through GetByte and
 * WriteString passes its text on to Write, while Read bypasses the line-end change. After Close
 * the object can be opened again.
 */
#include "platform/classlib/cstdiofile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/codepage.h"
#include "platform/files/heldfolder.h"
#include "platform/win/volumes.h"

namespace {

std::string Describe(const char* what, const CString& name) {
  return std::string(what) + " \"" + name.GetString() + "\"";
}

// modeRead is 0 and cannot be tested, so it is what remains when no other flag matches. modeWrite
// without modeCreate gives "r+b", which needs an existing file and keeps its content.
const char* ModeOf(UINT openFlags) {
  if (openFlags & CStdioFile::modeCreate)
    return (openFlags & CStdioFile::modeReadWrite) ? "w+b" : "wb";
  if (openFlags & (CStdioFile::modeWrite | CStdioFile::modeReadWrite)) return "r+b";
  return "rb";
}

}  // namespace

CStdioFile::~CStdioFile() = default;

BOOL CStdioFile::Open(const char* fileName, UINT openFlags) {
  if (m_stream != nullptr || fileName == nullptr || *fileName == '\0') return FALSE;
  const std::string native = win::NativeFileName(win::Cp1252ToUtf16(fileName));
  if (native.empty()) return FALSE;
  m_stream.reset(std::fopen(native.c_str(), ModeOf(openFlags)));
  if (m_stream == nullptr) return FALSE;
  m_text = (openFlags & typeBinary) == 0;
  m_name = fileName;
  return TRUE;
}

BOOL CStdioFile::Open(win::Descriptor&& file, const char* fileName, UINT openFlags) {
  if (m_stream != nullptr || !file) return FALSE;
  // Ownership moves only on success: if fdopen fails, file still holds the descriptor.
  m_stream.reset(::fdopen(file.Get(), ModeOf(openFlags)));
  if (m_stream == nullptr) return FALSE;
  file.Release();  // the stream closes it now
  m_text = (openFlags & typeBinary) == 0;
  m_name = fileName != nullptr ? fileName : "";
  return TRUE;
}

int CStdioFile::GetByte() {
  const int c = std::fgetc(m_stream.get());
  if (c == EOF && std::ferror(m_stream.get()))
    throw CFileException(Describe("cannot read", m_name));
  return c;
}

char* CStdioFile::ReadString(char* buffer, UINT maxCount) {
  if (m_stream == nullptr || buffer == nullptr || maxCount == 0) return nullptr;
  UINT length = 0;
  while (length + 1 < maxCount) {
    int c = GetByte();
    if (c == EOF) break;
    if (c == '\r' && m_text) {
      // One byte of lookahead decides: "\r\n" becomes a single '\n', while any other byte goes
      // back to the stream, so in "\r\r\n" the second '\r' can still pair with the '\n'.
      const int next = GetByte();
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, m_stream.get());
      }
    }
    buffer[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[length] = '\0';
  return length == 0 ? nullptr : buffer;
}

BOOL CStdioFile::ReadString(CString& line) {
  line.Empty();
  char piece[512];
  bool any = false;
  // A line of 1200 bytes arrives as pieces of 511, 511 and 178 bytes plus the line feed, which
  // ends the loop.
  while (ReadString(piece, sizeof piece) != nullptr) {
    any = true;
    CString text(piece);
    if (text.GetLength() > 0 && text[text.GetLength() - 1] == '\n') {
      line += text.Left(text.GetLength() - 1);
      return TRUE;
    }
    line += text;
  }
  return any ? TRUE : FALSE;
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  if (m_stream == nullptr || buffer == nullptr || count == 0) return 0;
  const std::size_t read = std::fread(buffer, 1, count, m_stream.get());
  if (read < count && std::ferror(m_stream.get()))
    throw CFileException(Describe("cannot read", m_name));
  return static_cast<UINT>(read);
}

void CStdioFile::WriteString(const char* text) {
  if (text == nullptr) {
    if (m_stream == nullptr) throw CFileException(Describe("not open", m_name));
    return;
  }
  Write(text, static_cast<UINT>(std::strlen(text)));
}

void CStdioFile::Write(const char* text, UINT count) {
  if (m_stream == nullptr) throw CFileException(Describe("not open", m_name));
  for (const char* p = text; p != text + count; ++p) {
    if (*p == '\n' && m_text && std::fputc('\r', m_stream.get()) == EOF)
      throw CFileException(Describe("cannot write", m_name));
    if (std::fputc(*p, m_stream.get()) == EOF)
      throw CFileException(Describe("cannot write", m_name));
  }
}

void CStdioFile::Flush() {
  if (m_stream == nullptr) throw CFileException(Describe("not open", m_name));
  if (std::fflush(m_stream.get()) != 0) throw CFileException(Describe("cannot write", m_name));
}

void CStdioFile::SeekToBegin() {
  // rewind also clears the end-of-file and error marks, so reading can start over after the end
  // was reached.
  if (m_stream != nullptr) std::rewind(m_stream.get());
}

void CStdioFile::Close() {
  if (m_stream == nullptr) return;
  // Released first, so that a throw below leaves the object closed and the stream is not closed
  // twice. fclose runs even when the flush failed.
  std::FILE* file = m_stream.release();
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  const bool closed = std::fclose(file) == 0;
  if (!flushed || !closed) throw CFileException(Describe("cannot write", m_name));
}
