/*
 * Gives English nouns and proper nouns their number and plural, their usage texts, their
 * complement slots and their dialogs. For a noun, the number kind and the plural field work as a
 * pair: SetDefaults fills them from a dictionary entry or a rule, SetPlural from typed input, and
 * MakeLemmaText, InflectionText and GetPluralText read them back. Usage texts come from sorting
 * the slot texts into groups around the lemma. Both fields live in the word behind m_pWord, which
 * is cast at each use: when the cast fails, setters change nothing and readers go on as for kind
 * 0.
 */
#include "editing_other/english/editenglishnoun.h"

#include "editing/usageslots.h"
#include "editing/wordsemtypes.h"
#include "editing_other/english/englishlookup.h"
#include "editing_other/english/englishnouncompldlg.h"
#include "editing_other/english/englishnounformsdlg.h"
#include "editing_other/english/englishpropernoundlg.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/noun.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

// String numbers of the number labels (plus the interface offset).
constexpr int kPluralLabel = 367;
constexpr int kSingularOnlyLabel = 368;
constexpr int kPluralOnlyLabel = 369;
constexpr int kSingularAndPluralLabel = 370;

CString Label(int id, int uiOffset) {
  CString text;
  text.LoadString(id + uiOffset);
  return text;
}

// The usage-text groups of a noun: genitives stand before the lemma, appositions and the
// rest after it.
struct NounGroups {
  // Each genitive ends with a blank and each other text begins with one, so Around can join the
  // groups without adding any: "s.o.'s" and "of s.th." around "fear" give "s.o.'s fear of s.th.".
  CString genitive, apposition, rest;
  void Add(int role, const CString& text) {
    // The role is tested before the ending, so an apposition stays behind the lemma even when its
    // text ends in 's.
    if (role == 0x4000) {
      apposition += " " + text;
    } else if (CLexTools::EndsWith(text.GetString(), "'s") ||
               CLexTools::EndsWith(text.GetString(), "'s)")) {
      genitive += text + " ";
    } else {
      rest += " " + text;
    }
  }
  CString Around(const CString& lemma) const { return genitive + lemma + apposition + rest; }
};

}  // namespace

// ---------------------------------------------------------------- CEditEnglishNoun

CEditEnglishNoun::CEditEnglishNoun(CWord* word, CEditWord* sourceEditWord, int isTarget)
    : CEditNoun(word, sourceEditWord, isTarget) {}

// Null when there is no word or it is not a CNoun; callers must test the result.
CNoun* CEditEnglishNoun::Noun() const { return dynamic_cast<CNoun*>(m_pWord); }

// The texts keep the order of the slots within each group. Without a single text the result is
// empty, so the bare lemma is never shown as a usage.
CString& CEditEnglishNoun::GetSyntaxText(CString& out) {
  NounGroups groups;
  bool collected = false;
  usageslots::ForEachShownSlot(m_pWord, [&](CComplementSlot* slot) {
    CString text;
    slot->GetDisplayText(text);
    // An empty text would leave a stray blank and would count as collected.
    if (text.IsEmpty()) return;
    groups.Add(slot->m_Code, text);
    collected = true;
  });
  if (!collected) return out = "";
  CString lemma;
  CreateLemma("", 1, 0, lemma);
  return out = groups.Around(lemma);
}

CString& CEditEnglishNoun::GetTransferSyntaxText(CWord* target, CString& out) {
  out = "";
  if (target == nullptr) return out;
  NounGroups groups;
  // The count returned here, not the content of the groups, decides whether there is anything to
  // show.
  const int counted = usageslots::ForEachLinkedSlot(
      target, [&](int role, const CString& text) { groups.Add(role, text); },
      {.passedSourceRole = 1});
  if (counted == 0) return out;
  CString lemma;
  CreateLemma("", 1, 0, lemma);
  return out = groups.Around(lemma);
}

// Replaces the slots instead of adding to them: mask 0 leaves the noun with none. For mask 0x12
// the plain "n" object is added first and the prepositional one second, and
// DefaultTargetComplement relies on that order when it looks for the second object slot.
void CEditEnglishNoun::SetComplementRoles(int mask) {
  if (m_pWord == nullptr) return;
  m_pWord->DeleteAllSlots();
  // A prepositional complement is a second object slot: the complement dialog gives it its
  // preposition, and the English noun then reports it as role 16.
  if (mask & 2) m_pWord->AddSlot(2, 0, "", "n", "", "", -1);
  if (mask & 0x10) m_pWord->AddSlot(2, 0, "", "", "", "", -1);
  if (mask & 0x4000) m_pWord->AddSlot(0x4000, 0, "", "", "", "", -1);
}

