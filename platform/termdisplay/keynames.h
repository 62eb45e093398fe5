#pragma once
// The virtual keys the display delivers, by the names the display's code uses.

#include "platform/classlib/winmsg.h"

namespace termdisplay {
inline constexpr UINT kVkBack = VK_BACK;
inline constexpr UINT kVkSpace = VK_SPACE;
inline constexpr UINT kVkPrior = VK_PRIOR;
inline constexpr UINT kVkNext = VK_NEXT;
inline constexpr UINT kVkEnd = VK_END;
inline constexpr UINT kVkHome = VK_HOME;
inline constexpr UINT kVkInsert = VK_INSERT;
inline constexpr UINT kVkF4 = VK_F4;
}  // namespace termdisplay
