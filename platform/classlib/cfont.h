#pragma once
// CFont and CBrush: the drawing objects an owner-drawn control selects into its device
// context (cdc.h). Headless, an object is its description: the device copies what it needs
// when the object is selected, so a paint log can name the font and the brush.

#include "platform/classlib/cobject.h"
#include "platform/classlib/wintypes.h"
#include "platform/win/gdi.h"

// The platform's narrow LOGFONT (Windows-1252 face name).
using LOGFONT = win::LOGFONTA;

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FF_DONTCARE = 0;

class CFont : public CObject {
 public:
  CFont() = default;
  // The face is cut to 31 bytes, as LOGFONT holds it. FALSE when already created.
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                  BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCTSTR face);
  BOOL CreateFontIndirect(const LOGFONT* font);
  // Copies the description; FALSE for a font not created.
  BOOL GetLogFont(LOGFONT* font) const;
  BOOL DeleteObject();
  bool IsCreated() const { return m_created; }

 private:
  LOGFONT m_font{};
  bool m_created = false;
};

// A brush handle names its colour here: a solid brush is all a headless brush is.
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
// The colour of a brush handle; CLR_INVALID for nullptr.
COLORREF BrushHandleColor(HBRUSH brush);

class CBrush : public CObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color);  // FALSE when already created
  BOOL DeleteObject();
  bool IsCreated() const { return m_created; }
  COLORREF GetColor() const { return m_color; }
  // nullptr for a brush not created.
  HBRUSH GetSafeHandle() const;
  operator HBRUSH() const { return GetSafeHandle(); }  // NOLINT: as in the class library

 private:
  COLORREF m_color = 0;
  bool m_created = false;
};
