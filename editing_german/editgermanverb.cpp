#include "editing_german/editgermanverb.h"

CEditGermanVerb::CEditGermanVerb(CWord* word, CEditWord* sourceEditWord, int isTarget,
                                 int editState)
    : CEditVerb(word, sourceEditWord, isTarget, editState) {}

int CEditGermanVerb::OpenDialog(CWnd*, int, int, int) { return kEditUnchanged; }
