// Storing the forms typed in the French noun dialogs: masculine singular, feminine singular
// and plural become the gender, number kind, inflection class and irregular plural of the
// noun, and for a multi-word common noun the flags of the parts that agree with the head.

#include <memory>
#include <new>
#include <string>

#include "editing/wordsemtypes.h"
#include "editing_other/french/editfrenchnoun.h"
#include "editing_other/french/frenchnounshared.h"
#include "editing_other/french/frenchrules.h"
#include "lexicon/records/collections.h"
#include "lexicon/words/noun.h"
#include "wordclasses/french/words/frenchadjective.h"
#include "wordclasses/french/words/frenchnoun.h"

namespace {

// Assigned as a whole, so it replaces whatever flags a part had; the irregular case in
// MarkAgreeingParts clears kSegEnding only.
constexpr int kAgreeing = kSegEnding | kSegPlain;
constexpr int kFrenchLanguage = 4;
constexpr int kSystemDictionary = 63;
constexpr int kFrenchGermanPair = 7;
constexpr int kFormBufferSize = 1024;

// The cast is unchecked, and i must lie below the segment count.
CMultiwordPart* Segment(CWord* word, int i) {
  return static_cast<CMultiwordPart*>(word->m_Segments.GetAt(i));
}

// An existing adjective entry one of whose forms is text.
bool FindAdjective(const CString& text, CString& masculine, CString& feminine, CString& plural) {
  if (text.GetLength() >= kFormBufferSize) return false;  // no headword is that long
  char buffer[kFormBufferSize] = {};
  // The copy adds no terminator; the zeroed buffer and the length test above guarantee one.
  text.str().copy(buffer, kFormBufferSize - 1);
  return CFrenchAdjective::FindExistingAdjective(buffer, kSystemDictionary, kFrenchGermanPair,
                                                 masculine, feminine, plural) != 0;
}

}  // namespace

// Tries the simplest outcome first: unchanged forms, then whatever StoreNumberKind settles alone,
// and only then the marking of parts and an inflection class.
void CEditFrenchNoun::SetNounForms(int gender, CString masculine, CString feminine, CString plural,
                                   int translationFlag) {
  CNoun* noun = Noun();
  CString hm;
  CString hf;
  CString hp;
  GetHeadPartOf(masculine, translationFlag, hm);
  GetHeadPartOf(feminine, translationFlag, hf);
  GetHeadPartOf(plural, translationFlag, hp);
  // Only the gender is stored here; number kind, class and plural form stay as they are.
  if (KeepsStoredPlural(masculine, feminine, plural, translationFlag)) {
    noun->m_Gender = gender;
    return;
  }
  // A true result means the forms are fully recorded, so no parts are marked and no class is
  // derived.
  if (frenchnoun::StoreNumberKind(gender, hm, hp, masculine, feminine, plural, noun->m_Gender,
                                  noun->m_Number, noun->m_InflectionClass, noun->m_PluralForm))
    return;
  // A typed plural that drops the complement (" de ...") cannot be matched part by part.
  const bool dropsComplement =
      (masculine.Find(" de ") >= 0 || feminine.Find(" de ") >= 0) && plural.Find(" de ") < 0;
  // Runs before the class is derived because it may replace hp with the whole plural. For "chef de
  // gare" the plural "chefs de gare" is compared part by part, while "chefs" alone skips this
  // step.
  if (noun->m_Segments.GetSize() > 0 && !dropsComplement)
    MarkAgreeingParts(gender, masculine, feminine, plural, translationFlag, hp);
  DeriveInflectionClass(hm, hf, hp, plural);
}

// True only for number kinds 4 and 5 with the plural unchanged and each singular either unchanged
// or left empty. With kind 5 and "ciel", no feminine and "cieux" stored, the same input returns
// true; typing "ciels" returns false and the forms are worked out anew.
bool CEditFrenchNoun::KeepsStoredPlural(const CString& masculine, const CString& feminine,
                                        const CString& plural, int translationFlag) {
  // A noun with a plural of its own whose plural equals its singular ("héros") would be
  // read as one form for both numbers: the forms it already has keep the record it has.
  const CNoun* noun = Noun();
  if (noun->m_Number != 4 && noun->m_Number != 5) return false;
  CString storedMasculine, storedFeminine, storedPlural;
  CreateLemma("", translationFlag, 0, storedMasculine);
  CreateLemma("", translationFlag, 16, storedFeminine);
  GetPluralForm(storedPlural);
  const bool masculineKept = masculine.IsEmpty() || masculine == storedMasculine;
  const bool feminineKept = feminine.IsEmpty() || feminine == storedFeminine;
  return masculineKept && feminineKept && plural == storedPlural;
}

