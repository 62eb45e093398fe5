#pragma once
// The word and entry dialogs that the edit model opens, reached through these openers. Each
// answers the dialog's end (IDOK, IDCANCEL) or -1 when the dialog cannot be made.

#include "platform/classlib/cstring.h"

class CWnd;
class CEditLemma;
class CEditSense;
class CEditWord;

// The headword dialog of an entry.
int RunHeadwordDialog(CWnd* parent, CEditLemma* entry, int templateId);
// The description dialog of a word.
int RunDescriptionDialog(CWnd* parent, CEditWord* word, int templateId);
// The translation dialog of a sense.
int RunTranslationDialog(CWnd* parent, CEditSense* sense, int templateId, int uiOffset);
// The translation-and-part-of-speech dialog that adds a sense to an entry.
int RunNewSenseDialog(CWnd* parent, CEditLemma* entry, int templateId, CString text, int uiOffset,
                      int extended, int reflexive);
