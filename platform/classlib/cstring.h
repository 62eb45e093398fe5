#pragma once
// CString: the class library's 8-bit text. It holds Windows-1252 bytes; lengths and
// indexes count bytes. Case-aware operations (MakeUpper, MakeLower, CompareNoCase) use the
// Windows-1252 case mapping of platform/win/charcase.h; Compare and the relational
// operators compare unsigned bytes.
//
// Out-of-range counts given to Left, Mid, Right, Insert and Delete are clamped as the class
// library does; GetAt, SetAt and operator[] outside the text throw CInvalidArgException.
//
// Format takes printf-style arguments; a CString or std::string argument is passed on as
// its text, so Format("%s", text) works as callers of the class library expect.

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/classlib/types.h"

class CString {
 public:
  CString() = default;
  CString(const char* text);           // NOLINT: implicit as in the class library; null gives ""
  CString(const unsigned char* text);  // NOLINT
  CString(char ch, int repeat = 1);    // NOLINT
  CString(const char* text, int length);
  explicit CString(std::string_view text);
  explicit CString(const std::string& text);
  explicit CString(std::string&& text) noexcept;

  CString& operator=(const char* text);
  CString& operator=(const unsigned char* text);
  CString& operator=(char ch);
  CString& operator=(std::string_view text);

  // --- size and element access ---
  int GetLength() const { return static_cast<int>(m_text.size()); }
  BOOL IsEmpty() const { return m_text.empty() ? TRUE : FALSE; }
  void Empty() { m_text.clear(); }
  // Room for at least length bytes, so that appending up to there does not reallocate.
  void Preallocate(int length) {
    if (length > 0) m_text.reserve(static_cast<std::size_t>(length));
  }
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }

  operator const char*() const { return m_text.c_str(); }  // NOLINT: the LPCTSTR conversion
  const char* GetString() const { return m_text.c_str(); }
  const std::string& str() const { return m_text; }
  std::string_view view() const { return m_text; }

  // --- extraction (counts clamp: a negative count gives "", past the end gives the rest) ---
  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* charSet) const;
  CString SpanExcluding(const char* charSet) const;
  // Next token after start that is delimited by any of tokens; start moves past it and
  // becomes -1 when no token is left.
  CString Tokenize(const char* tokens, int& start) const;

  // --- search (answers -1 when nothing is found or start lies past the end) ---
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* charSet) const;

  // --- changes ---
  int Replace(char oldCh, char newCh);                    // number of bytes replaced
  int Replace(const char* oldText, const char* newText);  // number of replacements; "" old: 0
  int Remove(char ch);                                    // number of bytes removed
  int Insert(int index, char ch);                         // new length
  int Insert(int index, const char* text);                // new length
  int Delete(int index, int count = 1);                   // new length
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  // Converts the text between Windows-1252 and the DOS code page 850 (platform/win/oem.h).
  void AnsiToOem();
  void OemToAnsi();
  // Without an argument the blanks " \t\n\v\f\r" are trimmed.
  CString& TrimLeft();
  CString& TrimLeft(char ch);
  CString& TrimLeft(const char* charSet);
  CString& TrimRight();
  CString& TrimRight(char ch);
  CString& TrimRight(const char* charSet);
  CString& Trim();
  CString& Trim(char ch);
  CString& Trim(const char* charSet);

  // --- formatting (output of any length) ---
  template <class... Args>
  void Format(const char* format, const Args&... args) {
    FormatRaw(format, FormatArg(args)...);
  }
  // The format text is the string resource formatId (see LoadString); empty when none.
  template <class... Args>
  void Format(UINT formatId, const Args&... args) {
    CString format;
    format.LoadString(formatId);
    FormatRaw(format.GetString(), FormatArg(args)...);
  }
  template <class... Args>
  void AppendFormat(const char* format, const Args&... args) {
    CString more;
    more.FormatRaw(format, FormatArg(args)...);
    m_text += more.m_text;
  }
  void FormatV(const char* format, va_list args);

  // --- comparison ---
  int Compare(const char* other) const;        // <0, 0, >0 by unsigned bytes
  int CompareNoCase(const char* other) const;  // the same after Windows-1252 lower-casing
  int Collate(const char* other) const { return Compare(other); }
  int CollateNoCase(const char* other) const { return CompareNoCase(other); }

  // --- raw buffer ---
  // A writable buffer of at least minLength bytes plus a terminating NUL, holding the
  // current text. ReleaseBuffer(-1) then takes the text up to the first NUL;
  // ReleaseBuffer(n) keeps n bytes (clamped to the buffer).
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // Loads the string resource id through the loader set with SetStringResourceLoader.
  // Without a loader, or when the loader has no such string, the text becomes empty and
  // the answer is FALSE.
  BOOL LoadString(UINT id);

  // --- concatenation ---
  CString& operator+=(const CString& other);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);
  CString& operator+=(std::string_view text);

 private:
  // A CString (or a class derived from it) and a std::string travel as their text; any
  // other argument must be a printf-style value.
  template <class T>
  static decltype(auto) FormatArg(const T& value) {
    if constexpr (std::is_base_of_v<CString, T>) {
      return value.GetString();
    } else if constexpr (std::is_same_v<T, std::string>) {
      return value.c_str();
    } else {
      static_assert(std::is_trivially_copyable_v<T> && !std::is_same_v<T, std::string_view>,
                    "Format takes only printf-style arguments");
      return (value);
    }
  }
  void FormatRaw(const char* format, ...);

  std::string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);
// A temporary on the left is extended in place: a chain of "+" copies its text once.
CString operator+(CString&& a, const CString& b);
CString operator+(CString&& a, const char* b);
CString operator+(CString&& a, char b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator==(const CString& a, char b);
bool operator==(char a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator!=(const CString& a, char b);
bool operator!=(char a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const char* b);
bool operator<(const char* a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, const char* b);
bool operator>(const char* a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, const char* b);
bool operator<=(const char* a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, const char* b);
bool operator>=(const char* a, const CString& b);

// The string resources. The resource layer installs a loader that copies string id into
// text and answers true, or answers false when there is no such string. Answers the loader
// installed before (nullptr when none); pass nullptr to remove it.
using StringResourceLoader = bool (*)(unsigned id, std::string& text);
StringResourceLoader SetStringResourceLoader(StringResourceLoader loader);

template <>
struct std::hash<CString> {
  std::size_t operator()(const CString& s) const noexcept {
    return std::hash<std::string>{}(s.str());
  }
};
