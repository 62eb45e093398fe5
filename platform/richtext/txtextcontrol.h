#pragma once
// CTXTextControl: the class library's object for a rich-text control window. Create makes
// the window (the control class of control.h) and attaches this object to it; everything
// else goes through the control's messages, with a few helpers the callers use.

#include "platform/classlib/cwnd.h"
#include "platform/richtext/txmessages.h"

namespace richtext {
// The two helpers on a control window that has no CTXTextControl object (a control made by
// ordinal 1): the same as the members below.
BOOL ChangeLink(HWND control, int field, const char* link, int type);
BOOL InsertObjHelper(HWND control, const char* path, long position, int scaleX, int scaleY,
                     int flags);
}  // namespace richtext

class CTXTextControl : public CWnd {
 public:
  static const char szNULL[];  // the empty text the callers pass for "none"

  CTXTextControl() = default;
  // notify: the window that hears the notifications in place of the parent; nullptr for
  // the parent. Answers TRUE when the control exists.
  BOOL Create(CWnd* parent, UINT id, const RECT& rect, CWnd* notify,
              const richtext::TxFontDesc* font);
  // Gives the field the link `link` (a hypertext link when type is 1, a link target when 4).
  BOOL ChangeLink(int field, const char* link, int type);
  // Inserts the picture file `path` before the character at `position` (-1: the caret),
  // scaled in percent; flags are carried with it.
  BOOL InsertObjHelper(const char* path, long position, int scaleX, int scaleY, int flags);
};