// Splits the typed plural into segments like the noun's own and compares them by index. Parts that
// change as adjectives do are flagged as agreeing; hp becomes the whole plural when a part does
// not follow a known adjective or the plain "s".
void CEditFrenchNoun::MarkAgreeingParts(int gender, const CString& masculine,
                                        const CString& feminine, const CString& plural,
                                        int translationFlag, CString& hp) {
  // If either allocation fails, the parts stay unmarked and the caller still derives a class. Both
  // objects are declared before pluralEdit, which keeps a raw pointer to the noun and so must be
  // destroyed first.
  std::unique_ptr<CFrenchNoun> pluralNoun(new (std::nothrow) CFrenchNoun);
  std::unique_ptr<CFrenchAdjective> adjective(new (std::nothrow) CFrenchAdjective);
  if (!pluralNoun || !adjective) return;
  pluralNoun->m_Language = kFrenchLanguage;
  adjective->m_Language = kFrenchLanguage;
  pluralNoun->m_Lemma = plural;
  CEditFrenchNoun pluralEdit(pluralNoun.get(), nullptr, translationFlag);
  pluralEdit.BuildSegments(translationFlag);
  pluralEdit.SetHeadSegment(-1, translationFlag);

  CWord* word = Noun();
  const int count = word->m_Segments.GetSize();
  // With different part counts, equal indexes would no longer mean corresponding parts.
  if (pluralNoun->m_Segments.GetSize() != count) return;
  CString h;
  GetHeadPartOf(masculine.IsEmpty() ? feminine : masculine, translationFlag, h);
  for (int i = 0; i < count; ++i) {
    CMultiwordPart* segment = Segment(word, i);
    const CString& text = segment->m_Text;
    const CString& pluralText = Segment(pluralNoun.get(), i)->m_Text;
    // The head is covered by the inflection class, and a part that is the same in both numbers
    // needs no flag.
    if (text == h || text == pluralText) continue;
    adjective->m_Lemma = text;
    CString foundMasculine;
    CString foundFeminine;
    CString foundPlural;
    if (FindAdjective(text, foundMasculine, foundFeminine, foundPlural)) {
      // Gender 1 compares with the adjective's found plural, gender 2 with its feminine plus "s":
      // a found feminine "grande" agrees with "grandes". A known adjective that does not match
      // keeps its flags and leaves hp alone.
      const bool agrees = (gender == 1 && pluralText == foundPlural) ||
                          (gender == 2 && pluralText == foundFeminine + "s");
      if (agrees && translationFlag == 0) segment->m_Flags = kAgreeing;
    } else if (CFrenchAdjective::IsBaseFormCandidate(pluralText, 0, 0, text)) {
      // A source word gets the flags. For a translation the typed singular is stored as the lemma
      // instead, the masculine if there is one.
      if (translationFlag == 0)
        segment->m_Flags = kAgreeing;
      else
        word->m_StoredLemma = masculine.IsEmpty() ? feminine : masculine;
      hp = plural;
    } else if (text + "s" != pluralText && translationFlag == 0) {
      // Neither an adjective nor a regular plural: the whole plural is irregular.
      segment->m_Flags &= ~kSegEnding;
      hp = plural;
      break;
    }
  }
}

// Compares the typed plural with the one the word forms by default, ignoring case. A match needs
// no plural class, a known shape gets its class, and the rest is stored as irregular.
void CEditFrenchNoun::DeriveInflectionClass(CString hm, CString hf, CString hp, CString plural) {
  CNoun* noun = Noun();
  CString defaultPlural;
  CreateLemma("", 1, 2, defaultPlural);
  if (plural.CompareNoCase(defaultPlural) == 0) {
    // With "marchand" and "marchande" the feminine is the masculine plus "e", which gives "adf";
    // any other feminine gives an empty class.
    noun->m_InflectionClass = hf.CompareNoCase(hm + "e") == 0 ? "adf" : "";
    return;
  }
  noun->m_InflectionClass = frenchrules::PluralShapeClass(hm, hp);
  if (noun->m_InflectionClass.IsEmpty()) {
    noun->m_InflectionClass = "irreg";
    noun->m_Number = 5;
    // Keeps the whole typed plural, whereas the proper noun keeps only its head part.
    noun->m_PluralForm = plural;
  }
}

void CEditFrenchNoun::SetNounFormsAndFrame(int gender, CString masculine, CString feminine,
                                           CString plural, int complementMask, CString genericTerm,
                                           int translationFlag) {
  SetNounForms(gender, masculine, feminine, plural, translationFlag);
  SetComplementRoles(complementMask);
  // Called with an empty term too, as the transfer dialog passes one.
  wordsemtypes::Replace(*m_pWord, genericTerm);
}

// Follows the common noun's path without the test for unchanged forms and without marking parts,
// so hp reaches the class as the head of the typed plural.
void CEditFrenchProperNoun::SetNounForms(int gender, CString masculine, CString feminine,
                                         CString plural, int translationFlag) {
  CProperNoun* noun = ProperNoun();
  CString hm;
  CString hf;
  CString hp;
  GetHeadPartOf(masculine, translationFlag, hm);
  GetHeadPartOf(feminine, translationFlag, hf);
  GetHeadPartOf(plural, translationFlag, hp);
  if (frenchnoun::StoreNumberKind(gender, hm, hp, masculine, feminine, plural, noun->m_Gender,
                                  noun->m_Number, noun->m_InflectionClass, noun->m_PluralForm))
    return;
  DeriveInflectionClass(hm, hf, hp, plural);
}

void CEditFrenchProperNoun::DeriveInflectionClass(CString hm, CString hf, CString hp,
                                                  CString plural) {
  CProperNoun* noun = ProperNoun();
  // The regular plural is built here from the masculine head: "Allemand" expects "Allemands", and
  // the feminine "Allemande" then gives "adf".
  if (plural.CompareNoCase(hm + "s") == 0) {
    noun->m_InflectionClass = hf.CompareNoCase(hm + "e") == 0 ? "adf" : "";
    return;
  }
  noun->m_InflectionClass = frenchrules::PluralShapeClass(hm, hp);
  // No known shape: number kind 5 marks a plural that is stored instead of derived.
  if (noun->m_InflectionClass.IsEmpty()) {
    noun->m_InflectionClass = "irreg";
    noun->m_Number = 5;
    noun->m_PluralForm = hp;
  }
}

void CEditFrenchProperNoun::SetNounFormsAndGenericTerm(int gender, CString masculine,
                                                       CString feminine, CString plural,
                                                       CString genericTerm, int translationFlag) {
  SetNounForms(gender, masculine, feminine, plural, translationFlag);
  wordsemtypes::Replace(*m_pWord, genericTerm);
}
