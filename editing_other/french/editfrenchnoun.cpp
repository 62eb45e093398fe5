/*
 * Builds the texts a French common noun shows and the values its dialogs start from. MakeLemmaText
 * is the centre: it turns the stored base form, class and plural into one requested form, with a
 * stored plural taking precedence over the inflection library. The two usage texts share one
 * scheme: they collect complement texts in NounUsageGroups, put the singular lemma in front, and
 * stay empty when no complement was counted. The methods hold no state of their own; they read and
 * write the fields of the wrapped word.
 */
#include "editing_other/french/editfrenchnoun.h"
#include "editing/usageslots.h"

#include "editing_other/french/frenchnouncompldlg.h"
#include "editing_other/french/frenchnoundlg.h"
#include "editing_other/french/frenchnounshared.h"
#include "editing_other/french/frenchrules.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/noun.h"
#include "platform/hostlibs/flexa/flexa.h"

namespace {

constexpr int kRoleApposition = 0x4000;

// The two groups of a noun's usage text; each text gets a blank before it.
struct NounUsageGroups {
  // Joined directly behind the lemma and kept exactly as delivered, without undoubling its quotes.
  CString apposition;
  CString rest;
  // Number of complements shown; zero makes the whole usage text empty instead of a bare lemma.
  // Add does not raise it, so the caller has to.
  int counted = 0;

  // Sorting into two strings puts appositions ahead of the other complements whatever the order of
  // the slots, while the order inside each group is kept.
  void Add(CLexTools& tools, int role, const CString& text) {
    if (role == kRoleApposition) {
      apposition += " " + text;
    } else {
      CString plain;
      tools.UndoubleQuotes(text, plain);
      rest += " " + plain;
    }
  }
};

}  // namespace

CEditFrenchNoun::CEditFrenchNoun(CWord* word, CEditWord* sourceEditWord, int isTarget)
    : CEditNoun(word, sourceEditWord, isTarget) {}

// The cast is unchecked, so the wrapped word has to be a CNoun.
CNoun* CEditFrenchNoun::Noun() const { return static_cast<CNoun*>(m_pWord); }

int CEditFrenchNoun::GetGender() { return Noun()->m_Gender; }

CString& CEditFrenchNoun::GetSingularLemma(CString& out, int useText) {
  return CreateLemma("", useText, 0, out);
}

CString& CEditFrenchNoun::GetPluralForm(CString& out) {
  CNoun* noun = Noun();
  // The stored plural is tested before the number, so it is returned even for a noun marked
  // singular only.
  if (!noun->m_PluralForm.IsEmpty()) return out = noun->m_PluralForm;
  if (noun->m_Number == 1) return out = "";
  return CreateLemma("", 1, 1, out);
}

CString& CEditFrenchNoun::GetSyntaxText(CString& out) {
  NounUsageGroups groups;
  usageslots::ForEachShownSlot(m_pWord, [&](CComplementSlot* slot) {
    CString text;
    slot->GetDisplayText(text);
    // Left uncounted, so a noun whose slots all have empty texts gets no usage text.
    if (text.IsEmpty()) return;
    groups.Add(*this, slot->m_Code, text);
    ++groups.counted;
  });
  if (groups.counted == 0) return out = "";
  CString lemma;
  CreateLemma("", 1, 0, lemma);
  return out = lemma + groups.apposition + groups.rest;
}

// The lemma is this noun's, the complements come from the slots linked to target. The walk itself
// returns the count, so the callback does not add to it.
CString& CEditFrenchNoun::GetTransferSyntaxText(CWord* target, CString& out) {
  NounUsageGroups groups;
  groups.counted = usageslots::ForEachLinkedSlot(
      target, [&](int role, const CString& text) { groups.Add(*this, role, text); });
  if (groups.counted == 0) return out = "";
  CString lemma;
  CreateLemma("", 1, 0, lemma);
  return out = lemma + groups.apposition + groups.rest;
}

CString& CEditFrenchNoun::MakeLemmaText(CString, int flags, CString& out) {
  CNoun* noun = Noun();
  int number = 1;
  int gender = noun->m_Gender;
  CString className = noun->m_InflectionClass;
  if (flags == 16) {
    gender = 2;
  } else if (flags == 2) {
    number = 2;
    className.Empty();
  } else if (flags == 1) {
    number = 2;
  }
  // Holds for flags 1 and 2 alike: a stored plural wins even where the library's default class was
  // asked for. Flag 16 keeps number 1 and passes by.
  if (number == 2 && !noun->m_PluralForm.IsEmpty()) return out = noun->m_PluralForm;
  // The class object keeps the noun's own gender, also for the feminine form.
  const bool irregular = !noun->m_PluralForm.IsEmpty();
  CFFlexClass flexClass(noun->m_Gender, irregular ? CString("irreg") : className);
  // Only singular forms get here with a stored plural, since plural requests have already returned
  // it. The class "irreg" takes the place of the stored class, and the plural goes along as the
  // second stem.
  if (irregular) flexClass.AddSecstem(noun->m_PluralForm, "pl");
  CFFlexSpec spec(0, 0, 0, number, gender, 0, 0, 0, 0, 0);
  CString form;
  fnoun(&flexClass, &spec, noun->m_BaseForm, form);
  return out = form;
}

