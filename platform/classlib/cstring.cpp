/*
 * Implements an 8-bit string on top of one std::string, with int lengths and indexes at the
 * surface and size_t inside. Null text arguments pass through SafeView or a local check and count
 * as empty. Extraction builds new strings, while the changing methods edit the text in place or
 * build a result and swap it in. GetBuffer opens the text for raw writing, and ReleaseBuffer must
 * follow to set the length again. LoadString depends on a loader function shared by the whole
 * program.
 */
#include "platform/classlib/cstring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/classlib/exceptions.h"
#include "platform/win/charcase.h"
#include "platform/win/oem.h"

namespace {

constexpr const char* kBlanks = " \t\n\v\f\r";

// Read at each LoadString call, so a newly installed loader takes effect with the next load.
StringResourceLoader g_loader = nullptr;

// Building a string_view from a null pointer is undefined, hence the test. The view does not own
// its bytes and ends at the first NUL.
std::string_view SafeView(const char* text) {
  return text == nullptr ? std::string_view() : std::string_view(text);
}

// With the range 0 to 5, -3 gives 0 and 9 gives 5.
int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

// The earlier loader is handed back so that a caller can install its own for a while and then
// restore it.
StringResourceLoader SetStringResourceLoader(StringResourceLoader loader) {
  const StringResourceLoader previous = g_loader;
  g_loader = loader;
  return previous;
}

CString::CString(const char* text) : m_text(SafeView(text)) {}
CString::CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}
// A negative repeat would turn into a huge size_t, so it is raised to 0 first.
CString::CString(char ch, int repeat) : m_text(static_cast<std::size_t>(std::max(repeat, 0)), ch) {}
CString::CString(const char* text, int length) {
  // Takes exactly length bytes, NUL bytes included, so text must have that many readable bytes and
  // needs no terminator.
  if (text != nullptr && length > 0) m_text.assign(text, static_cast<std::size_t>(length));
}
CString::CString(std::string_view text) : m_text(text) {}
CString::CString(const std::string& text) : m_text(text) {}
CString::CString(std::string&& text) noexcept : m_text(std::move(text)) {}

CString& CString::operator=(const char* text) {
  m_text.assign(SafeView(text));  // text may point into this string
  return *this;
}
CString& CString::operator=(const unsigned char* text) {
  return *this = reinterpret_cast<const char*>(text);
}
CString& CString::operator=(char ch) {
  m_text.assign(1, ch);
  return *this;
}
CString& CString::operator=(std::string_view text) {
  m_text.assign(text);
  return *this;
}

char CString::GetAt(int index) const {
  // An index equal to the length is refused too, so the terminating NUL cannot be reached through
  // here.
  if (index < 0 || index >= GetLength()) ThrowInvalidArg("CString: index outside the text");
  return m_text[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) ThrowInvalidArg("CString: index outside the text");
  m_text[static_cast<std::size_t>(index)] = ch;
}

