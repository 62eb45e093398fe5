/*
 * Answers metric and colour queries from fixed tables for a 1024 x 768 screen, so layout and
 * drawing come out the same on every machine. An index without a case gives 0 in both functions.
 */
#include "platform/classlib/sysmetrics.h"

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return 1024;
    case SM_CYSCREEN:
      return 768;
    case SM_CYFULLSCREEN:
      return 768 - 19 - 30;  // less caption and task bar
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
      return 16;
    case SM_CYCAPTION:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CYMENU:
      return 19;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_CXMAXIMIZED:
      return 1024;
    case SM_CYMAXIMIZED:
      // 738, the screen less the task bar. The caption is part of a maximised window, so this is
      // 19 more than the 719 of SM_CYFULLSCREEN.
      return 768 - 30;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    default:
      return 0;
  }
}

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_SCROLLBAR:
      return RGB(212, 208, 200);
    case COLOR_BACKGROUND:
      return RGB(58, 110, 165);
    case COLOR_ACTIVECAPTION:
      return RGB(10, 36, 106);
    case COLOR_MENU:
    case COLOR_BTNFACE:
    case COLOR_3DLIGHT:
      return RGB(212, 208, 200);
    // White, the same value as kWindowColor in selfpaint.h; the two have to change together.
    case COLOR_WINDOW:
    case COLOR_BTNHIGHLIGHT:
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_INFOTEXT:
      return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
      return RGB(10, 36, 106);
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
      return RGB(128, 128, 128);
    case COLOR_INFOBK:
      return RGB(255, 255, 225);
    case COLOR_HOTLIGHT:
      return RGB(0, 0, 128);
    default:
      // Also the value of black, so a caller cannot tell an unknown index from a black element.
      return 0;
  }
}
