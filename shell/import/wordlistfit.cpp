#include "shell/import/wordlistfit.h"

#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/partnumbers.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/word.h"

namespace wordlistfit {
namespace {

const CSense* OwnerOf(const CLemma& entry, const CTStruct& translation) {
  for (int i = 0; i < entry.m_Senses.GetSize(); ++i) {
    const CSense* sense = entry.GetSense(i);
    for (int t = 0; sense != nullptr && t < sense->m_Transfers.GetSize(); ++t)
      if (sense->Transfer(t) == &translation) return sense;
  }
  return nullptr;
}

// The scratch source parts, freed however the check ends.
struct ScratchParts {
  CPtrArray records;
  ~ScratchParts() { FreeSourceParts(records); }
};

}  // namespace

bool RecordsFit(const CLemma& entry, const CTStruct& translation, int dictionary) {
  const CSense* sense = OwnerOf(entry, translation);
  if (sense == nullptr || sense->m_pWord == nullptr || translation.m_pWord == nullptr) return true;
  // The numbers the word classes draw while filling come from a copy of the counters: the
  // check writes nothing. A dictionary that hands out no part numbers (its counters are
  // damaged, or its record cannot be read) fails the store for that reason, which the store
  // gives: only sizes count here.
  const ScratchPartNumbers numbers(dictionary);
  if (!numbers.Drawable()) return true;

  ScratchParts parts;
  bool fits = sense->m_pWord->FillSourceParts(parts.records, dictionary) == 0;
  const auto* first =
      parts.records.GetSize() > 0 ? static_cast<const sourcepart*>(parts.records[0]) : nullptr;
  if (fits && first != nullptr) {
    transpart scratch = translation.m_TransferPart;
    fits = translation.m_pWord->FillTransferPart(&scratch, first->number, first->frame, dictionary,
                                                 sense->m_pWord->m_Language) == 0;
  }
  return fits;
}

}  // namespace wordlistfit
