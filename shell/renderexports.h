#pragma once
// The exports that render dictionary content without a window: an entry as an HTML page
// into the caller's buffer, an entry appended to a file as HTML or entry XML, a set of
// words as entry XML, the translations of an entry as a list, a list wrapped into a small
// XML document, and a long path shortened for display.
//
// Arguments shared by the exports:
//   handle     the dictionary engine's session handle, stored with SetTransHandle
//   value      stored in TargetLanguageCodes[1] and handed to the entry-XML builder
//   headword   the word whose entry is loaded (Windows-1252)
//   pos        a part-of-speech filter for the lists; 0 takes every sense
//
// No exception crosses these functions into the host: each catches at its boundary and
// answers its failure code (an empty result where it has none).

#include "platform/classlib/clist.h"
#include "platform/classlib/cstring.h"
#include "shell/wordforge_api.h"

// The entry of the system dictionary as the page
//   "<HTML>\n<HEAD>\n<TITLE>VX Dictionary - headword</TITLE>\n</HEAD>\n<BODY>\n" body
//   "\n</BODY>\n</HTML>\n"
// into buffer; an entry that does not load (not found, locked) gives an empty body. buffer
// must hold the head with the headword (HtmlExportEx: the title) as passed, the
// HtmlExportGetLength bytes of the body, the foot and a terminator: nothing more is ever
// written. So the head keeps the byte count of the text: "<" and ">" in it (which could
// end the title) stand as the angle quotes 0x8B and 0x9B, all other bytes as passed. On
// failure buffer holds an empty text. Always 0.
WORDFORGE_API int HtmlExport(int handle, int value, char* headword, char* buffer);
// As HtmlExport, with the caller's title (null: empty) in place of "VX Dictionary - headword".
WORDFORGE_API int HtmlExportEx(int handle, int value, char* headword, char* buffer, char* title);
// The length of the rendered entry (the body), without page head and foot; 0 when the
// entry does not load.
WORDFORGE_API int HtmlExportGetLength(int handle, int value, char* headword);
// Our own bounded form: the page of HtmlExport (title null) or HtmlExportEx into a buffer
// of size bytes. Writes the page only when it fits, terminator included (else an empty
// text when size > 0), and answers the bytes the page needs, terminator included; 0 when
// the page could not be made. A null buffer with size 0 asks for the size alone.
WORDFORGE_API int HtmlExportToBuffer(int handle, int value, char* headword, char* title,
                                     char* buffer, int size);
// As HtmlExportToBuffer, with the entry as all dictionaries give it (the load of the
// "OldHTML" mode of MakeHTMLDictionaryEntryFile): a person's own entries and changes too.
WORDFORGE_API int HtmlExportAllToBuffer(int handle, int value, char* headword, char* title,
                                        char* buffer, int size);

// Appends the entry of words to the file at path ("a+": an existing file keeps its
// content): in mode "OldHTML" (any case) the entry of all dictionaries as HTML with
// "%s<p>\n", otherwise the entry XML of the ';'-separated words (Memolex) with "%s\n".
// 530 without words; an entry that does not load answers the load result and writes
// nothing; 510 for an empty or unopenable path; else 0. A null path writes nothing. An
// XML build that finds none of the words adds nothing to the file.
WORDFORGE_API int MakeHTMLDictionaryEntryFile(int handle, int value, char* words, char* path,
                                              char* mode);
// The entry XML of the words into xml (Memolex); the words no dictionary holds into
// *missing (Memolex's list, valid until its next build) when missing is not null. -1 for
// a null or empty list (xml untouched) and for a failed build (xml empty), else 0.
WORDFORGE_API int MakeXMLDictionaryEntry(int handle, int value, CStringList* words, CString& xml,
                                         CStringList** missing);
// The distinct translations of the entry (all dictionaries), one per line, into list; an
// empty list leaves list as it was. The load result (-1 for a failure inside).
WORDFORGE_API int MakeXMLWordList(int handle, int value, char* headword, int pos, CString& list);
// Appends the translation list to the file at path: as it is in mode "OldHTML" (any
// case), otherwise as the WrapListInXml document; either with "%s\n". An entry that does
// not load answers the load result and writes nothing; a null path writes nothing; 510
// for an empty or unopenable path; else 0.
WORDFORGE_API int MakeHTMLWordListFile(int handle, int value, char* headword, int pos, char* path,
                                       char* mode);
// Turns a list of translations, one per line, into a `dict`/`list`/`targetlemma` document,
// each translation equal to a marked one preceded by a marker (see wraplist.cpp). Bytes
// XML 1.0 cannot carry are left out, so the document always parses. 0 for an empty list
// (left as it is), else 1. Runs in the caller's module state.
WORDFORGE_API int WrapListInXml(CString& list, CStringList* marked);
// Fits path into at most length characters (see ellipsispath.cpp); result must hold
// length + 1 bytes and nothing beyond them is written. A null path gives an empty text.
// Runs in the caller's module state.
WORDFORGE_API void MakeEllipsisPath(const char* path, char* result, unsigned length);

extern "C" {
// The distinct translations of the entry loaded with the selector loadMode and the options'
// language pair, one per line, into buffer of size bytes (those that do not fit are left
// out); answers how many were written. Sets the language codes and the reverse pair of the
// pair before it loads; neither the value nor the handle.
WORDFORGE_API int GetTranslationsFromLemma(int loadMode, char* headword, int pos, char* buffer,
                                           int size);
}
