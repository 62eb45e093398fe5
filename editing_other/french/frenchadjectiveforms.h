#pragma once
// The forms step that both French adjective dialogs share: masculine (1518), feminine
// (1519), masculine plural (1399) and the position before the noun (1517).
//
// Shown from the edit word's forms; read without folding white space. An empty form is
// refused with 463, a word of the masculine or feminine form longer than 60 characters with
// 722 (the plural is not checked); nothing reaches the word before every check passed.

#include "platform/classlib/cstring.h"

class CEditFrenchAdjective;
class CWnd;

struct FrenchAdjectiveForms {
  CString masculine;
  CString feminine;
  CString masculinePlural;
  int position = 0;  // 1: before the noun
};

// Limits the edits, shows the forms and the position; for a translation the position's
// caption becomes string 461 (read without the interface offset).
void ShowFrenchAdjectiveForms(CWnd& dialog, CEditFrenchAdjective& adjective, int isTarget);

// 0 when the forms may be stored, else the message number (463 or 722).
int ReadFrenchAdjectiveForms(CWnd& dialog, FrenchAdjectiveForms& forms);

void StoreFrenchAdjectiveForms(CEditFrenchAdjective& adjective, const FrenchAdjectiveForms& forms);
