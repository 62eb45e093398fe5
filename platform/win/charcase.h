#pragma once
// Case of Windows-1252 bytes, and the C run-time text comparisons built on it.
//
// The case mapping: A-Z <-> a-z; the Latin-1 letters 0xC0-0xDE <-> 0xE0-0xFE except the
// signs x 0xD7 and / 0xF7, which have no case; S caron 0x8A <-> 0x9A; OE 0x8C <-> 0x9C;
// Z caron 0x8E <-> 0x9E; Y diaeresis 0x9F <-> 0xFF. Sharp s 0xDF is lower case without an
// upper-case byte. Every other byte has no case and maps to itself.

#include <cstddef>
#include <string_view>

namespace win {

unsigned char ToUpper1252(unsigned char ch);
unsigned char ToLower1252(unsigned char ch);
bool IsUpper1252(unsigned char ch);
bool IsLower1252(unsigned char ch);
bool IsAlpha1252(unsigned char ch);  // a byte with a case, or sharp s

// Three-way comparison of whole texts (embedded NULs included), by unsigned bytes after
// ToLower1252; answers <0, 0 or >0.
int CompareNoCase1252(std::string_view a, std::string_view b);

}  // namespace win

// The C run time's comparisons, under the names the system's code calls. They compare
// NUL-terminated texts and answer <0, 0 or >0. The "i" forms ignore case: _mbsicmp and
// _mbsnicmp with the Windows-1252 mapping above (the run time's multibyte code page is the
// ANSI one), _stricmp and _strnicmp only for A-Z (the run time's default "C" locale). Both
// lower-case before comparing, as the run time does, which matters for the bytes between
// 'Z' and 'a'. The "n" forms look at no more than count bytes. A null text sorts before
// every other text (the run time would crash on it).
int _mbscmp(const unsigned char* a, const unsigned char* b);
int _mbscmp(const char* a, const char* b);
int _mbsicmp(const unsigned char* a, const unsigned char* b);
int _mbsicmp(const char* a, const char* b);
int _mbsncmp(const unsigned char* a, const unsigned char* b, std::size_t count);
int _mbsncmp(const char* a, const char* b, std::size_t count);
int _mbsnicmp(const unsigned char* a, const unsigned char* b, std::size_t count);
int _mbsnicmp(const char* a, const char* b, std::size_t count);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, std::size_t count);
