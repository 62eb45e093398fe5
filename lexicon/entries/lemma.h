#pragma once
// One headword with its senses, loaded from one dictionary or a set of dictionaries.

#include "lexicon/entries/collections.h"
#include "lexicon/entries/sense.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"

class CLemma : public CObject {
 public:
  CLemma() = default;
  explicit CLemma(int pair) : m_LanguagePair(pair) {}
  CLemma(int pair, char* headword) : m_Headword(headword), m_LanguagePair(pair) {}
  ~CLemma() override;  // deletes every sense
  CLemma(const CLemma&) = delete;
  CLemma& operator=(const CLemma&) = delete;

  void SetLemma(const char* text) { m_Headword = text; }
  // The position of the new sense in the sorted list; -1 when it cannot be made.
  int AddSense(int dictionary, int sourceLanguage, int targetLanguage, int code,
               CString transferText, CString semType);
  int AddSense(int dictionary, CSense* other);
  // Loads every sense of the headword from a dictionary (0-63) or a set (64-67), appended
  // in load order (CSenseCol::Sort orders them). 24 when a dictionary was locked by
  // another user; else 0 when senses were found; else the worst failure of any dictionary
  // of the set (m_LoadFailure); else the last present dictionary's look-up result (80 when none was
  // present). Records it could not read (damaged: 106) are left out and counted in m_Unreadable;
  // 106 when they leave no sense. With onlyPart, only the sense whose main source part has that
  // number is made, as the whole load would make it: for a caller that reads back one stored sense;
  // with onlyTransfer as well, only its translation of that number, without its description (the
  // caller compares words, which a description never holds).
  int Load(int selector, int onlyPart = 0, int onlyTransfer = 0);
  // As Load, each sense with its source word alone: no translation or description is read,
  // so a sense whose translations are damaged is not left out. For a look-up of stored
  // words' own forms (a noun's gender, a verb's prefixes), which may read many entries.
  int LoadSources(int selector);
  // Whether the entry reads as damaged: Load would answer 106 or leave records out as
  // unreadable. The same records are read by the same readers, but no sense or word is made
  // (a word's making may start a language's grammar routines), so a host can ask it of
  // entries it does not build. Leaves m_Senses as it is; sets m_Unreadable and
  // m_DanglingEntries.
  bool ReadsDamaged(int selector);
  // Deletes the stored sense at index and, on success, the sense itself.
  int DeleteSense(int index);

  CSense* GetSense(int index) const { return m_Senses.Sense(index); }
  CSense* FindSenseByPos(int code) const;
  // The target lemma whose damaged index refused a store of a sense (empty when none did).
  CString DamagedTargetLemma() const;
  // The target lemma whose full index refused a store of a sense (empty when none did).
  CString FullTargetLemma() const;
  void GetLanguages(int& source, int& target) const;

  CString m_Headword;
  CSenseCol m_Senses;  // CSense*, owned
  int m_LanguagePair = 0;
  // Index entries the last Load skipped because they name a part that is not stored.
  int m_DanglingEntries = 0;
  // Senses and index texts the last Load left out because they could not be read whole:
  // a caller says so, and saves nothing over them.
  int m_Unreadable = 0;
  // The worst failure the last Load met in any dictionary of the set, 0 when it read every
  // one whole (found or not): 24 locked, an I/O error (105) or another failure of the
  // file, 106 damaged (also for records left out), 116 busy. A load that found senses
  // elsewhere still answers 0: an entry loaded with a failure is shown as far as it was
  // read, but never stored.
  int m_LoadFailure = 0;

 private:
  // What a load makes of the senses it finds (Load, LoadSources).
  struct LoadScope {
    int onlyPart = 0;
    int onlyTransfer = 0;
    bool translations = true;
    bool judgeOnly = false;  // no sense is made: only the records are read and judged
  };
  int LoadSenses(int selector, const LoadScope& scope);
  // The senses it would make when judging only (else 0).
  int LoadDictionary(int dictionary, const char* indexText, const LoadScope& scope);
};
