#pragma once
// Replacements for the system's wide text output that draw East Asian text with an East
// Asian font. A text is cut into runs on either side of U+2E80 (U+2E80 itself is in a
// lower run); lower runs use the device's own font, upper runs the East Asian font.
//
// The path is chosen by the build setting CjkLanguage: 8 Japanese, 20 Korean, 22 Chinese
// (simplified) or NoLanguage (choose by the text's characters) switch it on; any other
// value passes every call to the system. This program is built with 0. Each replacement
// takes the language as a last argument (default CjkLanguage) so that every path can run.

#include <cstdint>

#include "framework/base/constants.h"
#include "platform/win/gdi.h"

constexpr TLanguage CjkLanguage = LANG_NONE;
constexpr bool PreferNewCjkFonts = true;

// Whether the newer East Asian fonts are installed, found once at start-up;
// InitCjkFonts looks again (for tests that change the installed fonts).
void InitCjkFonts();
bool NewCjkFontInstalled(TLanguage Language);
bool UsesCjkPath(TLanguage Language);
// The language SelectCjkFont draws with for a text under a setting (NoLanguage: by the
// text's blocks); LANG_NONE when the text needs none.
TLanguage CjkLanguageOfText(const char16_t* Text, int Length, TLanguage Setting);

void SelectCjkFont(win::LOGFONTW& Font, const char16_t* Text, int Length,
                   TLanguage Language = CjkLanguage);
// Draws (Extent null) or measures a text run by run at x, y; Length -1: up to the NUL.
// Always -1 (success).
int CjkTextOut(win::HDC DC, int X, int Y, win::SIZE* Extent, const char16_t* Text, int Length,
               TLanguage Language = CjkLanguage);
bool CjkGetTextExtentPoint32W(win::HDC DC, const char16_t* Text, int Length, win::SIZE* Size,
                              TLanguage Language = CjkLanguage);
bool CjkExtTextOutW(win::HDC DC, int X, int Y, uint32_t Options, const win::RECT* Rect,
                    const char16_t* Text, uint32_t Count, const int* Dx,
                    TLanguage Language = CjkLanguage);
int CjkDrawTextW(win::HDC DC, const char16_t* Text, int Count, win::RECT* Rect, uint32_t Format,
                 TLanguage Language = CjkLanguage);
// The East Asian layout behind CjkDrawTextW; returns the height of the text laid out.
int CjkDrawText(win::HDC DC, const char16_t* Text, int Count, win::RECT* Rect, uint32_t Format,
                TLanguage Language = CjkLanguage);
