#include "lexicon/records/globals.h"

TransHandleType TransHandle = 0;
int SourceLanguageCode = 0;
int TargetLanguageCode = 0;
int ReverseLanguagePair = 0;
int LookupDictionary = 0;

extern "C" int SetTransHandle(TransHandleType handle) {
  TransHandle = handle;
  return 0;
}

extern "C" TransHandleType GetTransHandle() { return TransHandle; }
