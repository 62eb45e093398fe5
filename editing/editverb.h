#pragma once
// The generic edit class of verbs: rendering, fields, headword changes (reflexive and
// complement defaults), the lemma text built around the verb, and the complement roles.

#include "editing/editword.h"

class CEditVerb : public CEditWord {
 public:
  CEditVerb(CWord* word, CEditWord* sourceEditWord, int isTarget, int editState);

  void Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask, int targetMask,
              int uiOffset) override;
  CString ToXml(int sourcePos, int flags, int sourceMask, int targetMask, int uiOffset) override;
  int EditField(CWnd* parent, int isTarget, int fieldId, int uiOffset, int extended) override;
  int GetFieldKind(int fieldId) override;
  int CopyField(CEditWord* other, int fieldId) override;
  void ApplyHeadwordText(int isTarget, int keepAttributes) override;
  void SetComplementRoles(int mask) override;
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  CString& BuildLemmaText(int flags, CString& out) override;
  int ChooseHead(int headIndex, int isTarget, int headGiven) override;  // -1: none
  int GetSegmentLemmaText(int index, CString text, int compose, int flags, int tail,
                          CString& out) override;
  int GetRoleOfCode(int code) override;
  int UseWholeLemmaText(int flags) override;

  // --- Hooks of the language classes.
  virtual void PrepareForStore();
  virtual int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended);  // -1
  virtual CString& AppendMarkedSegment(int index, CString text, CString& out);
  virtual void CopyAttributes(CWord* word);
  virtual void SetDefaults(int isTarget);
  virtual void InflectionTexts(int flags, CString& main, CString& before, CString& lead);

  // A verb written without inflection: class 1 as the German and English readers mark it.
  // A French or Spanish verb keeps its inflection library's class there, whose 1 is a
  // group of verbs that inflect (aimer).
  bool IsUninflected();

  int m_InflectionFieldId = 0;
  int m_SyntaxFieldId = 0;

 private:
  // The words of the text other than the head verb (an English verb's particle among them).
  CString WordsBesideHead() const;
};
