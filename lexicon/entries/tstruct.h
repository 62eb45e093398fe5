#pragma once
// One translation of a sense: its target word and its transfer record.

#include <cstddef>
#include <new>

#include "lexicon/records/partrecords.h"
#include "lexicon/words/word.h"
#include "platform/classlib/cobject.h"
#include "platform/export.h"

class WF_EXPORT CTStruct : public CObject {
 public:
  // No word yet; the record starts initialised (number 1, source-part number 0), so a
  // translation that was never stored never names another entry's source part.
  CTStruct();
  // A translation read from the dictionary: the record as read, no word yet.
  explicit CTStruct(const transpart& record);
  ~CTStruct() override;
  CTStruct(const CTStruct&) = delete;
  CTStruct& operator=(const CTStruct&) = delete;

  // Every entry loaded makes and frees a dozen translations of 2.7 KB, too large for the
  // allocator's caches of small blocks: each thread keeps a few freed ones for the next.
  // Whoever holds a translation still deletes it as before. The nothrow delete serves a
  // nothrow make whose constructor threw. The library alone makes translations: these stay
  // inside it.
  WF_HIDDEN static void* operator new(std::size_t size);
  WF_HIDDEN static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  WF_HIDDEN static void operator delete(void* block, std::size_t size) noexcept;
  WF_HIDDEN static void operator delete(void* block, const std::nothrow_t&) noexcept;

  // The target word writes the record; 0, or -1 when it could not (record unchanged).
  int FillRecord(long sourcePartNumber, const char* sourceFrame, int dictionary,
                 int sourceLanguage);
  // The target word reads the record, in the given language.
  void FillWord(int language, int dictionary);

  CWord* m_pWord = nullptr;  // owned
  transpart m_TransferPart;
  // The record was stored without a number and read with a stand-in one, which another
  // record may hold: the store gives it a number of its own, and nothing is read or
  // cleared under the stand-in.
  bool m_StandInNumber = false;
};
