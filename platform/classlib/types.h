#pragma once
// The Windows scalar types the system's code is written with. Sizes are those of the
// 32-bit platform: DWORD is 32 bits, BOOL an int holding TRUE (1) or FALSE (0).

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LPCTSTR = const char*;
using LPTSTR = char*;
using LPCSTR = const char*;
using LPSTR = char*;
using TCHAR = char;
using LPVOID = void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// A place in a list or map: an opaque handle to one element, NULL at either end.
struct CPositionTag;
using POSITION = CPositionTag*;
