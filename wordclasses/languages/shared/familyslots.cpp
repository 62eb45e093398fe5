/*
 * Builds the frame, syntax-part and feature texts of the language word classes and writes them
 * into dictionary records. Slot notations and syntax-part texts go through the same list writer,
 * and a text meant for a record field is measured before it is copied, so one that is too long
 * returns -1 and leaves the record as it was. For a verb the syntax-part list is made from the
 * word first; its text is then wrapped as a feature and stored. The factory functions turn a
 * failed allocation into null, while other exceptions pass through.
 */
#include "wordclasses/languages/shared/familyslots.h"

#include <vector>

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/word.h"
#include "wordclasses/complements/languagefactory.h"

namespace familyslots {

namespace {

// "a" | "[a,b|c]": the last element after "|", the others after ",".
std::string JoinList(const std::vector<std::string>& texts) {
  std::string list;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The separator goes in front of element i, so the last one gets "|": two texts give "[a|b]",
    // three give "[a,b|c]".
    if (i > 0) list += i + 1 == texts.size() ? "|" : ",";
    list += texts[i];
  }
  return texts.size() >= 2 ? "[" + list + "]" : list;
}

template <std::size_t N>
bool Fits(const char (&)[N], const std::string& text) {
  // The strict comparison keeps a byte for the terminating zero: an array of 8 takes at most 7
  // characters.
  return text.size() < N;
}

}  // namespace

CComplementSlot* NewSlotOrNull(int language, int partOfSpeech) {
  try {
    return NewLanguageComplementSlot(language, partOfSpeech);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CSyntaxPart* NewSyntaxPartOrNull(int language) {
  try {
    return NewLanguageSyntaxPart(language);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CConditionDescriber* NewDescriberOrNull(int language) {
  try {
    return NewLanguageConditionDescriber(language);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CopyFrame(CWord& word, const CWord& other) {
  // The copy operations take a plain pointer but only read the other word.
  CWord* const source = const_cast<CWord*>(&other);
  word.CopySlots(source);
  word.CopySyntaxParts(source);
}

int OwnerIsFrench(const CWord& word) {
  return word.m_pOwner != nullptr && word.m_pOwner->m_Language == kFrench ? 1 : 0;
}

int EarlierSlotHasRole(const CWord& word, int index, int role) {
  // index may lie past the end of the list; the slot count bounds the loop as well, and null slots
  // are passed over.
  for (int i = 0; i < index && i < word.GetSlotCount(); ++i)
    if (const CComplementSlot* slot = word.GetSlot(i); slot != nullptr && slot->m_Code == role)
      return 1;
  return 0;
}

int SlotCodeWithSecondComplement(const CWord& word, int index) {
  const CComplementSlot* slot = word.GetSlot(index);
  if (slot == nullptr) return 0;
  // Slots with roles 16, 2, 16 report 16, 2, 32. Only the result differs; the second comp slot
  // keeps its stored code 16.
  if (slot->m_Code == 16 && EarlierSlotHasRole(word, index, 16)) return 32;
  return slot->m_Code;
}

int FillJoinedFrame(const CWord& word, sourcepart* record) {
  std::vector<std::string> notations;
  for (int i = 0; i < word.GetSlotCount(); ++i) {
    CComplementSlot* slot = word.GetSlot(i);
    // A null slot leaves no gap: the separators follow from the number of notations kept, not from
    // the slot count.
    if (slot == nullptr) continue;
    CString text;
    slot->GetNotation(text);
    std::string notation = text.GetString();
    // The engine reads a reflexive slot of these languages without its filler.
    if (notation == "rflx1(a)") notation = "rflx1";
    notations.push_back(notation);
  }
  const std::string joined = JoinList(notations);
  if (!Fits(record->frame, joined)) return -1;
  CopyField(record->frame, joined.c_str());
  return 0;
}

CString& VerbSyntaxPartsText(const CWord& word, bool delBecomesE, CString& out) {
  std::vector<std::string> texts;
  for (int i = 0; i < word.GetSyntaxPartCount(); ++i) {
    CString values;
    word.GetSyntaxPart(i)->GetValuesText(values);
    std::string text = values.GetString();
    // An empty part still gets an element, so the parts after it keep their place: "del" and an
    // empty part give "[e|x]" with delBecomesE.
    if (text.empty())
      text = "x";
    else if (delBecomesE && text == "del")
      text = "e";
    texts.push_back(text);
  }
  out = JoinList(texts).c_str();
  return out;
}

std::string TsFeature(const CString& text, const char* extra) {
  std::string feature = std::string("xf(ts(") + text.GetString() + ")";
  if (extra != nullptr && extra[0] != '\0') feature += std::string(" & ") + extra;
  return feature + ")";
}

int PutFeatures(transpart* record, const std::string& syntaxParts, const std::string& features) {
  // Both lengths are tested before the first copy; a failure found between the copies would leave
  // the record half changed.
  if (!Fits(record->syntaxParts, syntaxParts) || !Fits(record->features, features)) return -1;
  CopyField(record->syntaxParts, syntaxParts.c_str());
  CopyField(record->features, features.c_str());
  return 0;
}

int PutRomanceVerbFeatures(transpart* record, const CString& text, int beAuxiliary) {
  // Without a list and without a "be" perfect the text stays empty and is still written, so the
  // field does not keep an earlier value.
  std::string features;
  if (beAuxiliary)
    features = text.IsEmpty() ? "xf(etre_verb)" : TsFeature(text, "etre_verb");
  else if (!text.IsEmpty())
    features = TsFeature(text, "");
  return PutFeatures(record, "", features);
}

}  // namespace familyslots
