#pragma once
// A word without an edit word (a language without edit classes): nothing composes or splits
// its segments, so it is kept and stored as it was typed or loaded. One rule for its text, so
// that the word list, the rendering and the XML writers show the same: the lemma text (as
// typed, or as loading read it), else the base form the reader left.

#include "editing/editword.h"
#include "platform/classlib/cstring.h"

class CWord;

namespace plainword {

// The text the word shows and its lemma index takes.
CString Text(const CWord& word);

// The word becomes one plain text: lemma text and base form, its segments dropped, so that
// the new text is what gets stored.
void SetText(CWord& word, const CString& text);

// Before a store: a word with neither base form nor segments takes its lemma text as its
// base form, the text its record is written from.
void KeepTextForStore(CWord& word);

// The edit word an export writes a word through: the view's own edit word, or, for a word of
// a language without edit classes, a plain edit word over it (its tag, text, description and
// subject areas need the word alone). Null when there is neither.
class ExportWord {
 public:
  // Its lemma text is the word's text (Text above), never composed from segments.
  class Plain : public CEditWord {
   public:
    int UseWholeLemmaText(int flags) override;
    CString& MakeLemmaText(CString text, int flags, CString& out) override;
  };

  ExportWord(CEditWord* edit, CWord* word);
  ExportWord(const ExportWord&) = delete;
  ExportWord& operator=(const ExportWord&) = delete;

  CEditWord* get() { return edit_; }

 private:
  Plain plain_;
  CEditWord* edit_;
};

}  // namespace plainword
