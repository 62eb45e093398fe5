#pragma once
// What the German noun dialog and the noun complement dialog do alike: the gender buttons,
// the four form boxes with their article labels, the compound form, the checks of OK and
// the store that is taken back when the transfer text turns out too long.

#include <functional>

#include "platform/classlib/cstring.h"

class CWnd;
class CWord;
class CEditWord;
class CEditGermanNoun;

namespace germannounforms {

inline constexpr int kNoClassMessage = 346;
inline constexpr int kTooLongMessage = 722;
inline constexpr int kTransferTextLimit = 100;
inline constexpr int kCompoundFormLimit = 41;

// 1306 masculine (1), 1307 feminine (2), 1452 neuter (4); 0 when none is checked.
int CheckedGender(const CWnd& dialog);
void CheckGenderButton(CWnd& dialog, int gender);
// Group 1316 and the three buttons.
void EnableGender(CWnd& dialog, bool enable);
// The forms into 1400, 1402, 1404, 1406 and the article labels 1323 and 1324 by gender
// (other genders leave the labels as they are).
void ShowForms(CWnd& dialog, const CString forms[4], int gender);
// The compound-form box follows a new singular or plural unless it already begins with one.
void UpdateCompoundForm(CWnd& dialog, int id, const CString& nomSg, const CString& nomPl);
// Empty first entry, the semantic-type labels, the word's first broader term selected.
void FillGenericTerms(CWnd& dialog, int id, CEditWord& word);
// The selected entry after the first (white space collapsed), else empty.
CString SelectedGenericTerm(const CWnd& dialog, int id);
void ReplaceBroaderTerms(CWord& word, const CString& genericTerm);

// The forms of a typed text for a gender and class (the noun's or proper noun's
// ComputeForms); forms[0] holds the singular as typed on entry.
using ComputeFormsFn = std::function<void(const CString& text, int gender, const CString& classCode,
                                          CString forms[4])>;
// A gender button was checked: the forms of the typed singular for that gender.
void RecomputeForGender(CWnd& dialog, int gender, const ComputeFormsFn& compute);
// The singular box lost the focus after a change: the forms of the typed singular with the
// checked gender (the typed singular kept), or, with the singular deleted, those of the
// typed plural as a plural-only noun.
void RecomputeAfterSingular(CWnd& dialog, const ComputeFormsFn& compute);

// Messages 339, 345, 329 in that order; 0 when the forms pass.
int CheckForms(const CString forms[4], int gender);
// Reads the compound form: 722 over 41 characters, 347 when empty; else the compound code
// (one trailing "-" dropped) and 0.
int ReadCompoundCode(const CWnd& dialog, int id, CEditGermanNoun& noun, const CString& classCode,
                     const CString forms[4], CString& compoundCode);

// Runs store on the noun and keeps it when the noun's transfer text has at most 100
// characters and accepted (when given) agrees; otherwise gives the noun back every field
// store may change (forms, headword segments, broader terms, complement slots and syntax
// parts) and answers false.
bool StoreUnlessTransferTooLong(CEditGermanNoun& noun, const std::function<void()>& store,
                                const std::function<bool()>& accepted = {});

}  // namespace germannounforms
