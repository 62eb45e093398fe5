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

// The entry (system dictionary) as a page "VX Dictionary - headword" into buffer, which
// must hold the page head, HtmlExportGetLength bytes and the page foot. Always 0.
WORDFORGE_API int HtmlExport(int handle, int value, char* headword, char* buffer);
// As HtmlExport, with the caller's title in the page head.
WORDFORGE_API int HtmlExportEx(int handle, int value, char* headword, char* buffer, char* title);
// The length of the rendered entry, without page head and foot.
WORDFORGE_API int HtmlExportGetLength(int handle, int value, char* headword);
// The page of HtmlExport (title null) or HtmlExportEx into a buffer of size bytes: writes
// it only when it fits, terminator included (else an empty text when size > 0), and
// answers the bytes the page needs, terminator included.
WORDFORGE_API int HtmlExportToBuffer(int handle, int value, char* headword, char* title,
                                     char* buffer, int size);

// Appends the entry of words to the file at path: as HTML in mode "OldHTML" (any case),
// otherwise the entry XML of the ';'-separated words. 530 without words, 510 for an empty
// or unopenable path, else the load result (0 in XML mode). A null path writes nothing.
WORDFORGE_API int MakeHTMLDictionaryEntryFile(int handle, int value, char* words, char* path,
                                              char* mode);
// The entry XML of the words into xml; the words no dictionary holds into *missing when
// missing is not null. -1 for an empty list, else 0.
WORDFORGE_API int MakeXMLDictionaryEntry(int handle, int value, CStringList* words, CString& xml,
                                         CStringList** missing);
// The distinct translations of the entry, one per line, into list. The load result.
WORDFORGE_API int MakeXMLWordList(int handle, int value, char* headword, int pos, CString& list);
// Appends the translation list to the file at path. 510 for an empty or unopenable path,
// else the load result.
WORDFORGE_API int MakeHTMLWordListFile(int handle, int value, char* headword, int pos, char* path,
                                       char* mode);
// Turns a list of translations, one per line, into a `dict`/`list`/`targetlemma` document,
// the translations equal to a marked one preceded by a marker. 0 for an empty list, else 1.
WORDFORGE_API int WrapListInXml(CString& list, CStringList* marked);
// Fits path into at most length characters; result holds length + 1 bytes.
WORDFORGE_API void MakeEllipsisPath(const char* path, char* result, unsigned length);

extern "C" {
// The distinct translations of the entry loaded with the selector loadMode, one per line,
// into buffer of size bytes; answers how many were written.
WORDFORGE_API int GetTranslationsFromLemma(int loadMode, char* headword, int pos, char* buffer,
                                           int size);
}
