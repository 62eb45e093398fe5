/*
 * Cuts a view of the text at each ';' and appends before testing for the end, so the last piece is
 * kept too.
 */
#include "platform/hostlibs/memolex/headwordlist.h"

#include <string_view>

#include "platform/classlib/cstring.h"

void SplitHeadwordList(const char* words, CStringList& headwords) {
  if (words == nullptr) return;
  std::string_view rest(words);
  for (;;) {
    const auto cut = rest.find(';');
    headwords.AddTail(CString(rest.substr(0, cut)));
    if (cut == std::string_view::npos) return;
    rest.remove_prefix(cut + 1);
  }
}
