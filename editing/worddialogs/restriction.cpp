/*
 * Moves semantic restrictions and prepositions between stored text and the combo boxes.
 * ReadRestriction and ShowRestriction are counterparts that share one convention: item 0 means no
 * restriction, and no selection means typed text. Typed text with several parts is reduced to its
 * head word by a throwaway noun and edit word, so the dialog's own word takes no part in it.
 * Prepositions are looked up in the language's table first and in the list second.
 */
#include "editing/worddialogs/restriction.h"

#include "editing/editnoun.h"
#include "editing/editword.h"
#include "lexicon/words/closedclass.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/word.h"
#include "platform/classlib/controls.h"

namespace {

constexpr const char* kHeadWordSeparators = ",-/ ()'";

}  // namespace

CString HeadOfTypedText(const CString& text, int language, const NounEditWordMaker& maker) {
  CNoun noun;
  noun.m_Language = language;
  noun.m_Lemma = text;
  noun.m_BaseForm = text;
  // The edit word is declared after the noun it is given, so it is destroyed first and never
  // outlives it.
  std::unique_ptr<CEditWord> editWord =
      maker ? maker(&noun) : std::make_unique<CEditNoun>(&noun, nullptr, 0);
  if (!editWord) return text;
  // The segments must exist before a head can be chosen; the index found is then checked against
  // the noun's own list.
  editWord->BuildSegments(0);
  const int head = editWord->SetHeadSegment(-1, 0);
  if (head < 0 || head >= noun.m_Segments.GetSize()) return text;
  const auto* segment = static_cast<const CMultiwordPart*>(noun.m_Segments.GetAt(head));
  return segment->m_Text;
}

CString ReadRestriction(CComboBox& combo, int language, const NounEditWordMaker& maker) {
  const int selected = combo.GetCurSel();
  // A listed label is returned as it stands; the lower-casing below applies to typed text alone.
  if (selected > 0) return SelectedText(combo);
  if (selected == 0) return CString();
  CString text;
  combo.GetWindowText(text);
  CLexTools tools;
  tools.CollapseWhiteSpace(text);
  if (!text.IsEmpty() && text.FindOneOf(kHeadWordSeparators) >= 0)
    text = HeadOfTypedText(text, language, maker);
  return tools.MakeLower(text);
}

void ShowRestriction(CComboBox& combo, const CString& restriction) {
  if (restriction.IsEmpty()) {
    combo.SetCurSel(0);
    return;
  }
  const int found = combo.FindStringExact(-1, restriction);
  if (found >= 0) {
    combo.SetCurSel(found);
    return;
  }
  // The selection goes first so that ReadRestriction later sees -1 and reads the window text; a
  // selection left standing would win over the typed text.
  combo.SetCurSel(-1);
  combo.SetWindowText(restriction);
}

int IsTablePreposition(CEditWord& word, const CString& preposition) {
  if (preposition.IsEmpty()) return 0;
  const std::unique_ptr<CPreposition> table(word.CreatePrepositionWord());
  return table != nullptr && table->FindTableEntry(preposition) >= 0 ? 1 : 0;
}

void ShowPreposition(CComboBox& list, CEditWord& word, const CString& preposition) {
  // The lists show a preposition as written ("d'après"); the stored notation and some table
  // keys hold its apostrophes doubled ("d''après"), others not ("jusqu'à").
  CString written;
  // The quotes are undone first so that doubling starts from one known form, whichever way the
  // preposition was stored. The table is asked for both forms, the list for the written one.
  word.UndoubleQuotes(preposition, written);
  CString doubled;
  word.DoubleQuotes(written, doubled);
  const bool known = IsTablePreposition(word, written) || IsTablePreposition(word, doubled);
  const int found = known ? list.FindStringExact(-1, written) : -1;
  list.SetCurSel(found >= 0 ? found : 0);
}

CString SelectedText(CComboBox& combo) {
  CString text;
  const int selected = combo.GetCurSel();
  if (selected >= 0) combo.GetLBText(selected, text);
  return text;
}
