#pragma once
// The generic edit classes with their language hooks answered by a test or a fuzz target:
// the texts a language class would give (inflection, syntax, transfer, extra syntax, verb
// inflection, spelling-variant label) come from a Hooks record.

#include <memory>
#include <string>

#include "editing/editadjective.h"
#include "editing/editnoun.h"
#include "editing/editrest.h"
#include "editing/editverb.h"
#include "lexicon/words/word.h"
#include "platform/win/codepage.h"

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
  const Hooks m_hooks;  // a copy: callers pass temporaries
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

}  // namespace xmlwriter
