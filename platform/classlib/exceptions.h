#pragma once
// The class library's errors: one family rooted at CException. They are thrown by value and
// caught by reference (catch (const CException& e)); each is also a std::exception, so what()
// gives the text.
//
//   CInvalidArgException  an index or position outside the container, a null POSITION
//   CMemoryException      storage could not be allocated
//   CUserException        a check failed and the user has been told (data exchange showed
//                         its message box); the action ends quietly
//   UiExchangeError       a program error in data exchange: a control the template lacks, a
//                         control object attached twice
//   UiScriptError         the scripted user (uidriver.h) met something its script did not
//                         expect: an unscripted box or dialog, an action on a hidden,
//                         disabled or missing control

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

class CUserException : public CException {
 public:
  CUserException() : CException("the user has been told of the failure") {}
};

class UiExchangeError : public CException {
 public:
  explicit UiExchangeError(std::string message) : CException(std::move(message)) {}
};

class UiScriptError : public CException {
 public:
  explicit UiScriptError(std::string message) : CException(std::move(message)) {}
};

// Throws CInvalidArgException with the given text; used by the containers' index checks.
[[noreturn]] void ThrowInvalidArg(const char* what);
// Throws CMemoryException.
[[noreturn]] void ThrowMemory();
// Throws CUserException: the user has seen why the action stops.
[[noreturn]] void AfxThrowUserException();
