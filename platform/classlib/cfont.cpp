/*
 * Keeps fonts and brushes as plain values in their objects, with no system resource behind them.
 * An object refuses a second creation until DeleteObject empties it. A brush handle is the colour
 * itself in pointer form, so BrushHandleColor needs no brush object.
 */
#include "platform/classlib/cfont.h"

#include <cstdint>

#include <cstring>

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCTSTR face) {
  LOGFONT f{};
  f.lfHeight = height;
  f.lfWidth = width;
  f.lfEscapement = escapement;
  f.lfOrientation = orientation;
  f.lfWeight = weight;
  f.lfItalic = italic;
  f.lfUnderline = underline;
  f.lfStrikeOut = strikeOut;
  f.lfCharSet = charSet;
  f.lfOutPrecision = outPrecision;
  f.lfClipPrecision = clipPrecision;
  f.lfQuality = quality;
  f.lfPitchAndFamily = pitchAndFamily;
  // Copying at most one byte less than the field holds leaves its zeroed last byte to end a long
  // name.
  if (face != nullptr) std::memcpy(f.lfFaceName, face, strnlen(face, sizeof f.lfFaceName - 1));
  return CreateFontIndirect(&f);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font) {
  if (m_created || font == nullptr) return FALSE;
  m_font = *font;
  // A caller's struct may lack the terminator.
  m_font.lfFaceName[sizeof m_font.lfFaceName - 1] = '\0';
  m_created = true;
  return TRUE;
}

BOOL CFont::GetLogFont(LOGFONT* font) const {
  if (!m_created || font == nullptr) return FALSE;
  *font = m_font;
  return TRUE;
}

BOOL CFont::DeleteObject() {
  const bool was = m_created;
  m_created = false;
  m_font = LOGFONT{};
  return was ? TRUE : FALSE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  if (m_created) return FALSE;
  m_color = color;
  m_created = true;
  return TRUE;
}

BOOL CBrush::DeleteObject() {
  const bool was = m_created;
  m_created = false;
  return was ? TRUE : FALSE;
}

namespace {
// Bit 32 lies above the colour, so black (0) gives 0x100000000, not a null handle. This needs
// 64-bit pointers.
constexpr std::uintptr_t kBrushMark = std::uintptr_t{1} << 32;
}  // namespace

HBRUSH CBrush::GetSafeHandle() const {
  return m_created ? reinterpret_cast<HBRUSH>(kBrushMark | m_color) : nullptr;
}

// Masking drops the mark: 0x1000000FF gives 0xFF. A null handle gives 0xFFFFFFFF.
COLORREF BrushHandleColor(HBRUSH brush) {
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  return brush ? static_cast<COLORREF>(value & 0xFFFFFFFFu) : 0xFFFFFFFFu;
}
