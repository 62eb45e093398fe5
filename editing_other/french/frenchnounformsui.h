#pragma once
// The gender and form controls that both French noun dialogs share: gender boxes 1515
// (masculine, "le") and 1516 (feminine, "la"), singular edits 1400 ("&Un") and 1401
// ("&Une") enabled by their boxes, the plural edit 1399.
//
// Reading them: gender 3/1/2/0 from the boxes, the singulars only from checked boxes, every
// text with its white space collapsed. Checks in order: a plural word longer than 60
// characters 722; all three empty 329 (the controls are refilled from the word); no gender
// 339; both genders without a feminine 329; for a translation, where asked, masculine (or
// feminine) and plural together longer than 93 characters 722.

#include "platform/classlib/cstring.h"

class CEditWord;
class CWnd;

struct FrenchNounTypedForms {
  int gender = 0;  // 0 none, 1 masculine, 2 feminine, 3 both
  CString masculine;
  CString feminine;
  CString plural;
};

// Limits the edits to 80 characters and shows the word's gender and forms (a common noun
// or, for a proper noun, its own rules).
void FillFrenchNounForms(CWnd& dialog, CEditWord& word, int isTarget);

// Enables each singular edit and its label by its gender box; the disabled one keeps its
// text.
void UpdateFrenchNounGender(CWnd& dialog);

// 0 when the forms may be stored, else the message number; refills after 329 of all-empty.
// Changes nothing of the word.
int ReadFrenchNounForms(CWnd& dialog, CEditWord& word, int isTarget, bool checkTranslationLength,
                        FrenchNounTypedForms& forms);

// Re-splits a multi-word noun by its typed forms (CheckSegments may choose another head).
// Runs only once every check of OK has passed, so that a refused OK and Cancel leave the
// word as it was.
void ApplyFrenchNounSegments(CEditWord& word, const FrenchNounTypedForms& forms, int isTarget);
