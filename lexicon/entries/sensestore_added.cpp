// Storing one translation added to a stored sense: its record goes into the sense's
// transfer text where the sort put it, and its description with it. The other records,
// their numbers, descriptions and the source parts stay as stored. Only a text holding
// exactly the sense's other translations, in their order, under its main part is changed
// this way; anything else is left to the sense's full store, before anything is written.
#include <string>
#include <utility>
#include <vector>

#include "lexicon/entries/engineparts.h"
#include "lexicon/entries/sense.h"
#include "lexicon/records/enginetexts.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partnumbers.h"
#include "lexicon/records/partstext.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

// The stored records of the main part, when they are exactly the loaded translations other
// than the added one, in the sense's order.
bool OthersAsStored(const CSense& sense, int added, int mainNumber,
                    std::vector<std::string>& records) {
  const int count = sense.m_Transfers.GetSize();
  for (int i = 0; i < count; ++i) {
    if (i == added) continue;
    const CTStruct* transfer = sense.Transfer(i);
    if (transfer == nullptr || transfer->m_StandInNumber || transfer->m_TransferPart.number <= 1 ||
        transfer->m_TransferPart.sourcePartNumber != mainNumber)
      return false;
  }
  std::string text;
  if (enginetexts::TransferParts(GetTransHandle(), sense.m_Dictionary, mainNumber, text) != 0)
    return false;
  const std::vector<std::string> stored = engineparts::TransferRecords(text.c_str());
  if (static_cast<int>(stored.size()) != count - 1) return false;
  // Numbers are the dictionary's own: a record under a translation's number is the one it
  // was loaded from, never one the readers drop.
  for (int i = 0, s = 0; i < count; ++i) {
    if (i == added) continue;
    engineparts::StoredTransfer record =
        engineparts::ReadStoredTransfer(stored[static_cast<std::size_t>(s++)]);
    if (record.number != sense.Transfer(i)->m_TransferPart.number) return false;
    records.push_back(std::move(record.writable));
  }
  return true;
}

// The record text of one translation as a store writes it.
bool Compiled(const transpart& record, std::string& out) {
  std::string written;
  if (enginetexts::Written(written, [&](char* buffer, int& length) {
        return WriteTransferParts(&record, 1, buffer, length, 0);
      }) != 0)
    return false;
  const std::size_t tab = written.find('\t');
  const std::string body = tab == std::string::npos ? written : written.substr(tab + 1);
  const std::vector<std::string> records = engineparts::TransferRecords(body.c_str());
  if (records.size() != 1) return false;
  out = records.front();
  return true;
}

}  // namespace

int CSense::StoreAddedTransfer(int added, int place, bool& stored) {
  stored = false;
  const sourcepart* main = SourcePart(0);
  CTStruct* transfer = Transfer(added);
  if (main == nullptr || main->number <= 0 || m_pWord == nullptr || transfer == nullptr ||
      transfer->m_pWord == nullptr || !m_KeptTransfers.empty() ||
      m_Transfers.GetSize() > kMaxTransferParts)
    return 0;
  // A lemma ending in "." is filed in the index of target lemmas: the full store's.
  if (const std::string lemma = transfer->m_pWord->m_Lemma.str();
      !transfer->m_pWord->m_StoredLemma.IsEmpty() || (!lemma.empty() && lemma.back() == '.'))
    return 0;
  std::vector<std::string> records;
  if (!OthersAsStored(*this, added, main->number, records)) return 0;

  // Numbered as the full store numbers a translation: a fresh number of the dictionary.
  transpart& record = transfer->m_TransferPart;
  {
    const TransferNumberBlock numbers(m_Dictionary, 1);
    if (transfer->FillRecord(main->number, main->frame, m_Dictionary, m_pWord->m_Language) != 0)
      return 0;
  }
  if (record.sourcePartNumber != main->number) {
    record.sourcePartNumber = main->number;
    record.number = 0;
  }
  if (record.number <= 1 || transfer->m_StandInNumber) {
    record.number = AllocTransferPartNumbers(m_Dictionary, 1);
    if (record.number < 0) return 0;
    transfer->m_StandInNumber = false;
  }
  std::string text;
  if (!Compiled(record, text)) return 0;
  records.insert(records.begin() + place, std::move(text));
  std::string joined;
  if (engineparts::JoinTransfers(main->number, records, joined) != 0) return 0;

  stored = true;
  const long handle = GetTransHandle();
  int r = DictUpdateTransferPartsChar(handle, m_Dictionary, joined.c_str());
  if (r == 0 && !transfer->m_pWord->m_Description.IsEmpty())
    r = DictUpdateTransferDescription(handle, m_Dictionary, record.number,
                                      transfer->m_pWord->m_Description);
  return r;
}
