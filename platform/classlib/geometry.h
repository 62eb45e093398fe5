#pragma once
// CPoint, CSize and CRect: the class library's point, size and rectangle, the platform's
// POINT, SIZE and RECT with constructors and the few measures their callers use.

#include "platform/classlib/wintypes.h"

class CPoint : public POINT {
 public:
  CPoint() = default;
  CPoint(LONG px, LONG py) {
    x = px;
    y = py;
  }
  CPoint(const POINT& p) : POINT(p) {}  // NOLINT: implicit as in the class library
};

class CSize : public SIZE {
 public:
  CSize() = default;
  CSize(LONG width, LONG height) {
    cx = width;
    cy = height;
  }
  CSize(const SIZE& s) : SIZE(s) {}  // NOLINT: implicit as in the class library
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CRect : public RECT {
 public:
  CRect() = default;
  CRect(LONG l, LONG t, LONG r, LONG b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  CRect(const RECT& r) : RECT(r) {}  // NOLINT: implicit as in the class library
  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  // Inside when left <= x < right and top <= y < bottom, as the platform tests a point.
  BOOL PtInRect(POINT p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom ? TRUE : FALSE;
  }
};