// Form 1 prefers the stored plural, form 2 ignores it and computes one, and every other value
// returns the text as given.
CString& CEditEnglishNoun::MakeLemmaText(CString text, int flags, CString& out) {
  const CNoun* noun = Noun();
  if (flags == 1 && noun != nullptr && !noun->m_PluralForm.IsEmpty()) {
    out = noun->m_PluralForm;
  } else if (flags == 1 || flags == 2) {
    CString head;
    GetHeadGroupText(head);
    // Without a head group the whole text is put into the plural.
    GetPlural(head.IsEmpty() ? text : head, out, 0);
  } else {
    out = text;
  }
  // Applies to all three branches: a form ending in two hyphens keeps one, so "self--" becomes
  // "self-".
  if (out.GetLength() >= 2 && EndsWith(out.GetString(), "--")) out = out.Left(out.GetLength() - 1);
  return out;
}

// Returns the role this noun offers for a source complement, or -1 when there is none; notation is
// left as it was for -1 and for an apposition. Roles the noun has are tried before roles it lacks,
// and a role in rolesUsed is not given twice. Source 2 on a noun with roles 2 and 16, with 2
// already used, skips the first row and gives 16 with the noun's own preposition.
int CEditEnglishNoun::DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) {
  if (m_pWord == nullptr) return -1;
  if (sourceCode == 0x4000) return 0x4000;
  const int own = m_pWord->GetSlotMask();
  // Only the low byte counts, so the apposition bit 0x4000 never marks a role as used.
  const int used = rolesUsed & 0xFF;
  const auto has = [own](int role) { return (own & role) != 0; };
  const auto free = [used](int role) { return (used & role) == 0; };
  // The preposition of a prepositional complement: the second object slot, else the first
  // role-16 slot.
  const CComplementSlot* prepSlot = m_pWord->FindSlot(2, 2);
  if (prepSlot == nullptr) prepSlot = m_pWord->FindSlot(16, 1);
  const auto withPrep = [&]() {
    notation = usageslots::PrepositionNotation(usageslots::PrepositionOf(prepSlot));
  };
  if (sourceCode == 2) {
    // The comma operator sets notation first and then returns the role after the comma; the rows
    // below work the same way.
    if (has(2) && free(2)) return notation = "x", 2;
    if (has(16) && free(16)) return withPrep(), 16;
    if (!has(2) && free(2)) return notation = "x", 2;
    if (!has(16) && free(16)) return notation = "pc(of)", 16;
  } else if (sourceCode == 16) {
    if (has(16) && free(16)) return withPrep(), 16;
    // A prepositional source on a noun that has just an object slot becomes an "of" phrase on role
    // 2. A noun with neither role gets "x" on role 16 from the next row.
    if (has(2) && free(2)) return notation = "pc(of)", 2;
    if (!has(16) && free(16)) return notation = "x", 16;
    if (!has(2) && free(2)) return notation = "pc(of)", 2;
  }
  // Reached for any other source code, or when roles 2 and 16 are both used, as with rolesUsed 18.
  return -1;
}

// A preposition takes precedence over the case keyword. "of" becomes an "n" object if the noun has
// no object slot yet; otherwise it is handled like other prepositions and gets a role-16 slot,
// unless one exists. Of the case keywords only "gen" adds a slot.
void CEditEnglishNoun::AddPlaceholderComplement(CString caseKeyword, CString preposition,
                                                int /*isTarget*/) {
  if (m_pWord == nullptr) return;
  if (!preposition.IsEmpty()) {
    if (preposition == "of" && m_pWord->FindSlot(2, 1) == nullptr)
      m_pWord->AddSlot(2, 0, "", "n", "", "", -1);
    else if (m_pWord->FindSlot(16, 1) == nullptr)
      m_pWord->AddSlot(16, 0, "", "", preposition, "", -1);
  } else if (caseKeyword == "gen") {
    m_pWord->AddSlot(2, 0, "", "n", "", "", -1);
  }
}

CString& CEditEnglishNoun::InflectionText(CString& out, int editable, int uiOffset) {
  const CNoun* noun = Noun();
  const int kind = noun != nullptr ? noun->m_Number : 0;
  CString lemma;
  switch (kind) {
    case 1:
      return out = Label(kSingularOnlyLabel, uiOffset);
    case 2:
      return out = Label(kPluralOnlyLabel, uiOffset);
    case 3:
      return out = Label(kSingularAndPluralLabel, uiOffset);
    case 5:
      // Lemma form 1 shows the stored irregular plural; the default branch uses form 2, which
      // computes the regular one.
      return out = Label(kPluralLabel, uiOffset) + ": " + CreateLemma("", 0, 1, lemma);
    default:
      // A regular plural is shown only where it can be edited.
      if (!editable) return out = "";
      return out = Label(kPluralLabel, uiOffset) + ": " + CreateLemma("", 0, 2, lemma);
  }
}

