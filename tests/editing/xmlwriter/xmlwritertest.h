#pragma once
// What the entry XML writer tests share: the generic edit classes with their language hooks
// answered by the test, real word objects of the language word classes, the string
// resources of both interface languages, and a libxml2 reading of a piece of entry XML.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/editadjective.h"
#include "editing/editnoun.h"
#include "editing/editrest.h"
#include "editing/editverb.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/wordmaker.h"
#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "platform/win/codepage.h"
#include "resources/wordforge_resources.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/languages/languageword.h"

namespace xmlwriter {

// Entry XML is single-byte text; the tests write and compare it in UTF-8.
inline std::string U(const CString& s) { return win::Cp1252ToUtf8(s.str()); }
inline CString W(const std::string& utf8) { return CString(win::Utf8ToCp1252(utf8)); }

// What the language hooks answer.
struct Hooks {
  std::string inflection{};  // InflectionText of nouns, proper nouns, adjectives, adverbs
  std::string syntax{};      // GetSyntaxText
  std::string transfer{};    // GetTransferSyntaxText of the source word of a target word
  std::string extra{};       // the adjective's ExtraSyntaxText
  std::string verbMain{};
  std::string verbLead{};
  std::string variant{};  // the label of every spelling-variant code but 0
};

// The hooks every edit word has: the syntax text and the spelling-variant label.
template <class Base>
class Fed : public Base {
 public:
  template <class... Args>
  explicit Fed(const Hooks& hooks, Args... args) : Base(args...), m_hooks(hooks) {}
  CString& GetSyntaxText(CString& out) override { return out = W(m_hooks.syntax); }
  CString& GetTransferSyntaxText(CWord*, CString& out) override {
    return out = W(m_hooks.transfer);
  }
  CString GetLabel(int code, int, CString& label) override {
    label = code != 0 ? W(m_hooks.variant) : CString();
    return label;
  }

 protected:
  const Hooks& m_hooks;
};

class XNoun : public Fed<CEditNoun> {
 public:
  XNoun(const Hooks& h, CWord* w, CEditWord* s) : Fed(h, w, s, s != nullptr) {}
  CString& InflectionText(CString& out, int, int) override { return out = W(m_hooks.inflection); }
};

class XProperNoun : public Fed<CEditProperNoun> {
 public:
  XProperNoun(const Hooks& h, CWord* w, CEditWord* s) : Fed(h, w, s) {}
  CString& InflectionText(CString& out, int, int) override { return out = W(m_hooks.inflection); }
};

class XVerb : public Fed<CEditVerb> {
 public:
  XVerb(const Hooks& h, CWord* w, CEditWord* s) : Fed(h, w, s, s != nullptr, 0) {}
  void InflectionTexts(int, CString& main, CString& before, CString& lead) override {
    main = W(m_hooks.verbMain);
    before = "unused";
    lead = W(m_hooks.verbLead);
  }
};

class XAdjective : public Fed<CEditAdjective> {
 public:
  XAdjective(const Hooks& h, CWord* w, CEditWord* s) : Fed(h, w, s, s != nullptr) {}
  CString& InflectionText(CString& out) override { return out = W(m_hooks.inflection); }
  CString& ExtraSyntaxText(CString& out, int, int, int) override { return out = W(m_hooks.extra); }
};

class XAdverb : public Fed<CEditAdverb> {
 public:
  XAdverb(const Hooks& h, CWord* w, CEditWord* s) : Fed(h, w, s) {}
  CString& InflectionText(CString& out) override { return out = W(m_hooks.inflection); }
};

class XRest : public Fed<CEditRest> {
 public:
  XRest(const Hooks& h, CWord* w, CEditWord* s) : Fed(h, w, s) {}
};

// The edit word of the word's part of speech, fed by the hooks; a target word when source
// is given.
inline std::unique_ptr<CEditWord> MakeEditWord(const Hooks& hooks, CWord* word,
                                               CEditWord* source = nullptr) {
  switch (word->get_pos()) {
    case 1:
      return std::make_unique<XNoun>(hooks, word, source);
    case 2:
      return std::make_unique<XProperNoun>(hooks, word, source);
    case 3:
      return std::make_unique<XVerb>(hooks, word, source);
    case 4:
      return std::make_unique<XAdjective>(hooks, word, source);
    case 5:
      return std::make_unique<XAdverb>(hooks, word, source);
    default:
      return std::make_unique<XRest>(hooks, word, source);
  }
}

// A piece of entry XML read by libxml2 inside a root element: the names of the elements at
// its top, in order, or the parser's complaint.
struct Reading {
  bool wellFormed = false;
  std::string error;
  std::vector<std::string> names;
};

inline Reading Read(const std::string& xml) {
  Reading reading;
  const std::string doc = "<r>" + xml + "</r>";
  xmlResetLastError();
  // Without a declaration: the single-byte encoding is named by the reader.
  xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, "ISO-8859-1",
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (parsed == nullptr) {
    const xmlError* error = xmlGetLastError();
    reading.error = error != nullptr && error->message != nullptr ? error->message : "no document";
    return reading;
  }
  reading.wellFormed = true;
  for (xmlNodePtr n = xmlDocGetRootElement(parsed)->children; n != nullptr; n = n->next) {
    if (n->type == XML_ELEMENT_NODE)
      reading.names.emplace_back(reinterpret_cast<const char*>(n->name));
  }
  xmlFreeDoc(parsed);
  return reading;
}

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
