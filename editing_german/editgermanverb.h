#pragma once
// CEditGermanVerb: the edit word of German verbs. For now it is the generic verb class
// composed with the German grammar; the verb's forms, complements and dialogs come with the
// German verb editing.

#include "editing/editverb.h"
#include "wordclasses/german/germangrammar.h"

class CEditGermanVerb : public CEditVerb, public virtual CGermanGrammar {
 public:
  CEditGermanVerb(CWord* word, CEditWord* sourceEditWord, int isTarget, int editState);

  // kEditUnchanged: the German verb dialogs do not exist yet.
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
};
