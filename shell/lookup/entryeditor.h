#pragma once
// The entry editor as the look-up window's New and Edit open it: one call that makes the
// editor for a headword, runs it modally and hands back what the window needs.

#include "platform/classlib/cstring.h"
#include "platform/classlib/wintypes.h"

class CWnd;

struct EntryEditorResult {
  INT_PTR result = 0;      // IDOK when the user stored the entry
  CString headword;        // the editor's headword at the end
  int extendedCoding = 0;  // the editor's final extended-coding choice
};

// Template 433 plus the interface offset, `parent` as parent, an empty description.
EntryEditorResult RunEntryEditor(CWnd* parent, int languagePair, int interfaceOffset,
                                 const CString& headword, int extendedCoding);
