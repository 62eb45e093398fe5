#pragma once
// What the rendering tests share: a German-English entry built in memory through the edit
// model (nothing is stored), a sink that writes every call into one short transcript, and a
// probe edit word that writes what the rendering road handed it, so that the road's own
// output can be read apart from the words' output.
//
// Transcript notation: "~" Clear, ">n" Indent(n), "|" NewLine, "<b>" "</b>" Bold, plain
// text as written, "{id:text}" a field, "[rrggbb:text]" coloured text with the colour as
// the COLORREF's hex digits (0x387100 is "387100"), "<i>" "</i>" and "<u>" "</u>" styles.
// Texts are turned into UTF-8.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "editing/entrytextview.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"
#include "platform/win/codepage.h"
#include "platform/win/priority.h"
#include "tests/editing/model/modeltestsupport.h"

namespace rendertest {

inline std::string U(const char* cp1252) { return win::Cp1252ToUtf8(cp1252 ? cp1252 : ""); }

class TranscriptSink : public CEntryTextView {
 public:
  void Clear() override { transcript += "~"; }
  void Indent(int level) override { transcript += ">" + std::to_string(level); }
  void NewLine() override { transcript += "|"; }
  void Bold(int on) override { transcript += on ? "<b>" : "</b>"; }
  void Italic(int on) override { transcript += on ? "<i>" : "</i>"; }
  void Underline(int on) override { transcript += on ? "<u>" : "</u>"; }
  void Text(const char* text) override { transcript += U(text); }
  int FieldText(const char* text) override {
    const int id = ++lastId;
    fields[id] = U(text);
    transcript += "{" + std::to_string(id) + ":" + U(text) + "}";
    return id;
  }
  LRESULT ColouredText(const char* text, COLORREF colour) override {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(colour));
    transcript += "[" + std::string(hex) + ":" + U(text) + "]";
    return 0;
  }

  std::string transcript;
  std::map<int, std::string> fields;
  int lastId = 0;
};

// Writes the arguments the road passed: "(src f.. s.. t..)" for a source word,
// "(lemma p<sense pos> f.. s.. t..)" for a target word, the flags and masks in hex. Its
// lemma text is the word's own text as it stands; its variant label names the word's usage
// option.
class ProbeWord : public CEditWord {
 public:
  explicit ProbeWord(CWord* word, CEditWord* source = nullptr) {
    m_pWord = word;
    m_pSourceEditWord = source;
  }
  void Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask, int targetMask,
              int) override {
    char args[64];
    std::snprintf(args, sizeof args, "f%X s%X t%X)", static_cast<unsigned>(flags),
                  static_cast<unsigned>(sourceMask), static_cast<unsigned>(targetMask));
    if ((flags & kRenderTarget) == 0) {
      sink->Text((std::string("(src ") + args).c_str());
      return;
    }
    CString lemma;
    CreateLemma("", 1, 0, lemma);
    sink->Text(("(" + lemma.str() + " p" + std::to_string(sourcePos) + " " + args).c_str());
  }
  // The spelling-variant label: "variant <usage option>" for a word that has one.
  CString GetLabel(int code, int, CString& label) override {
    label = code != 0 ? ("variant " + std::to_string(code)).c_str() : "";
    return label;
  }
  int UseWholeLemmaText(int) override { return 1; }
  CString& MakeLemmaText(CString text, int, CString& out) override { return out = text; }
};

inline CEditSense* SenseAt(CEditLemma& entry, int index) {
  return static_cast<CEditSense*>(entry.m_Senses.GetAt(index));
}
inline CEditTStruct* TranslationAt(CEditSense& sense, int index) {
  return static_cast<CEditTStruct*>(sense.m_Translations.GetAt(index));
}

// One sense to build: its dictionary, part of speech and translations in list order.
struct SensePlan {
  int dictionary;
  int pos;
  std::vector<const char*> translations;
};

class RenderTest : public modeltest::ModelTest {
 protected:
  void TearDown() override {
    // Whatever a test did to the priorities, the next one starts at normal.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    ModelTest::TearDown();
  }

  // A German-English entry whose senses are added through the edit model, each with its
  // translations; the senses stand in the entry's order (part of speech, then dictionary).
  std::unique_ptr<CEditLemma> Build(const char* headword, const std::vector<SensePlan>& senses) {
    int result = -1;
    auto entry = Open(modeltest::kGermanEnglish, 0, headword, &result);
    EXPECT_EQ(result, 80) << "the fresh dictionary should not know " << headword;
    for (const SensePlan& plan : senses) {
      CEditSense* sense = entry->AddSense(plan.dictionary, 0, 1, plan.pos, plan.translations.at(0),
                                          "", "", 0, "", "");
      EXPECT_NE(sense, nullptr) << headword << " " << plan.pos;
      if (sense == nullptr) continue;
      for (std::size_t i = 1; i < plan.translations.size(); ++i)
        EXPECT_NE(sense->AddTransfer(1, plan.pos, plan.translations[i], "", 0, ""), nullptr);
    }
    return entry;
  }

  // Puts probes in place of every edit word of the entry.
  static void Probe(CEditLemma& entry) {
    for (int i = 0; i < entry.m_Senses.GetSize(); ++i) {
      CEditSense* sense = SenseAt(entry, i);
      for (int t = 0; t < sense->m_Translations.GetSize(); ++t) {
        CEditTStruct* translation = TranslationAt(*sense, t);
        delete translation->m_pTargetEditWord;
        translation->m_pTargetEditWord = nullptr;
      }
      delete sense->m_pSourceEditWord;
      auto* source = new ProbeWord(sense->m_pSense->m_pWord);
      sense->m_pSourceEditWord = source;
      for (int t = 0; t < sense->m_Translations.GetSize(); ++t) {
        CEditTStruct* translation = TranslationAt(*sense, t);
        translation->m_pTargetEditWord = new ProbeWord(translation->m_pTransfer->m_pWord, source);
      }
    }
  }

  static std::string Render(CEditLemma& entry, int flags, int sourceMask, int targetMask,
                            int uiOffset = 0) {
    TranscriptSink sink;
    entry.Render(&sink, flags, sourceMask, targetMask, uiOffset);
    return sink.transcript;
  }
};

}  // namespace rendertest
