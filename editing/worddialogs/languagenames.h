#pragma once
// The source language as the transfer variants of the word dialogs name it: its name
// (string 466 + language code + interface offset) and the heading of its complements
// (472 + code + offset), for the codes 0 German to 5 Dutch; empty for any other code.

#include "platform/classlib/cstring.h"

class CEditWord;
class CWnd;

CString SourceLanguageName(int language, int uiOffset);
CString SourceComplementHeading(int language, int uiOffset);

// The head of a transfer variant, for the language of the source edit word (none without
// one): the caption gets a blank and the language's name appended.
void AppendSourceLanguage(CWnd& dialog, CEditWord* source, int uiOffset);
// The caption as above; static 1004 gets the heading of the language's complements and
// group box 1000 its name.
void ShowSourceLanguage(CWnd& dialog, CEditWord* source, int uiOffset);
// Static 1002 gets the source word's usage text (left as it is without a source word),
// 1003 the word's own.
void ShowTransferUsages(CWnd& dialog, CEditWord* source, CEditWord& word);
