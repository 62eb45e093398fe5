/*
 * Returns the globals by value, so a later change to them leaves the snapshot untouched.
 */
#include "shell/languageglobals.h"

LanguageGlobals GetLanguageGlobals() {
  return LanguageGlobals{SourceLanguageCode,
                         {TargetLanguageCodes[0], TargetLanguageCodes[1]},
                         ReverseLanguagePair,
                         TransHandle};
}
