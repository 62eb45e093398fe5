// Whether a headword is in the system dictionary, for the complement classes' example words.
#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "wordclasses/german/germangrammar.h"

int CGermanGrammar::LemmaExists(const char* word) {
  if (!word) return 0;
  return DoesLemmaExist(GetTransHandle(), 63, word);
}
