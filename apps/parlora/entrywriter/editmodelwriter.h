#pragma once
// The Memolex entry writer made of Wordforge's exported edit model, as the host installs
// one (MemolexSetEntryWriter): the entry of the headword is loaded with the set-up's pair
// and selector, its senses and translations written by ToXml with the set-up's masks inside
// `entry transdir="source-target"`, and a `vsyntax` with its `extended` frame (one `slot`
// per complement item) is added to every source and target word that has complement items.
//
// It uses only what the library exports (the edit model, and the complement items of a
// word as an entry writer reads them). It is kept in this header, inline, so that it binds
// to whichever copy of the edit model its program has: the shared library for parlora and
// the tests that link as the host does, the model's static libraries for the model's own
// tests. (A compiled library would tie it to one of them, and a program with both would
// hold two copies of the model's globals.)
//
// Answers no entry when the word is not found (80) or the load shows no live sense; any
// other failure of the load throws, which costs the builder that word only.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/entries/sense.h"
#include "lexicon/words/word.h"
#include "platform/classlib/cstring.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "platform/win/codepage.h"

namespace entrywriter {
namespace detail {

// The words ToXml writes, in its order: per live sense its source word and its written
// translations (the translations from the last to the first).
struct SenseWords {
  CEditWord* source = nullptr;
  std::vector<CEditWord*> translations;
  int dictionary = 0;
  CString fileName;  // of the sense's dictionary, as the edit model writes it
};

inline bool IsGone(int state) { return state == kStateDeleted || state == kStateNewDeleted; }

inline std::vector<SenseWords> WrittenWords(CEditLemma& entry) {
  std::vector<SenseWords> out;
  for (int i = 0; i < entry.m_Senses.GetSize(); ++i) {
    auto* sense = static_cast<CEditSense*>(entry.m_Senses.GetAt(i));
    if (IsGone(sense->m_EditState) || sense->GetPos() == 24) continue;
    SenseWords words{
        sense->m_pSourceEditWord, {}, sense->m_pSense->m_Dictionary, sense->m_pSense->m_FileName};
    // In the order ToXml writes them: the list's.
    for (int t = 0; t < sense->m_Translations.GetSize(); ++t) {
      auto* translation = static_cast<CEditTStruct*>(sense->m_Translations.GetAt(t));
      if (IsGone(translation->m_EditState) || translation->m_EditState == kStateMerged) continue;
      CString lemma;
      if (translation->getTranslation(lemma) == "0") continue;
      words.translations.push_back(translation->m_pTargetEditWord);
    }
    out.push_back(words);
  }
  return out;
}

// What a slot shows: its text as the entry window shows it, else its role's keyword.
inline CString SlotText(CComplementSlot& slot) {
  CString text;
  if (slot.GetDisplayText(text).IsEmpty()) slot.GetRoleKeyword(text);
  return text;
}

// `vsyntax/extended` with one `slot` per complement item, in front of `before` (or at the
// end of `parent` when it is null); nothing for a word without complement items.
inline void AddFrame(xmlNode* parent, xmlNode* before, CEditWord* word) {
  if (word == nullptr || word->m_pWord == nullptr) return;
  CWord& lexWord = *word->m_pWord;
  if (lexWord.GetSlotCount() == 0) return;
  xmlNode* vsyntax = xmlNewNode(nullptr, BAD_CAST "vsyntax");
  xmlNode* extended = xmlNewChild(vsyntax, nullptr, BAD_CAST "extended", nullptr);
  for (int i = 0; i < lexWord.GetSlotCount(); ++i) {
    CComplementSlot* slot = lexWord.GetSlot(i);
    if (slot == nullptr) continue;
    // xmlNewTextChild escapes the text.
    xmlNewTextChild(extended, nullptr, BAD_CAST "slot",
                    BAD_CAST win::Cp1252ToUtf8(SlotText(*slot).view()).c_str());
  }
  if (before != nullptr) {
    xmlAddPrevSibling(before, vsyntax);
  } else {
    xmlAddChild(parent, vsyntax);
  }
}

inline std::vector<xmlNode*> Children(xmlNode* parent, const char* name) {
  std::vector<xmlNode*> out;
  for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, BAD_CAST name) == 0)
      out.push_back(child);
  }
  return out;
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// When the senses come from more than one dictionary, each names its dictionary, as the
// entry renderings write a dictionary line: a `termdbname` with the file name, in front of
// the sense's translations (unless the edit model wrote one).
inline void AddDictionaryNames(const std::vector<xmlNode*>& senses,
                               const std::vector<SenseWords>& words) {
  bool several = false;
  for (const SenseWords& w : words) several = several || w.dictionary != words.front().dictionary;
  if (!several) return;
  for (std::size_t s = 0; s < senses.size() && s < words.size(); ++s) {
    if (!Children(senses[s], "termdbname").empty()) continue;
    const std::string name = win::Cp1252ToUtf8(words[s].fileName.view());
    xmlNode* element = xmlNewNode(nullptr, BAD_CAST "termdbname");
    xmlNodeAddContent(element, BAD_CAST name.c_str());
    const std::vector<xmlNode*> translations = Children(senses[s], "trans");
    if (translations.empty()) {
      xmlAddChild(senses[s], element);
    } else {
      xmlAddPrevSibling(translations.front(), element);
    }
  }
}

