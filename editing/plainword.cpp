/*
 * Handles words kept as one text; for exports, Plain steers CEditWord::CreateLemma away from
 * composing segments to BuildLemmaText, which passes the result of Text to MakeLemmaText.
 */
#include "editing/plainword.h"

#include "lexicon/words/word.h"

namespace plainword {

CString Text(const CWord& word) { return word.m_Lemma.IsEmpty() ? word.m_BaseForm : word.m_Lemma; }

void SetText(CWord& word, const CString& text) {
  word.m_Lemma = text;
  word.m_BaseForm = text;
  word.DeleteAllMultiwordParts();
}

void KeepTextForStore(CWord& word) {
  if (word.m_BaseForm.IsEmpty() && word.m_Segments.GetSize() == 0) word.m_BaseForm = word.m_Lemma;
}

int ExportWord::Plain::UseWholeLemmaText(int) { return 1; }

CString& ExportWord::Plain::MakeLemmaText(CString text, int, CString& out) { return out = text; }

ExportWord::ExportWord(CEditWord* edit, CWord* word) : edit_(edit) {
  if (edit_ != nullptr || word == nullptr) return;
  plain_.m_pWord = word;
  // Points into this same object, so a copy would refer to the first one's plain_.
  edit_ = &plain_;
}

}  // namespace plainword
