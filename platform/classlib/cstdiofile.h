#pragma once
// CStdioFile: a buffered file in the platform's text mode. Reading drops the carriage return
// of every "\r\n"; writing turns each '\n' into "\r\n", so files read and written here have
// the platform's line ends. Paths are Windows-1252 texts in Windows form (volumes.h turns
// them into native names). A read or write that fails throws CFileException; a file that
// cannot be opened is only reported by Open.
//
//   CStdioFile list;
//   if (!list.Open(path, CStdioFile::modeRead | CStdioFile::typeText)) ...
//   char line[2000];
//   while (list.ReadString(line, sizeof line)) ...   // pieces of at most 1999 bytes

#include <cstdio>
#include <memory>

#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/exceptions.h"

namespace win {
class Descriptor;
}

class CFileException : public CException {
 public:
  explicit CFileException(std::string message) : CException(std::move(message)) {}
};

class CStdioFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    modeCreate = 0x1000,
    typeText = 0x4000,
    typeBinary = 0x8000
  };

  CStdioFile() = default;
  ~CStdioFile() override;  // closes without reporting: call Close to learn of a failed flush
  CStdioFile(const CStdioFile&) = delete;
  CStdioFile& operator=(const CStdioFile&) = delete;

  // modeRead opens an existing file; modeWrite | modeCreate empties or creates it. FALSE
  // when the file cannot be opened (or one is open already).
  BOOL Open(const char* fileName, UINT openFlags);
  // The same for a file already open (file, as opened for openFlags); fileName names it in
  // messages. FALSE when it cannot be taken (or one is open already).
  BOOL Open(win::Descriptor&& file, const char* fileName, UINT openFlags);
  bool IsOpen() const { return m_stream != nullptr; }

  // Reads up to maxCount - 1 bytes, stopping after a line feed, which is kept; nullptr at
  // the end of the file. A line longer than the buffer continues in the next read.
  char* ReadString(char* buffer, UINT maxCount);
  // A whole line without its line feed; FALSE at the end of the file.
  BOOL ReadString(CString& line);
  // Up to count bytes as they are in the file (no line-end change); 0 at the end.
  UINT Read(void* buffer, UINT count);
  void WriteString(const char* text);
  // The same for count bytes, NUL bytes included.
  void Write(const char* text, UINT count);
  void SeekToBegin();
  // Hands what was written so far to the file (other processes see it; a kill of this one
  // no longer loses it); throws CFileException when it cannot.
  void Flush();
  // Flushes and closes; throws CFileException when the data did not reach the file.
  void Close();

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  int GetByte();  // EOF at the end; throws on a read error
  std::unique_ptr<std::FILE, Closer> m_stream;
  bool m_text = true;
  CString m_name;
};
