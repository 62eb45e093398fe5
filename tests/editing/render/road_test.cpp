// The rendering road with probe words: what the entry, sense and translation renderings
// write themselves (headword line, numbers, dictionary lines, order) and which flags and
// masks they hand to the words, for each caller and for the edge cases.

#include <gtest/gtest.h>

#include <string>

#include "tests/editing/render/rendertestsupport.h"

namespace {

using rendertest::RenderTest;
using rendertest::SenseAt;
using rendertest::TranscriptSink;
using rendertest::TranslationAt;

constexpr int kNoun = 1;
constexpr int kAdjective = 4;

// Gives the tests one four-sense entry whose words are probes, so a transcript holds numbers,
// dictionary lines and the flags and masks passed on, and no real word output.
class RenderRoad : public RenderTest {
 protected:
  // Nouns of the active dictionary, of a dictionary in slot 1 and of the system dictionary,
  // and an adjective of the active dictionary: in the entry's order noun 0, noun 1, noun 63,
  // adjective 0, so that an active sense follows senses of other dictionaries.
  std::unique_ptr<CEditLemma> Haus() {
    // The plans are not in the entry's order: dictionary 63 comes before 1 here, and the checks
    // below hold only if the edit model sorts the senses into place.
    auto entry = Build("Haus", {{0, kNoun, {"house", "home"}},
                                {63, kNoun, {"building"}},
                                {1, kNoun, {"firm"}},
                                {0, kAdjective, {"homely"}}});
    EXPECT_EQ(entry->m_Senses.GetSize(), 4);
    const int dictionaries[] = {0, 1, 63, 0};
    for (int i = 0; i < 4 && i < entry->m_Senses.GetSize(); ++i)
      EXPECT_EQ(SenseAt(*entry, i)->m_pSense->m_Dictionary, dictionaries[i]) << i;
    SenseAt(*entry, 1)->m_pSense->m_FileName = "Technik.lxd";
    // Probes go in last because they take over the CWord pointers of the finished senses and
    // translations; a translation added afterwards would keep its real edit word.
    Probe(*entry);
    return entry;
  }
};

TEST_F(RenderRoad, EachCallerGetsItsLayout) {
  struct Case {
    const char* caller;
    int flags;
    int sourceMask;
    int targetMask;
    const char* expected;
  };
  // A target word gets its source word's flags plus 8, so f11 becomes f19. Flag 1 reaches just the
  // active dictionary's senses; for the others 0x11 turns into f10, their numbers are plain text
  // and a dictionary line appears. With flag 4 there are no dictionary lines. An active sense
  // loses 0x10 from the source mask (0xffdf to FFCF, 0xffff to FFEF), and with flags 0 also 0x20
  // (0xffff to FFCF). Field ids count up in writing order; the probes write no fields, so the ids
  // belong to the headword and the numbers.
  const Case cases[] = {
      {"entry editor, first rendering", 0x11, 0xffdf, 0xffff,
       "~ >0<b>{1:Haus}</b>"
       "|>0<b>{2:1. }</b>(src f11 sFFCF tFFFF)"
       "|>1<b>{3:1.1. }</b>(house p1 f19 sFFCF tFFFF)"
       "|>1<b>{4:1.2. }</b>(home p1 f19 sFFCF tFFFF)"
       "|>0<b>2. </b>[387100:Technik.lxd]|(src f10 sFFDF tFFFF)"
       "|>1<b>2.1. </b>(firm p1 f18 sFFDF tFFFF)"
       "|>0<b>3. </b>[387100:Systemwörterbuch]|(src f10 sFFDF tFFFF)"
       "|>1<b>3.1. </b>(building p1 f18 sFFDF tFFFF)"
       "|>0<b>{5:4. }</b>(src f11 sFFCF tFFFF)"
       "|>1<b>{6:4.1. }</b>(homely p4 f19 sFFCF tFFFF)"},
      {"entry editor, later rendering", 0x1, 0xffdf, 0xffff,
       "~ >0<b>{1:Haus}</b>"
       "|>0<b>{2:1. }</b>(src f1 sFFCF tFFFF)"
       "|>1<b>{3:1.1. }</b>(house p1 f9 sFFCF tFFFF)"
       "|>1<b>{4:1.2. }</b>(home p1 f9 sFFCF tFFFF)"
       "|>0<b>2. </b>[387100:Technik.lxd]|(src f0 sFFDF tFFFF)"
       "|>1<b>2.1. </b>(firm p1 f8 sFFDF tFFFF)"
       "|>0<b>3. </b>[387100:Systemwörterbuch]|(src f0 sFFDF tFFFF)"
       "|>1<b>3.1. </b>(building p1 f8 sFFDF tFFFF)"
       "|>0<b>{5:4. }</b>(src f1 sFFCF tFFFF)"
       "|>1<b>{6:4.1. }</b>(homely p4 f9 sFFCF tFFFF)"},
      {"entry editor, editing not allowed", 0x10, 0xffdf, 0xffff,
       "~>0<b>Haus</b>"
       "|>0<b>1. </b>[387100:Aktives Wörterbuch]|(src f10 sFFCF tFFFF)"
       "|>1<b>1.1. </b>(house p1 f18 sFFCF tFFFF)"
       "|>1<b>1.2. </b>(home p1 f18 sFFCF tFFFF)"
       "|>0<b>2. </b>[387100:Technik.lxd]|(src f10 sFFDF tFFFF)"
       "|>1<b>2.1. </b>(firm p1 f18 sFFDF tFFFF)"
       "|>0<b>3. </b>[387100:Systemwörterbuch]|(src f10 sFFDF tFFFF)"
       "|>1<b>3.1. </b>(building p1 f18 sFFDF tFFFF)"
       "|>0<b>4. </b>[387100:Aktives Wörterbuch]|(src f10 sFFCF tFFFF)"
       "|>1<b>4.1. </b>(homely p4 f18 sFFCF tFFFF)"},
      {"HTML export of one entry", 0x4, 0xffff, 0xffff,
       "~>0<b>Haus</b>"
       "|>0<b>1. </b>(src f4 sFFEF tFFFF)"
       "|>1<b>1.1. </b>(house p1 fC sFFEF tFFFF)"
       "|>1<b>1.2. </b>(home p1 fC sFFEF tFFFF)"
       "|>0<b>2. </b>(src f4 sFFFF tFFFF)"
       "|>1<b>2.1. </b>(firm p1 fC sFFFF tFFFF)"
       "|>0<b>3. </b>(src f4 sFFFF tFFFF)"
       "|>1<b>3.1. </b>(building p1 fC sFFFF tFFFF)"
       "|>0<b>4. </b>(src f4 sFFEF tFFFF)"
       "|>1<b>4.1. </b>(homely p4 fC sFFEF tFFFF)"},
      {"HTML file renderer", 0x0, 0xffff, 0xffff,
       "~>0<b>Haus</b>"
       "|>0<b>1. </b>[387100:Aktives Wörterbuch]|(src f0 sFFCF tFFFF)"
       "|>1<b>1.1. </b>(house p1 f8 sFFCF tFFFF)"
       "|>1<b>1.2. </b>(home p1 f8 sFFCF tFFFF)"
       "|>0<b>2. </b>[387100:Technik.lxd]|(src f0 sFFFF tFFFF)"
       "|>1<b>2.1. </b>(firm p1 f8 sFFFF tFFFF)"
       "|>0<b>3. </b>[387100:Systemwörterbuch]|(src f0 sFFFF tFFFF)"
       "|>1<b>3.1. </b>(building p1 f8 sFFFF tFFFF)"
       "|>0<b>4. </b>[387100:Aktives Wörterbuch]|(src f0 sFFCF tFFFF)"
       "|>1<b>4.1. </b>(homely p4 f8 sFFCF tFFFF)"},
  };
  const auto entry = Haus();
  // Each call gets a fresh sink, so field ids start at 1 again although the cases share one entry.
  for (const Case& c : cases)
    EXPECT_EQ(Render(*entry, c.flags, c.sourceMask, c.targetMask), c.expected) << c.caller;
}

TEST_F(RenderRoad, FlagsAndMasksShapeTheRendering) {
  struct Case {
    const char* what;
    int flags;
    int sourceMask;
    int targetMask;
    const char* expected;
  };
  // With 0x84 the adjective is numbered 2 although it stands fourth, since the senses of
  // dictionaries 1 and 63 take no number. With 0x20 no Clear is sent; one new line precedes a bare
  // headword line, two precede it when senses follow. Masks of 1 and 3 hold neither 0x10 nor 0x20,
  // so active senses get the same s value as the others.
  const Case cases[] = {
      // Only the headword line: the variant label would follow it (the probes have none).
      {"source mask 1, target mask 0", 0, 0x1, 0, "~>0<b>Haus</b>"},
      {"source mask 0, target mask 0", 0, 0, 0, "~>0<b>Haus</b>"},
      {"editable, masks 1 and 0", 0x1, 0x1, 0, "~ >0<b>{1:Haus}</b>"},
      // A mask of 1 starts no line and writes no number; the target mask alone brings the
      // senses.
      {"source mask 1, target mask 1", 0x4, 0x1, 0x1,
       "~>0<b>Haus</b>>0(src f4 s1 t1)|>1(house p1 fC s1 t1)|>1(home p1 fC s1 t1)"
       ">0(src f4 s1 t1)|>1(firm p1 fC s1 t1)>0(src f4 s1 t1)|>1(building p1 fC s1 t1)"
       ">0(src f4 s1 t1)|>1(homely p4 fC s1 t1)"},
      // Numbers only where the masks ask for them; no translations without a target mask.
      {"source numbers only", 0x4, 0x3, 0,
       "~>0<b>Haus</b>|>0<b>1. </b>(src f4 s3 t0)|>0<b>2. </b>(src f4 s3 t0)"
       "|>0<b>3. </b>(src f4 s3 t0)|>0<b>4. </b>(src f4 s3 t0)"},
      // 0x80: only the active dictionary's senses, numbered as they are written.
      {"active dictionary only", 0x84, 0x3, 0x3,
       "~>0<b>Haus</b>|>0<b>1. </b>(src f84 s3 t3)|>1<b>1.1. </b>(house p1 f8C s3 t3)"
       "|>1<b>1.2. </b>(home p1 f8C s3 t3)|>0<b>2. </b>(src f84 s3 t3)"
       "|>1<b>2.1. </b>(homely p4 f8C s3 t3)"},
      // 0x20: appended after new lines instead of a cleared sink.
      {"appended, headword only", 0x20, 0x1, 0, "|>0<b>Haus</b>"},
      {"appended with senses", 0x24, 0x3, 0x0,
       "||>0<b>Haus</b>|>0<b>1. </b>(src f24 s3 t0)|>0<b>2. </b>(src f24 s3 t0)"
       "|>0<b>3. </b>(src f24 s3 t0)|>0<b>4. </b>(src f24 s3 t0)"},
  };
  const auto entry = Haus();
  for (const Case& c : cases)
    EXPECT_EQ(Render(*entry, c.flags, c.sourceMask, c.targetMask), c.expected) << c.what;
}

TEST_F(RenderRoad, TheVariantLabelComesFromTheFirstShownSenseThatHasOne) {
  struct Case {
    const char* what;
    int deleted;  // index of a deleted sense, -1 for none
    int flags;
    const char* expected;
  };
  // Usage options: noun 0 has 1, noun 1 has 2, noun 63 has 3, adjective 0 has 4.
  const Case cases[] = {
      {"first sense", -1, 0, "~>0<b>Haus</b> (variant 1)"},
      {"first sense deleted", 0, 0, "~>0<b>Haus</b> (variant 2)"},
      {"active only, first sense deleted", 0, 0x80, "~>0<b>Haus</b> (variant 4)"},
      {"editable", -1, 0x1, "~ >0<b>{1:Haus}</b> (variant 1)"},
  };
  for (const Case& c : cases) {
    // A new entry per case, because the deleted state set here would otherwise carry over into the
    // next case.
    const auto entry = Haus();
    for (int i = 0; i < 4; ++i) SenseAt(*entry, i)->m_pSense->m_pWord->m_UsageOption = i + 1;
    // Setting the state directly leaves the sense in the list, so the search has to pass over it:
    // with sense 0 deleted the label is variant 2, and with flag 0x80, which also rules out
    // dictionaries 1 and 63, it is variant 4.
    if (c.deleted >= 0) SenseAt(*entry, c.deleted)->m_EditState = kStateDeleted;
    EXPECT_EQ(Render(*entry, c.flags, 0x1, 0), c.expected) << c.what;
  }
  // With senses shown the label stays on the headword line.
  const auto entry = Haus();
  SenseAt(*entry, 2)->m_pSense->m_pWord->m_UsageOption = 7;
  // The first 40 characters reach exactly to the bracket that opens the first probe's output: 26
  // for the headword line with its label, 14 for the new line, indent and bold number.
  EXPECT_EQ(Render(*entry, 0x4, 0x3, 0).substr(0, 40), "~>0<b>Haus</b> (variant 7)|>0<b>1. </b>(");
}

TEST_F(RenderRoad, PassesOverDeletedSensesAndThoseOfPartOfSpeech24) {
  auto entry = Build("Haus", {{0, kNoun, {"house"}},
                              {0, kAdjective, {"homely"}},
                              {0, kAdjective, {"domestic"}},
                              {0, 5, {"at home"}},
                              {0, 24, {"hidden"}}});
  ASSERT_EQ(entry->m_Senses.GetSize(), 5);
  ASSERT_EQ(SenseAt(*entry, 4)->GetPos(), 24);
  Probe(*entry);
  SenseAt(*entry, 1)->m_EditState = kStateDeleted;
  SenseAt(*entry, 2)->m_EditState = kStateNewDeleted;
  // A changed sense is still shown. It stands at index 3 but is written as number 2, because the
  // two deleted adjectives ahead of it use up no number.
  SenseAt(*entry, 3)->m_EditState = kStateChanged;
  EXPECT_EQ(Render(*entry, 0x4, 0x3, 0x3),
            "~>0<b>Haus</b>"
            "|>0<b>1. </b>(src f4 s3 t3)|>1<b>1.1. </b>(house p1 fC s3 t3)"
            "|>0<b>2. </b>(src f4 s3 t3)|>1<b>2.1. </b>(at home p5 fC s3 t3)");
}

TEST_F(RenderRoad, TranslationsRunInTheirOrderAndSkipDeletedMergedAndZero) {
  auto entry = Build(
      "Haus", {{0, kNoun, {"house", "deleted", "dropped", "merged", "0", "home", "dwelling"}}});
  CEditSense& sense = *SenseAt(*entry, 0);
  ASSERT_EQ(sense.m_Translations.GetSize(), 7);
  Probe(*entry);
  // Loaded and changed translations are written; deleted, newly deleted and merged ones are not.
  // Indexes 4 and 6 keep the state AddTransfer gave them, so the one reading "0" is left out for
  // its text alone.
  TranslationAt(sense, 0)->m_EditState = kStateLoaded;
  TranslationAt(sense, 1)->m_EditState = kStateDeleted;
  TranslationAt(sense, 2)->m_EditState = kStateNewDeleted;
  TranslationAt(sense, 3)->m_EditState = kStateMerged;
  TranslationAt(sense, 5)->m_EditState = kStateChanged;
  EXPECT_EQ(Render(*entry, 0x1, 0x3, 0x3),
            "~ >0<b>{1:Haus}</b>|>0<b>{2:1. }</b>(src f1 s3 t3)"
            "|>1<b>{3:1.1. }</b>(house p1 f9 s3 t3)"
            "|>1<b>{4:1.2. }</b>(home p1 f9 s3 t3)"
            "|>1<b>{5:1.3. }</b>(dwelling p1 f9 s3 t3)");
  EXPECT_EQ(TranslationAt(sense, 0)->m_NumberFieldId, 3);
  // Number and field id count written translations, not list positions: the one at index 5 is
  // written second, shows 1.2 and holds id 4, after 1 for the headword, 2 for the sense and 3 for
  // 1.1.
  EXPECT_EQ(TranslationAt(sense, 5)->m_NumberFieldId, 4);
  EXPECT_EQ(TranslationAt(sense, 6)->m_NumberFieldId, 5);

  // Rendered on its own, a translation whose text is "0" writes nothing.
  TranscriptSink sink;
  // Flag 1 would give a written number a field, so the empty transcript and the id of 0 together
  // show that the call neither writes a number nor keeps an id.
  TranslationAt(sense, 4)->Render(0, 0, kNoun, &sink, 0x1, 0x3, 0x3, 0);
  EXPECT_EQ(sink.transcript, "");
  EXPECT_EQ(TranslationAt(sense, 4)->m_NumberFieldId, 0);
}

TEST_F(RenderRoad, DictionaryLinesFollowTheInterfaceLanguage) {
  struct Case {
    int uiOffset;
    const char* active;
    const char* system;
  };
  // Each interface language has its own texts for these lines; none is empty.
  const Case cases[] = {{0, "Aktives Wörterbuch", "Systemwörterbuch"},
                        {10000, "Active dictionary", "System dictionary"},
                        {40000, "Dictionnaire actif", "Dictionnaire système"}};
  const auto entry = Haus();
  for (const Case& c : cases) {
    // Source mask 3 with target mask 0 leaves the numbers and dictionary lines and drops the
    // translations. The offset picks the language, while the slot 1 line stays the file name under
    // all three.
    const std::string out = Render(*entry, 0, 0x3, 0, c.uiOffset);
    EXPECT_EQ(out, std::string("~>0<b>Haus</b>") + "|>0<b>1. </b>[387100:" + c.active +
                       "]|(src f0 s3 t0)" + "|>0<b>2. </b>[387100:Technik.lxd]|(src f0 s3 t0)" +
                       "|>0<b>3. </b>[387100:" + c.system + "]|(src f0 s3 t0)" +
                       "|>0<b>4. </b>[387100:" + c.active + "]|(src f0 s3 t0)")
        << c.uiOffset;
  }
}

TEST_F(RenderRoad, NumberFieldsLeadBackToTheirSenseAndTranslation) {
  const auto entry = Haus();
  CEditSense& noun = *SenseAt(*entry, 0);
  CEditSense& system = *SenseAt(*entry, 2);
  CEditSense& adjective = *SenseAt(*entry, 3);
  // Called for its side effect: the rendering stores the ids the sink returned in the entry, its
  // senses and its translations, and the lookups further down depend on them.
  ASSERT_NE(Render(*entry, 0x11, 0xffdf, 0xffff), "");
  EXPECT_EQ(entry->m_HeadwordFieldId, 1);
  EXPECT_EQ(noun.m_NumberFieldId, 2);
  EXPECT_EQ(TranslationAt(noun, 0)->m_NumberFieldId, 3);  // "house", written first
  EXPECT_EQ(TranslationAt(noun, 1)->m_NumberFieldId, 4);
  EXPECT_EQ(adjective.m_NumberFieldId, 5);
  EXPECT_EQ(TranslationAt(adjective, 0)->m_NumberFieldId, 6);
  // The senses of other dictionaries are never editable: no field ids.
  for (int i : {1, 2}) {
    EXPECT_EQ(SenseAt(*entry, i)->m_NumberFieldId, 0) << i;
    EXPECT_EQ(TranslationAt(*SenseAt(*entry, i), 0)->m_NumberFieldId, 0) << i;
  }

  struct Case {
    int id;
    int kind;
    CEditSense* sense;
    CEditTStruct* translation;
  };
  // Id 7 is one past the last that this rendering gave out, so it must lead to nothing. A sense
  // number answers with a null translation, a translation number with both pointers.
  const Case cases[] = {{2, kFieldSenseNumber, &noun, nullptr},
                        {3, kFieldTranslationNumber, &noun, TranslationAt(noun, 0)},
                        {4, kFieldTranslationNumber, &noun, TranslationAt(noun, 1)},
                        {5, kFieldSenseNumber, &adjective, nullptr},
                        {6, kFieldTranslationNumber, &adjective, TranslationAt(adjective, 0)},
                        {7, kFieldNone, nullptr, nullptr}};
  for (const Case& c : cases) {
    // Reset for each id, so that a pointer left from the id before cannot pass for an answer.
    CEditSense* sense = nullptr;
    CEditTStruct* translation = nullptr;
    EXPECT_EQ(entry->FindField(c.id, sense, translation), c.kind) << c.id;
    EXPECT_EQ(sense, c.sense) << c.id;
    EXPECT_EQ(translation, c.translation) << c.id;
  }

  // A rendering without editing replaces every id with 0.
  ASSERT_NE(Render(*entry, 0, 0xffff, 0xffff), "");
  EXPECT_EQ(entry->m_HeadwordFieldId, 0);
  EXPECT_EQ(noun.m_NumberFieldId, 0);
  EXPECT_EQ(TranslationAt(noun, 0)->m_NumberFieldId, 0);
  EXPECT_EQ(TranslationAt(noun, 1)->m_NumberFieldId, 0);
  EXPECT_EQ(adjective.m_NumberFieldId, 0);
  EXPECT_EQ(system.m_NumberFieldId, 0);
}

TEST_F(RenderRoad, ASenseDeletedSinceTheLastRenderingAnswersNoField) {
  const auto entry = Haus();
  CEditSense& noun = *SenseAt(*entry, 0);
  CEditSense& adjective = *SenseAt(*entry, 3);
  ASSERT_NE(Render(*entry, 0x1, 0xffdf, 0xffff), "");
  ASSERT_EQ(noun.m_NumberFieldId, 2);
  // DeleteSense takes no argument and works on the current sense, so that has to be set first.
  entry->m_pCurrentSense = &noun;
  ASSERT_EQ(entry->DeleteSense(), 1);
  // The adjective now takes the ids the noun had.
  ASSERT_NE(Render(*entry, 0x1, 0xffdf, 0xffff), "");
  EXPECT_EQ(adjective.m_NumberFieldId, 2);
  CEditSense* sense = nullptr;
  CEditTStruct* translation = nullptr;
  // The noun held id 2 after the first rendering. If it could still answer for that id, the caller
  // would get a deleted sense here in place of the adjective.
  EXPECT_EQ(entry->FindField(2, sense, translation), kFieldSenseNumber);
  EXPECT_EQ(sense, &adjective);
  // The adjective is now the third sense written, so id 3 stands for its 3.1, where before it
  // stood for the noun's 1.1.
  EXPECT_EQ(entry->FindField(3, sense, translation), kFieldTranslationNumber);
  EXPECT_EQ(translation, TranslationAt(adjective, 0));
}

}  // namespace
