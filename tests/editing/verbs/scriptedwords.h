/*
 * The edit-word doubles override the virtual hooks of the generic edit classes to hand back public
 * string members and to count calls. A test therefore sets members, runs generic code and reads
 * the counters and copiedFrom afterwards. The doubles borrow the word by raw pointer; the
 * unique_ptr from MakeWord stays its owner and must outlive them. The free helpers work on the
 * plain word: they add segments before a run and flatten slots or segment flags into vectors that
 * EXPECT_EQ can compare.
 */
#pragma once
// Edit words whose language hooks answer what a test sets, the way a language class fills
// them, and count the calls the generic classes make. Words come from the language word
// classes, which have complement-slot factories.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editing/editadjective.h"
#include "editing/editverb.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/adjective.h"
#include "lexicon/words/verb.h"
#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"
#include "wordclasses/languages/languageword.h"

namespace verbstest {

// The language classes leave the language code to whoever makes the word.
inline std::unique_ptr<CWord> MakeWord(int pos, int language) {
  std::unique_ptr<CWord> word(MakeLanguageWord(pos, language, nullptr));
  // A null from the factory is passed on unchanged; the tests dereference the result without
  // checking it.
  if (word != nullptr) word->m_Language = language;
  return word;
}

class ScriptedVerb : public CEditVerb {
 public:
  explicit ScriptedVerb(CWord* word) : CEditVerb(word, nullptr, 0, 0) {}

  CString& GetSyntaxText(CString& out) override { return out = syntax; }
  void InflectionTexts(int, CString& m, CString& b, CString& l) override {
    m = main;
    b = before;
    l = lead;
  }
  // Answers kEditChanged where the adjective double answers kEditUnchanged, so a test can tell
  // that EditField passes the dialog's own result through.
  int OpenDialog(CWnd*, int, int, int) override {
    ++dialogs;
    return kEditChanged;
  }
  void SetDefaults(int) override { ++defaults; }
  void CopyAttributes(CWord* word) override { copiedFrom = word; }
  // Index 1 with text "ab" appends "[1:ab]", which shows both the segment and the order of the
  // calls.
  CString& AppendMarkedSegment(int index, CString text, CString& out) override {
    return out += "[" + CString(std::to_string(index).c_str()) + ":" + text + "]";
  }
  // The generic text is built first, so the suffix lands behind it.
  CString& MakeLemmaText(CString text, int flags, CString& out) override {
    CEditVerb::MakeLemmaText(text, flags, out);
    return out += lemmaSuffix;
  }
  // The prefix must bring its own space: "sich " before "freuen" gives "sich freuen".
  CString& AddReflexiveBefore(CString& lemma) override { return lemma = reflexive + lemma; }

  CString syntax, main, before, lead, lemmaSuffix, reflexive;
  int dialogs = 0;
  int defaults = 0;
  // Kept only to compare identity; the double does not own it.
  CWord* copiedFrom = nullptr;
};

class ScriptedAdjective : public CEditAdjective {
 public:
  explicit ScriptedAdjective(CWord* word) : CEditAdjective(word, nullptr, 0) {}

  CString& GetSyntaxText(CString& out) override { return out = syntax; }
  CString& ExtraSyntaxText(CString& out, int, int, int) override { return out = extra; }
  CString& InflectionText(CString& out) override { return out = inflection; }
  int OpenDialog(CWnd*, int, int, int) override {
    ++dialogs;
    return kEditUnchanged;
  }
  void CopyAttributes(CWord* word) override { copiedFrom = word; }

  CString syntax, extra, inflection;
  int dialogs = 0;
  CWord* copiedFrom = nullptr;
};

class ScriptedAdverb : public CEditAdverb {
 public:
  explicit ScriptedAdverb(CWord* word) : CEditAdverb(word, nullptr) {}
  CString& InflectionText(CString& out) override { return out = inflection; }
  CString inflection;
};

// One complement item as the tests compare it.
struct Item {
  int role;
  int flag;
  std::string values;
  // Compares member by member, which lets whole item vectors be compared, order included.
  bool operator==(const Item&) const = default;
};

// Googletest finds this by argument-dependent lookup, so it must stay in Item's namespace.
inline void PrintTo(const Item& item, std::ostream* os) {
  *os << "{" << item.role << ", " << item.flag << ", \"" << item.values << "\"}";
}

inline std::vector<Item> ItemsOf(const CWord& word) {
  std::vector<Item> items;
  for (int i = 0; i < word.GetSlotCount(); ++i) {
    CComplementSlot* slot = word.GetSlot(i);
    CString values;
    slot->GetValuesText(values);
    items.push_back({slot->m_Code, slot->m_OneFlag, std::string(values)});
  }
  return items;
}

inline void AddSegment(CWord& word, const char* text, int flags) {
  // On the heap because the word's array keeps the pointer after this call.
  auto* segment = new CMultiwordPart;
  segment->m_Text = text;
  segment->m_Flags = flags;
  word.m_Segments.Add(segment);
}

inline std::vector<int> SegmentFlags(const CWord& word) {
  std::vector<int> flags;
  for (int i = 0; i < word.m_Segments.GetSize(); ++i)
    flags.push_back(static_cast<CMultiwordPart*>(word.m_Segments.GetAt(i))->m_Flags);
  return flags;
}

// The German and English interface strings for one test.
class ResourceScope {
 public:
  ResourceScope() { AfxSetResourceHandle(RegisterResourceModule(WordforgeResources())); }
  // Sets null instead of an earlier handle, so scopes must not be nested.
  ~ResourceScope() { AfxSetResourceHandle(nullptr); }
  ResourceScope(const ResourceScope&) = delete;
  ResourceScope& operator=(const ResourceScope&) = delete;
};

}  // namespace verbstest
