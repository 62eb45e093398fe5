/*
 * Turns scroll-bar movements into page requests to the parent. The base class scrolls first, so
 * the tests see the new position; the parent has handled the command when Tell returns.
 */
#include "shell/lookup/lemmalistbox.h"

bool CLemmaListBox::ShowsLastItem() const {
  RECT client;
  GetClientRect(&client);
  const int itemHeight = GetItemHeight(0);
  // Whole rows count: a height of 100 with 16-pixel items gives 6, so among 50 items the end shows
  // at top index 44.
  const int rows = itemHeight > 0 ? client.bottom / itemHeight : 0;
  return GetTopIndex() + rows == GetCount();
}

void CLemmaListBox::Tell(UINT command) const {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, command, 0);
}

void CLemmaListBox::OnVScroll(UINT code, UINT position, CWnd* scrollBar) {
  CListBox::OnVScroll(code, position, scrollBar);
  int minimum = 0, maximum = 0;
  GetScrollRange(SB_VERT, &minimum, &maximum);
  switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
      if (GetScrollPos(SB_VERT) == minimum) Tell(kListTopReached);
      break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      if (ShowsLastItem()) Tell(kListEndReached);
      break;
    case SB_THUMBPOSITION:
      if (static_cast<int>(position) == minimum)
        Tell(kListTopReached);
      else if (ShowsLastItem())
        Tell(kListEndReached);
      break;
    default:
      break;
  }
}
