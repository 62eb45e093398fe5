#pragma once
// The one edit class of every word that is not a noun, proper noun, verb, adjective or
// adverb (articles, pronouns, prepositions, conjunctions, particles, numerals, ...), for
// all languages. It renders a part-of-speech label and the attribute block and owns no
// editable field: such entries are edited through their translations.

#include "editing/editword.h"

class CEditRest : public CEditWord {
 public:
  CEditRest(CWord* word, CEditWord* sourceEditWord);

  void Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask, int targetMask,
              int uiOffset) override;
  CString ToXml(int sourcePos, int flags, int sourceMask, int targetMask, int uiOffset) override;
  int GetFieldKind(int fieldId) override;  // always 0
  void ApplyHeadwordText(int isTarget, int keepAttributes) override;
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  int GetSegmentLemmaText(int index, CString text, int compose, int flags, int mode,
                          CString& out) override;

  // String number of the part-of-speech label of a closed-class code; 0 for none.
  static int PosLabelString(int code);

  // The determiner forms a stem stands for ("jed" gives "jeder/jede/jedes").
  virtual CString& GetDeterminerList(CString stem, CString previous, CString& out);
};
