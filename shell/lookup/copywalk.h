#pragma once
// Which translation a right click on the entry display copies. The vocabulary pairs of the
// shown entry are walked in display order with an empty candidate:
//   - a pair whose translation is the clicked field gives its translation;
//   - a pair whose translation comes after the click and whose source before it (the click
//     lies inside the pair) gives its translation;
//   - a pair whose translation comes before the click makes it the candidate; go on;
//   - a pair whose translation comes after the click and whose source is the click or
//     after it gives the candidate when there is one, else its own translation.
// A walk that ends without a result gives the candidate (empty for no pairs).

#include "display/hvvokab.h"
#include "platform/classlib/clist.h"
#include "platform/classlib/cstring.h"

CString TranslationAtField(const CList<hvVokab, const hvVokab&>& pairs, int clickedField);
