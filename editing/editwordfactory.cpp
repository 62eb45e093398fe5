// The edit-word factory: the row of the word's language makes the edit word of its part of
// speech. The German row is built from the generic classes; other languages register theirs
// (see editwordrows.h).

#include "editing/editadjective.h"
#include "editing/editnoun.h"
#include "editing/editrest.h"
#include "editing/editsense.h"
#include "editing/editverb.h"
#include "editing/editwordrows.h"
#include "lexicon/words/word.h"

namespace {

constexpr int kRowCount = 16;  // language codes 0 to 15

bool IsEmpty(const EditWordRow& row) { return row.byPos[0] == nullptr; }

// Constant-initialised, so a registration from a static constructor finds it ready whatever
// order the library's statics are made in.
constinit EditWordRow g_rows[kRowCount] = {
    MakeEditWordRow<CEditNoun, CEditProperNoun, CEditVerb, CEditAdjective, CEditAdverb>(),
};

bool IsRowLanguage(int language) { return language >= 0 && language < kRowCount; }

}  // namespace

EditWordRow SetEditWordRow(int language, const EditWordRow& row) {
  if (!IsRowLanguage(language)) return {};
  const EditWordRow previous = g_rows[language];
  // A row is whole or empty: a partial row would hand out null makers.
  bool whole = true;
  for (const EditWordMaker maker : row.byPos) whole = whole && maker != nullptr;
  g_rows[language] = whole ? row : EditWordRow{};
  return previous;
}

EditWordRow GetEditWordRow(int language) {
  return IsRowLanguage(language) ? g_rows[language] : EditWordRow{};
}

CEditWord* CEditSense::CreateEditWord(CWord* word, CEditWord* sourceEditWord, int editState,
                                      int isTarget) {
  if (word == nullptr) return nullptr;
  const EditWordRow row = GetEditWordRow(word->m_Language);
  if (IsEmpty(row)) return nullptr;  // no edit classes for this language
  const int pos = word->get_pos();
  if (pos >= 1 && pos <= 5) return row.byPos[pos - 1](word, sourceEditWord, editState, isTarget);
  return editwordrows::Plain<CEditRest>(word, sourceEditWord, editState, isTarget);
}
