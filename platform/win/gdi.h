#pragma once
// Text output of the stand-in Windows: device contexts that record what is drawn, fonts
// with fixed metrics, and the table of installed font families.
//
// Metrics of a font with height h = |lfHeight| (0 gives 13): the text height is h; the
// ascent is h - h/5, or h - h/8 for the East Asian faces ("Meiryo", "MS UI Gothic",
// "Malgun Gothic", "Gulim", "Microsoft YaHei", "SimSun"); a character above U+2E80 is h
// wide, any other (h + 1) / 2. Every ExtTextOutW and DrawTextW is recorded with the font,
// position, options and clipping then in force, so tests read back what was drawn.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace win {

struct RECT {
  int32_t left, top, right, bottom;
  bool operator==(const RECT&) const = default;
};
struct SIZE {
  int32_t cx, cy;
};

constexpr int LF_FACESIZE = 32;
struct LOGFONTW {
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 400;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 1;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char16_t lfFaceName[LF_FACESIZE] = {};
};
// The narrow form: the same fields with a face name of Windows-1252 bytes (60 bytes).
struct LOGFONTA {
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};
static_assert(sizeof(LOGFONTA) == 60);
// The face name of a LOGFONTW as a string, and the setter that cuts it to 31 characters.
std::u16string FaceName(const LOGFONTW& font);
void SetFaceName(LOGFONTW& font, std::u16string_view face);

struct TEXTMETRICW {
  int32_t tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading;
  int32_t tmAveCharWidth, tmMaxCharWidth, tmWeight;
};

struct DeviceContext;
struct Font;
using HDC = DeviceContext*;
using HFONT = Font*;
using HGDIOBJ = void*;
using HRGN = void*;

constexpr int OBJ_FONT = 6;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr uint32_t TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8,
                   TA_BASELINE = 24, TA_RTLREADING = 256;
constexpr uint32_t ETO_OPAQUE = 2, ETO_CLIPPED = 4, ETO_RTLREADING = 0x80;
constexpr uint32_t DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4,
                   DT_BOTTOM = 8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                   DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
                   DT_END_ELLIPSIS = 0x8000, DT_RTLREADING = 0x20000;
constexpr int ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2;

// A recording device with the default font (lfHeight -11, "MS Sans Serif") selected.
HDC CreateRecordingDC();
void DeleteDC(HDC dc);

HFONT CreateFontIndirectW(const LOGFONTW* font);
bool DeleteObject(HGDIOBJ object);             // a font still selected somewhere is not deleted
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // the previous font
HGDIOBJ GetCurrentObject(HDC dc, int type);
// For a font: copies its LOGFONTW when size allows; returns the bytes copied, 0 on failure.
int GetObjectW(HGDIOBJ object, int size, void* out);

int SaveDC(HDC dc);                 // the saved state's number, from 1
bool RestoreDC(HDC dc, int saved);  // negative: relative to the newest
int GetBkMode(HDC dc);
int SetBkMode(HDC dc, int mode);
uint32_t GetTextAlign(HDC dc);
uint32_t SetTextAlign(HDC dc, uint32_t align);  // the previous alignment
bool GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* size);
// Removes the clipping (region nullptr), or narrows it to a rectangle.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
bool ExtTextOutW(HDC dc, int x, int y, uint32_t options, const RECT* rect, const char16_t* text,
                 uint32_t count, const int* dx);
// Lays out like the system: single line, or lines broken at line feeds and (with
// DT_WORDBREAK) at blanks; honours DT_CALCRECT, DT_CENTER, DT_RIGHT, DT_VCENTER and
// DT_BOTTOM. Returns the text's height; records one call. count -1: up to a NUL.
int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, uint32_t format);

// What a device recorded.
struct TextOutRecord {
  enum Kind { ExtTextOut, DrawText } kind;
  int x, y;                  // ExtTextOut: the reference point
  uint32_t options;          // ExtTextOut options or DrawText format
  std::optional<RECT> rect;  // the rectangle passed
  std::u16string text;
  std::u16string face;
  int32_t fontHeight;
  int32_t fontWeight;
  uint32_t align;
  int bkMode;
  std::optional<RECT> clip;  // the clipping rectangle in force; none when unclipped
};
std::vector<TextOutRecord> Recorded(HDC dc);
void ClearRecorded(HDC dc);

// Installed font families (EnumFontFamiliesEx stand-in); the default table holds the
// usual Western faces and the older East Asian faces, not the newer ones.
bool IsFontFamilyInstalled(std::u16string_view face);                      // ignoring case
void SetInstalledFonts(std::optional<std::vector<std::u16string>> faces);  // nullopt: default

}  // namespace win
