#pragma once
// The generic edit classes of nouns and proper nouns: rendering, fields, headword changes,
// head choice and lemma pieces. The language classes derive from them and fill the hooks
// added behind the edit word's operations (inflection texts, dialogs, defaults).

#include "editing/editword.h"

class CEditNoun : public CEditWord {
 public:
  CEditNoun(CWord* word, CEditWord* sourceEditWord, int isTarget);

  void Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask, int targetMask,
              int uiOffset) override;
  CString ToXml(int sourcePos, int flags, int sourceMask, int targetMask, int uiOffset) override;
  int EditField(CWnd* parent, int isTarget, int fieldId, int uiOffset, int extended) override;
  int GetFieldKind(int fieldId) override;
  int CopyField(CEditWord* other, int fieldId) override;
  void ApplyHeadwordText(int isTarget, int keepAttributes) override;
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  int ChooseHead(int headIndex, int isTarget, int headGiven) override;
  int GetSegmentLemmaText(int index, CString text, int compose, int flags, int tail,
                          CString& out) override;
  int GetRoleOfCode(int code) override;

  // --- Hooks of the language classes; the generic bodies do nothing.
  virtual CString& InflectionText(CString& out, int editable, int uiOffset);       // empty
  virtual int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended);  // -1
  virtual CString& AppendModifier(CString text, int flags, int ignored, CString& out);
  virtual void CopyAttributes(CWord* word);
  virtual void SetDefaults(int isTarget);

  int m_InflectionFieldId = 0;
  int m_SyntaxFieldId = 0;
};

class CEditProperNoun : public CEditWord {
 public:
  CEditProperNoun(CWord* word, CEditWord* sourceEditWord);

  void Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask, int targetMask,
              int uiOffset) override;
  CString ToXml(int sourcePos, int flags, int sourceMask, int targetMask, int uiOffset) override;
  int EditField(CWnd* parent, int isTarget, int fieldId, int uiOffset, int extended) override;
  int GetFieldKind(int fieldId) override;
  int CopyField(CEditWord* other, int fieldId) override;
  void ApplyHeadwordText(int isTarget, int keepAttributes) override;
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  int ChooseHead(int headIndex, int isTarget, int headGiven) override;
  int GetSegmentLemmaText(int index, CString text, int compose, int flags, int tail,
                          CString& out) override;
  int ReadsPlaceholders() override;  // 0: a name takes no frame

  // --- Hooks of the language classes.
  virtual CString& NumberText(CString& out, int uiOffset);
  virtual CString& InflectionText(CString& out, int editable, int uiOffset);       // empty
  virtual int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended);  // -1
  virtual CString& AppendModifier(CString text, int flags, int ignored, CString& out);
  virtual void SetDefaults(int isTarget);

  int m_InflectionFieldId = 0;
};
