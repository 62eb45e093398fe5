/*
 * Splits a list of child windows into groups, where a child with WS_GROUP opens a group that runs
 * up to the next such child, and collects the radio buttons of one group.
 */
#include "platform/classlib/internal/radiogroup.h"

#include "platform/classlib/winstyles.h"

namespace wndlayer {
namespace {

bool OpensGroup(HWND h) {
  const WindowState* c = Find(h);
  return c != nullptr && (c->style & WS_GROUP) != 0;
}

}  // namespace

bool IsRadioButton(const WindowState* c) {
  const UINT kind = c != nullptr ? (c->style & BS_TYPEMASK) : 0;
  return c != nullptr && c->kind == Kind::Button &&
         (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

std::size_t GroupStart(const std::vector<HWND>& children, std::size_t i) {
  std::size_t first = i;
  while (first > 0 && !OpensGroup(children[first])) --first;
  return first;
}

// The search starts after first, because the opener's own WS_GROUP must not end its group: with
// WS_GROUP on children 0 and 3, first 0 gives 3.
std::size_t GroupEnd(const std::vector<HWND>& children, std::size_t first) {
  std::size_t end = first + 1;
  while (end < children.size() && !OpensGroup(children[end])) ++end;
  return end;
}

std::vector<HWND> RadioButtonsFrom(const std::vector<HWND>& children, std::size_t first) {
  std::vector<HWND> group;
  const std::size_t end = GroupEnd(children, first);
  // GroupEnd answers first + 1 even for an empty list, hence the second bound.
  for (std::size_t j = first; j < end && j < children.size(); ++j)
    if (IsRadioButton(Find(children[j]))) group.push_back(children[j]);
  return group;
}

}  // namespace wndlayer
