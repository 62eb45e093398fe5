#pragma once
// The past-tense choice of the English verb dialogs for a translation (484, 472): radio
// 1306 shows the prefixes before the past of the base (A), radio 1364 the past of the
// whole verb (B). When the two differ both are offered, 1306 preselected for a verb with
// stored prefixes; when they are equal one disabled, checked form is shown and the verb is
// stored as one word.

#include "platform/classlib/cstring.h"

class CDialog;
class CEditEnglishVerb;

struct VerbParts {
  CString prefix1;
  CString prefix2;
  CString base;
};

void FillPastTenseRadios(CDialog& dialog, CEditEnglishVerb& verb);

// The prefixes and base OK stores: split for 1306, joined into the base for 1364 (and for
// disabled radios). 0, or 406 when two forms are offered and none is chosen.
int ReadPastTense(CDialog& dialog, CEditEnglishVerb& verb, VerbParts& parts);
