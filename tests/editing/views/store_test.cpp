#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lexicon/records/globals.h"
#include "tests/editing/views/viewstestsupport.h"

namespace viewstest {
namespace {

using Store = ViewsTest;

char* Headword(const char* text) { return const_cast<char*>(text); }

void AddArea(CEditTStruct* view, const char* key) {
  view->m_pTransfer->m_pWord->m_SubjectAreas.Add(new CWordSubjectArea("", key));
}

// Stores "Haus" with the translations given, in this order.
void StoreHaus(const std::vector<std::string>& translations) {
  Entry e = NewEntry("Haus", translations.front().c_str());
  for (std::size_t i = 1; i < translations.size(); ++i)
    e.view->AddTransfer(4, 1, translations[i].c_str(), "", 0, "");
  ASSERT_EQ(e.view->Store(Headword("Haus")), 0);
}

TEST_F(Store, ConsecutiveDeletedTranslationsAreAllDeleted) {
  StoreHaus({"maison", "logis", "foyer", "demeure"});
  std::vector<std::string> kept;
  {
    Entry e = Loaded("Haus");
    ASSERT_TRUE(e.view);
    // The transfer sort leaves translations without subject areas in no fixed order.
    std::vector<std::string> texts = Texts(*e.view);
    ASSERT_EQ(texts.size(), 4u);
    // Two stored ones in a row, and a new one deleted before it was ever stored.
    e.view->AddTransfer(4, 1, "abri", "", 0, "");
    for (const int i : {1, 2, 4}) {
      e.view->SetCurrentTransfer(e.at(i));
      ASSERT_EQ(e.view->DeleteCurrentTransfer(), 1);
    }
    EXPECT_EQ(e.at(4)->m_EditState, kStateNewDeleted);
    ASSERT_EQ(e.view->Store(Headword("Haus")), 0);
    kept = {texts[0], texts[3]};
    EXPECT_EQ(Texts(*e.view), kept);
    EXPECT_TRUE(InStep(*e.view));
  }
  Entry again = Loaded("Haus");
  ASSERT_TRUE(again.view);
  std::vector<std::string> reloaded = Texts(*again.view);
  std::sort(reloaded.begin(), reloaded.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(reloaded, kept);
}

TEST_F(Store, ASenseWithoutTranslationsIsDeleted) {
  StoreHaus({"maison"});
  {
    Entry e = Loaded("Haus");
    ASSERT_TRUE(e.view);
    e.view->SetCurrentTransfer(e.at(0));
    e.view->DeleteCurrentTransfer();
    EXPECT_EQ(e.view->Store(Headword("Haus")), 0);
    EXPECT_EQ(e.view->m_Translations.GetSize(), 0);
  }
  EXPECT_EQ(Index(0, "Haus"), "");
  EXPECT_FALSE(Loaded("Haus").view);

  // A new sense that never was stored has nothing to delete: that is no failure.
  Entry fresh = NewEntry("Hütte", "cabane");
  fresh.view->SetCurrentTransfer(fresh.at(0));
  fresh.view->DeleteCurrentTransfer();
  EXPECT_EQ(fresh.view->Store(Headword("Hütte")), 0);
}

TEST_F(Store, AFailedDeletionOfTheSenseIsReported) {
  StoreHaus({"maison"});
  {
    // The sense loses its translations behind the model's back.
    Entry e = Loaded("Haus");
    ASSERT_TRUE(e.view);
    const int part = e.sense().SourcePart(0)->number;
    ASSERT_EQ(DictDeleteTransferParts(handle_, 0, part), 0);
  }
  // The dictionary can no longer be written.
  LexCloseSession(handle_);
  long handle = 0;
  ASSERT_EQ(LexCreateSession(&handle), 0);
  handle_ = handle;
  ASSERT_EQ(LexAttachDictionary(handle_, 0, temp_.Native("user.lxd").c_str(), LEX_OPEN_READ), 0);
  SetTransHandle(static_cast<TransHandleType>(handle_));

  Entry e = Loaded("Haus");
  ASSERT_TRUE(e.view);
  ASSERT_EQ(e.view->m_Translations.GetSize(), 0);
  EXPECT_NE(e.view->Store(Headword("Haus")), 0);
  EXPECT_NE(Index(0, "Haus"), "");
}

TEST_F(Store, TheSourceWordTakesTheUnionOfMarkedTranslations) {
  struct Case {
    const char* name;
    std::vector<std::string> firstAreas;
    int firstRegion;
    std::vector<std::string> secondAreas;
    int secondRegion;
    std::vector<std::string> areas;
    int region;
  };
  const Case cases[] = {
      {"areas", {"Bau"}, 0, {"Recht", "Bau"}, 0, {"Bau", "Recht"}, 0},
      {"regions", {}, 1, {"Bau"}, 8, {"Bau"}, 9},
      {"one unmarked", {"Bau"}, 4, {}, 0, {}, 0},
  };
  // Keys the dictionary lists: a key it does not list marks no translation.
  for (const char* area : {"Bau", "Recht"}) ASSERT_EQ(DictInsertSG(area, "1root", handle_, 0), 0);
  for (const Case& c : cases) {
    Entry e = NewEntry("Haus", "maison");
    e.view->AddTransfer(4, 1, "logis", "", 0, "");
    CWord& source = *e.sense().m_pWord;
    source.m_SubjectAreas.Add(new CWordSubjectArea("", "Alt"));
    source.m_Region = 16;
    for (const std::string& key : c.firstAreas) AddArea(e.at(0), key.c_str());
    for (const std::string& key : c.secondAreas) AddArea(e.at(1), key.c_str());
    e.at(0)->SetRegion(c.firstRegion);
    e.at(1)->SetRegion(c.secondRegion);
    ASSERT_EQ(e.view->Store(Headword("Haus")), 0) << c.name;
    EXPECT_EQ(AreaKeys(source), c.areas) << c.name;
    EXPECT_EQ(source.m_Region, c.region) << c.name;
  }
}

TEST_F(Store, TheViewsFollowTheSortedTransfers) {
  Entry e = NewEntry("Haus", "maison");
  e.view->AddTransfer(4, 1, "logis", "", 0, "Bau");
  CEditTStruct* marked = e.at(1);
  ASSERT_EQ(e.view->Store(Headword("Haus")), 0);
  // The translation with a subject area sorts first; its view goes with it.
  EXPECT_EQ(e.at(0), marked);
  EXPECT_TRUE(InStep(*e.view));
  EXPECT_EQ(Texts(*e.view), (std::vector<std::string>{"logis", "maison"}));

  // A second store deletes exactly the translation the user deleted.
  e.view->SetCurrentTransfer(e.at(1));
  e.view->DeleteCurrentTransfer();
  ASSERT_EQ(e.view->Store(Headword("Haus")), 0);
  Entry again = Loaded("Haus");
  ASSERT_TRUE(again.view);
  EXPECT_EQ(Texts(*again.view), (std::vector<std::string>{"logis"}));
}

}  // namespace
}  // namespace viewstest

namespace viewstest {
namespace {

std::string TargetIndex(long handle, const char* lemma) {
  std::string text(LEX_MAX_INDEX, '\0');
  if (DictGetTargetLemmaIndexes(handle, 0, lemma, LEX_MODE_EXACT, text.data(), 0) != 0) return "";
  return text.c_str();
}

TEST_F(Store, OnlyALemmaEndingInADotIsIndexedAsTargetLemma) {
  {
    Entry e = NewEntry("Haus", "maison");
    e.view->AddTransfer(4, 1, "bât.", "", 0, "");
    ASSERT_EQ(e.view->Store(Headword("Haus")), 0);
  }
  EXPECT_NE(TargetIndex(handle_, "bât."), "");
  EXPECT_EQ(TargetIndex(handle_, "maison"), "");
  {
    Entry e = Loaded("Haus");
    ASSERT_TRUE(e.view);
    ASSERT_EQ(e.view->m_Translations.GetSize(), 2);
    CEditTStruct* dotted = e.view->FindTransfer("bât.");
    ASSERT_NE(dotted, nullptr);
    // Loading notes the index entry that a store or deletion has to replace.
    EXPECT_EQ(dotted->m_pTransfer->m_pWord->m_StoredLemma, CString("bât."));
    EXPECT_EQ(e.view->FindTransfer("maison")->m_pTransfer->m_pWord->m_StoredLemma, CString(""));
    e.view->SetCurrentTransfer(dotted);
    e.view->DeleteCurrentTransfer();
    ASSERT_EQ(e.view->Store(Headword("Haus")), 0);
  }
  EXPECT_EQ(TargetIndex(handle_, "bât."), "");
  Entry again = Loaded("Haus");
  ASSERT_TRUE(again.view);
  EXPECT_EQ(Texts(*again.view), std::vector<std::string>{"maison"});
}

}  // namespace
}  // namespace viewstest
