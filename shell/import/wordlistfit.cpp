#include "shell/import/wordlistfit.h"

#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partnumbers.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/word.h"
#include "platform/hostlibs/lexstore/lexstore.h"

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
  const long handle = GetTransHandle();
  SystemStruct system{};
  if (DictGetSystemStructEx(handle, dictionary, system.ints) != LEX_OK) return true;
  // A dictionary that hands out no part numbers (it cannot be written, or its counters are
  // damaged) fails the store for that reason, which the store gives: only sizes count here.
  const bool numbers =
      AllocSourcePartNumbers(dictionary, 1) != -1 && AllocTransferPartNumbers(dictionary, 1) != -1;
  DictUpdateSystemStructEx(handle, dictionary, system.ints);
  if (!numbers) return true;

  ScratchParts parts;
  bool fits = sense->m_pWord->FillSourceParts(parts.records, dictionary) == 0;
  const auto* first =
      parts.records.GetSize() > 0 ? static_cast<const sourcepart*>(parts.records[0]) : nullptr;
  if (fits && first != nullptr) {
    transpart scratch = translation.m_TransferPart;
    fits = translation.m_pWord->FillTransferPart(&scratch, first->number, first->frame, dictionary,
                                                 sense->m_pWord->m_Language) == 0;
  }
  DictUpdateSystemStructEx(handle, dictionary, system.ints);
  return fits;
}

}  // namespace wordlistfit
