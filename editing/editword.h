#pragma once
// The edit word: the rendering and editing wrapper of one word object of an entry. There is
// one for the source word of each sense and one for the target word of each translation.
// CEditWord is never made itself: the part-of-speech classes (editnoun.h, editverb.h, ...,
// editrest.h) and the language classes derive from it and fill its virtual operations; it
// carries what they share (the attribute block, region and variant labels, complement and
// subject-area operations, the headword segments and the lemma text).
//
// An edit word never owns its word: the sense or translation record owns it. Field ids are
// those the text sink handed out at the last rendering; 0 means the piece is no field.
//
// Arguments named isTarget are 1 for a translation's target word and 0 for a source word;
// uiOffset is the interface offset (0, 10000, 40000) added to every string number; flags
// and masks combine the bits of editenums.h.

#include <cstdio>

#include "editing/editenums.h"
#include "lexicon/words/lextools.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"

class CWord;
class CAdjective;
class CArticle;
class CPreposition;
class CPronoun;
class CWnd;
class CComboBox;
class CEntryTextView;
class CCollection;

// Exported with its type information, as CWord is: hosts hold the edit words.
class WF_EXPORT CEditWord : public CObject, public virtual CLexTools {
 public:
  CEditWord() = default;
  ~CEditWord() override = default;  // never deletes the word
  CEditWord(const CEditWord&) = delete;
  CEditWord& operator=(const CEditWord&) = delete;

