/*
 * Gives the neutral answers of the value classes and, for filler values, translates between a code
 * and its preposition and case. Table rows go through a temporary preposition word from
 * NewPreposition, which the language class supplies; literals are split from their own text.
 */
#include "lexicon/complements/partvalue.h"

#include <memory>

#include "lexicon/complements/valuenotation.h"
#include "lexicon/words/closedclass.h"

CString CPartValue::GetNotation() { return CString(); }
int CPartValue::MatchesPrepCase(const CString&, const CString&) { return 0; }
int CPartValue::GetPrepCase(CString&, CString&) { return 0; }
CPreposition* CPartValue::NewPreposition() { return nullptr; }
int CPartValue::IsNominal(void*) { return 0; }
int CPartValue::IsNominalOrPrepositional(void*) { return 0; }
int CPartValue::IsClausal(void*) { return 0; }
int CPartValue::ParseNotation(int, const char*) { return -1; }
int CPartValue::ParseKeyword(const char*) { return -1; }

int CPartValue::IsEqual(const CPartValue& other) const {
  return m_Code == other.m_Code && m_Text == other.m_Text ? 1 : 0;
}

int CFillerValue::MatchesPrepCase(const CString& preposition, const CString& caseName) {
  // 124 marks a literal and is no row number, so it is not compared with one.
  if (m_Code == 124) return 0;
  // The word belongs to this call and is freed on return; a class that supplies none matches
  // nothing.
  const std::unique_ptr<CPreposition> word(NewPreposition());
  if (!word) return 0;
  const int row = word->FindTableEntry(preposition, caseName);
  // A row that is not found (-1) matches no value, not even one whose code is -1.
  return row >= 0 && row == m_Code ? 1 : 0;
}

int CFillerValue::GetPrepCase(CString& preposition, CString& caseName) {
  preposition.Empty();
  caseName.Empty();
  if (m_Code == 124) {
    SplitWordAtCase(m_Text, preposition, caseName);
  } else {
    const std::unique_ptr<CPreposition> word(NewPreposition());
    if (word) word->GetTableEntry(m_Code, preposition, caseName);
  }
  // Success depends on the word alone; the case may be empty.
  return preposition.IsEmpty() ? 0 : 1;
}

CString& CFillerValue::GetUserText(int, int, const CString&, CString& out, int) {
  out.Empty();
  return out;
}

CString& CFillerValue::GetTypeLabel(CString& out) {
  out.Empty();
  return out;
}

int CFillerValue::GetLanguage() { return -1; }
int CFillerValue::SameCase(CFillerValue*) { return 0; }
int CFillerValue::GetSemanticClass(const CString&) { return 2; }

CString& CFillerValue::GetTextForCode(int role, int code, int caseCode, const CString& restriction,
                                      CString& out) {
  // GetUserText reads the code from the object, so it is swapped for the call; m_Text stays the
  // value's own.
  const int saved = m_Code;
  m_Code = code;
  GetUserText(role, caseCode, restriction, out, 1);
  m_Code = saved;
  return out;
}
