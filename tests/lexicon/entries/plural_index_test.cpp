// A noun whose plural is stored as an attached part under its own key ("mice" beside
// "mouse"): the headword's index names both, deleting the sense removes both entries, a
// load skips an entry whose part is gone, and the next store of the headword drops such
// entries left by older deletions.
#include <gtest/gtest.h>

#include <string>

#include "lexicon/entries/lemma.h"
#include "tests/lexicon/entries/entrytestsupport.h"

namespace entrytest {
namespace {

const std::string kMouse = LemmaIndexEntry("mouse", 100);
const std::string kMice = LemmaIndexEntry("mice", 101);

class MouseTest : public EntryTest {
 protected:
  // The noun part under its headword, its plural part under "mice".
  void PutMouse() {
    PutParts(0, "mouse", {Part(100, "mouse", 3)}, false);
    PutParts(0, "mouse", {Part(101, "mice", 20, "", "", "mouse")}, false);
    SetIndex(kMouse + R + kMice);
  }
  void SetIndex(const std::string& text) {
    ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 0, "mouse", text.c_str()), 0);
  }
};

TEST_F(MouseTest, DeletingTheSenseRemovesTheEntriesOfAllItsParts) {
  PutMouse();
  CLemma lemma(kGermanFrench, const_cast<char*>("mouse"));
  ASSERT_EQ(lemma.Load(0), 0);
  ASSERT_EQ(lemma.m_Senses.GetSize(), 1);
  ASSERT_EQ(lemma.GetSense(0)->m_SourceParts.GetSize(), 2);
  ASSERT_EQ(lemma.DeleteSense(0), 0);
  // No ghost headword: nothing of the index is left.
  EXPECT_EQ(Index(0, "mouse"), "");
  EXPECT_EQ(SourceText(0, "mice"), "");
}

TEST_F(MouseTest, ALoadSkipsEntriesWhosePartIsGoneAndCountsThem) {
  struct Case {
    const char* name;
    std::string index;
    int dangling;
  };
  const std::string staleMice = LemmaIndexEntry("mice", 99);
  const std::string staleKey = LemmaIndexEntry("rat", 7);
  for (const Case& c : {Case{"stale plural first", staleMice + R + kMouse + R + kMice, 1},
                        Case{"stale plural last", kMouse + R + kMice + R + staleMice, 1},
                        Case{"key without parts", staleKey + R + kMouse + R + kMice, 1},
                        Case{"none", kMouse + R + kMice, 0}}) {
    SCOPED_TRACE(c.name);
    PutMouse();
    SetIndex(c.index);
    CLemma lemma(kGermanFrench, const_cast<char*>("mouse"));
    ASSERT_EQ(lemma.Load(0), 0);
    ASSERT_EQ(lemma.m_Senses.GetSize(), 1);
    // The plural stays with its noun, wherever the stale entry stood.
    const CSense* sense = lemma.GetSense(0);
    ASSERT_EQ(sense->m_SourceParts.GetSize(), 2);
    EXPECT_EQ(sense->SourcePart(0)->number, 100);
    EXPECT_EQ(sense->SourcePart(1)->number, 101);
    EXPECT_EQ(lemma.m_DanglingEntries, c.dangling);
  }
}

TEST_F(MouseTest, AStoreOfTheHeadwordDropsEntriesWhosePartIsGone) {
  MakerScope maker;
  // What an older deletion left: a headword whose index names only a plural that is gone.
  SetIndex(LemmaIndexEntry("mice", 99));
  {
    CLemma ghost(kGermanFrench, const_cast<char*>("mouse"));
    ghost.Load(0);
    EXPECT_EQ(ghost.m_Senses.GetSize(), 0);
    EXPECT_EQ(ghost.m_DanglingEntries, 1);
  }
  CLemma lemma(kGermanFrench, const_cast<char*>("mouse"));
  const int at = lemma.AddSense(0, 0, 4, 1, "souris", "");
  CSense* sense = lemma.GetSense(at);
  sense->m_pWord->m_BaseForm = "mouse";
  ASSERT_EQ(sense->Store("mouse"), 0);
  EXPECT_EQ(Index(0, "mouse"), LemmaIndexEntry("mouse", sense->SourcePart(0)->number));

  // A key that holds other parts keeps their entries; only the missing number goes.
  PutParts(0, "mouse", {Part(101, "mice", 20, "", "", "mouse")});
  const std::string kept = Index(0, "mouse");
  SetIndex(kept + R + LemmaIndexEntry("mice", 98));
  CLemma again(kGermanFrench, const_cast<char*>("mouse"));
  ASSERT_EQ(again.Load(0), 0);
  ASSERT_EQ(again.m_Senses.GetSize(), 1);
  ASSERT_EQ(again.GetSense(0)->Store("mouse"), 0);
  const std::string after = Index(0, "mouse");
  EXPECT_EQ(after.find(LemmaIndexEntry("mice", 98)), std::string::npos) << after;
}

}  // namespace
}  // namespace entrytest
