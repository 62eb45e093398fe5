/*
 * Holds the engine handle and language-pair state, which SetGlobalVars fills in one call.
 */
#include "lexicon/records/globals.h"

#include "platform/classlib/modulestate.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "resources/wordforge_module.h"

TransHandleType TransHandle = 0;
int SourceLanguageCode = 0;
int ReverseLanguagePair = 0;
int TargetLanguageCodes[2] = {0, 0};
// Bound to the array's elements, so a write through either name also shows in the pair.
int& TargetLanguageCode = TargetLanguageCodes[0];
int& LookupDictionary = TargetLanguageCodes[1];

extern "C" int SetTransHandle(TransHandleType handle) {
  TransHandle = handle;
  return 0;
}

extern "C" TransHandleType GetTransHandle() { return TransHandle; }

extern "C" int SetGlobalVars(int handle, int value) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  const COptionen* options = GetPOptionen();
  // With options holding pair 3 and a value of 64, the languages come from 3 while
  // LookupDictionary still becomes 64.
  const int pair = options != nullptr ? options->m_Sprachpaar : value;
  GetLanguageCodes(pair, &SourceLanguageCode, &TargetLanguageCode);
  ReverseLanguagePair = GetReverseLanguagePair(pair);
  LookupDictionary = value;
  SetTransHandle(handle);
  return 0;
}
