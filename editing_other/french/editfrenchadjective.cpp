/*
 * Edits a French adjective's forms and position, and produces the texts shown for it. SetForms
 * reduces the entered forms to a class plus the exceptions that cannot be derived. The two syntax
 * texts collect complements from different slots into the same groups, which are joined behind the
 * lemma. DefaultTargetComplement proposes which complement of the translation should answer one of
 * the source word, given the roles already taken.
 */
#include "editing_other/french/editfrenchadjective.h"
#include "editing/usageslots.h"

#include "editing_other/french/frenchadjectivecompldlg.h"
#include "editing_other/french/frenchadjectivedlg.h"
#include "editing_other/french/frenchrules.h"
#include "lexicon/complements/complementslot.h"
#include "platform/hostlibs/flexa/flexa.h"
#include "wordclasses/french/words/frenchadjective.h"

namespace {

constexpr int kStringBeforeNoun = 458;
constexpr int kStringMayStandBefore = 459;
constexpr int kStringAfterNoun = 460;

// The three groups of an adjective's usage text; other roles count but add nothing.
struct AdjectiveUsageGroups {
  CString objects;
  CString indirect;
  CString prepositional;
  // Kept apart from the texts because a slot whose role adds nothing still counts: the result is
  // then the bare lemma instead of an empty text.
  int counted = 0;

  // Each piece brings its own leading space, so Join needs no separators, and the output order is
  // objects, indirect, prepositional, whatever order the slots come in.
  void Add(CLexTools& tools, int role, const CString& text) {
    if (role == 2) {
      objects += " " + text;
    } else if (role == 4) {
      indirect += " " + text;
    } else if (role == 16) {
      CString plain;
      tools.UndoubleQuotes(text, plain);
      prepositional += " " + plain;
    }
  }
  CString Join(const CString& lemma) const { return lemma + objects + indirect + prepositional; }
};

}  // namespace

CEditFrenchAdjective::CEditFrenchAdjective(CWord* word, CEditWord* sourceEditWord, int isTarget)
    : CEditAdjective(word, sourceEditWord, isTarget) {}

// The cast is unchecked, so this class must wrap nothing but a CFrenchAdjective.
CFrenchAdjective* CEditFrenchAdjective::Adjective() const {
  return static_cast<CFrenchAdjective*>(m_pWord);
}

int CEditFrenchAdjective::GetPosition() { return Adjective()->m_Preposed; }

void CEditFrenchAdjective::GetForms(CString& masculine, CString& feminine,
                                    CString& masculinePlural) {
  Adjective()->GetForms(masculine, feminine, masculinePlural);
}

int CEditFrenchAdjective::DeriveInflectionType(CString masculine, CString feminine,
                                               CString masculinePlural) {
  return frenchrules::AdjectiveInflectionType(masculine, feminine, masculinePlural);
}

void CEditFrenchAdjective::SetForms(CString masculine, CString feminine, CString masculinePlural,
                                    int position) {
  CFrenchAdjective* adjective = Adjective();
  adjective->m_Preposed = position;
  if (masculine.CompareNoCase(adjective->m_BaseForm) != 0) {
    // An alternative masculine (bel beside beau): the forms are read from the base form.
    adjective->m_MasculineForm = masculine;
    masculine = adjective->m_BaseForm;
  } else {
    adjective->m_MasculineForm.Empty();
  }
  // Has to follow the swap above: for base "beau" with the masculine "bel", the class is derived
  // from "beau".
  adjective->m_FormClass = DeriveInflectionType(masculine, feminine, masculinePlural);
  // In these two classes the feminine is not kept separately, so one left from earlier forms is
  // cleared.
  if (adjective->m_FormClass == 5 || adjective->m_FormClass == 6) {
    adjective->m_FeminineForm.Empty();
    return;
  }
  CString defaultFeminine;
  // The feminine is stored only if it departs from the library's default for the masculine. If
  // that default for "grand" is "grande", entering "grande" leaves the field empty; clearing it
  // also removes an exception stored earlier.
  crDefaultAdjFemForm(masculine, defaultFeminine, 1);
  if (feminine.CompareNoCase(defaultFeminine) != 0)
    adjective->m_FeminineForm = feminine;
  else
    adjective->m_FeminineForm.Empty();
}

CString& CEditFrenchAdjective::ExtraSyntaxText(CString& out, int isTarget, int editable,
                                               int uiOffset) {
  out.Empty();
  // An id of 0 means no text. A preposed adjective gets its string whether or not the view is
  // editable; any other gets one only in an editable view.
  int id = 0;
  if (Adjective()->m_Preposed)
    id = isTarget ? kStringBeforeNoun : kStringMayStandBefore;
  else if (editable)
    id = kStringAfterNoun;
  if (id != 0) out.LoadString(id + uiOffset);
  return out;
}

int CEditFrenchAdjective::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  if (extended == 0)
    return RunWordDialog<CFrenchAdjectiveDlg>(551 + uiOffset, parent, this, isTarget, uiOffset);
  return RunWordDialog<CFrenchAdjectiveComplDlg>((isTarget != 0 ? 890 : 106) + uiOffset, parent,
                                                 this, isTarget, uiOffset);
}