CString CString::Left(int count) const {
  return CString(
      std::string_view(m_text).substr(0, static_cast<std::size_t>(Clamp(count, 0, GetLength()))));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // first is clamped before count because the room left depends on it. For "abcdef", Mid(4, 10)
  // gives first 4 and count 2, so "ef". Subtracting instead of adding first and count also avoids
  // int overflow.
  first = Clamp(first, 0, GetLength());
  count = Clamp(count, 0, GetLength() - first);
  return CString(std::string_view(m_text).substr(static_cast<std::size_t>(first),
                                                 static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
  count = Clamp(count, 0, GetLength());
  return CString(std::string_view(m_text).substr(static_cast<std::size_t>(GetLength() - count)));
}

CString CString::SpanIncluding(const char* charSet) const {
  // When every byte is in the set, end is npos and substr takes the whole text. An empty or null
  // set matches nothing and gives "".
  const std::size_t end = m_text.find_first_not_of(SafeView(charSet));
  return CString(std::string_view(m_text).substr(0, end));
}

CString CString::SpanExcluding(const char* charSet) const {
  const std::size_t end = m_text.find_first_of(SafeView(charSet));
  return CString(std::string_view(m_text).substr(0, end));
}

// Leading delimiters are skipped, so empty tokens do not appear. With "a,,b" and ",", start 0
// gives "a" and moves to 2, then "b" and moves to 4, and the third call gives "" with start -1.
// The last token itself does not set -1, so a loop must test start after each call and before
// using the token.
CString CString::Tokenize(const char* tokens, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  const std::string_view set = SafeView(tokens);
  const std::size_t from = m_text.find_first_not_of(set, static_cast<std::size_t>(start));
  if (from == std::string::npos) {
    start = -1;
    return CString();
  }
  std::size_t to = m_text.find_first_of(set, from);
  if (to == std::string::npos) to = m_text.size();
  // Steps over the one delimiter that ended the token, but not beyond the length when the token
  // ran to the end of the text.
  start = static_cast<int>(std::min(to + 1, m_text.size()));
  return CString(std::string_view(m_text).substr(from, to - from));
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  const std::size_t at = m_text.find(ch, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
  if (start < 0) start = 0;
  // Unlike the search for a single byte, start may equal the length here, because an empty sub is
  // found at that position.
  if (start > GetLength()) return -1;
  const std::size_t at = m_text.find(SafeView(sub), static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  const std::size_t at = m_text.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* charSet) const {
  const std::string_view set = SafeView(charSet);
  if (set.empty()) return -1;
  const std::size_t at = m_text.find_first_of(set);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(char oldCh, char newCh) {
  int count = 0;
  if (oldCh == newCh) return 0;  // nothing is replaced
  for (char& c : m_text) {
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  }
  return count;
}

int CString::Replace(const char* oldText, const char* newText) {
  const std::string from(SafeView(oldText));  // copies: either may point into this string
  const std::string to(SafeView(newText));
  if (from.empty()) return 0;
  std::string out;
  int count = 0;
  std::size_t pos = 0;
  // The search goes on behind each match in the old text, so inserted text is not searched again
  // and replacing "a" by "aa" comes to an end. Matches do not overlap: "aaa" with "aa" replaced by
  // "b" gives "ba" and count 1.
  for (std::size_t at; (at = m_text.find(from, pos)) != std::string::npos; pos = at + from.size()) {
    out.append(m_text, pos, at - pos).append(to);
    ++count;
  }
  if (count == 0) return 0;
  // Adds the rest behind the last match. m_text stays untouched until the swap.
  out.append(m_text, pos, std::string::npos);
  m_text.swap(out);
  return count;
}

int CString::Remove(char ch) {
  const std::size_t before = m_text.size();
  // std::remove moves the kept bytes to the front and answers their new end; erase then cuts the
  // leftover tail. Removing '-' from "a-b-c" leaves 3 of 5 bytes and answers 2.
  m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
  return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, char ch) {
  // An index past the end appends, and a negative one inserts at the front.
  index = Clamp(index, 0, GetLength());
  m_text.insert(static_cast<std::size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  index = Clamp(index, 0, GetLength());
  // Copied first, since text may point into the very buffer that the insertion shifts.
  const std::string copy(SafeView(text));
  m_text.insert(static_cast<std::size_t>(index), copy);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (index < GetLength() && count > 0) {
    count = std::min(count, GetLength() - index);
    m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  }
  return GetLength();
}

CString& CString::MakeUpper() {
  // The cast to unsigned char makes bytes from 0x80 up arrive as 128 to 255; where char is signed
  // they would otherwise be negative.
  for (char& c : m_text) c = static_cast<char>(win::ToUpper1252(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_text) c = static_cast<char>(win::ToLower1252(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_text.begin(), m_text.end());
  return *this;
}

void CString::AnsiToOem() { m_text = win::AnsiToOem(m_text); }

void CString::OemToAnsi() { m_text = win::OemToAnsi(m_text); }

CString& CString::TrimLeft() { return TrimLeft(kBlanks); }
CString& CString::TrimLeft(char ch) { return TrimLeft(std::string(1, ch).c_str()); }
CString& CString::TrimLeft(const char* charSet) {
  const std::size_t first = m_text.find_first_not_of(SafeView(charSet));
  m_text.erase(0, first);  // npos: everything goes
  return *this;
}

CString& CString::TrimRight() { return TrimRight(kBlanks); }
CString& CString::TrimRight(char ch) {
  while (!m_text.empty() && m_text.back() == ch) m_text.pop_back();
  return *this;
}
CString& CString::TrimRight(const char* charSet) {
  const std::size_t last = m_text.find_last_not_of(SafeView(charSet));
  // Keeps everything up to and including the last byte outside the set: for "ab  " last is 1 and
  // the erase starts at 2. If there is no such byte, the whole text goes.
  m_text.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

// The right end goes first, which leaves fewer bytes to shift when the left end is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* charSet) { return TrimRight(charSet).TrimLeft(charSet); }

void CString::FormatV(const char* format, va_list args) {
  if (format == nullptr) {
    m_text.clear();
    return;
  }
  const std::string pattern(format);  // format may point into this string
  // Two passes are needed, one to measure and one to write, and vsnprintf uses up the list it is
  // given. The first pass therefore runs on a copy, which needs its own va_end; args stays the
  // caller's to end.
  va_list probe;
  va_copy(probe, args);
  const int length = std::vsnprintf(nullptr, 0, pattern.c_str(), probe);
  va_end(probe);
  if (length < 0) {
    m_text.clear();  // an encoding error: nothing sensible to show
    return;
  }
  std::string out(static_cast<std::size_t>(length), '\0');
  // The size passed counts the terminating NUL, which lands on the string's own terminator: 42
  // under "%d" measures 2 and is written with size 3. Writing to out and swapping afterwards keeps
  // arguments that point into this string valid during the call.
  std::vsnprintf(out.data(), out.size() + 1, pattern.c_str(), args);
  m_text.swap(out);
}

void CString::FormatRaw(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The strings built in FormatV can throw, and va_end has to run on that path as well.
  try {
    FormatV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

int CString::Compare(const char* other) const {
  // Null compares as "", so an empty string equals a null pointer in the operators built on this.
  return _mbscmp(GetString(), other == nullptr ? "" : other);
}

int CString::CompareNoCase(const char* other) const {
  return _mbsicmp(GetString(), other == nullptr ? "" : other);
}

char* CString::GetBuffer(int minLength) {
  // Only grows, with added bytes set to NUL. Until ReleaseBuffer is called, GetLength reports the
  // enlarged size: "abc" after GetBuffer(10) has length 10. The pointer holds only until the text
  // is next changed or reallocated.
  if (minLength > GetLength()) {
    try {
      m_text.resize(static_cast<std::size_t>(minLength));
    } catch (const std::bad_alloc&) {
      ThrowMemory();
    } catch (const std::length_error&) {
      ThrowMemory();
    }
  }
  return m_text.data();
}

char* CString::GetBufferSetLength(int length) {
  // Growing is left to GetBuffer so that a failed allocation goes through ThrowMemory. The resize
  // below then only has to shorten, and a negative length gives an empty text.
  GetBuffer(length);
  m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0)
    newLength = static_cast<int>(std::strlen(m_text.c_str()));  // up to the first NUL
  // The minimum keeps this from lengthening the text, so a newLength beyond the buffer leaves the
  // size as it is.
  m_text.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

BOOL CString::LoadString(UINT id) {
  // The loader fills a local string, so whatever it wrote before answering false does not reach
  // this object.
  std::string text;
  if (g_loader == nullptr || !g_loader(id, text)) {
    m_text.clear();
    return FALSE;
  }
  m_text.swap(text);
  return TRUE;
}

CString& CString::operator+=(const CString& other) {
  m_text += other.m_text;
  return *this;
}
CString& CString::operator+=(const char* text) {
  m_text.append(SafeView(text));
  return *this;
}
CString& CString::operator+=(char ch) {
  m_text += ch;
  return *this;
}
CString& CString::operator+=(std::string_view text) {
  m_text.append(text);
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, const char* b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(CString&& a, const CString& b) {
  a += b;
  // a is a named parameter here, so std::move makes sure that its buffer is handed on rather than
  // copied.
  return std::move(a);
}
CString operator+(CString&& a, const char* b) {
  a += b;
  return std::move(a);
}
CString operator+(CString&& a, char b) {
  a += b;
  return std::move(a);
}

namespace {
int Cmp(const CString& a, const char* b) { return a.Compare(b); }
// The CString has to be the object compared, so the operands are swapped and the sign is turned
// back: for "a" against "b", b.Compare(a) is positive and the answer negative.
int Cmp(const char* a, const CString& b) { return -b.Compare(a); }
}  // namespace

// Two CStrings are compared over their full length, embedded NUL bytes included, whereas a
// comparison with a char pointer works on NUL-terminated text.
bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, const char* b) { return Cmp(a, b) == 0; }
bool operator==(const char* a, const CString& b) { return Cmp(b, a) == 0; }
bool operator==(const CString& a, char b) { return a.GetLength() == 1 && a.str()[0] == b; }
bool operator==(char a, const CString& b) { return b == a; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, char b) { return !(a == b); }
bool operator!=(char a, const CString& b) { return !(a == b); }
// std::string orders char as unsigned bytes, so 0xE9 sorts after 'z' even where char is signed.
// The other orderings of two CStrings derive from this one and change with it.
bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
bool operator<(const CString& a, const char* b) { return Cmp(a, b) < 0; }
bool operator<(const char* a, const CString& b) { return Cmp(a, b) < 0; }
bool operator>(const CString& a, const CString& b) { return b < a; }
bool operator>(const CString& a, const char* b) { return Cmp(a, b) > 0; }
bool operator>(const char* a, const CString& b) { return Cmp(a, b) > 0; }
bool operator<=(const CString& a, const CString& b) { return !(b < a); }
bool operator<=(const CString& a, const char* b) { return Cmp(a, b) <= 0; }
bool operator<=(const char* a, const CString& b) { return Cmp(a, b) <= 0; }
bool operator>=(const CString& a, const CString& b) { return !(a < b); }
bool operator>=(const CString& a, const char* b) { return Cmp(a, b) >= 0; }
bool operator>=(const char* a, const CString& b) { return Cmp(a, b) >= 0; }
