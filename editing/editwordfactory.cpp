// The edit-word factory: one row per language with edit classes, one maker per part of
// speech 1 to 5; every other part of speech of those languages gets CEditRest, every other
// language no edit word at all. A language's own classes replace the generic makers of its
// row.

#include "editing/editadjective.h"
#include "editing/editnoun.h"
#include "editing/editrest.h"
#include "editing/editsense.h"
#include "editing/editverb.h"
#include "editing_other/english/editenglishadjective.h"
#include "editing_other/english/editenglishnoun.h"
#include "editing_other/english/editenglishverb.h"
#include "editing_other/french/editfrenchadjective.h"
#include "editing_other/french/editfrenchnoun.h"
#include "editing_other/french/editfrenchverb.h"
#include "lexicon/words/word.h"

namespace {

using EditWordMaker = CEditWord* (*)(CWord* word, CEditWord* sourceEditWord, int editState,
                                     int isTarget);

// Nouns and adjectives take the target flag, verbs the target flag and the edit state, proper
// nouns, adverbs and the rest neither.
template <class T>
CEditWord* WithTargetFlag(CWord* word, CEditWord* sourceEditWord, int, int isTarget) {
  return new T(word, sourceEditWord, isTarget);
}
template <class T>
CEditWord* WithTargetFlagAndState(CWord* word, CEditWord* sourceEditWord, int editState,
                                  int isTarget) {
  return new T(word, sourceEditWord, isTarget, editState);
}
template <class T>
CEditWord* Plain(CWord* word, CEditWord* sourceEditWord, int, int) {
  return new T(word, sourceEditWord);
}

struct LanguageRow {
  int language;
  EditWordMaker byPos[5];  // noun, proper noun, verb, adjective, adverb
};

// A language's row from its five classes, each made with the arguments its kind takes.
template <class Noun, class ProperNoun, class Verb, class Adjective, class Adverb>
constexpr LanguageRow Row(int language) {
  return {language,
          {&WithTargetFlag<Noun>, &Plain<ProperNoun>, &WithTargetFlagAndState<Verb>,
           &WithTargetFlag<Adjective>, &Plain<Adverb>}};
}

constexpr LanguageRow kLanguageRows[] = {
    Row<CEditNoun, CEditProperNoun, CEditVerb, CEditAdjective, CEditAdverb>(0),  // German
    Row<CEditEnglishNoun, CEditEnglishProperNoun, CEditEnglishVerb, CEditEnglishAdjective,
        CEditEnglishAdverb>(1),  // English
    Row<CEditFrenchNoun, CEditFrenchProperNoun, CEditFrenchVerb, CEditFrenchAdjective,
        CEditFrenchAdverb>(4),  // French
};

}  // namespace

CEditWord* CEditSense::CreateEditWord(CWord* word, CEditWord* sourceEditWord, int editState,
                                      int isTarget) {
  if (word == nullptr) return nullptr;
  const int pos = word->get_pos();
  for (const LanguageRow& row : kLanguageRows) {
    if (row.language != word->m_Language) continue;
    if (pos >= 1 && pos <= 5) return row.byPos[pos - 1](word, sourceEditWord, editState, isTarget);
    return Plain<CEditRest>(word, sourceEditWord, editState, isTarget);
  }
  return nullptr;  // no edit classes for this language
}
