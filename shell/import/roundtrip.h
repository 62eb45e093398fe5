#pragma once
// What the word-list import makes of lines, as entry XML: the check that a word list gives
// back the entries it was written from.
//
// The lines (Windows-1252, one a line) are imported by the importer into a new scratch
// dictionary of the language pair, which is dictionary 0 for the time of the run, exactly as
// the import dialog makes its target dictionary 0; the active dictionary is put back at the
// end in every case. Then each headword's entry is built from the scratch by Memolex with
// the settings given (those of the export the lines came from), and the scratch files are
// removed. Message boxes of the run (a store that fails) are declined, so nothing waits for
// a person; such a line simply does not come back.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/cstring.h"
#include "platform/export.h"

struct KeyRecording;

struct ImportedBackSettings {
  int languagePair = 0;
  int stringOffset = 0;  // the interface offset the export was built with
  int sourceMask = 0xffff;
  int targetMask = 0xffff;
};

// The lines are handed to the scratch list a piece at a time (lines calls write; false from
// either stops), and what came back of each headword goes to cameBack as soon as it is
// built, with the headword's place in headwords: its `entry` element, or an empty text when
// none came back. Nothing of it is held whole. scratchBase: a path whose folder takes the
// scratch files (names of their own are made from it). Answers false when the scratch could
// not be made, the lines not written or not imported, or when stopRequested (asked before
// each line and each entry) answered true: the run ends there.
// recording: when given, what each entry's import and build read and wrote in the scratch
// dictionary is recorded (keyrecording.h).
using RoundTripLines = std::function<bool(const std::function<bool(std::string_view)>& write)>;
using RoundTripEntry = std::function<void(std::size_t index, std::string_view entry)>;
WF_EXPORT bool ImportedBackEntries(const RoundTripLines& lines,
                                   const std::vector<CString>& headwords,
                                   const ImportedBackSettings& settings,
                                   const std::string& scratchBase, const RoundTripEntry& cameBack,
                                   const std::function<bool()>& stopRequested = {},
                                   KeyRecording* recording = nullptr);
// The same with the headwords handed out by place (count of them; headwordAt(i) the one at
// place i, valid until the next call) instead of held in a vector of their own, so that a
// round over a large list need not copy the caller's headwords.
using RoundTripHeadword = std::function<const CString&(std::size_t index)>;
WF_EXPORT bool ImportedBackEntries(const RoundTripLines& lines, std::size_t count,
                                   const RoundTripHeadword& headwordAt,
                                   const ImportedBackSettings& settings,
                                   const std::string& scratchBase, const RoundTripEntry& cameBack,
                                   const std::function<bool()>& stopRequested = {},
                                   KeyRecording* recording = nullptr);