CString& CEditFrenchAdjective::InflectionText(CString& out) {
  const CFrenchAdjective* adjective = Adjective();
  const auto orDash = [](const CString& text) { return text.IsEmpty() ? CString("-") : text; };
  out.Empty();
  // One filled form is enough to show the pair, with a dash for the other: an alternative
  // masculine alone gives " (bel, -) ".
  if (!adjective->m_MasculineForm.IsEmpty() || !adjective->m_FeminineForm.IsEmpty())
    out =
        " (" + orDash(adjective->m_MasculineForm) + ", " + orDash(adjective->m_FeminineForm) + ") ";
  if (!adjective->m_Comparative.IsEmpty() || !adjective->m_Superlative.IsEmpty()) {
    const CString degrees =
        "(" + orDash(adjective->m_Comparative) + ", " + orDash(adjective->m_Superlative) + ") ";
    // The first pair already ends in a space, so the degrees need a leading one only when they
    // stand alone.
    out = out.IsEmpty() ? " " + degrees : out + degrees;
  }
  return out;
}

CString& CEditFrenchAdjective::GetSyntaxText(CString& out) {
  AdjectiveUsageGroups groups;
  usageslots::ForEachShownSlot(m_pWord, [&](CComplementSlot* slot) {
    // Slots without a code or without text are passed over before counting, so an adjective with
    // nothing to show gives an empty text, not its lemma.
    if (slot->m_Code == 0) return;
    CString text;
    slot->GetDisplayText(text);
    if (text.IsEmpty()) return;
    ++groups.counted;
    groups.Add(*this, slot->m_Code, text);
  });
  if (groups.counted == 0) return out = "";
  CString lemma;
  CreateLemma("", 0, 0, lemma);
  return out = groups.Join(lemma);
}

CString& CEditFrenchAdjective::GetTransferSyntaxText(CWord* target, CString& out) {
  AdjectiveUsageGroups groups;
  groups.counted = usageslots::ForEachLinkedSlot(
      target, [&](int role, const CString& text) { groups.Add(*this, role, text); },
      {.passedOwnRole = 0});
  if (groups.counted == 0) return out = "";
  CString lemma;
  CreateLemma("", 0, 0, lemma);
  return out = groups.Join(lemma);
}

// Tries the steps of an order string and takes the first whose role is unused. Steps a, b and c
// use a complement the translation already has; d, e and f propose one it lacks. For source code 2
// and a translation with only slot 16, a fails and b returns 16 with that slot's preposition. With
// none of these slots, d returns 4 and "dat", or, if 4 is taken, e returns 16 and "pc('pour')".
int CEditFrenchAdjective::DefaultTargetComplement(int sourceCode, int rolesUsed,
                                                  CString& notation) {
  const char* order = nullptr;
  CString fallback;
  switch (sourceCode) {
    case 2:
      order = "abcdef";
      fallback = "pc('pour')";
      break;
    case 4:
      order = "abcdef";
      // The escape is the single byte for a with a grave accent in Windows-1252, so the literal
      // does not depend on the encoding of the source file.
      fallback = "pc('\xE0')";
      break;
    case 8:
      order = "abcdef";
      fallback = "pc('de')";
      break;
    case 16:
    case 32:
      // b, c, a, then the free prepositional roles with "x", then d.
      order = "bcaefd";
      // A prepositional source complement looks for prepositional slots first and falls back on
      // the dative last; without any of these slots the first proposal is 16 with "x".
      fallback = "x";
      break;
    default:
      return -1;
  }
  const int t = m_pWord->GetSlotMask();
  // Only the low eight bits count as used roles; higher flags in rolesUsed are ignored.
  const int m = rolesUsed & 0xFF;
  const auto has = [t](int role) { return (t & role) != 0; };
  const auto free = [m](int role) { return (m & role) == 0; };
  for (const char* step = order; *step; ++step) {
    CString text;
    int role = -1;
    switch (*step) {
      case 'a':
        // The comma joins both assignments into the one statement governed by the if, so text and
        // role are set together or not at all.
        if (has(4) && free(4)) text = "dat", role = 4;
        break;
      case 'b':
        if (has(0x10) && free(0x10))
          text = usageslots::PrepositionNotation(usageslots::PrepositionOfSlot(m_pWord, 1)),
          role = 16;
        break;
      case 'c':
        if (has(0x20) && free(0x20))
          text = usageslots::PrepositionNotation(usageslots::PrepositionOfSlot(m_pWord, 2)),
          role = 32;
        break;
      case 'd':
        if (!has(4) && free(4)) text = "dat", role = 4;
        break;
      case 'e':
        if (!has(0x10) && free(0x10)) text = fallback, role = 16;
        break;
      case 'f':
        if (!has(0x20) && free(0x20)) text = fallback, role = 32;
        break;
    }
    // notation is written only here, so a caller that gets -1 finds it unchanged.
    if (role >= 0) {
      notation = text;
      return role;
    }
  }
  return -1;
}

CEditFrenchAdverb::CEditFrenchAdverb(CWord* word, CEditWord* sourceEditWord)
    : CEditAdverb(word, sourceEditWord) {}
