#pragma once
// CComplementSlot: one valency slot of a word (see syntaxpart.h for the notation).

#include "lexicon/complements/syntaxpart.h"
#include "platform/export.h"

// A row of a language's role table; the table ends with a row whose keyword is "".
struct RoleTableRow {
  const char* keyword;
  int role;         // a single bit
  int defaultCase;  // 100-103, 127, or -1 for none
  int stringId;     // base string id of the readable name, -1 for none
  const char* label;
};

// Exported with its type information, as CWord is: hosts read the slots of words.
class WF_EXPORT CComplementSlot : public CSyntaxPart {
 public:
  CComplementSlot() = default;

  // Derives this slot from a source slot (for a target word); the new role, 0 when nothing
  // could be carried over; -1 here.
  virtual int InitFromSource(CComplementSlot* source, CConditionDescriber* describer,
                             CSyntaxPart* origin);
  // The type code of the restriction label as written into the notation; "" here.
  virtual CString GetSemTypeCode();
  virtual CString& GetRoleLabel(CString& out, int uiOffset);  // "" here
  virtual int GetLanguage();                                  // -1 here
  virtual int GetPartOfSpeech();               // 1 noun, 3 verb, 4 adjective, 5 adverb; 0 here
  virtual int IsComplementRole();              // 1 when the role is 16; 0 here
  virtual const RoleTableRow* GetRoleTable();  // null here

  // Reads a slot notation in language; a null notation gives role 0 and nothing else.
  void Parse(const char* notation, int language);
  void Init(CComplementSlot* link, CConditionDescriber* describer, CSyntaxPart* origin,
            const char* notation, int language);
  // Role, flag and restriction, and a new value list from the preposition (with its case),
  // else the type text, else "n" (not for role 1024).
  void Set(int role, int oneFlag, const CString& restriction, const CString& type,
           const CString& preposition, const CString& caseName);
  // The restriction and the values as the user chose them; with nothing chosen roles 1024
  // and 16384 keep their values, others get "n".
  void SetFiller(const CString& restriction, const CString& type, const CString& preposition,
                 const CString& caseName);
  // The flag, the restriction and, when gate is not empty, the first preposition.
  int GetFillerSettings(int& oneFlag, CString& restriction, const CString& gate,
                        CString& preposition, CString& caseName);
  int RoleFromKeyword(const char* keyword);  // stored; -1 when not in the table
  // Exported, as GetDisplayText: a host's entry writer shows them.
  WF_EXPORT CString& GetRoleKeyword(CString& out);
  CString& GetNotation(CString& out);
  CString& GetSemType(CString& out) const;
  int GetOneFlag() const { return m_OneFlag; }
  void CopyFrom(const CComplementSlot* other);
  // Order of senses: 1 when this slot sorts after other, -1 before, 0 equal.
  int Compare(CComplementSlot* other);
  // Fills the values from a text split at " '|' "; replace empties the list first,
  // otherwise the values merge (named ones marked, new ones added).
  void ParseValues(const char* text, int replace);
  int GetCase();

  WF_EXPORT CString& GetDisplayText(CString& out);
  CString& GetDescribedText(CString& out);
  CString& GetLinkedFillerText(CString& out, int& oneFlag, int& literal);
  CString& GetFullText(CString& out, const CString& restriction);
  CString& GetTextFor(CString& out, const CString& restriction);

  int AnyNominal(void* context) const;
  int AnyNominalOrPrepositional(void* context) const;
  int AnyClausal(void* context) const;

  CConditionDescriber* m_pDescriber = nullptr;  // not owned
  CSyntaxPart* m_pOriginPart = nullptr;         // not owned
  int m_OneFlag = 0;
  CString m_SemType;  // readable label of the restriction, or the raw restriction

 private:
  const RoleTableRow* RowOfRole(int role);
  CPartValueList& Values();  // makes the list when there is none
};
