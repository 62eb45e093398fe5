#pragma once
// Sense views over a temporary dictionary with the real language word classes: a new
// German-French (or other) noun sense with its view, a loaded one, and the texts a view
// shows.

#include <memory>
#include <string>
#include <vector>

#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/wordmaker.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "tests/editing/languageeditwords.h"
#include "tests/lexicon/entries/entrytestsupport.h"
#include "wordclasses/languages/languageword.h"

namespace viewstest {

using entrytest::kGermanFrench;
inline constexpr int kGermanSpanish = 9;
inline constexpr int kSpanishGerman = 10;

// An entry and the view of one of its senses; the view goes first.
struct Entry {
  std::unique_ptr<CLemma> lemma;
  std::unique_ptr<CEditSense> view;

  CSense& sense() const { return *view->m_pSense; }
  CEditTStruct* at(int i) const { return view->GetTransfer(i); }
};

// A new noun sense of the headword with a first translation, prepared as the entry model
// prepares one.
inline Entry NewEntry(const char* headword, const char* translation, int pair = kGermanFrench) {
  Entry e;
  e.lemma = std::make_unique<CLemma>(pair, const_cast<char*>(headword));
  int source = 0;
  int target = 0;
  GetLanguageCodes(pair, &source, &target);
  const int at = e.lemma->AddSense(0, source, target, 1, translation, "");
  if (at < 0) return e;
  e.view = std::make_unique<CEditSense>(e.lemma->GetSense(at), headword, kStateNew);
  // The first translation's view is made in the state of the sense.
  CString lemma;
  e.view->PrepareNewSense(lemma);
  return e;
}

// The first sense of the headword as stored in dictionary 0, or no view.
inline Entry Loaded(const char* headword, int pair = kGermanFrench) {
  Entry e;
  e.lemma = std::make_unique<CLemma>(pair, const_cast<char*>(headword));
  e.lemma->Load(0);
  e.lemma->m_Senses.Sort();
  if (CSense* sense = e.lemma->GetSense(0))
    e.view = std::make_unique<CEditSense>(sense, headword, kStateLoaded);
  return e;
}

inline std::string Text(CEditTStruct* view) {
  CString out;
  return view->getTranslation(out).str();
}

// The lemma texts of the translations in list order.
inline std::vector<std::string> Texts(const CEditSense& view) {
  std::vector<std::string> out;
  for (int i = 0; i < view.m_Translations.GetSize(); ++i)
    out.push_back(Text(static_cast<CEditTStruct*>(view.m_Translations.GetAt(i))));
  return out;
}

inline std::vector<std::string> AreaKeys(const CWord& word) {
  std::vector<std::string> out;
  for (int i = 0; i < word.m_SubjectAreas.GetSize(); ++i)
    out.push_back(static_cast<const CWordSubjectArea*>(word.m_SubjectAreas.GetAt(i))->m_Key);
  return out;
}

// A session on a fresh dictionary with the language word classes in the factory.
class ViewsTest : public entrytest::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    previous_ = GetLanguageWordMaker();
    InstallLanguageWords();
    InstallLanguageEditWords();
  }
  void TearDown() override {
    SetLanguageWordMaker(previous_);
    EntryTest::TearDown();
  }

 private:
  LanguageWordMaker previous_ = nullptr;
};

}  // namespace viewstest

namespace viewstest {

// Each translation view stands at the index of its transfer.
inline ::testing::AssertionResult InStep(const CEditSense& view) {
  const CSense& sense = *view.m_pSense;
  if (view.m_Translations.GetSize() != sense.m_Transfers.GetSize())
    return ::testing::AssertionFailure() << view.m_Translations.GetSize() << " views for "
                                         << sense.m_Transfers.GetSize() << " transfers";
  for (int i = 0; i < view.m_Translations.GetSize(); ++i) {
    if (static_cast<CEditTStruct*>(view.m_Translations.GetAt(i))->m_pTransfer != sense.Transfer(i))
      return ::testing::AssertionFailure() << "view " << i << " wraps another transfer";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace viewstest