  // --- Virtual operations, in the order every edit class keeps.
  // sourcePos: 0 for a sense's source word, the sense's part of speech for a target word.
  virtual void Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask,
                      int targetMask, int uiOffset);
  virtual CString ToXml(int sourcePos, int flags, int sourceMask, int targetMask, int uiOffset);
  virtual int EditField(CWnd* parent, int isTarget, int fieldId, int uiOffset, int extended);
  virtual int GetFieldKind(int fieldId);
  virtual int CopyField(CEditWord* other, int fieldId);  // 1 when copied
  virtual void ApplyHeadwordText(int isTarget, int keepAttributes);
  virtual CString& GetSyntaxText(CString& out);
  virtual CString& GetTransferSyntaxText(CWord* target, CString& out);
  virtual void SetComplementRoles(int mask);
  virtual CString& MakeLemmaText(CString text, int flags, CString& out);
  virtual CString& BuildLemmaText(int flags, CString& out);
  virtual int ChooseHead(int headIndex, int isTarget, int headGiven);
  virtual CString& GetSegmentText(int flagMask, CString& out);
  virtual int GetSegmentLemmaText(int index, CString text, int compose, int flags, int tail,
                                  CString& out);
  // The role bits the default complement takes; -1 for none.
  virtual int DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation);
  virtual void AddPlaceholderComplement(CString caseKeyword, CString preposition, int isTarget);
  virtual int GetRoleOfCode(int code);
  virtual CString& AddReflexiveBefore(CString& lemma);
  virtual CString& AddReflexiveAfter(CString& lemma);
  virtual CString& AddLemmaSuffix(CString& lemma);
  virtual int UseWholeLemmaText(int flags);
  // 1 when the text's "s.o."/"jdm." read as placeholders of a frame (the classes that make
  // complements of them); a class without complements keeps them as words, as typed.
  virtual int ReadsPlaceholders();

  // --- Attribute block and labels (editwordattributes.cpp).
  void RenderAttributes(CEntryTextView* sink, int flags, int sourceMask, int targetMask,
                        int uiOffset);
  void RenderConditions(CEntryTextView* sink, int uiOffset);
  void RenderRegion(CEntryTextView* sink, int asField, int uiOffset);
  int RenderVariantLabel(CEntryTextView* sink, int ignored, int uiOffset);  // 1 when written
  int EditDescription(CWnd* parent, int ignored, int uiOffset);             // EditResult

  // --- Word queries and texts (editword.cpp).
  int LemmaEndsWithDot();
  int IndexLemmaEndsWithDot();
  int IsMultiPart();
  int GetPos();
  void GetPosTag(CString& out);
  int GetLanguage();
  void SetLemmaText(CString text, int isTarget);
  CString PreferLemmaText(CString text);
  CString MarkAspiratedH(CString text);
  void ExportTM(FILE* file, int isTarget);

  // --- Subject areas and broader terms (editword.cpp).
  void AddSubjectAreaKey(CString key);
  void SetSubjectAreas(CCollection* areas);  // CWordSubjectArea*; copies are made
  void CopySubjectAreasFrom(CWord* other);
  void GetFirstBroaderTerm(CString& out);
  void FillSemTypeCombo(CComboBox* combo, int withEmpty);

  // --- Complements (editwordcomplements.cpp).
  int GetComplementCount();
  int GetComplementCodes();
  void SetComplement(int role, int occurrence, CString semType, CString typeText,
                     CString preposition, CString caseName);
  int GetComplement(int role, int occurrence, CString& semType, CString& typeText,
                    CString& preposition, CString& caseName);
  void CopyComplementsFrom(CWord* other);
  void SyncComplements(int oldCodes[10]);
  void SetComplementMask(int mask);
  int GetReflexive();
  int UsesBeAuxiliary();
  int GetVerbInflectionClass();
  int GetPrefixCount();
  int GetSeparablePrefixCount();
  void PrependPrefixes();

  // --- Closed-class and adjective objects of the word's language; the caller deletes them.
  CAdjective* CreateAdjectiveWord();
  CArticle* CreateArticleWord();
  CPreposition* CreatePrepositionWord();
  CPronoun* CreatePronounWord();

  // --- Headword segments and the lemma text (editwordsegments.cpp, lemmatext.cpp).
  int IsCompoundText(CString text, int isTarget);
  int IsArithmeticToken(CString text);
  int IsNumberPlaceholder(CString text);
  void SplitSegments(CCollection* list, CString text, int isTarget);
  void BuildSegments(int isTarget);
  int SetHeadSegment(int index, int isTarget);
  int FindHeadSegment();
  int GetHeadRange(int& first, int& last);
  CString& GetHeadGroupText(CString& out);
  CString& GetHeadPartOf(CString text, int isTarget, CString& out);
  int CheckSegments(CString reference, CString text, int isTarget);
  void ReselectHead(CString text, int isTarget);
  int ConvertPlaceholders(int isTarget);
  // A frame typed with the word ("tired of s.th.") becomes its complements, in a changed
  // text as in a new one: a changed translation gives the complements it had up for those
  // typed, so it ends as the same text typed as a new translation does. 1 when converted.
  int ConvertTypedFrame(int isTarget, int changed);
  bool HasPlaceholderSegment() const;
  int FindTrailingPunctuation(int from);
  // Exported: the lemma text of a word for every part of the system (runs under the
  // library's module state).
  WF_EXPORT CString& CreateLemma(CString text, int compose, int flags, CString& out);
  CString& ComposeLemmaText(CString text, int compose, int flags, CString& out);

  // --- Entry XML and the tei-ms export (wordxmlblocks.cpp, wordxml.cpp, teiexport.cpp).
  static CString XmlElement(CString name, CString value, int escape);
  static CString XmlTag(CString name, int closing);
  static CString XmlLine(FILE* stream, CString text);
  CString& RegionXml(CString& out, int ignored, int uiOffset);
  CString& VariantLabelText(CString& out, int ignored, int uiOffset);
  CString AttributesXml(int flags, int sourceMask, int targetMask, int uiOffset);
  CString ConditionsXml(int uiOffset);
  CString ExportTei(FILE* file, int isTarget);

  int m_HeadIndex = -1;      // head segment; -1 when none
  CWord* m_pWord = nullptr;  // not owned
  int m_HeadwordFieldId = 0;
  int m_SubjectAreaFieldId = 0;
  int m_DescriptionFieldId = 0;
  int m_RegionFieldId = 0;
  int m_BroaderTermsFieldId = 0;
  CEditWord* m_pSourceEditWord = nullptr;  // a target word's sense source word; not owned
  int m_ConditionsInBrackets = 0;          // set by the translation merge
};
