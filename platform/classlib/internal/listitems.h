#pragma once
// Inside the window layer: the item list that list boxes and combo boxes share (listitems.cpp).
// Both keep their items in WindowState::items; the LB_ and CB_ messages for adding, finding,
// selecting and reading items are the same operations under two numberings.

#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"

namespace wndlayer {

bool IsOwnerDrawnList(const WindowState& s);
// Owner-drawn lists without LBS_HASSTRINGS keep the caller's value as item data, not text.
bool KeepsStrings(const WindowState& s);
bool IsDropDownList(const WindowState& s);
bool IsMultiSel(const WindowState& s);

// Search of list items; prefix or whole text, ignoring case; starts after `startAfter` and
// wraps around, as the platform does. -1 when nothing matches.
int FindItem(const WindowState& s, int startAfter, LPARAM key, bool exact);
// Asks the parent for the height of an item (index -1: the fixed height of all items).
void MeasureItem(WindowState& s, int index);
// The item messages shared by combo boxes and list boxes (the numbering follows the
// window's kind). Answers false when the message is not one of them.
bool ListMessage(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace wndlayer
