#pragma once
// Windows-1252 from the UTF-8 of the test sources and back.
#include <string>

#include "platform/classlib/cstring.h"
#include "platform/win/codepage.h"

inline std::string W(const char* utf8) { return win::Utf8ToCp1252(utf8); }
inline std::string U(const char* cp1252) { return win::Cp1252ToUtf8(cp1252); }
inline std::string U(const CString& s) { return win::Cp1252ToUtf8(s.str()); }
