#pragma once
// What the entry XML writer tests share: the hooked edit classes (hookedwords.h), real word
// objects of the language word classes, the string resources of both interface languages,
// and a libxml2 reading of a piece of entry XML (xmlreading.h).

#include <gtest/gtest.h>

#include <memory>

#include "hookedwords.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/wordmaker.h"
#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"
#include "tests/editing/languageeditwords.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/languages/languageword.h"
#include "xmlreading.h"

namespace xmlwriter {

inline ::testing::AssertionResult WellFormed(const CString& xml) {
  const Reading reading = Read(xml.str());
  if (reading.wellFormed) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << reading.error << " in\n" << U(xml);
}

// Resources, the language word classes and the slot factory for one test; no engine.
class WordXmlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
    previous_ = GetLanguageWordMaker();
    InstallLanguageWords();
    InstallLanguageEditWords();
    InstallGenericSlotFactory();
  }
  void TearDown() override {
    SetLanguageWordMaker(previous_);
    AfxSetResourceHandle(nullptr);
  }

  // A word of the language's class for the part of speech (1 noun, 2 proper noun, 3 verb,
  // 4 adjective, 5 adverb, any other a closed-class word of that code).
  static std::unique_ptr<CWord> MakeWord(int pos, int language, const char* lemma) {
    std::unique_ptr<CWord> word(CSense::CreateWord(pos, language, nullptr));
    if (word == nullptr) return word;
    word->m_Language = language;
    word->m_Lemma = lemma;
    word->m_BaseForm = lemma;
    return word;
  }

 private:
  LanguageWordMaker previous_ = nullptr;
};

}  // namespace xmlwriter
