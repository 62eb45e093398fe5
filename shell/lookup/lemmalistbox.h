#pragma once
// CLemmaListBox: the look-up window's headword list. Its one behaviour of its own: after a
// scroll it tells the parent when the list stands at its top (command 1324) or shows its
// last item (command 1323), so that the parent reads the next page of headwords.

#include "platform/classlib/controls.h"

inline constexpr UINT kListEndReached = 1323;
inline constexpr UINT kListTopReached = 1324;

class CLemmaListBox : public CListBox {
 protected:
  void OnVScroll(UINT code, UINT position, CWnd* scrollBar) override;

 private:
  bool ShowsLastItem() const;
  void Tell(UINT command) const;
};
