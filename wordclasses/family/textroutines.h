#pragma once
// Small in-place routines for texts read from the dictionary notation by single language
// classes. Both work on zero-terminated Windows-1252 texts and never lengthen them.

// Removes a "ui(" wrapper with its closing ')', then one leading and one trailing single
// quote: ui('fast') -> fast.
void StripUiQuotes(char* text);

// Replaces the lower-case vowels with acute accent (á é í ó ú) by their plain letters;
// every other byte stays. A null pointer does nothing.
void StripSpanishAccents(char* text);
