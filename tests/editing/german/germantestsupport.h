#pragma once
// Helpers of the German edit-word tests: the library's resources, German words built in a
// line, and slots whose role and display text are given.

#include <gtest/gtest.h>

#include <string>

#include "lexicon/complements/complementslot.h"
#include "lexicon/records/collections.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"
#include "tests/editing/languageeditwords.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/german/words/germanadverb.h"
#include "wordclasses/german/words/germannoun.h"
#include "wordclasses/german/words/germanpropernoun.h"
#include "wordclasses/languages/languageword.h"

namespace germantest {

// The library's resources (strings and dialog templates) for the time of a test.
class ResourceScope {
 public:
  ResourceScope() { AfxSetResourceHandle(RegisterResourceModule(WordforgeResources())); }
  ~ResourceScope() { AfxSetResourceHandle(nullptr); }
  ResourceScope(const ResourceScope&) = delete;
  ResourceScope& operator=(const ResourceScope&) = delete;
};

inline std::string Str(const CString& text) { return text.GetString(); }

// A German noun with one segment-free headword.
inline void MakeNoun(CGermanNoun& noun, const char* text, int gender, const char* classCode,
                     int number = 0) {
  noun.m_Lemma = text;
  noun.m_BaseForm = text;
  noun.m_Gender = gender;
  noun.m_InflectionClass = classCode;
  noun.m_Number = number;
}

// Appends a slot of role whose display text is text.
inline CComplementSlot* AddTextSlot(CWord& word, int role, const char* text, int oneFlag = 0) {
  auto* slot = new CComplementSlot;
  slot->m_Code = role;
  slot->m_Text = text;
  slot->m_OneFlag = oneFlag;
  word.m_Slots.Add(slot);
  return slot;
}

}  // namespace germantest
