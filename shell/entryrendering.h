#pragma once
// What the rendering exports share: an entry loaded into the edit model and rendered as
// HTML for the length of one call, and the appending of a text to a file the host names.

#include <string>

#include "platform/classlib/cstring.h"

struct RenderedEntry {
  int loadResult = 0;  // the engine's answer to the load: 0, 80 not found, 24 locked, ...
  std::string html;    // the rendered body, no page head or foot
};

// Loads headword (null: the empty word) with the language pair and load mode and renders
// it with the flags, every field (masks 0xffff) and the interface offset into a growing
// buffer. With onlyWhenLoaded an entry whose load answered non-zero is not rendered.
RenderedEntry RenderEntry(int languagePair, int loadMode, const char* headword, int flags,
                          int uiOffset, bool onlyWhenLoaded);

// The load mode that gives the entry of every dictionary, the person's own as well.
inline constexpr int kAllDictionaries = 66;

// True for the mode "OldHTML", in any case.
bool IsOldHtmlMode(const char* mode);

// Codes of the file functions.
inline constexpr int kNoWords = 530;
inline constexpr int kBadPath = 510;

// Appends text, formatted with "%s<p>\n" or "%s\n" (format), to the file at path (Windows
// form, Windows-1252), which is created when missing. 0, or kBadPath for an empty path or
// a file that cannot be opened for appending or written.
int AppendToFile(const char* path, const char* format, const CString& text);
