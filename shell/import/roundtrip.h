#pragma once
// What the word-list import makes of lines, as entry XML: the check that a word list gives
// back the entries it was written from.
//
// The lines (Windows-1252, one a line) are imported by the importer into a new scratch
// dictionary of the language pair, which is dictionary 0 for the time of the run, exactly as
// the import dialog makes its target dictionary 0; the active dictionary is put back at the
// end in every case. Then the headwords are built into one XML document from the scratch,
// by Memolex with the settings given (those of the export the lines came from), and the
// scratch files are removed. Message boxes of the run (a store that fails) are declined,
// so nothing waits for a person; such a line is simply not in the document.

#include <string>
#include <vector>

#include "platform/classlib/cstring.h"
#include "platform/export.h"

struct ImportedBackSettings {
  int languagePair = 0;
  int stringOffset = 0;  // the interface offset the export was built with
  int sourceMask = 0xffff;
  int targetMask = 0xffff;
};

// scratchBase: a path whose folder takes the scratch files (names of their own are made
// from it). Answers false, with xml empty, when the scratch could not be made or the lines
// not imported.
WF_EXPORT bool ImportedBackXml(const std::string& lines, const std::vector<CString>& headwords,
                               const ImportedBackSettings& settings, const std::string& scratchBase,
                               std::string& xml);
