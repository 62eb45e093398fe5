#pragma once
// The process-wide state the library keeps for its one host: the engine handle that every
// dictionary call passes first, and the current language pair. Plain globals without a
// lock: the host calls the library from one thread.

#include <cstdint>

#include "platform/export.h"

// The engine handle is a 32-bit value whatever the platform's long is.
using TransHandleType = std::int32_t;

extern TransHandleType TransHandle;  // 0 until the host sets it
extern int SourceLanguageCode;       // 0 German, 1 English, 2 Spanish, 3 Italian, 4 French, 5 Dutch
extern int ReverseLanguagePair;      // pair code of the opposite direction

// The target side is kept as a pair of ints: [0] the target language code, [1] the value
// last given to SetGlobalVars, the dictionary (0-63) or set (64-67) of reverse look-ups.
// Some callers read the pair, others the two names below, which are the same ints.
extern int TargetLanguageCodes[2];
extern int& TargetLanguageCode;  // TargetLanguageCodes[0]
extern int& LookupDictionary;    // TargetLanguageCodes[1]

extern "C" {
WF_EXPORT int SetTransHandle(TransHandleType handle);
WF_EXPORT TransHandleType GetTransHandle();
// Language pair from the host options (value when there are none), its language codes and
// reverse pair, LookupDictionary = value, then the handle. Always 0.
WF_EXPORT int SetGlobalVars(int handle, int value);
}
