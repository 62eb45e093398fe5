#pragma once
// Real French word objects and the library's strings for the French edit-word tests.

#include <gtest/gtest.h>

#include <string>

#include "lexicon/complements/complementslot.h"
#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "platform/win/codepage.h"
#include "resources/wordforge_resources.h"
#include "tests/editing/languageeditwords.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/french/entrylookup.h"
#include "wordclasses/languages/languageword.h"

namespace frenchtest {

// Windows-1252 from the UTF-8 of the test sources and back.
inline std::string W(const char* utf8) { return win::Utf8ToCp1252(utf8); }
inline std::string U(const CString& s) { return win::Cp1252ToUtf8(s.str()); }

class FrenchWordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallLanguageWords();
    InstallLanguageEditWords();
    InstallGenericSlotFactory();
    InstallFrenchEntryLookup();
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
  }
  void TearDown() override { AfxSetResourceHandle(nullptr); }

  // A segment of word's headword with its text and flags, appended.
  static CMultiwordPart* AddSegment(CWord* word, const char* text, int flags) {
    auto* part = new CMultiwordPart(CString(W(text)), flags);
    word->m_Segments.Add(part);
    return part;
  }
  static CMultiwordPart* SegmentAt(CWord* word, int i) {
    return static_cast<CMultiwordPart*>(word->m_Segments.GetAt(i));
  }
  // An obligatory complement slot of role whose display text is text ("<e>": none).
  static CComplementSlot* AddSlot(CWord* word, int role, const char* text,
                                  const char* preposition = "") {
    CComplementSlot* slot = word->AddSlot(role, 1, "", "", preposition, "", -1);
    if (slot && text) slot->m_Text = W(text).c_str();
    return slot;
  }
};

}  // namespace frenchtest
