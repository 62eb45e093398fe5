#pragma once
// Exceptions of the class library. They are thrown by value and caught by reference
// (catch (const CException& e)); each is also a std::exception, so what() gives the text.
//
//   CInvalidArgException  an index or position outside the container, a null POSITION
//   CMemoryException      storage could not be allocated

#include <exception>
#include <string>

#include "platform/classlib/cobject.h"
#include "platform/classlib/types.h"

class CException : public CObject, public std::exception {
 public:
  explicit CException(std::string message) : m_message(std::move(message)) {}
  const char* what() const noexcept override { return m_message.c_str(); }

  // Copies the message into buffer (at most maxLength-1 bytes and a NUL); FALSE when there
  // is no room at all.
  BOOL GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext = nullptr) const;

 private:
  std::string m_message;
};

class CInvalidArgException : public CException {
 public:
  explicit CInvalidArgException(std::string message) : CException(std::move(message)) {}
};

class CMemoryException : public CException {
 public:
  CMemoryException() : CException("out of memory") {}
};

// Throws CInvalidArgException with the given text; used by the containers' index checks.
[[noreturn]] void ThrowInvalidArg(const char* what);
// Throws CMemoryException.
[[noreturn]] void ThrowMemory();
