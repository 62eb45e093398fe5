#pragma once
// What the twenty language word classes (German, English, French and Spanish nouns, proper
// nouns, verbs, adjectives and adverbs) share in their slot-code, frame, syntax-part and
// feature operations. Each class picks the rules of its row; the texts are those the
// dictionary engine's transfer notation expects.
//
// Role codes are single bits: 16 comp, 32 a second comp, 2 obj, 1024 rflx, 2048 a
// reflexive whose values include code 115.

#include <new>
#include <string>

#include "platform/classlib/cstring.h"

class CComplementSlot;
class CConditionDescriber;
class CSyntaxPart;
class CWord;
struct sourcepart;
struct transpart;

namespace familyslots {

// A new object of a language class, or null when it cannot be allocated: the factory slots
// of the word classes hand allocation failure to their callers as null.
template <class T>
T* NewOrNull() {
  return new (std::nothrow) T;
}

// Language codes of the family.
constexpr int kGerman = 0;
constexpr int kEnglish = 1;
constexpr int kSpanish = 2;
constexpr int kFrench = 4;

// The complement objects of a language (the language's makers), null when they cannot be
// allocated. partOfSpeech: 1 noun, 3 verb, 4 adjective, 5 adverb.
CComplementSlot* NewSlotOrNull(int language, int partOfSpeech);
CSyntaxPart* NewSyntaxPartOrNull(int language);
CConditionDescriber* NewDescriberOrNull(int language);

// Replaces word's complement slots by copies of other's, then its syntax parts, each copy
// made by word's own factories. other is only read.
void CopyFrame(CWord& word, const CWord& other);

// 1 when the word has an owner (the source word of its transfer) of language French.
int OwnerIsFrench(const CWord& word);

// The role code of the slot at index: 0 outside the slot list; a slot of role 16 reports
// 32 when an earlier slot also has role 16.
int SlotCodeWithSecondComplement(const CWord& word, int index);
// 1 when a slot before index has role.
int EarlierSlotHasRole(const CWord& word, int index, int role);

// The complement frame of the French and Spanish verbs: the slot notations in slot order,
// "rflx1(a)" written "rflx1"; one slot alone, more as "[a,b|c]", none as the empty field.
// 0, or -1 when the list does not fit @608 (the field is then left as it was).
int FillJoinedFrame(const CWord& word, sourcepart* record);

// The syntax-part list of a verb that keeps "n": each part's type text, an empty one
// written "x", "del" written "e" when delBecomesE; one part alone, more as "[a,b|c]".
CString& VerbSyntaxPartsText(const CWord& word, bool delBecomesE, CString& out);

// "xf(ts(T))", or "xf(ts(T) & extra)" when extra is not empty.
std::string TsFeature(const CString& text, const char* extra);

// Writes syntaxParts into @597 and features into @698; 0, or -1 when either does not fit
// (then neither field is changed).
int PutFeatures(transpart* record, const std::string& syntaxParts, const std::string& features);

// The French and Spanish verbs' features from their syntax-part list T: @597 empty, @698
// "xf(ts(T) & etre_verb)" or "xf(etre_verb)" for a "be" perfect, else "xf(ts(T))" or empty.
int PutRomanceVerbFeatures(transpart* record, const CString& text, int beAuxiliary);

}  // namespace familyslots