// Prefers a prepositional slot the noun already has and no earlier complement took, with that
// slot's preposition; failing that, it opens a slot the noun lacks, with a fallback notation. For
// source role 2, slot mask 0x10 and roles used 0x10, slot 16 is taken, so the result is 32 with
// "pc('de')". With no place left it returns -1 and leaves notation untouched, as it also does for
// an apposition.
int CEditFrenchNoun::DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) {
  if (sourceCode == kRoleApposition) return kRoleApposition;
  if (sourceCode != 2 && sourceCode != 16) return -1;
  const int t = m_pWord->GetSlotMask();
  const int m = rolesUsed & 0xFF;
  if ((t & 0x10) && !(m & 0x10)) {
    notation = usageslots::PrepositionNotation(usageslots::PrepositionOfSlot(m_pWord, 1));
    return 16;
  }
  if ((t & 0x20) && !(m & 0x20)) {
    notation = usageslots::PrepositionNotation(usageslots::PrepositionOfSlot(m_pWord, 2));
    return 32;
  }
  const char* fallback = sourceCode == 2 ? "pc('de')" : "x";
  if (!(t & 0x10) && !(m & 0x10)) {
    notation = fallback;
    return 16;
  }
  if (!(t & 0x20) && !(m & 0x20)) {
    notation = fallback;
    return 32;
  }
  return -1;
}

CString& CEditFrenchNoun::InflectionText(CString& out, int editable, int uiOffset) {
  CNoun* noun = Noun();
  const bool showPlural = !noun->m_PluralForm.IsEmpty() || !noun->m_InflectionClass.IsEmpty() ||
                          editable || noun->m_Number == 4;
  CString plural;
  // For numbers 1 to 3 the plural stays empty even when showPlural is set.
  if (showPlural && noun->m_Number != 1 && noun->m_Number != 2 && noun->m_Number != 3)
    GetPluralForm(plural);
  return out = frenchnoun::InflectionText(*this, noun->m_Gender, noun->m_Number, plural, showPlural,
                                          uiOffset);
}

int CEditFrenchNoun::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  const bool proper = m_pWord != nullptr && m_pWord->IsProperName() != 0;
  if (!proper && extended != 0)
    return RunWordDialog<CFrenchNounComplDlg>((isTarget != 0 ? 552 : 553) + uiOffset, parent, this,
                                              isTarget, uiOffset);
  const int templateId = proper && extended != 0 && isTarget == 0 ? 555 : 550;
  return RunWordDialog<CFrenchNounDlg>(templateId + uiOffset, parent, this, isTarget, 1, uiOffset);
}

CString& CEditFrenchNoun::AppendModifier(CString text, int flags, int, CString& out) {
  // Forms 1 and 2 have one of the low bits set and need the plural; 16 & 3 is 0, so the feminine
  // singular takes the text unchanged. A plural-only noun needs the agreeing plural in every form.
  // Both branches append to out and do not replace it.
  if (!(flags & 3) && Noun()->m_Number != 2) return out += text;
  return out += frenchrules::AgreeingPartPlural(text);
}

void CEditFrenchNoun::CopyAttributes(CWord* word) {
  // A null word or one of another class gives a null pointer here, and the noun stays as it was.
  const CNoun* other = dynamic_cast<CNoun*>(word);
  if (!other) return;
  CNoun* noun = Noun();
  noun->m_Gender = other->m_Gender;
  noun->m_InflectionClass = other->m_InflectionClass;
  noun->m_PluralForm = other->m_PluralForm;
  noun->m_Number = other->m_Number;
}

// The guess needs the full base form, so it runs before the final "e" is cut: "voisine" with class
// "adf" and gender 2 is stored as "voisin". The old class is overwritten by whatever the guess
// returns.
void CEditFrenchNoun::SetDefaults(int) {
  CNoun* noun = Noun();
  int gender = noun->m_Gender;
  CString inflectionClass;
  CString plural = noun->m_PluralForm;
  frenchnoun::GuessDefaults(*this, noun->m_BaseForm, gender, inflectionClass, plural);
  noun->m_Gender = gender;
  // The base form of a noun inflected like an adjective is its masculine stem.
  if (inflectionClass == "adf" && gender != 3 && !noun->m_BaseForm.IsEmpty() &&
      noun->m_BaseForm.Right(1) == "e")
    noun->m_BaseForm = frenchrules::CutRight(noun->m_BaseForm, 1);
  noun->m_InflectionClass = inflectionClass;
  noun->m_PluralForm = plural;
}
