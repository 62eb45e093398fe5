#pragma once
// What the noun edit-class tests share: a sink that records every call with its text and
// field id, German word objects, the string resources, and edit classes whose hooks are
// set by the test (inflection text, dialog answer) and report what they were asked.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/editnoun.h"
#include "editing/entrytextview.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"
#include "tests/editing/languageeditwords.h"
#include "wordclasses/languages/languageword.h"

namespace nountest {

// Records each sink call as one line: "text:...", "field3:...", "bold1", "italic0",
// "underline1", "newline", "colour C80000:...", "indent1", "clear". Field ids count up
// from 1 like those of the rich-text control.
class RecordingSink : public CEntryTextView {
 public:
  std::vector<std::string> calls;
  int lastId = 0;

  void Clear() override { calls.push_back("clear"); }
  void Indent(int level) override { calls.push_back("indent" + std::to_string(level)); }
  void NewLine() override { calls.push_back("newline"); }
  void Underline(int on) override { calls.push_back(on ? "underline1" : "underline0"); }
  void Italic(int on) override { calls.push_back(on ? "italic1" : "italic0"); }
  void Bold(int on) override { calls.push_back(on ? "bold1" : "bold0"); }
  void Text(const char* text) override { calls.push_back(std::string("text:") + text); }
  int FieldText(const char* text) override {
    ++lastId;
    calls.push_back("field" + std::to_string(lastId) + ":" + text);
    return lastId;
  }
  LRESULT ColouredText(const char* text, COLORREF colour) override {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(colour));
    calls.push_back(std::string("colour ") + hex + ":" + text);
    return 0;
  }
};

// The calls of a rendering up to the attribute block, which the edit-word base writes
// after them (what it writes is tested with the base).
inline void ExpectStartsWith(const std::vector<std::string>& calls,
                             const std::vector<std::string>& expected) {
  ASSERT_GE(calls.size(), expected.size()) << ::testing::PrintToString(calls);
  const std::vector<std::string> head(calls.begin(),
                                      calls.begin() + static_cast<long>(expected.size()));
  EXPECT_EQ(head, expected) << ::testing::PrintToString(calls);
}

// German word objects of the language classes; the test owns them.
inline std::unique_ptr<CWord> GermanWord(int partOfSpeech) {
  InstallLanguageWords();
  InstallLanguageEditWords();
  return std::unique_ptr<CWord>(MakeLanguageWord(partOfSpeech, 0, nullptr));
}

inline void AddSegment(CWord& word, const char* text, int flags) {
  word.m_Segments.Add(new CMultiwordPart(text, flags));
}

inline CMultiwordPart& Segment(CWord& word, int index) {
  return *static_cast<CMultiwordPart*>(word.m_Segments[index]);
}

// The string resources of both interface languages for the whole test.
class WithResources : public ::testing::Test {
 protected:
  void SetUp() override { AfxSetResourceHandle(RegisterResourceModule(WordforgeResources())); }
  void TearDown() override { AfxSetResourceHandle(nullptr); }
};

// Hook answers chosen by the test, and what the hooks were asked.
struct HookLog {
  CString inflection;
  CString syntax;
  int dialogAnswer = 2;
  int dialogs = 0;
  int defaults = 0;
  CWord* copiedFrom = nullptr;
};

class TestNoun : public CEditNoun {
 public:
  TestNoun(CWord* word, HookLog& log) : CEditNoun(word, nullptr, 0), m_log(log) {}
  CString& InflectionText(CString& out, int, int) override { return out = m_log.inflection; }
  CString& GetSyntaxText(CString& out) override { return out = m_log.syntax; }
  int OpenDialog(CWnd*, int, int, int) override {
    ++m_log.dialogs;
    return m_log.dialogAnswer;
  }
  CString& AppendModifier(CString text, int, int, CString& out) override {
    return out += "[" + text + "]";
  }
  void CopyAttributes(CWord* word) override { m_log.copiedFrom = word; }
  void SetDefaults(int) override { ++m_log.defaults; }

 private:
  HookLog& m_log;
};

class TestProperNoun : public CEditProperNoun {
 public:
  TestProperNoun(CWord* word, HookLog& log) : CEditProperNoun(word, nullptr), m_log(log) {}
  CString& InflectionText(CString& out, int, int) override { return out = m_log.inflection; }
  int OpenDialog(CWnd*, int, int, int) override {
    ++m_log.dialogs;
    return m_log.dialogAnswer;
  }
  CString& AppendModifier(CString text, int, int, CString& out) override {
    return out += "[" + text + "]";
  }
  void SetDefaults(int) override { ++m_log.defaults; }

 private:
  HookLog& m_log;
};

}  // namespace nountest
