#pragma once
// One reading of a headword in one dictionary: its source word, its source-part records
// (the main part first, then the parts attached to it) and its translations. Loading fills
// it from the engine; storing writes it back (delete, then write) inside the caller's
// transaction.

#include <string>
#include <vector>

#include "lexicon/entries/collections.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"
#include "platform/classlib/carray.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"

class SenseRows;

class WF_EXPORT CSense : public CObject {
 public:
  CSense() = default;
  explicit CSense(int pair) : m_LanguagePair(pair) {}
  ~CSense() override;  // frees the records, deletes the translations, then the word
  CSense(const CSense&) = delete;
  CSense& operator=(const CSense&) = delete;

  // The word factory: the registered language class (wordmaker.h) or the generic class of
  // code (111 a noun stored as a proper-noun part; 20, 19, 21 noun, verb, adjective; other
  // codes a CRest of that code); a copy of copyFrom when it is not null. Null on failure.
  static CWord* CreateWord(int code, int language, CWord* copyFrom);

  CTStruct* AddTransfer(int language, int code, CString text);
  // The record is not copied, but for a closed-class word, which writes none of its own:
  // its record comes along without numbers (the store gives them).
  CTStruct* AddTransfer(CTStruct* other);

  int FillSourceParts();  // the word writes its records; 0, or -1 when it could not
  void FillSource(CString headword);
  // Every translation writes its record against the first source part; 0, or -1 when a
  // translation could not (the others are still written).
  int FillTransferParts();
  void FillTransfers();
  // With onlyTransfer, only the translation of that number is made (as with the others),
  // without its description.
  int LoadTP(int sourcePartNumber, int onlyTransfer = 0);
  // What LoadTP answers for the translations of a source part of dictionary, read by the same
  // readers without making a word: 0, LEX_E_FORMAT when the load would leave the sense out as
  // unreadable, or the engine's result. For a caller that only asks whether an entry reads
  // whole (a headword list naming damaged entries).
  static int JudgeTP(int dictionary, int sourcePartNumber, int targetLanguage);
  void GetLanguages(int& source, int& target) const;

  // --- Storing and deleting (no transaction of their own).
  // With later (the entry's senses that follow this one and stay as stored), the sense is
  // written before them, where a store of the whole entry would put it, not after them.
  int Store(const char* headword, const std::vector<const CSense*>* later = nullptr);
  // The translation at added, new, goes into the stored transfer text at place among the
  // others, which stay as stored; stored false, nothing written, when the text is not the
  // others' as loaded (the full store's then). Engine result.
  int StoreAddedTransfer(int added, int place, bool& stored);
  int Delete(char* headword);
  int DeleteSPs();
  int DeleteTPs();
  int StoreNewSPs(const char* headword);
  int StoreNewTPs();
  int DeleteLemmaIndex(char* headword);
  // The target lemma's index text, read for a store that changes it: 0, 80 when there is
  // none, or the engine's failure; 117 (kTargetLemmaIndexDamaged) when it is damaged, the lemma
  // then kept in m_DamagedTargetLemma.
  int ReadTargetLemmaIndex(const char* targetLemma, std::string& index);
  int UpdateTargetLemmaIndex(char* targetLemma, int sourcePartNumber);
  int DeleteTargetLemmaIndex(char* targetLemma, int sourcePartNumber);
  int DeleteTransfer(int index);

  sourcepart* SourcePart(int index) const;
  CTStruct* Transfer(int index) const { return m_Transfers.Transfer(index); }

  int m_Dictionary = 0;
  int m_PartOfSpeech = 0;  // 1 noun, 2 proper noun, 3 verb, 4 adjective, 5 adverb, 0 other
  int m_LanguagePair = 0;
  CWord* m_pWord = nullptr;  // owned
  CPtrArray m_SourceParts;   // sourcepart*, owned
  CTransCol m_Transfers;     // CTStruct*, owned
  CString m_FileName;
  // The target lemma whose damaged index refused a store of this sense, for the caller to
  // name; empty when none did.
  CString m_DamagedTargetLemma;
  // The target lemma whose index had no room for this sense's entry (kTargetLemmaIndexFull);
  // empty when none.
  CString m_FullTargetLemma;

 private:
  // The steps of a store and a deletion on the rows they share (senserows.h); the public
  // steps above run each on rows of their own, written when it is done.
  int Delete(SenseRows& rows);
  int DeleteSPs(SenseRows& rows);
  int DeleteTPs(SenseRows& rows);
  int StoreNewSPs(const char* headword, SenseRows& rows);
  int StoreNewTPs(const SenseRows& rows);
  int DeleteLemmaIndex(SenseRows& rows);

  // Transfer records of the sense's own source part that no translation shows (machine
  // translations, hidden targets), in the engine's record text, kept from the deletion of
  // a store until its translations are written again under the new source part.
  std::vector<std::string> m_KeptTransfers;
};
