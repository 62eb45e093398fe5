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
// hold two copies of the model's globals.) The frames go into the entry text through
// entryframes.h, which needs no edit model and is a library of its own.
//
// Answers no entry when the word is not found (80) or the load shows no live sense; any
// other failure of the load throws, which costs the builder that word only.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/parlora/entrywriter/entryframes.h"
#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "editing/entrydamage.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/words/word.h"
#include "platform/classlib/cstring.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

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

// The frame of a word with complement items: one text per item.
inline Frame FrameOf(CEditWord* word) {
  if (word == nullptr || word->m_pWord == nullptr) return std::nullopt;
  CWord& lexWord = *word->m_pWord;
  if (lexWord.GetSlotCount() == 0) return std::nullopt;
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(lexWord.GetSlotCount()));
  for (int i = 0; i < lexWord.GetSlotCount(); ++i) {
    CComplementSlot* slot = lexWord.GetSlot(i);
    if (slot != nullptr) texts.push_back(SlotText(*slot).str());
  }
  return texts;
}

// The frames of the written words; when the senses come from more than one dictionary,
// each names its dictionary, as the entry renderings write a dictionary line.
inline EntryFrames FramesOf(const std::vector<SenseWords>& words) {
  EntryFrames frames;
  frames.senses.reserve(words.size());
  for (const SenseWords& w : words) {
    frames.namesDictionaries = frames.namesDictionaries || w.dictionary != words.front().dictionary;
    SenseFrames sense{FrameOf(w.source), {}, w.fileName.str()};
    sense.translations.reserve(w.translations.size());
    for (CEditWord* translation : w.translations)
      sense.translations.push_back(FrameOf(translation));
    frames.senses.push_back(std::move(sense));
  }
  return frames;
}

}  // namespace detail

inline std::optional<CString> EditModelEntry(const CString& headword,
                                             const MemolexSettings& settings) {
  std::string word = headword.str();
  int result = -1;
  CEditLemma entry(settings.languagePair, settings.dictionarySelector, word.data(), &result);
  if (result == LEX_NOT_FOUND) return std::nullopt;
  if (result != 0) throw std::runtime_error("the entry did not load: " + std::to_string(result));
  // Written without what could not be read, the entry would pass for whole.
  if (UnreadableSenses(entry) > 0) throw std::runtime_error("the entry is damaged");
  const std::vector<detail::SenseWords> words = detail::WrittenWords(entry);
  if (words.empty()) return std::nullopt;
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
  return FramedEntry(xml.view(), detail::FramesOf(words));
}

}  // namespace entrywriter
