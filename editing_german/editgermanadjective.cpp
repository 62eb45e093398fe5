/*
 * Builds the texts shown for German adjectives and adverbs and chooses or adds an adjective's
 * complements. Roles are bits: 2 accusative, 4 dative, 8 genitive, 16 prepositional. For syntax,
 * the germanslots helpers hand over one complement text at a time, and AdjectivePhrase sorts these
 * behind the lemma. Both classes send their comparison forms through GermanComparisonText, with a
 * different closing text. What is read or changed lives in the word, whose type is checked by a
 * cast before its own fields are used.
 */
#include "editing_german/editgermanadjective.h"

#include "editing_german/germandialogs.h"
#include "editing_german/germanslots.h"
#include "editing_german/germantext.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/adjective.h"

namespace {

// The adjective phrase's complements by role, in the order they are written.
struct AdjectivePhrase {
  // Each text carries a trailing blank, so the parts join without separators and a missing role
  // leaves no gap. "stolz" with the prepositional "auf etwas" gives "stolz auf etwas ", with the
  // blank at the end.
  CString accusative, dative, genitive, prepositional;
  void Add(int role, const CString& text) {
    switch (role) {
      case 2:
        accusative += text + " ";
        break;
      case 4:
        dative += text + " ";
        break;
      case 8:
        genitive += text + " ";
        break;
      case 16:
        prepositional += text + " ";
        break;
      default:
        break;  // counted, not written
    }
  }
  CString After(const CString& lemma) const {
    return lemma + " " + accusative + dative + genitive + prepositional;
  }
};

// The form inside a "ui(" notation: ui('form') or ui(form). A text too short to hold the
// wrapper is shown as it is.
CString UnwrapIrregular(const CString& text) {
  // ui('besser') has 12 characters, so Mid(4, 6) gives "besser"; ui(besser) has 10, and Mid(3, 6)
  // gives the same. The length is tested before the fourth character is read.
  const int n = text.GetLength();
  if (text.GetLength() > 3 && text[3] == '\'') return n >= 6 ? text.Mid(4, n - 6) : text;
  return n >= 4 ? text.Mid(3, n - 4) : text;
}

// Sets stored when there is a real form and never clears it, so one flag can serve both comparison
// forms. An unwrapped "ui(" form is returned as it is, without "am ", even for a superlative.
CString ShownForm(const CString& text, const CString& baseForm, bool superlative, bool& stored) {
  if (text.IsEmpty() || text == baseForm) return "-";
  stored = true;
  if (germantext::BeginsWith(text, "ui(")) return UnwrapIrregular(text);
  if (!superlative || germantext::BeginsWith(text, "am ")) return text;
  return "am " + text + "en";
}

}  // namespace

CString GermanComparisonText(const CString& baseForm, const CString& comparative,
                             const CString& superlative, const char* closing) {
  bool stored = false;
  const CString shownComparative = ShownForm(comparative, baseForm, false, stored);
  const CString shownSuperlative = ShownForm(superlative, baseForm, true, stored);
  // Tested only after both forms are built. "schön" with "schöner" and "schönst" gives " (schöner,
  // am schönsten" plus the closing; with the comparative alone, the second place shows "-".
  if (!stored) return "";
  return " (" + shownComparative + ", " + shownSuperlative + closing;
}

// ---------------------------------------------------------------- CEditGermanAdjective

CEditGermanAdjective::CEditGermanAdjective(CWord* word, CEditWord* sourceEditWord, int isTarget)
    : CEditAdjective(word, sourceEditWord, isTarget) {}

CString& CEditGermanAdjective::GetSyntaxText(CString& out) {
  AdjectivePhrase phrase;
  const bool used =
      germanslots::ForEachShownText(m_pWord, germanslots::SkipFrom::FirstOneFlag,
                                    [&](int code, const CString& text) { phrase.Add(code, text); });
  return out = used ? phrase.After(germanslots::PhraseLemma(*this, 0)) : CString();
}

