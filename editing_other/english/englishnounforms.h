#pragma once
// The singular and plural forms of the English noun dialogs (edits 1400 and 1399, at most
// 80 characters each), shared by the forms dialog and the complement dialog.
//
// Reading refuses a plural with a word over 60 characters and, for a translation, forms
// over 93 characters together (722), and two empty forms (329). The number kind follows
// from the forms: no plural 1, no singular 2, the same form ignoring case 3, the regular
// plural (also, for a multi-word noun, the plural of its head group) 4 with no plural text
// stored, any other plural 5.

#include "platform/classlib/cstring.h"

class CDialog;
class CEditEnglishNoun;

inline constexpr int kSingularEdit = 1400;
inline constexpr int kPluralEdit = 1399;
inline constexpr int kFormLimit = 80;
inline constexpr int kMessageTooLong = 722;
inline constexpr int kMessageNoForms = 329;

struct NounForms {
  CString singular;
  CString plural;
};

// Fills the edits from the noun. In the complement dialog a lemma ending in "." leaves the
// plural edit empty and disabled; in the forms dialog it shows the singular as plural.
void FillNounForms(CDialog& dialog, CEditEnglishNoun& noun, int isTarget, bool complementDialog);

// Reads and checks the edits: 0, or the message number.
int ReadNounForms(CDialog& dialog, int isTarget, NounForms& forms);

// Re-splits a multi-word noun's headword (CheckSegments) and gives the number kind; the
// plural is emptied for kind 4. Runs only once every check of OK has passed.
int ApplyNounForms(CEditEnglishNoun& noun, int isTarget, NounForms& forms);
