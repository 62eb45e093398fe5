#pragma once
// Builders for the language word-class tests: every class of the family by name, and the
// slots, syntax parts and owners the slot operations read.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "lexicon/complements/complementslot.h"
#include "lexicon/words/word.h"
#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/english/words/englishadverb.h"
#include "wordclasses/english/words/englishnoun.h"
#include "wordclasses/english/words/englishpropernoun.h"
#include "wordclasses/english/words/englishverb.h"
#include "wordclasses/french/words/frenchadjective.h"
#include "wordclasses/french/words/frenchadverb.h"
#include "wordclasses/french/words/frenchnoun.h"
#include "wordclasses/french/words/frenchpropernoun.h"
#include "wordclasses/french/words/frenchverb.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/german/words/germanadverb.h"
#include "wordclasses/german/words/germannoun.h"
#include "wordclasses/german/words/germanpropernoun.h"
#include "wordclasses/german/words/germanverb.h"
#include "wordclasses/spanish/words/spanishadjective.h"
#include "wordclasses/spanish/words/spanishadverb.h"
#include "wordclasses/spanish/words/spanishnoun.h"
#include "wordclasses/spanish/words/spanishpropernoun.h"
#include "wordclasses/spanish/words/spanishverb.h"

namespace familytest {

// One class of the family: its name, language code, part of speech, a maker and a copier
// (through the copy constructor; the word must be of the class).
struct FamilyClass {
  const char* name;
  int language;
  int partOfSpeech;
  std::function<CWord*()> make;
  std::function<CWord*(CWord*)> copy;
};

template <class T>
FamilyClass Row(const char* name, int language, int partOfSpeech) {
  return {name, language, partOfSpeech, [] { return new T; },
          [](CWord* other) { return new T(&dynamic_cast<T&>(*other)); }};
}

inline const FamilyClass kFamily[] = {
    Row<CGermanNoun>("CGermanNoun", 0, 1),
    Row<CGermanProperNoun>("CGermanProperNoun", 0, 2),
    Row<CGermanVerb>("CGermanVerb", 0, 3),
    Row<CGermanAdjective>("CGermanAdjective", 0, 4),
    Row<CGermanAdverb>("CGermanAdverb", 0, 5),
    Row<CEnglishNoun>("CEnglishNoun", 1, 1),
    Row<CEnglishProperNoun>("CEnglishProperNoun", 1, 2),
    Row<CEnglishVerb>("CEnglishVerb", 1, 3),
    Row<CEnglishAdjective>("CEnglishAdjective", 1, 4),
    Row<CEnglishAdverb>("CEnglishAdverb", 1, 5),
    Row<CFrenchNoun>("CFrenchNoun", 4, 1),
    Row<CFrenchProperNoun>("CFrenchProperNoun", 4, 2),
    Row<CFrenchVerb>("CFrenchVerb", 4, 3),
    Row<CFrenchAdjective>("CFrenchAdjective", 4, 4),
    Row<CFrenchAdverb>("CFrenchAdverb", 4, 5),
    Row<CSpanishNoun>("CSpanishNoun", 2, 1),
    Row<CSpanishProperNoun>("CSpanishProperNoun", 2, 2),
    Row<CSpanishVerb>("CSpanishVerb", 2, 3),
    Row<CSpanishAdjective>("CSpanishAdjective", 2, 4),
    Row<CSpanishAdverb>("CSpanishAdverb", 2, 5),
};

inline const FamilyClass& ClassNamed(const std::string& name) {
  for (const FamilyClass& c : kFamily)
    if (name == c.name) return c;
  throw std::invalid_argument("no family class " + name);
}

inline std::unique_ptr<CWord> Make(const std::string& name) {
  return std::unique_ptr<CWord>(ClassNamed(name).make());
}

// A type value whose notation is its text as it stands ("n", "del", "acc").
class TypeText : public CPartTypeValue {
 public:
  using CPartTypeValue::CPartTypeValue;
  CString GetNotation() override { return m_Text; }
};

// Appends a syntax part whose type text is text (an empty text: a part without values).
inline void AddPart(CWord& word, const char* text) {
  auto* part = new CSyntaxPart;
  part->m_pValues = std::make_unique<CPartValueList>();
  if (text[0] != '\0') part->m_pValues->Add(new TypeText(0, text));
  word.m_SyntaxParts.Add(part);
}

// Appends a slot of role with the given values (added as they are).
inline CComplementSlot* AddRoleSlot(CWord& word, int role,
                                    std::initializer_list<CPartValue*> values = {}) {
  auto* slot = new CComplementSlot;
  slot->m_Code = role;
  slot->m_pValues = std::make_unique<CPartValueList>();
  for (CPartValue* v : values) slot->m_pValues->Add(v);
  word.m_Slots.Add(slot);
  return slot;
}

}  // namespace familytest