// This adjective is the source here: it supplies the lemma, while the complement texts come from
// the links of the target word.
CString& CEditGermanAdjective::GetTransferSyntaxText(CWord* target, CString& out) {
  AdjectivePhrase phrase;
  const bool used = germanslots::ForEachLinkedText(
      target, true, [&](int code, const CString& text) { phrase.Add(code, text); });
  return out = used ? phrase.After(germanslots::PhraseLemma(*this, 0)) : CString();
}

CString& CEditGermanAdjective::MakeLemmaText(CString text, int flags, CString& out) {
  if (text == "jen") return out = "jener/jene/jenes";
  return CEditAdjective::MakeLemmaText(text, flags, out);
}

int CEditGermanAdjective::DefaultTargetComplement(int /*sourceCode*/, int rolesUsed,
                                                  CString& notation) {
  if (m_pWord == nullptr) return -1;
  const int own = m_pWord->GetSlotMask();
  const auto has = [own](int role) { return (own & role) != 0; };
  const auto free = [rolesUsed](int role) { return (rolesUsed & role) == 0; };
  // Two passes in the same order, accusative, dative, prepositional, genitive: first roles the
  // adjective has, then roles it lacks, each only if still unused. With own roles 4 and 16 and
  // role 4 used, the answer is 16. The comma expression sets notation and returns the number; with
  // all four used, the answer is -1 and notation stays unchanged.
  if (has(2) && free(2)) return notation = "acc", 2;
  if (has(4) && free(4)) return notation = "dat", 4;
  if (has(16) && free(16)) return notation = germanslots::FirstPrepositionalNotation(m_pWord), 16;
  if (has(8) && free(8)) return notation = "gen", 8;
  if (!has(2) && free(2)) return notation = "acc", 2;
  if (!has(4) && free(4)) return notation = "dat", 4;
  if (!has(16) && free(16)) return notation = "x", 16;
  if (!has(8) && free(8)) return notation = "gen", 8;
  return -1;
}

void CEditGermanAdjective::AddPlaceholderComplement(CString caseKeyword, CString preposition,
                                                    int /*isTarget*/) {
  if (m_pWord == nullptr) return;
  // A preposition decides the role alone, and the case keyword then travels with the slot. Without
  // one, a keyword other than the three known cases adds nothing.
  if (!preposition.IsEmpty()) {
    m_pWord->AddSlot(16, 0, "", "", preposition, caseKeyword, -1);
    return;
  }
  const int role = caseKeyword == "acc"   ? 2
                   : caseKeyword == "dat" ? 4
                   : caseKeyword == "gen" ? 8
                                          : 0;
  if (role != 0) m_pWord->AddSlot(role, 0, "", "", "", "", -1);
}

int CEditGermanAdjective::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  return OpenGermanAdjectiveDialog(this, parent, isTarget, uiOffset, extended);
}

// Only the postposed mark is taken over; comparison forms and slots stay as they are. Nothing
// happens unless both words are adjectives.
void CEditGermanAdjective::CopyAttributes(CWord* word) {
  auto* adjective = dynamic_cast<CAdjective*>(m_pWord);
  const auto* other = dynamic_cast<const CAdjective*>(word);
  if (adjective != nullptr && other != nullptr) adjective->m_Postposed = other->m_Postposed;
}

CString& CEditGermanAdjective::InflectionText(CString& out) {
  const auto* adjective = dynamic_cast<const CAdjective*>(m_pWord);
  if (adjective == nullptr) return out = "";
  return out = GermanComparisonText(adjective->m_BaseForm, adjective->m_Comparative,
                                    adjective->m_Superlative, ") ");
}

// ---------------------------------------------------------------- CEditGermanAdverb

CEditGermanAdverb::CEditGermanAdverb(CWord* word, CEditWord* sourceEditWord)
    : CEditAdverb(word, sourceEditWord) {}

CString& CEditGermanAdverb::InflectionText(CString& out) {
  const auto* adverb = dynamic_cast<const CAdverb*>(m_pWord);
  if (adverb == nullptr) return out = "";
  return out = GermanComparisonText(adverb->m_BaseForm, adverb->m_Comparative,
                                    adverb->m_Superlative, ")");
}
