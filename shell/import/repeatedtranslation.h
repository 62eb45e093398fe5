#pragma once
// Whether a translation a word-list line added repeats one its entry holds already. The
// importer compares the line's text with the stored texts first (a duplicate by its text);
// a word class may store the text otherwise than the line gives it (a German noun's letter
// raised, "katze" as "Katze"; an English verb's particle moved into its frame, "store up
// sth." as "store"), so the added translation, made from the line as the word class makes
// it, is compared as well: the same text and the same frames are the same translation.

#include <string_view>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "platform/classlib/cstring.h"

namespace repeatedtranslation {

// The translations the line's own check looked among: those of the senses of the part of
// speech whose source lemma is `verbLemma` (when given), those of `sense` (when given), or
// those of every sense of the part of speech.
struct Scope {
  int pos = 0;
  const CString* verbLemma = nullptr;
  CEditSense* sense = nullptr;
  // The line's text when it is a German noun, whose word class may raise the first letter
  // of any of its words: a stored text that differs from it only so is the same.
  const CString* germanNoun = nullptr;
  // When given, the senses whose source shows the lemma, frames and description of this one
  // (a sense made from the line, of another entry) instead; and only a translation with
  // the description `targetDescription` counts, so that a line that adds one is stored.
  CEditSense* sameSourceAs = nullptr;
  const CString* targetDescription = nullptr;
};

// True when another translation of the scope shows the added one's text and frames, or the
// German noun's words with letters raised.
bool RepeatsAnother(CEditLemma& entry, CEditTStruct& added, const Scope& scope, int uiOffset);

// True when the stored text is the line's, its words apart by the same blanks, each word as
// given or with its first letter raised ("celle qui abat", "Celle qui Abat").
bool SameWithLettersRaised(std::string_view line, std::string_view stored);

}  // namespace repeatedtranslation
