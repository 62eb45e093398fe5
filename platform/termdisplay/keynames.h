#pragma once
// Virtual keys the display delivers beyond those the window layer names.

#include "platform/classlib/winmsg.h"

namespace termdisplay {
inline constexpr UINT kVkBack = 0x08;
inline constexpr UINT kVkSpace = 0x20;
inline constexpr UINT kVkPrior = 0x21;
inline constexpr UINT kVkNext = 0x22;
inline constexpr UINT kVkEnd = 0x23;
inline constexpr UINT kVkHome = 0x24;
inline constexpr UINT kVkInsert = 0x2D;
inline constexpr UINT kVkF4 = 0x73;
}  // namespace termdisplay