int CEditEnglishNoun::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  if (extended == 0)
    return RunWordDialog<CEnglishNounFormsDlg>(447 + uiOffset, parent, this, isTarget, uiOffset);
  return RunWordDialog<CEnglishNounComplDlg>((isTarget != 0 ? 474 : 461) + uiOffset, parent, this,
                                             isTarget, uiOffset);
}

// Kind and plural are copied together because the kind tells how the plural field is to be read.
// Complement slots are not touched.
void CEditEnglishNoun::CopyAttributes(CWord* word) {
  CNoun* noun = Noun();
  const auto* other = dynamic_cast<const CNoun*>(word);
  if (noun == nullptr || other == nullptr) return;
  noun->m_Number = other->m_Number;
  noun->m_PluralForm = other->m_PluralForm;
}

void CEditEnglishNoun::SetDefaults(int /*isTarget*/) {
  CNoun* noun = Noun();
  if (noun == nullptr) return;
  CString plural;
  int kind = 0;
  // An entry wins over the rules below. A typed plural such as "houses" can be found through its
  // base form and then gets kind 2 with an empty plural field.
  if (LookupNoun(noun->m_BaseForm, 1, &plural, &kind)) {
    noun->m_Number = kind;
    noun->m_PluralForm = plural;
  } else if (LemmaEndsWithDot()) {
    // An abbreviation serves singular and plural.
    noun->m_Number = 3;
    noun->m_PluralForm = noun->m_BaseForm;
  } else {
    // The plural field must be emptied for a regular noun, since MakeLemmaText would otherwise
    // prefer an old text in it to the computed plural.
    noun->m_Number = 4;
    noun->m_PluralForm = "";
  }
}

void CEditEnglishNoun::GetPluralText(CString& out) {
  const CNoun* noun = Noun();
  const int kind = noun != nullptr ? noun->m_Number : 0;
  // Kind 5 implies that noun is not null, because a failed cast gives kind 0. Kind 1, and kind 5
  // without a stored form, end in the empty text.
  if (kind == 5 && !noun->m_PluralForm.IsEmpty())
    out = noun->m_PluralForm;
  else if (kind == 2 || kind == 3)
    CreateLemma("", 0, 0, out);
  else if (kind == 0 || kind == 4)
    CreateLemma("", 0, 2, out);
  else
    out = "";
}

void CEditEnglishNoun::GetRegularPluralLemma(CString& out) { CreateLemma("", 0, 2, out); }

void CEditEnglishNoun::GetHeadGroupPlural(CString& out) {
  CString head;
  GetHeadGroupText(head);
  GetPlural(head, out, 0);
}

// A plural-only noun has no singular, so the text is empty.
void CEditEnglishNoun::GetSingularLemma(CString& out, int useText) {
  const CNoun* noun = Noun();
  if (noun != nullptr && noun->m_Number == 2)
    out = "";
  else
    CreateLemma("", useText, 0, out);
}

void CEditEnglishNoun::SetPlural(CString plural, int numberKind, int isTarget) {
  CNoun* noun = Noun();
  if (noun == nullptr) return;
  noun->m_Number = numberKind;
  noun->m_PluralForm = plural;
  // A single-word noun, or a plural typed as one word, is stored as typed. Otherwise only the head
  // part may be kept, since only the head of the lemma takes the plural and the other words would
  // appear twice.
  if (!IsMultiPart() || plural.Find(' ') < 0) return;
  // Position of the first segment flagged as head; the typed plural is expected to have its head
  // at the same position.
  int head = -1;
  for (int i = 0; i < noun->m_Segments.GetSize() && head < 0; ++i) {
    const auto* segment = dynamic_cast<const CMultiwordPart*>(noun->m_Segments.GetAt(i));
    if (segment != nullptr && (segment->m_Flags & kSegHead)) head = i;
  }
  CCollection parts;
  SplitSegments(&parts, plural, isTarget);
  // Without a head, or with fewer parts than the head's position, the whole text stays.
  if (head >= 0 && head < parts.GetSize()) {
    if (const auto* part = dynamic_cast<const CMultiwordPart*>(parts.GetAt(head)))
      noun->m_PluralForm = part->m_Text;
  }
  // The parts are released only here, after the head's text has been copied into the noun.
  parts.FreeAll();
}

void CEditEnglishNoun::SetForms(CString plural, int numberKind, int complementMask,
                                CString genericTerm, int isTarget) {
  // The slots are rebuilt from the mask after this, so earlier complements are lost; the semantic
  // types are replaced last.
  SetPlural(plural, numberKind, isTarget);
  SetComplementRoles(complementMask);
  if (m_pWord != nullptr) wordsemtypes::Replace(*m_pWord, genericTerm);
}

