#pragma once
// A list of complement values of one kind and language. It owns its values: the destructor
// deletes them. The language lists supply the two factories (NewValue, NewParsedValue);
// CPartTypeValueList and CFillerValueList give the shared behaviour of the two kinds.

#include "lexicon/complements/partvalue.h"
#include "lexicon/records/collections.h"

class CSyntaxPart;

class CPartValueList : public CCollection {
 public:
  CPartValueList() = default;
  ~CPartValueList() override;  // deletes every value

  CPartValue* GetValue(int index) const;  // null outside the list

  // Appending; 1 when a value was appended, 0 here.
  virtual int AddCopy(CPartValue* value);
  virtual int AddCode(int code);
  virtual int AddValue(int code, const CString& text);
  virtual int AddParsed(int code, const char* notation);
  // Texts for the user; out unchanged here.
  virtual CString& GetFirstText(int role, int caseCode, const CString& restriction, CString& out);
  virtual CString& GetDefaultText(int role, int caseCode, CString& out);
  virtual int GetFirstPreposition(const CString& gate, CString& preposition, CString& caseName);
  virtual CString& GetUserText(int role, int caseCode, const CString& restriction, int all,
                               CString& out, int& outInt);
  virtual CString& GetTypeLabels(int all, CString& out);
  // A new value of the list's kind and language; null here.
  virtual CPartValue* NewValue(int code, const CString& text);
  virtual CPartValue* NewParsedValue(int code, const char* notation);

  int FindCode(int code) const;  // index of the first value with code, or -1
  int Contains(int code) const;
  int FindPrepCase(const CString& preposition, const CString& caseName) const;
  // The first value that yields a preposition; when none does, the out texts hold what the
  // last value left in them.
  int FindPreposition(CString& preposition, CString& caseName) const;
  // An empty list gives 1 for the first two, 0 for AnyClausal.
  int AnyNominal(void* context) const;
  int AnyNominalOrPrepositional(void* context) const;
  int AnyClausal(void* context) const;
  // The notations of all values joined with " '|' ".
  CString& GetValuesNotation(CString& out) const;
  void CopyValuesFrom(const CSyntaxPart* part);
  // Deletes the values a merge added and clears the mark of those that stay.
  void PurgeAdded();
  // A merge step: an equal value already present is marked; otherwise the new value is
  // appended marked and added.
  void AddUnique(int code, const char* notation);
};

// The complement-type lists of the languages append through the factories.
class CPartTypeValueList : public CPartValueList {
 public:
  int AddCopy(CPartValue* value) override;
  int AddCode(int code) override;
  int AddValue(int code, const CString& text) override;
  int AddParsed(int code, const char* notation) override;
};

// The filler lists of the languages: appending as above, and the texts for the user.
class CFillerValueList : public CPartTypeValueList {
 public:
  CFillerValue* GetFiller(int index) const;

  CString& GetFirstText(int role, int caseCode, const CString& restriction, CString& out) override;
  CString& GetDefaultText(int role, int caseCode, CString& out) override;
  // With a non-empty gate: the preposition of the lowest table row the list holds, else
  // the first literal preposition (124); 1 when one was found.
  int GetFirstPreposition(const CString& gate, CString& preposition, CString& caseName) override;
  // The values' texts joined with "/ "; consecutive prepositions of one case share the case
  // placeholder after the last of them, and a value equal to a later one is left out.
  CString& GetUserText(int role, int caseCode, const CString& restriction, int all, CString& out,
                       int& outInt) override;
  CString& GetTypeLabels(int all, CString& out) override;

 private:
  bool TakesPart(int index, int all) const;
  bool HasEqualLater(int index) const;
};
