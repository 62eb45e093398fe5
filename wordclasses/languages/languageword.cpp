/*
 * Turns a part-of-speech number and a language number into a word object, either new or copied
 * from a given word. The language selects a set of five classes, the part of speech selects one of
 * them, and Make creates it. An unsupported number, a source word of another class and a failed
 * allocation all end in null, so the result has to be tested.
 */
#include "wordclasses/languages/languageword.h"

#include <new>

#include "lexicon/entries/wordmaker.h"

#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/english/words/englishadverb.h"
#include "wordclasses/english/words/englishnoun.h"
#include "wordclasses/english/words/englishpropernoun.h"
#include "wordclasses/english/words/englishverb.h"
#include "wordclasses/french/words/frenchadjective.h"
#include "wordclasses/french/words/frenchadverb.h"
#include "wordclasses/french/words/frenchnoun.h"
#include "wordclasses/french/words/frenchpropernoun.h"
#include "wordclasses/french/words/frenchverb.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/german/words/germanadverb.h"
#include "wordclasses/german/words/germannoun.h"
#include "wordclasses/german/words/germanpropernoun.h"
#include "wordclasses/german/words/germanverb.h"

namespace {

// A new T, or a copy of copyFrom when it is a T; null when it is a word of another class
// (the copy constructor reads T's members) or when allocation fails.
template <class T>
CWord* Make(CWord* copyFrom) {
  if (copyFrom == nullptr) return new (std::nothrow) T;
  // The cast checks the real class of the object, so a German verb offered as the source for an
  // English one gives null.
  const T* const other = dynamic_cast<const T*>(copyFrom);
  if (other == nullptr) return nullptr;
  return new (std::nothrow) T(other);
}

template <class Noun, class ProperNoun, class Verb, class Adjective, class Adverb>
CWord* MakeOfLanguage(int partOfSpeech, CWord* copyFrom) {
  // The cases rely on the order of the template arguments. Two classes swapped in a call below
  // would still compile but make the wrong kind of word.
  switch (partOfSpeech) {
    case 1:
      return Make<Noun>(copyFrom);
    case 2:
      return Make<ProperNoun>(copyFrom);
    case 3:
      return Make<Verb>(copyFrom);
    case 4:
      return Make<Adjective>(copyFrom);
    case 5:
      return Make<Adverb>(copyFrom);
    default:
      return nullptr;
  }
}

}  // namespace

CWord* MakeLanguageWord(int partOfSpeech, int language, CWord* copyFrom) {
  switch (language) {
    case 0:
      return MakeOfLanguage<CGermanNoun, CGermanProperNoun, CGermanVerb, CGermanAdjective,
                            CGermanAdverb>(partOfSpeech, copyFrom);
    case 1:
      return MakeOfLanguage<CEnglishNoun, CEnglishProperNoun, CEnglishVerb, CEnglishAdjective,
                            CEnglishAdverb>(partOfSpeech, copyFrom);
    case 4:
      return MakeOfLanguage<CFrenchNoun, CFrenchProperNoun, CFrenchVerb, CFrenchAdjective,
                            CFrenchAdverb>(partOfSpeech, copyFrom);
    default:
      return nullptr;
  }
}

// Until this has run, the factory does not know MakeLanguageWord through this code.
void InstallLanguageWords() { SetLanguageWordMaker(&MakeLanguageWord); }