// The first dictionary with a match wins, so the order of EnglishDictionaries matters. numberKind
// may be null, but a null plural or an empty word gives 0 at once.
int CEditEnglishNoun::LookupNoun(CString word, int pos, CString* plural, int* numberKind) {
  if (word.IsEmpty() || plural == nullptr) return 0;
  int kind = 0;
  // The engine's base form is the same for every dictionary: asked once, when needed.
  std::optional<std::string> baseForm;
  for (const int dictionary : englishlookup::EnglishDictionaries()) {
    if (LookupNounInDict(word, pos, dictionary, *plural, kind, baseForm)) {
      if (numberKind != nullptr) *numberKind = kind;
      return 1;
    }
  }
  return 0;
}

namespace {

// Number kind and plural of a noun or proper-noun word; false for another word.
bool ReadNumber(CWord* word, CString& plural, int& numberKind) {
  if (const auto* noun = dynamic_cast<const CNoun*>(word)) {
    plural = noun->m_PluralForm;
    numberKind = noun->m_Number;
    return true;
  }
  if (const auto* proper = dynamic_cast<const CProperNoun*>(word)) {
    plural = proper->m_PluralForm;
    numberKind = proper->m_Number;
    return true;
  }
  // The outputs are untouched here, so callers may rely on them only after true.
  return false;
}

}  // namespace

int CEditEnglishNoun::LookupNounInDict(CString word, int pos, int dictionary, CString& plural,
                                       int& numberKind) {
  // This cache lasts for one call; a search through several dictionaries should use the overload
  // that shares it.
  std::optional<std::string> baseForm;
  return LookupNounInDict(word, pos, dictionary, plural, numberKind, baseForm);
}

int CEditEnglishNoun::LookupNounInDict(CString word, int pos, int dictionary, CString& plural,
                                       int& numberKind, std::optional<std::string>& baseForm) {
  if (englishlookup::FindEntryWord(word.GetString(), pos, dictionary, [&](CWord* found) {
        return found != nullptr && ReadNumber(found, plural, numberKind);
      }))
    return 1;
  // A typed plural of a known noun: the engine's base form has an entry whose plural is
  // unset or is the typed word. Empty when the engine knows none.
  if (!baseForm) {
    char text[LEX_MAX_BASE_FORM] = {};
    const bool known =
        GetLemma(static_cast<long>(GetTransHandle()), word.GetString(), text, 0) == 0;
    // An empty string, unlike an unset optional, records that the engine was asked in vain, so the
    // next dictionary does not ask again.
    baseForm = known ? std::string(text) : std::string();
  }
  if (baseForm->empty()) return 0;
  if (englishlookup::FindEntryWord(baseForm->c_str(), pos, dictionary, [&](CWord* found) {
        // Read into locals so that an entry that is turned down leaves the caller's outputs alone.
        CString storedPlural;
        int storedKind = 0;
        if (found == nullptr || !ReadNumber(found, storedPlural, storedKind)) return false;
        // A regular noun is stored without a plural, so an unset one has to count as a match;
        // otherwise "houses" would not be recognised through "house".
        return storedPlural.IsEmpty() || storedPlural.CompareNoCase(word) == 0;
      })) {
    plural = "";
    numberKind = 2;
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- CEditEnglishProperNoun

CEditEnglishProperNoun::CEditEnglishProperNoun(CWord* word, CEditWord* sourceEditWord)
    : CEditProperNoun(word, sourceEditWord) {}

// Unlike a noun, a proper noun shows its plural without a label, and any kind other than 1 and 2
// shows nothing unless editable.
CString& CEditEnglishProperNoun::InflectionText(CString& out, int editable, int uiOffset) {
  const auto* proper = dynamic_cast<const CProperNoun*>(m_pWord);
  const int kind = proper != nullptr ? proper->m_Number : 0;
  if (kind == 1) return out = Label(kSingularOnlyLabel, uiOffset);
  if (kind == 2) return out = Label(kPluralOnlyLabel, uiOffset);
  if (!editable) return out = "";
  return CreateLemma("", 0, 1, out);
}

int CEditEnglishProperNoun::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  const int templateId = extended != 0 && isTarget == 0 ? 530 : 522;
  return RunWordDialog<CEnglishProperNounDlg>(templateId + uiOffset, parent, this, isTarget,
                                              uiOffset);
}

void CEditEnglishProperNoun::SetDefaults(int /*isTarget*/) { SetNumber(3); }

void CEditEnglishProperNoun::SetNumber(int numberKind) {
  if (auto* proper = dynamic_cast<CProperNoun*>(m_pWord)) proper->m_Number = numberKind;
}

// SetNumber tolerates a missing word by itself; Replace takes a reference and needs the test.
void CEditEnglishProperNoun::SetNumberAndSemType(int numberKind, CString genericTerm) {
  SetNumber(numberKind);
  if (m_pWord != nullptr) wordsemtypes::Replace(*m_pWord, genericTerm);
}
