#pragma once
// Complement values: one way a complement is realised. A complement-type value
// (CPartTypeValue) sits on a syntax part of a transfer and names the type the target takes;
// a filler value (CFillerValue) sits on a complement slot or a condition describer and names
// one way to fill it. The language classes derive from these and supply the notation, the
// texts shown to the user and the mapping between languages.
//
// Codes, for both kinds: 0 .. (rows of the language's preposition table - 1) a row of that
// table; 100 and above the kinds of the language (complement types use 100-103 for the
// cases nom, acc, dat, gen; fillers 100 for a plain noun phrase); 124 a literal
// preposition whose text is "word@case" or a bare word; 999 free text held in the text.

#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"

class CPreposition;
class CFillerValue;

class CPartValue : public CObject {
 public:
  CPartValue() = default;
  CPartValue(int code, const CString& text) : m_Code(code), m_Text(text) {}
  ~CPartValue() override = default;

  virtual CString GetNotation();                                                     // "" here
  virtual int MatchesPrepCase(const CString& preposition, const CString& caseName);  // 0
  // Non-zero when the value yields a preposition, given in the out texts; 0 here.
  virtual int GetPrepCase(CString& preposition, CString& caseName);
  // A new preposition word of the value's language, which the caller deletes; null here.
  virtual CPreposition* NewPreposition();
  // context is opaque; a value that is not marked fails them when it is not null.
  virtual int IsNominal(void* context);
  virtual int IsNominalOrPrepositional(void* context);
  virtual int IsClausal(void* context);
  // Read a notation or a keyword; the new code, -1 here.
  virtual int ParseNotation(int code, const char* notation);
  virtual int ParseKeyword(const char* keyword);
  // The value itself when it is a filler value, else null: what a dynamic cast answers, at
  // the price of a call (a translation's slots ask it for each value they carry over).
  virtual CFillerValue* AsFiller() { return nullptr; }

  // Equal codes and byte-equal texts.
  int IsEqual(const CPartValue& other) const;

  int m_Code = 0;
  CString m_Text;
};

class CPartTypeValue : public CPartValue {
 public:
  using CPartValue::CPartValue;
  CPartTypeValue() = default;
};

class CFillerValue : public CPartValue {
 public:
  using CPartValue::CPartValue;
  CFillerValue() = default;

  // 1 when the preposition table of the value's language has the row word@case (or the
  // bare word) and its index is the value's code; a literal (124) never matches.
  int MatchesPrepCase(const CString& preposition, const CString& caseName) override;
  // 124: the text split at '@'; other codes: the row of that code in the table.
  int GetPrepCase(CString& preposition, CString& caseName) override;
  CFillerValue* AsFiller() override { return this; }

  // The text the user sees for the value in a slot of role code and case; final: this
  // value closes a run of values of one case (a preposition then shows the case's
  // placeholder). "" here.
  virtual CString& GetUserText(int role, int caseCode, const CString& restriction, CString& out,
                               int final);
  virtual CString& GetTypeLabel(CString& out);  // "" here
  virtual int GetLanguage();                    // 0 German, 1 English, 2 Spanish, 4 French; -1
  virtual int SameCase(CFillerValue* other);    // 0 here
  // 0 a thing, 1 a person, 2 either or unknown; 2 here.
  virtual int GetSemanticClass(const CString& restriction);

  // GetUserText with the final flag 1 as if the value had code; the code is restored.
  CString& GetTextForCode(int role, int code, int caseCode, const CString& restriction,
                          CString& out);

  int m_Marked = 0;  // named by the latest merge (CPartValueList::AddUnique)
  int m_Added = 0;   // brought in by a merge
};
