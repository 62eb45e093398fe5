/*
 * Copies an exception's text into a caller's buffer and throws the library's common exceptions by
 * value.
 */
#include "platform/classlib/exceptions.h"

#include <algorithm>
#include <cstring>

BOOL CException::GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext) const {
  if (helpContext != nullptr) *helpContext = 0;
  if (buffer == nullptr || maxLength == 0) return FALSE;
  // One byte is kept for the NUL: with maxLength 4, "out of memory" becomes "out".
  const std::size_t n = std::min<std::size_t>(m_message.size(), maxLength - 1);
  std::memcpy(buffer, m_message.data(), n);
  buffer[n] = '\0';
  return TRUE;
}

void ThrowInvalidArg(const char* what) { throw CInvalidArgException(what); }

void ThrowMemory() { throw CMemoryException(); }

void AfxThrowUserException() { throw CUserException(); }
