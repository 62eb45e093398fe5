/*
 * Creates the complement slot, syntax part or condition describer that belongs to a language code.
 * For slots the choice takes two steps: NewLanguageComplementSlot picks the four classes of the
 * language, and the matching NewSlot instance picks one of them by part of speech. Each successful
 * call makes a new object, and the functions share no state.
 */
#include "wordclasses/complements/languagefactory.h"

#include "wordclasses/complements/languageparts.h"
#include "wordclasses/complements/languageslots.h"

namespace {

// The type arguments must stay in the order noun, verb, adjective, adverb: two swapped at a call
// would still compile and give the wrong class.
template <class Noun, class Verb, class Adjective, class Adverb>
CComplementSlot* NewSlot(int partOfSpeech) {
  switch (partOfSpeech) {
    case 1:
      return new Noun;
    case 3:
      return new Verb;
    case 4:
      return new Adjective;
    case 5:
      return new Adverb;
    default:
      return nullptr;
  }
}

}  // namespace

// Language 4 with part of speech 3 gives a CFrenchVerbComplementSlot; language 3 or part of speech
// 2 gives null.
CComplementSlot* NewLanguageComplementSlot(int language, int partOfSpeech) {
  switch (language) {
    case 0:
      return NewSlot<CGermanNounComplementSlot, CGermanVerbComplementSlot,
                     CGermanAdjectiveComplementSlot, CGermanAdverbComplementSlot>(partOfSpeech);
    case 1:
      return NewSlot<CEnglishNounComplementSlot, CEnglishVerbComplementSlot,
                     CEnglishAdjectiveComplementSlot, CEnglishAdverbComplementSlot>(partOfSpeech);
    case 2:
      return NewSlot<CSpanishNounComplementSlot, CSpanishVerbComplementSlot,
                     CSpanishAdjectiveComplementSlot, CSpanishAdverbComplementSlot>(partOfSpeech);
    case 4:
      return NewSlot<CFrenchNounComplementSlot, CFrenchVerbComplementSlot,
                     CFrenchAdjectiveComplementSlot, CFrenchAdverbComplementSlot>(partOfSpeech);
    default:
      return nullptr;
  }
}

CSyntaxPart* NewLanguageSyntaxPart(int language) {
  switch (language) {
    case 0:
      return new CGermanSyntaxPart;
    case 1:
      return new CEnglishSyntaxPart;
    case 2:
      return new CSpanishSyntaxPart;
    case 4:
      return new CFrenchSyntaxPart;
    default:
      return nullptr;
  }
}

CConditionDescriber* NewLanguageConditionDescriber(int language) {
  switch (language) {
    case 0:
      return new CGermanConditionDescriber;
    case 1:
      return new CEnglishConditionDescriber;
    case 2:
      return new CSpanishConditionDescriber;
    case 4:
      return new CFrenchConditionDescriber;
    default:
      return nullptr;
  }
}
