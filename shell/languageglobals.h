#pragma once
// A copy of the library's language globals and engine handle, for the host stand-in and the
// tests, which see the library only through its exports (our own addition).

#include "lexicon/records/globals.h"
#include "shell/wordforge_api.h"

struct LanguageGlobals {
  int sourceLanguageCode = 0;
  int targetLanguageCodes[2] = {0, 0};
  int reverseLanguagePair = 0;
  TransHandleType transHandle = 0;
  bool operator==(const LanguageGlobals&) const = default;
};

WORDFORGE_API LanguageGlobals GetLanguageGlobals();
