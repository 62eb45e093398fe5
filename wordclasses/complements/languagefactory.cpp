#include "wordclasses/complements/languagefactory.h"

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"

// Until the language classes exist every language gets the plain objects.
CComplementSlot* NewLanguageComplementSlot(int, int) { return new CComplementSlot; }
CSyntaxPart* NewLanguageSyntaxPart(int) { return new CSyntaxPart; }
CConditionDescriber* NewLanguageConditionDescriber(int) { return new CConditionDescriber; }
