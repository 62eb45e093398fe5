#pragma once
// The edit-word factory's rows: one row per language with edit classes, one maker per part
// of speech 1 to 5 (noun, proper noun, verb, adjective, adverb). The core knows only its
// generic classes, which make the German row; a language folder above the core builds its
// row from its own classes with MakeEditWordRow, and the library shell registers the rows
// when it is loaded. A language without a row gets no edit word; every other part of
// speech of a language with a row gets CEditRest.

class CWord;
class CEditWord;

using EditWordMaker = CEditWord* (*)(CWord* word, CEditWord* sourceEditWord, int editState,
                                     int isTarget);

struct EditWordRow {
  EditWordMaker byPos[5] = {};  // all null: no row
};

// Registers the row of a language, replacing the one it had; an empty row removes it.
// Answers the previous row (empty when none). Languages outside 0 to 15 are refused and
// answer an empty row.
EditWordRow SetEditWordRow(int language, const EditWordRow& row);

// The row of a language; empty when it has none.
EditWordRow GetEditWordRow(int language);

// --- Building a row from a language's five classes.
namespace editwordrows {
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
}  // namespace editwordrows

template <class Noun, class ProperNoun, class Verb, class Adjective, class Adverb>
constexpr EditWordRow MakeEditWordRow() {
  return {{&editwordrows::WithTargetFlag<Noun>, &editwordrows::Plain<ProperNoun>,
           &editwordrows::WithTargetFlagAndState<Verb>, &editwordrows::WithTargetFlag<Adjective>,
           &editwordrows::Plain<Adverb>}};
}
