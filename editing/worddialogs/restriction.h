#pragma once
// Semantic restrictions and prepositions in the combo boxes of the word dialogs.
//
// A filler combo holds at position 0 the item that stands for no restriction
// ("someone/something"), then the semantic-type labels. Reading it: an item after 0 gives
// its text, item 0 an empty text, typed text (no selection) is taken with its white space
// collapsed and, when it holds one of the characters  , - / blank ( ) '  replaced by the
// head word that a temporary noun edit word chooses among its segments; then lower-cased.
// So "young people" is stored as "people", "Person" as "person".

#include <functional>
#include <memory>

#include "platform/classlib/cstring.h"

class CComboBox;
class CEditWord;
class CWord;

// Makes the temporary edit word around a temporary noun; empty: the generic noun edit word.
using NounEditWordMaker = std::function<std::unique_ptr<CEditWord>(CWord* noun)>;

// The head word of a typed text: the segment the edit word chooses as head, or the text
// itself when no head was found.
CString HeadOfTypedText(const CString& text, int language, const NounEditWordMaker& maker = {});

CString ReadRestriction(CComboBox& combo, int language, const NounEditWordMaker& maker = {});

// Shows a stored restriction: empty selects item 0, a listed label is selected, anything
// else is shown as typed text.
void ShowRestriction(CComboBox& combo, const CString& restriction);

// 1 when the preposition table of the word's language has the preposition.
int IsTablePreposition(CEditWord& word, const CString& preposition);

// Selects the preposition in a list when the table knows it and the list has it; else the
// first item.
void ShowPreposition(CComboBox& list, CEditWord& word, const CString& preposition);

// The selected item's text; empty without a selection.
CString SelectedText(CComboBox& combo);
