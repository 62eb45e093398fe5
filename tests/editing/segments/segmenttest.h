#pragma once
// Shared pieces of the segment tests: the language word classes for one test, a small edit
// word with the base head choice that appends its segment texts and records the complement
// calls, and a readable form of a segment list ("E/8 -/808 Mail/0", flags in hex).

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "editing/editword.h"
#include "editing/segmentsupport.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/wordmaker.h"
#include "lexicon/words/word.h"
#include "tests/editing/languageeditwords.h"
#include "wordclasses/languages/languageword.h"

namespace segtest {

constexpr int kGerman = 0;
constexpr int kEnglish = 1;
constexpr int kSpanish = 2;
constexpr int kFrench = 4;

// Puts the language classes into the entry model's word factory for one test.
class LanguageWordsScope {
 public:
  LanguageWordsScope() : previous_(GetLanguageWordMaker()) {
    InstallLanguageWords();
    InstallLanguageEditWords();
  }
  ~LanguageWordsScope() { SetLanguageWordMaker(previous_); }
  LanguageWordsScope(const LanguageWordsScope&) = delete;
  LanguageWordsScope& operator=(const LanguageWordsScope&) = delete;

 private:
  LanguageWordMaker previous_;
};

// A word of the language classes with its language set and its lemma text.
inline std::unique_ptr<CWord> MakeWord(int partOfSpeech, int language, const char* lemma = "") {
  std::unique_ptr<CWord> word(CSense::CreateWord(partOfSpeech, language, nullptr));
  if (word != nullptr) {
    word->m_Language = language;
    word->m_Lemma = lemma;
  }
  return word;
}

inline std::string Describe(const CCollection& list) {
  std::string out;
  for (int i = 0; i < segments::Count(list); ++i) {
    const CMultiwordPart* segment = segments::At(list, i);
    char flags[16];
    std::snprintf(flags, sizeof flags, "%x", static_cast<unsigned>(segment->m_Flags));
    if (!out.empty()) out += ' ';
    out += segment->m_Text.str() + "/" + flags;
  }
  return out;
}

// The base head choice and lemma text; the head segment is written through MakeLemmaText
// with the text the composer hands over, every other segment as it stands.
class TestEditWord : public CEditWord {
 public:
  struct Piece {
    int index;
    std::string text;
    int tail;
  };
  struct Complement {
    std::string caseKeyword;
    std::string preposition;
    int isTarget;
  };

  explicit TestEditWord(CWord* word) { m_pWord = word; }

  int GetSegmentLemmaText(int index, CString text, int, int flags, int tail,
                          CString& out) override {
    pieces.push_back({index, text.str(), tail});
    const CMultiwordPart* segment = segments::At(m_pWord->m_Segments, index);
    if (segment != nullptr && (segment->m_Flags & kSegHead) != 0) {
      CString made;
      out += MakeLemmaText(text, flags, made);
      return 1;
    }
    out += text;
    return 0;
  }
  CString& MakeLemmaText(CString text, int, CString& out) override { return out = text; }
  void AddPlaceholderComplement(CString caseKeyword, CString preposition, int isTarget) override {
    if (!makesComplements) return;
    complements.push_back({caseKeyword.str(), preposition.str(), isTarget});
    // As a word class does: a complement is a slot of the word.
    if (m_pWord != nullptr) m_pWord->AddSlot(16, 0, "", "", preposition, caseKeyword, -1);
  }
  CString& AddReflexiveBefore(CString& lemma) override {
    if (decorate) lemma = "sich " + lemma;
    return lemma;
  }
  CString& AddLemmaSuffix(CString& lemma) override {
    if (decorate) lemma += "!";
    return lemma;
  }
  int UseWholeLemmaText(int flags) override { return wholeText && (flags & 1) != 0 ? 1 : 0; }

  // Splits the word's lemma text into its segments and applies the head choice.
  int Segment(int isTarget, int headIndex = -1) {
    BuildSegments(isTarget);
    return SetHeadSegment(headIndex, isTarget);
  }
  std::string Segments() const { return Describe(m_pWord->m_Segments); }
  std::string Lemma(int compose = 1, int flags = 0) {
    CString out;
    return CreateLemma("", compose, flags, out).str();
  }

  std::vector<Piece> pieces;
  std::vector<Complement> complements;
  bool decorate = false;
  bool makesComplements = true;  // false: as a class that makes none of a placeholder
  bool wholeText = false;
};

}  // namespace segtest
