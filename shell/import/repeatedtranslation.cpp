/*
 * Searches an entry for a translation equal to one just added to it. RepeatsAnother walks the
 * entry's senses, lets InScope pick those to compare, and stops at the first match. Two
 * translations match when their text and the frames rendered by ToXml agree; a German noun can
 * also match through SameWithLettersRaised, on its letters alone.
 */
#include "shell/import/repeatedtranslation.h"

#include <optional>

#include "editing/editenums.h"
#include "editing/editlemma_views.h"
#include "editing/editword.h"
#include "editing/viewstates.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"
#include "platform/win/charcase.h"

namespace repeatedtranslation {
namespace {

// The translation's frames as its entry XML writes them (none for a word without an edit
// word: its text is all there is).
CString Frames(CEditTStruct& translation, int pos, int uiOffset) {
  if (translation.m_pTargetEditWord == nullptr) return CString();
  return translation.m_pTargetEditWord->ToXml(pos, kRenderTarget, 0, kShowSyntax, uiOffset);
}

// The description of a sense's or translation's word; none without a word.
template <typename Part>
CString Description(const Part* part) {
  return part != nullptr && part->m_pWord != nullptr ? part->m_pWord->m_Description : CString();
}

// The sense's source frames as its entry XML writes them.
CString SourceFrames(CEditSense& sense, int uiOffset) {
  if (sense.m_pSourceEditWord == nullptr) return CString();
  return sense.m_pSourceEditWord->ToXml(sense.GetPos(), 0, kShowSyntax, 0, uiOffset);
}

// The scope's fields are tried in a fixed order: sameSourceAs wins over sense, and sense over
// verbLemma, so a later one is ignored once an earlier one is set. The part of speech must fit in
// each case.
bool InScope(CEditLemma& entry, CEditSense* view, const Scope& scope, int uiOffset) {
  if (view == nullptr || editlemma::PosOf(view) != scope.pos) return false;
  if (scope.sameSourceAs != nullptr)
    return view != scope.sameSourceAs && editlemma::IsLive(view) &&
           Description(view->m_pSense) == Description(scope.sameSourceAs->m_pSense) &&
           CEditLemma::SourceLemmaOf(view) == CEditLemma::SourceLemmaOf(scope.sameSourceAs) &&
           SourceFrames(*view, uiOffset) == SourceFrames(*scope.sameSourceAs, uiOffset);
  if (scope.sense != nullptr) return view == scope.sense;
  if (scope.verbLemma != nullptr)
    return editlemma::IsLive(view) && entry.SourceLemmaOf(view) == *scope.verbLemma;
  return true;
}

}  // namespace

// Works in one direction: "katze" matches a stored "Katze", but "Katze" does not match a stored
// "katze". A raised Windows-1252 letter is still one byte, so texts of different length cannot
// match.
bool SameWithLettersRaised(std::string_view line, std::string_view stored) {
  if (line.size() != stored.size()) return false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == stored[i]) continue;
    // Only a blank opens a word: a letter raised after a hyphen counts as a difference.
    const bool wordStart = i == 0 || line[i - 1] == ' ';
    if (!wordStart || win::ToUpper1252(static_cast<unsigned char>(line[i])) !=
                          static_cast<unsigned char>(stored[i]))
      return false;
  }
  return true;
}

bool RepeatsAnother(CEditLemma& entry, CEditTStruct& added, const Scope& scope, int uiOffset) {
  CString text;
  added.getTranslation(text);
  if (text.IsEmpty()) return false;
  std::optional<CString> frames;  // made at the first translation of the same text
  for (int i = 0; i < entry.m_Senses.GetSize(); ++i) {
    auto* view = static_cast<CEditSense*>(entry.m_Senses.GetAt(i));
    if (!InScope(entry, view, scope, uiOffset)) continue;
    for (int t = 0; t < view->m_Translations.GetSize(); ++t) {
      CEditTStruct* other = view->GetTransfer(t);
      // The added translation may already stand among the senses walked and would otherwise be
      // found as its own repeat.
      if (other == nullptr || other == &added || viewstates::IsDeleted(other->m_EditState))
        continue;
      if (scope.targetDescription != nullptr &&
          Description(other->m_pTransfer) != *scope.targetDescription)
        continue;
      CString otherText;
      other->getTranslation(otherText);
      // Compares the line's own text, not the added translation's, and needs no equal frames, so
      // it comes before the exact comparison.
      if (scope.germanNoun != nullptr &&
          SameWithLettersRaised(scope.germanNoun->view(), otherText.view()))
        return true;
      if (otherText != text) continue;
      if (!frames) frames = Frames(added, scope.pos, uiOffset);
      if (Frames(*other, scope.pos, uiOffset) == *frames) return true;
    }
  }
  return false;
}

}  // namespace repeatedtranslation
