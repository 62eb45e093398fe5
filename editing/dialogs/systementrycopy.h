#pragma once
// An entry that only the system dictionary holds cannot be edited where it is: that
// dictionary is read only, and the entry editor edits the active dictionary's senses. Every
// road into the editor therefore offers the same step first: a Yes/No box asks whether to
// copy the entry into the active dictionary, and Yes copies it. The caller runs the step
// inside the transaction it opened for the edit, so leaving the editor without saving
// takes the copy back with everything else.

#include "platform/classlib/wintypes.h"
#include "platform/export.h"

class CEditLemma;

// The box's answer was No: nothing was copied.
inline constexpr int kSystemCopyDeclined = -1;

// Asks `question` over `owner` and copies `entry` (loaded from the system dictionary) into
// the active dictionary: 0 copied, kSystemCopyDeclined, or the engine's result of the copy.
WF_EXPORT int OfferSystemEntryCopy(HWND owner, CEditLemma& entry, const char* question);

// The question in the interface language (uiOffset 10000: English, else German), naming
// the headword: how the library asks it.
WF_EXPORT const char* SystemCopyQuestionFormat(int uiOffset);
