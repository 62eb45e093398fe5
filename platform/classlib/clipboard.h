#pragma once
// The clipboard: one text (CF_TEXT, Windows-1252) for the process. The platform's calling
// sequence (OpenClipboard, EmptyClipboard, SetClipboardData with a global memory block,
// CloseClipboard) works as there; SetClipboardText and GetClipboardText are the short form.

#include <string>

#include "platform/classlib/wintypes.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;
using HANDLE = void*;

// Global memory blocks, only as far as clipboard code needs them.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// A test seam: the next GlobalAlloc fails (answers nullptr), as when memory runs out.
void FailNextGlobalAllocForTesting();
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // nullptr on success
std::size_t GlobalSize(HGLOBAL block);

BOOL OpenClipboard(HWND owner);  // FALSE while it is open already
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Takes over the block (CF_TEXT only: the text up to its first NUL); needs the clipboard open.
HANDLE SetClipboardData(UINT format, HANDLE data);
// A block owned by the clipboard, valid until it changes; nullptr without text.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

void SetClipboardText(const std::string& text);
bool GetClipboardText(std::string& text);  // false when the clipboard holds no text
