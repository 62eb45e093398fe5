// Placeholder bodies of the rendering exports until their implementation lands.
#include "shell/renderexports.h"

// Writes the terminator alone, so a caller can still read buffer as an empty string.
int HtmlExport(int, int, char*, char* buffer) {
  if (buffer != nullptr) buffer[0] = 0;
  return 0;
}
int HtmlExportEx(int, int, char*, char* buffer, char*) {
  if (buffer != nullptr) buffer[0] = 0;
  return 0;
}
int HtmlExportGetLength(int, int, char*) { return 0; }
int HtmlExportToBuffer(int, int, char*, char*, char* buffer, int size) {
  if (buffer != nullptr && size > 0) buffer[0] = 0;
  // 1 is the size of an empty page, its terminator; 0 would mean that no page could be made.
  return 1;
}
int MakeHTMLDictionaryEntryFile(int, int, char*, char*, char*) { return 530; }
int MakeXMLDictionaryEntry(int, int, CStringList*, CString&, CStringList**) { return -1; }
int MakeXMLWordList(int, int, char*, int, CString&) { return 80; }
int MakeHTMLWordListFile(int, int, char*, int, char*, char*) { return 80; }
int WrapListInXml(CString&, CStringList*) { return 0; }
// The length plays no part: only the terminator is written, so one byte of result is enough.
void MakeEllipsisPath(const char*, char* result, unsigned) {
  if (result != nullptr) result[0] = 0;
}
int GetTranslationsFromLemma(int, char*, int, char* buffer, int size) {
  // With size 0 not even the terminator has room.
  if (buffer != nullptr && size > 0) buffer[0] = 0;
  return 0;
}
