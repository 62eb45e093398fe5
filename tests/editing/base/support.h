#pragma once
// What the edit-word tests share: a sink that records every call, a small edit class that
// records what the base asks of its subclasses, and real language words.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editing/editword.h"
#include "editing/entrytextview.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/wordmaker.h"
#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "platform/win/codepage.h"
#include "resources/wordforge_resources.h"
#include "tests/editing/languageeditwords.h"
#include "wordclasses/languages/languageword.h"

namespace edbase {

inline std::string U(const CString& s) { return win::Cp1252ToUtf8(s.str()); }
inline std::string U(const std::string& s) { return win::Cp1252ToUtf8(s); }

// Each call as one line: "T:text", "F1:text" (field id 1), "C800080:text", "B1", "I0",
// "U1", "NL", "Indent2", "Clear". Texts are turned into UTF-8. Field ids count from 1.
class RecordingSink : public CEntryTextView {
 public:
  void Clear() override { calls.push_back("Clear"); }
  void Indent(int level) override { calls.push_back("Indent" + std::to_string(level)); }
  void NewLine() override { calls.push_back("NL"); }
  void Underline(int on) override { calls.push_back(on ? "U1" : "U0"); }
  void Italic(int on) override { calls.push_back(on ? "I1" : "I0"); }
  void Bold(int on) override { calls.push_back(on ? "B1" : "B0"); }
  void Text(const char* text) override { calls.push_back("T:" + U(std::string(text))); }
  int FieldText(const char* text) override {
    ++lastId;
    calls.push_back("F" + std::to_string(lastId) + ":" + U(std::string(text)));
    return lastId;
  }
  LRESULT ColouredText(const char* text, COLORREF colour) override {
    char hex[16];
    std::snprintf(hex, sizeof hex, "C%X:", static_cast<unsigned>(colour));
    calls.push_back(hex + U(std::string(text)));
    return 0;
  }

  std::vector<std::string> calls;
  int lastId = 0;
};

// The base's own operations on a real word; the virtual hooks record how they were asked.
class TestEditWord : public CEditWord {
 public:
  explicit TestEditWord(CWord* word, CEditWord* source = nullptr) {
    m_pWord = word;
    m_pSourceEditWord = source;
  }

  struct DefaultCall {
    int code;
    int usedRoles;
  };
  int DefaultTargetComplement(int code, int usedRoles, CString& notation) override {
    defaultCalls.push_back({code, usedRoles});
    const auto found = defaults.find(code);
    if (found == defaults.end()) return -1;
    notation = found->second.first.c_str();
    return found->second.second;
  }
  void ApplyHeadwordText(int isTarget, int keepAttributes) override {
    applied.emplace_back(isTarget, keepAttributes);
  }
  // Lemma texts pass unchanged, whichever way the lemma is built.
  CString& MakeLemmaText(CString text, int, CString& out) override { return out = text; }
  CString GetLabel(int code, int uiOffset, CString& label) override {
    label = code == 3 ? CString(("variant" + std::to_string(uiOffset)).c_str()) : CString();
    return label;
  }

  std::vector<DefaultCall> defaultCalls;
  std::map<int, std::pair<std::string, int>> defaults;  // code -> notation, role
  std::vector<std::pair<int, int>> applied;
};

// Resources of the library and the language word classes for one test.
class EditWordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
    previous_ = GetLanguageWordMaker();
    InstallLanguageWords();
    InstallLanguageEditWords();
  }
  void TearDown() override {
    SetLanguageWordMaker(previous_);
    AfxSetResourceHandle(nullptr);
  }

  // A word of the language's class for the part of speech (1 noun, 2 proper noun, 3 verb,
  // 4 adjective, 5 adverb; language 0 German, 1 English, 4 French).
  // The factory makes the class; the language code is the caller's to set, as the entry
  // model does.
  static std::unique_ptr<CWord> MakeWord(int pos, int language) {
    std::unique_ptr<CWord> word(CSense::CreateWord(pos, language, nullptr));
    if (word != nullptr) word->m_Language = language;
    return word;
  }

 private:
  LanguageWordMaker previous_ = nullptr;
};

}  // namespace edbase
