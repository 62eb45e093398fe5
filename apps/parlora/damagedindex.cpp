#include "apps/parlora/damagedindex.h"

#include <array>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {

std::string DamagedIndexText(const std::string& path) {
  return "the dictionary file \"" + path +
         "\" is damaged: its index of headwords stands in another order than this program "
         "keeps, which hides entries from it";
}

std::optional<std::string> DamagedIndexText(long handle) {
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  if (DictGetDictList(handle, list.data()) != 0) return std::nullopt;
  for (int slot = 0; slot < LEX_DICT_COUNT; ++slot) {
    const DictListEntry& entry = list[static_cast<std::size_t>(slot)];
    if (entry.present != 0 && LexIndexOrderDamaged(handle, slot) != 0)
      return DamagedIndexText(std::string(entry.path));
  }
  return std::nullopt;
}

}  // namespace parlora
