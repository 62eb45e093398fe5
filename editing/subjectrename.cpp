// Renaming the subject areas of an entry by a name map, as the merge of dictionaries does
// before it shows a source entry. Only the model changes; the caller stores it.

#include <algorithm>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editlemma_views.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"

namespace {

// Each area the word holds when it is reached is examined once; a mapped one is replaced by
// its new name, appended at the end, so a new name that is itself a key is not renamed again.
void RenameAreasOf(CWord* word, const CMapStringToString& map) {
  if (word == nullptr) return;
  std::vector<CWordSubjectArea*> areas;
  for (int i = 0; i < word->m_SubjectAreas.GetSize(); ++i)
    areas.push_back(static_cast<CWordSubjectArea*>(word->m_SubjectAreas.GetAt(i)));
  for (CWordSubjectArea* area : areas) {
    CString name;
    if (area == nullptr || !map.Lookup(CString(area->m_Key), name)) continue;
    word->m_SubjectAreas.RemoveAt(word->m_SubjectAreas.GetItemIndex(area));
    delete area;
    word->AddSubjectArea(name);
  }
}

void KeysOf(const CWord* word, std::vector<std::string>& keys) {
  if (word == nullptr) return;
  for (int i = 0; i < word->m_SubjectAreas.GetSize(); ++i) {
    const auto* area = static_cast<const CWordSubjectArea*>(word->m_SubjectAreas.GetAt(i));
    if (area == nullptr || area->m_Key[0] == '\0') continue;
    if (std::find(keys.begin(), keys.end(), area->m_Key) == keys.end())
      keys.emplace_back(area->m_Key);
  }
}

}  // namespace

std::vector<std::string> CEditLemma::SubjectAreaKeys() const {
  std::vector<std::string> keys;
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    const CSense* sense = editlemma::ViewAt(m_Senses, i)->m_pSense;
    if (sense == nullptr) continue;
    KeysOf(sense->m_pWord, keys);
    for (int t = 0; t < sense->m_Transfers.GetSize(); ++t) {
      if (const CTStruct* transfer = sense->Transfer(t); transfer != nullptr)
        KeysOf(transfer->m_pWord, keys);
    }
  }
  return keys;
}

void CEditLemma::RenameSubjectAreas(CMapStringToString* map) {
  if (map == nullptr) return;
  // Through the words themselves, which the edit words wrap: a sense of a language without
  // edit words is renamed as well.
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CSense* sense = editlemma::ViewAt(m_Senses, i)->m_pSense;
    if (sense == nullptr) continue;
    RenameAreasOf(sense->m_pWord, *map);
    for (int t = 0; t < sense->m_Transfers.GetSize(); ++t) {
      if (CTStruct* transfer = sense->Transfer(t); transfer != nullptr)
        RenameAreasOf(transfer->m_pWord, *map);
    }
  }
}
