/*
 * Builds the texts shown for English adjectives and adverbs, proposes complements for an adjective
 * used as a translation, and opens the adjective's dialog. Syntax texts put the lemma before the
 * complement texts and stay empty when no complement is counted. Inflection texts pass both
 * comparison forms through the same helpers, which remove the stored notation and report whether
 * there is anything to show.
 */
#include "editing_other/english/editenglishadjective.h"

#include <string>

#include "editing/usageslots.h"
#include "editing_other/english/englishadjectivedlg.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/adjective.h"

CString ShownComparisonForm(const CString& stored) {
  std::string text = stored.str();
  // Too short to hold a form, or not marked: shown as stored.
  if (text.size() < 4 || !notation::StripWrapper(text, notation::Wrappers::kUiOnly)) return stored;
  // Here the wrapper is already gone, and a form without an opening quote is shown that way. The
  // length test below matters because a lone quote is both first and last character.
  if (text.empty() || text.front() != '\'') return CString(text);
  // A quoted form must be whole ('form'); a cut one is shown as stored.
  if (text.size() < 2 || text.back() != '\'') return stored;
  return CString(notation::Unquoted(text));
}

namespace {

// The form shown for a stored comparison form; "-" when none is stored or it equals the base
// form. shown reports a stored form.
CString ComparisonPart(const CString& stored, const CString& baseForm, bool unwrap, bool& shown) {
  // shown is only ever set, never cleared, so the caller starts it at false and can share it
  // between two calls. A stored "better" without a superlative thus gives "better, -".
  if (stored.IsEmpty() || stored == baseForm) return "-";
  shown = true;
  return unwrap ? ShownComparisonForm(stored) : stored;
}

}  // namespace

// ---------------------------------------------------------------- CEditEnglishAdjective

CEditEnglishAdjective::CEditEnglishAdjective(CWord* word, CEditWord* sourceEditWord, int isTarget)
    : CEditAdjective(word, sourceEditWord, isTarget) {}

CString& CEditEnglishAdjective::GetSyntaxText(CString& out) {
  CString texts;
  bool counted = false;
  usageslots::ForEachShownSlot(m_pWord, [&](CComplementSlot* slot) {
    CString text;
    texts += " " + slot->GetDisplayText(text);
    counted = true;
  });
  // Without a shown slot the result is empty, not the bare lemma. Otherwise each text brings its
  // own leading blank.
  if (!counted) return out = "";
  CString lemma;
  CreateLemma("", 0, 0, lemma);
  return out = lemma + texts;
}

CString& CEditEnglishAdjective::GetTransferSyntaxText(CWord* target, CString& out) {
  out = "";
  if (target == nullptr) return out;
  CString texts;
  const int counted = usageslots::ForEachLinkedSlot(
      target, [&](int, const CString& text) { texts += " " + text; }, {.keepsEmptyTexts = true});
  if (counted == 0) return out;
  CString lemma;
  CreateLemma("", 0, 0, lemma);
  return out = lemma + texts;
}

// Offers the word's own free complements first (16, then 32), then a new one in a role neither
// owned nor used; -1 means none is left, and notation is then unchanged. With own 0 and used 0 the
// answer is 16 with "pc(of)"; with used 16 it is 32 with "pc(for)", so that "of" is not proposed
// twice.
int CEditEnglishAdjective::DefaultTargetComplement(int /*sourceCode*/, int rolesUsed,
                                                   CString& notation) {
  if (m_pWord == nullptr) return -1;
  const int own = m_pWord->GetSlotMask();
  const int used = rolesUsed & 0xFF;
  CString prep1;
  if (own & 16)
    prep1 = usageslots::PrepositionOfSlot(m_pWord, 1);
  else if (used & 16)
    prep1 = "of";  // a partner of another complement already took "of"
  const CString prep2 = (own & 32) ? usageslots::PrepositionOfSlot(m_pWord, 2) : "";
  if ((own & 16) && !(used & 16)) return notation = usageslots::PrepositionNotation(prep1), 16;
  if ((own & 32) && !(used & 32)) return notation = usageslots::PrepositionNotation(prep2), 32;
  if (!(own & 16) && !(used & 16)) return notation = "pc(of)", 16;
  if (!(own & 32) && !(used & 32)) return notation = prep1 == "of" ? "pc(for)" : "pc(of)", 32;
  return -1;
}

// The new slot takes role 16 whatever the other arguments say; an empty preposition adds nothing.
void CEditEnglishAdjective::AddPlaceholderComplement(CString /*caseKeyword*/, CString preposition,
                                                     int /*isTarget*/) {
  if (m_pWord != nullptr && !preposition.IsEmpty())
    m_pWord->AddSlot(16, 0, "", "", preposition, "", -1);
}

// Without extended no dialog opens. uiOffset is added to the template number and also passed on to
// the dialog.
int CEditEnglishAdjective::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  if (extended == 0) return kEditUnchanged;
  return RunWordDialog<CEnglishAdjectiveDlg>((isTarget != 0 ? 476 : 463) + uiOffset, parent, this,
                                             isTarget, uiOffset);
}

// Copies only the postposed setting, and only between two adjectives; otherwise nothing changes.
void CEditEnglishAdjective::CopyAttributes(CWord* word) {
  auto* adjective = dynamic_cast<CAdjective*>(m_pWord);
  const auto* other = dynamic_cast<const CAdjective*>(word);
  if (adjective != nullptr && other != nullptr) adjective->m_Postposed = other->m_Postposed;
}

CString& CEditEnglishAdjective::InflectionText(CString& out) {
  const auto* adjective = dynamic_cast<const CAdjective*>(m_pWord);
  if (adjective == nullptr) return out = "";
  bool shown = false;
  const CString comparative =
      ComparisonPart(adjective->m_Comparative, adjective->m_BaseForm, true, shown);
  const CString superlative =
      ComparisonPart(adjective->m_Superlative, adjective->m_BaseForm, true, shown);
  return out = shown ? " (" + comparative + ", " + superlative + ") " : CString();
}

// ---------------------------------------------------------------- CEditEnglishAdverb

CEditEnglishAdverb::CEditEnglishAdverb(CWord* word, CEditWord* sourceEditWord)
    : CEditAdverb(word, sourceEditWord) {}

CString& CEditEnglishAdverb::InflectionText(CString& out) {
  const auto* adverb = dynamic_cast<const CAdverb*>(m_pWord);
  if (adverb == nullptr) return out = "";
  bool shown = false;
  const CString comparative =
      ComparisonPart(adverb->m_Comparative, adverb->m_BaseForm, true, shown);
  const CString superlative =
      ComparisonPart(adverb->m_Superlative, adverb->m_BaseForm, true, shown);
  // Unlike the adjective's text, this one ends without a blank.
  return out = shown ? " (" + comparative + ", " + superlative + ")" : CString();
}
