#pragma once
// Lists of the dictionary's term notation, as the word classes and the transfer-condition
// compiler take them apart.
//
// A list is written [a,b,c]; [a|T] has a tail after the bar; "[]" is the empty list. A text
// that does not begin with '[' is a one-element list unless it is empty. Inside single
// quotes ',', '|', '&' and brackets are text; double quotes enclose a word list and only
// stop single quotes from being recognised inside them (CountListItems honours both).
// Elements may be alternatives joined by the quoted bar " '|' " or conjunctions with '&'.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// First element and rest of a list: [a,b,c] gives a and [b,c]; [a|T] gives a and [T]; [b]
// gives b and "[]". A head holding '&' at depth zero outside quotes, or a quoted '|' at depth
// zero, comes back in parentheses. "[]" and "" give "" and "[]"; a text that is no list is
// its own head with the rest "[]"; a list without its closing bracket gives "" and "".
void SplitListHead(std::string_view list, std::string& head, std::string& rest);

// Where the first element of a list's inside (the text after its opening bracket) ends: the
// position of the ',', '|' or ']' that closes it at depth zero outside quotes, or npos when
// none does. needsParentheses tells whether SplitListHead puts that head in parentheses.
std::size_t ListHeadEnd(std::string_view inside, bool& needsParentheses);

// Number of elements: "" and "[]" give 0, a text that is no list 1.
int CountListItems(std::string_view list);

// The list with head put in front; a text that is no list counts as one element.
std::string ConsListItem(std::string_view head, std::string_view list);

// Number of slots of a complement frame: 0 for "", "[]"; the count of the inside for a text
// in parentheses (-1 when its closing parenthesis is missing); for a text that is no list the
// number of its '.'-separated parts at depth zero.
int CountFrameSlots(std::string_view frame);

// The first count elements of a list, split one after another with SplitListHead.
std::vector<std::string> ListItems(std::string_view list, int count);
