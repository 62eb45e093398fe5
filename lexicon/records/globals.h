#pragma once
// The process-wide state the library keeps for its one host: the engine handle that every
// dictionary call passes first, and the current language pair. Plain globals without a
// lock: the host calls the library from one thread.

#include <cstdint>

// The engine handle is a 32-bit value whatever the platform's long is.
using TransHandleType = std::int32_t;

extern TransHandleType TransHandle;  // 0 until the host sets it
extern int SourceLanguageCode;       // 0 German, 1 English, 2 Spanish, 3 Italian, 4 French, 5 Dutch
extern int TargetLanguageCode;
extern int ReverseLanguagePair;  // pair code of the opposite direction
extern int LookupDictionary;     // dictionary (0-63) or set (64-67) of reverse look-ups

extern "C" {
__attribute__((visibility("default"))) int SetTransHandle(TransHandleType handle);
__attribute__((visibility("default"))) TransHandleType GetTransHandle();
// Language pair from the host options (value when there are none), its language codes and
// reverse pair, LookupDictionary = value, then the handle. Always 0.
__attribute__((visibility("default"))) int SetGlobalVars(int handle, int value);
}