// Puts the frames into the entry text: the n-th `sense` element is the n-th written sense,
// its m-th `trans` element that sense's m-th written translation.
inline CString WithFrames(const CString& entryXml, CEditLemma& entry) {
  const std::string utf8 = win::Cp1252ToUtf8(entryXml.view());
  const std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (doc == nullptr) throw std::runtime_error("the edit model wrote XML that does not parse");
  xmlNode* root = xmlDocGetRootElement(doc.get());
  const std::vector<SenseWords> words = WrittenWords(entry);
  const std::vector<xmlNode*> senses = Children(root, "sense");
  for (std::size_t s = 0; s < senses.size() && s < words.size(); ++s) {
    const std::vector<xmlNode*> translations = Children(senses[s], "trans");
    AddFrame(senses[s], translations.empty() ? nullptr : translations.front(), words[s].source);
    for (std::size_t t = 0; t < translations.size() && t < words[s].translations.size(); ++t)
      AddFrame(translations[t], nullptr, words[s].translations[t]);
  }
  AddDictionaryNames(senses, words);
  const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(),
                                                                    &xmlBufferFree);
  xmlNodeDump(buffer.get(), doc.get(), root, 0, 0);
  const std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                        static_cast<std::size_t>(xmlBufferLength(buffer.get())));
  return CString(win::Utf8ToCp1252(out));
}

}  // namespace detail

inline std::optional<CString> EditModelEntry(const CString& headword,
                                             const MemolexSettings& settings) {
  std::string word = headword.str();
  int result = -1;
  CEditLemma entry(settings.languagePair, settings.dictionarySelector, word.data(), &result);
  if (result == LEX_NOT_FOUND) return std::nullopt;
  if (result != 0) throw std::runtime_error("the entry did not load: " + std::to_string(result));
  if (detail::WrittenWords(entry).empty()) return std::nullopt;
  // The texts of the interface language: as the options number it (0, 1, 4) or as the
  // offset of its texts (10000, 40000).
  const int language = settings.interfaceLanguage >= 10000 ? settings.interfaceLanguage / 10000
                                                           : settings.interfaceLanguage;
  const int uiOffset = language > 0 && language < 10 ? language * 10000 : 0;
  const CString body = entry.ToXml(0, settings.sourceMask, settings.targetMask, uiOffset);
  int source = 0;
  int target = 0;
  GetLanguageCodes(settings.languagePair, &source, &target);
  const CString xml = "<entry transdir=\"" + CString(std::to_string(source)) + "-" +
                      CString(std::to_string(target)) + "\">" + body + "</entry>";
  return detail::WithFrames(xml, entry);
}

}  // namespace entrywriter
