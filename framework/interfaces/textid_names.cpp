/*
 * Finds an identifier's name by binary search, so a row out of ascending order could make lookups
 * miss.
 */
#include "framework/interfaces/textid_names.h"

#include <algorithm>

AnsiString GetTextIdName(int32_t ID) {
  const auto names = TextIdNames();
  const auto it = std::lower_bound(names.begin(), names.end(), ID,
                                   [](const TTextIdName& row, int32_t id) { return row.ID < id; });
  return it != names.end() && it->ID == ID ? AnsiString(it->Name) : AnsiString("unknown");
}
