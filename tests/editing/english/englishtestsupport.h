#pragma once
// Helpers of the English edit-word tests: the library's strings, slots whose display text is
// given, and dictionaries holding English entries for the look-ups of the defaults.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lexicon/complements/complementslot.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"
#include "tests/editing/languageeditwords.h"
#include "tests/lexicon/entries/entrytestsupport.h"
#include "wordclasses/languages/languageword.h"

namespace englishtest {

// The library's string resources for the time of a test.
class ResourceScope {
 public:
  ResourceScope() { AfxSetResourceHandle(RegisterResourceModule(WordforgeResources())); }
  ~ResourceScope() { AfxSetResourceHandle(nullptr); }
  ResourceScope(const ResourceScope&) = delete;
  ResourceScope& operator=(const ResourceScope&) = delete;
};

// Appends a slot of role whose display text is text (an optional slot shows it in
// brackets).
inline CComplementSlot* AddTextSlot(CWord& word, int role, const char* text, int oneFlag = 1) {
  auto* slot = new CComplementSlot;
  slot->m_Code = role;
  slot->m_Text = text;
  slot->m_OneFlag = oneFlag;
  word.m_Slots.Add(slot);
  return slot;
}

// A syntax part of code owned by word, for slots that point to it.
inline CSyntaxPart* AddSyntaxPart(CWord& word, int code) {
  auto* part = new CSyntaxPart;
  part->m_Code = code;
  word.m_SyntaxParts.Add(part);
  return part;
}

// A translation's slot linked to a source slot, with a syntax part of code (0: none).
inline CComplementSlot* AddLinkedSlot(CWord& target, CComplementSlot* source, int code) {
  auto* slot = new CComplementSlot;
  slot->m_Code = source->m_Code;
  slot->m_pLink = source;
  if (code != 0) slot->m_pOriginPart = AddSyntaxPart(target, code);
  target.m_Slots.Add(slot);
  return slot;
}

inline void AddSegment(CWord& word, const char* text, int flags) {
  word.m_Segments.Add(new CMultiwordPart(text, flags));
}

inline std::string Str(const CString& text) { return text.GetString(); }

// Dictionaries with English entries (the language word classes read them): English is the
// source language, so the active and the system dictionary are searched.
class EnglishDictionaryTest : public entrytest::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    InstallLanguageWords();
    InstallLanguageEditWords();
    savedSource_ = SourceLanguageCode;
    SourceLanguageCode = 1;
  }
  void TearDown() override {
    SourceLanguageCode = savedSource_;
    EntryTest::TearDown();
  }
  // An English noun entry whose number field is kind ("sg", "pl", "sgpl" or "").
  void PutNoun(int dict, int number, const char* headword, const char* kind) {
    sourcepart part = entrytest::Part(number, headword, 3);
    CopyField(part.kind, kind);
    PutParts(dict, headword, {part});
  }
  void PutVerb(int dict, int number, const char* headword) {
    PutParts(dict, headword, {entrytest::Part(number, headword, 1)});
  }

  int savedSource_ = 0;
};

}  // namespace englishtest
