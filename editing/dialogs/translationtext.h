#pragma once
// The rule both translation dialogs apply to the text typed as a translation: white space
// collapsed and trimmed, then at most 80 characters and not empty.

#include "platform/classlib/cstring.h"
#include "platform/classlib/wintypes.h"

inline constexpr int kMaxTranslationText = 80;
inline constexpr UINT kTranslationTooLong = 722;  // "*** Lexikoneinträge zu lang"
inline constexpr UINT kTranslationEmpty = 323;    // "Geben Sie eine Übersetzung ein."

// Collapses `text` in place; the base number of the message that refuses it, 0 when taken.
UINT CheckTranslationText(CString& text);
