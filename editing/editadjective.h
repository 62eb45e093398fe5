/*
 * Declares how an adjective or adverb is drawn, edited and given a new headword, with hooks that
 * language classes override. Both classes work on the word they get in the constructor and
 * remember field ids between a rendering and the click that follows it. The adjective adds a
 * syntax field, complements and its own choice of head.
 */
#pragma once
// The generic edit classes of adjectives and adverbs.

#include "editing/editword.h"

class CEditAdjective : public CEditWord {
 public:
  CEditAdjective(CWord* word, CEditWord* sourceEditWord, int isTarget);

  void Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask, int targetMask,
              int uiOffset) override;
  CString ToXml(int sourcePos, int flags, int sourceMask, int targetMask, int uiOffset) override;
  // Answers kEditNotMine for an id of 0 or one it does not know, so the caller can ask the next
  // object.
  int EditField(CWnd* parent, int isTarget, int fieldId, int uiOffset, int extended) override;
  int GetFieldKind(int fieldId) override;
  int CopyField(CEditWord* other, int fieldId) override;
  // With keepAttributes 0 the region and the conditions are reset along with the text.
  void ApplyHeadwordText(int isTarget, int keepAttributes) override;
  void SetComplementRoles(int mask) override;
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  // Answers the index of the head among the word's parts, or -1 if there are none; it also sets
  // the part flags and the postposed mark.
  int ChooseHead(int headIndex, int isTarget, int headGiven) override;
  int GetSegmentLemmaText(int index, CString text, int compose, int flags, int tail,
                          CString& out) override;
  int GetRoleOfCode(int code) override;

  // --- Hooks of the language classes.
  virtual CString& ExtraSyntaxText(CString& out, int isTarget, int editable, int uiOffset);
  virtual int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended);  // -1
  // Does nothing unless a language class overrides it.
  virtual void CopyAttributes(CWord* word);
  virtual CString& InflectionText(CString& out);  // empty

  int m_InflectionFieldId = 0;  // never written by a rendering
  // Zero until a rendering writes the syntax text as a field.
  int m_SyntaxFieldId = 0;
};

// Has no syntax field, so the description is the one field that its EditField opens.
class CEditAdverb : public CEditWord {
 public:
  CEditAdverb(CWord* word, CEditWord* sourceEditWord);

  void Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask, int targetMask,
              int uiOffset) override;
  CString ToXml(int sourcePos, int flags, int sourceMask, int targetMask, int uiOffset) override;
  int EditField(CWnd* parent, int isTarget, int fieldId, int uiOffset, int extended) override;
  int GetFieldKind(int fieldId) override;
  int CopyField(CEditWord* other, int fieldId) override;
  void ApplyHeadwordText(int isTarget, int keepAttributes) override;
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  int GetSegmentLemmaText(int index, CString text, int compose, int flags, int tail,
                          CString& out) override;
  int ReadsPlaceholders() override;  // 0: an adverb takes no frame

  // --- Hook of the language classes.
  virtual CString& InflectionText(CString& out);  // empty
};
