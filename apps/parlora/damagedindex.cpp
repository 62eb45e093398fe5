/*
 * Words the reports of a damaged dictionary file: two functions build the sentence from a path,
 * the third searches a session's dictionaries for the damage to put in it.
 */
#include "apps/parlora/damagedindex.h"

#include <array>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {

std::string DamagedFileText(const std::string& path, const std::string& what) {
  return "the dictionary file \"" + path + "\" is damaged: " + what;
}

std::string DamagedIndexText(const std::string& path) {
  return DamagedFileText(path,
                         "its index of headwords stands in another order than this program "
                         "keeps, which hides entries from it");
}

std::optional<std::string> DamagedFileText(long handle) {
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  // An unreadable list gives nullopt, just as no damage does; EngineResultText then falls back to
  // the plain result words.
  if (DictGetDictList(handle, list.data()) != 0) return std::nullopt;
  for (int slot = 0; slot < LEX_DICT_COUNT; ++slot) {
    const DictListEntry& entry = list[static_cast<std::size_t>(slot)];
    if (entry.present == 0) continue;
    const std::string what = LexFileDamage(handle, slot);
    // The lowest damaged slot wins: with damage in 0 and 2, only 0's file is named.
    if (!what.empty()) return DamagedFileText(std::string(entry.path), what);
  }
  return std::nullopt;
}

}  // namespace parlora
