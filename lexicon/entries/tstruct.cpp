#include "lexicon/entries/tstruct.h"

CTStruct::CTStruct() { InitTransferPart(m_TransferPart); }

CTStruct::CTStruct(const transpart& record) : m_TransferPart(record) {}

CTStruct::~CTStruct() { delete m_pWord; }

int CTStruct::FillRecord(long sourcePartNumber, const char* sourceFrame, int dictionary,
                         int sourceLanguage) {
  if (m_pWord == nullptr) return -1;
  return m_pWord->FillTransferPart(&m_TransferPart, sourcePartNumber, sourceFrame, dictionary,
                                   sourceLanguage);
}

void CTStruct::FillWord(int language, int dictionary) {
  if (m_pWord == nullptr) return;
  m_pWord->m_Language = language;
  m_pWord->FillTransfer(&m_TransferPart, dictionary);
}
