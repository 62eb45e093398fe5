// Which views count and which are shown: the rules the edit model, the renderer and the XML
// writers share.

#include "editing/viewstates.h"

#include <gtest/gtest.h>

#include "editing/editenums.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/sense.h"

namespace {

// Runs the rules of viewstates over tables of edit states and checks that counting and showing
// stay two separate questions. For a sense, the state and the part of speech decide whether it
// counts, and the dictionary matters only when kRenderActiveOnly is passed. For a translation the
// state alone decides. Changed is the transition used when a view is edited, and it leaves the
// deleted and merged states as they are.
TEST(ViewStates, SensesCountAndShowByStatePartOfSpeechAndDictionary) {
  struct Case {
    int state;
    int pos;
    int dictionary;
    bool counts;
    bool shown;            // flags 0
    bool shownActiveOnly;  // kRenderActiveOnly
  };
  const Case cases[] = {
      {kStateLoaded, 1, 0, true, true, true},
      {kStateChanged, 3, 0, true, true, true},
      {kStateNew, 4, 0, true, true, true},
      {kStateLoaded, 1, 1, true, true, false},  // a passive dictionary's sense
      {kStateLoaded, 1, 63, true, true, false},
      {kStateDeleted, 1, 0, false, false, false},
      {kStateNewDeleted, 1, 0, false, false, false},
      {kStateLoaded, 24, 0, false, false, false},  // kept, never shown
      {kStateLoaded, 0, 0, true, true, true},
  };
  for (const Case& c : cases) {
    CSense sense;
    sense.m_PartOfSpeech = c.pos;
    sense.m_Dictionary = c.dictionary;
    // The view is given the address of a local sense, so the sense is declared first and outlives
    // it.
    CEditSense view(&sense, "x", c.state);
    SCOPED_TRACE(testing::Message()
                 << "state " << c.state << " pos " << c.pos << " dictionary " << c.dictionary);
    EXPECT_EQ(viewstates::PosOf(view), c.pos);
    EXPECT_EQ(viewstates::CountsSense(view), c.counts);
    EXPECT_EQ(viewstates::ShowsSense(view, 0), c.shown);
    // Dictionaries 1 and 63 drop out only here; with flags 0 the same senses are shown.
    EXPECT_EQ(viewstates::ShowsSense(view, kRenderActiveOnly), c.shownActiveOnly);
  }
}

TEST(ViewStates, AChangeNeverBringsBackADeletedOrMergedView) {
  struct Case {
    int state;
    int changed;
  };
  // A new view becomes changed like a loaded one, so after this step the state no longer tells the
  // two apart.
  const Case cases[] = {
      {kStateLoaded, kStateChanged},        {kStateChanged, kStateChanged},
      {kStateNew, kStateChanged},           {kStateDeleted, kStateDeleted},
      {kStateNewDeleted, kStateNewDeleted}, {kStateMerged, kStateMerged},
  };
  for (const Case& c : cases) EXPECT_EQ(viewstates::Changed(c.state), c.changed) << c.state;
}

TEST(ViewStates, MergedTranslationsCountButAreNotShown) {
  struct Case {
    int state;
    bool counts;
    bool shown;
  };
  const Case cases[] = {
      {kStateLoaded, true, true},  {kStateChanged, true, true},   {kStateNew, true, true},
      {kStateMerged, true, false}, {kStateDeleted, false, false}, {kStateNewDeleted, false, false},
  };
  for (const Case& c : cases) {
    // The view has no translation behind it, so the state is the only thing these rules can go by.
    CEditTStruct translation(nullptr, c.state);
    EXPECT_EQ(viewstates::CountsTranslation(translation), c.counts) << c.state;
    EXPECT_EQ(viewstates::ShowsTranslation(translation), c.shown) << c.state;
    // For translations, deleted is the exact opposite of counting. That does not carry over to
    // senses, where part of speech 24 does not count even when loaded.
    EXPECT_EQ(viewstates::IsDeleted(c.state), !c.counts) << c.state;
  }
}

}  // namespace
