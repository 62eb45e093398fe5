// The lemma text: composing it from the segments (pieces, blanks, the head run, segments
// moved behind the last), the stored text, the class's whole text and the decorations.

#include <gtest/gtest.h>

#include "lexicon/words/noun.h"
#include "segmenttest.h"
#include "tests/wordclasses/german/support.h"

namespace {

using segtest::kEnglish;
using segtest::kFrench;
using segtest::kGerman;
using segtest::kSpanish;

class LemmaText : public ::testing::Test {
 protected:
  segtest::LanguageWordsScope words;
};

TEST_F(LemmaText, ComposedFromTheSegmentsOfHeadwords) {
  struct Case {
    int language;
    int isTarget;
    const char* text;
    int index;
    const char* lemma;
  };
  const Case cases[] = {
      {kGerman, 0, "E-Mail Adresse", -1, "E-Mail Adresse"},
      {kGerman, 0, "E-Mail Adresse", 2, "E-Mail Adresse"},
      {kGerman, 0, "Haus  (ugs.)", 0, "Haus (ugs.)"},
      // The default head takes the last segment and its flags replace the trailing mark.
      {kGerman, 0, "Haus (ugs.)", -1, "Haus (ugs. )"},
      {kGerman, 0, "Haus, Hof", -1, "Haus, Hof"},
      {kGerman, 0, "'abc' def", -1, "'abc' def"},
      {kGerman, 0, "Ein-/Ausgang Tür", -1, "Ein-/Ausgang Tür"},
      // Separators glue on both sides, so blanks around them are not kept.
      {kGerman, 0, "Müller & Sohn", -1, "Müller&Sohn"},
      {kGerman, 0, "3-fach Stecker", -1, "3-fach Stecker"},
      {kGerman, 0, "3rd Stecker", 0, "3rd Stecker"},
      {kGerman, 0, "12+3 Äpfel", -1, "12+3 Äpfel"},
      {kGerman, 0, "+5 Grad", -1, "+5 Grad"},
      {kEnglish, 0, "Peter's house", 0, "Peter's house"},
      {kEnglish, 0, "Peter's house", -1, "Peter's house"},
      {kEnglish, 0, "the Smiths' house", 1, "the Smiths' house"},
      {kEnglish, 1, "to look (at)", 1, "to look (at)"},
      {kEnglish, 1, "house, home", 0, "house, home"},
      {kFrench, 0, "pomme de terre", 0, "pomme de terre"},
  };
  for (const Case& c : cases) {
    auto word = segtest::MakeWord(1, c.language, W(c.text).c_str());
    segtest::TestEditWord edit(word.get());
    edit.Segment(c.isTarget, c.index);
    EXPECT_EQ(U(edit.Lemma().c_str()), c.lemma) << c.text << " head " << c.index;
  }
}

// A word whose segments are set by hand: text and flags, in order.
class Composing : public ::testing::Test {
 protected:
  void Set(std::initializer_list<std::pair<const char*, int>> parts) {
    word.DeleteAllMultiwordParts();
    for (const auto& [text, flags] : parts) segments::Append(word.m_Segments, text, flags);
    edit.FindHeadSegment();
  }
  CNoun word;
  segtest::TestEditWord edit{&word};
};

TEST_F(Composing, PiecesBeforeTheRunTheRunAndAfterIt) {
  Set({{"ein", 2},
       {"E", 8},
       {"-", 0x808},
       {"Mail", 9},
       {"-", 0x808},
       {"Konto", 0},
       {"anlegen", 2}});
  EXPECT_EQ(edit.Lemma(), "ein E-Mail-Konto anlegen");
  ASSERT_EQ(edit.pieces.size(), 3u);
  // The run is handed over as one text at the head index; what follows gets tail 1.
  EXPECT_EQ(edit.pieces[0].index, 0);
  EXPECT_EQ(edit.pieces[0].tail, 0);
  EXPECT_EQ(edit.pieces[1].index, 3);
  EXPECT_EQ(edit.pieces[1].text, "E-Mail-Konto");
  EXPECT_EQ(edit.pieces[1].tail, 0);
  EXPECT_EQ(edit.pieces[2].index, 6);
  EXPECT_EQ(edit.pieces[2].tail, 1);
}

TEST_F(Composing, WithoutHeadEachPieceGetsThePreviousResult) {
  Set({{"a", 2}, {"b", 2}, {"c", 2}});
  EXPECT_EQ(edit.Lemma(), "a b c");
  ASSERT_EQ(edit.pieces.size(), 3u);
  EXPECT_EQ(edit.pieces[0].tail, 0);
  EXPECT_EQ(edit.pieces[1].tail, 0);
  // A piece that answers 1 hands it on.
  Set({{"a", 2}, {"b", 1}, {"c", 2}});
  edit.m_HeadIndex = -1;
  edit.pieces.clear();
  EXPECT_EQ(edit.Lemma(), "a b c");
  ASSERT_EQ(edit.pieces.size(), 3u);
  EXPECT_EQ(edit.pieces[2].tail, 1);
}

TEST_F(Composing, BlanksBetweenPieces) {
  struct Case {
    std::initializer_list<std::pair<const char*, int>> parts;
    const char* lemma;
  };
  const Case cases[] = {
      // No blank after a glued piece, none before trailing, possessive or separator pieces.
      {{{"(", 0x1008}, {"ugs.", 1}, {")", 0x200}}, "(ugs.)"},
      {{{"Peter", 1}, {"'s", 0x400}, {"Haus", 2}}, "Peter's Haus"},
      {{{"Haus", 2}, {",", 0x200}, {"Hof", 1}}, "Haus, Hof"},
      {{{"A", 1}, {"-", 0x800}, {"B", 2}}, "A- B"},
      {{{"A", 2}, {"&", 0x808}, {"B", 1}}, "A&B"},
      {{{"3", 0x2008}, {"D", 1}}, "3D"},
      {{{"a", 2}, {"b", 2}, {"c", 1}}, "a b c"},
  };
  for (const Case& c : cases) {
    Set(c.parts);
    EXPECT_EQ(edit.Lemma(), c.lemma);
  }
}

TEST_F(Composing, SegmentsMarkedBehindLastMoveToTheEnd) {
  // Marked segments between the run and the last unmarked one go to the end in their
  // order; one already behind the last unmarked segment stays where it is.
  Set({{"A", 1}, {"B", 4}, {"C", 2}, {"D", 4}, {"E", 2}, {"F", 4}});
  EXPECT_EQ(edit.Lemma(), "A C E F B D");
  EXPECT_EQ(edit.Segments(), "A/1 C/2 E/2 F/4 B/4 D/4");
  // Marked segments before the run stay.
  Set({{"B", 4}, {"A", 1}, {"C", 2}});
  EXPECT_EQ(edit.Lemma(), "B A C");
  // Without head nothing moves.
  Set({{"B", 4}, {"C", 2}, {"D", 4}, {"E", 2}});
  EXPECT_EQ(edit.Lemma(), "B C D E");
}

TEST_F(Composing, StoredTextWholeTextAndDecorations) {
  Set({{"rot", 2}, {"Kreuz", 1}});
  word.m_Lemma = "gespeichert";
  word.m_BaseForm = "stamm";
  edit.decorate = true;
  // compose 0 and flags 0 take the stored text, then the decorations.
  EXPECT_EQ(edit.Lemma(0, 0), "sich gespeichert!");
  // compose 1, or any flags, compose from the segments.
  EXPECT_EQ(edit.Lemma(1, 0), "sich rot Kreuz!");
  EXPECT_EQ(edit.Lemma(0, 4), "sich rot Kreuz!");
  // Flag 2: no reflexive in front; flag 0x10: no decoration at all.
  EXPECT_EQ(edit.Lemma(1, 2), "rot Kreuz!");
  EXPECT_EQ(edit.Lemma(1, 0x10), "rot Kreuz");
  EXPECT_EQ(edit.Lemma(0, 0x12), "rot Kreuz");
  // A class that asks for its whole text gets the stored text, or the base form.
  edit.wholeText = true;
  EXPECT_EQ(edit.Lemma(1, 0x11), "gespeichert");
  word.m_Lemma = "";
  EXPECT_EQ(edit.Lemma(1, 0x11), "stamm");
  // Without segments the whole text is taken too.
  edit.wholeText = false;
  Set({});
  word.m_Lemma = "Text";
  EXPECT_EQ(edit.Lemma(1, 0), "sich Text!");
  // compose 0 with an empty stored text builds the text as well.
  word.m_Lemma = "";
  EXPECT_EQ(edit.Lemma(0, 0), "sich stamm!");
}

TEST_F(Composing, SpanishWordsTakeTheReflexiveBehindTheRunAndNoDecorations) {
  word.m_Language = kSpanish;
  Set({{"lavar", 1}, {"las", 2}, {"manos", 2}});
  edit.decorate = true;
  EXPECT_EQ(edit.Lemma(), "sich lavar las manos");
  word.m_Lemma = "lavarse";
  EXPECT_EQ(edit.Lemma(0, 0), "lavarse");
}

TEST_F(Composing, TheBaseClassWritesNoPieces) {
  // The base pieces append nothing: only the blanks remain.
  class Bare : public CEditWord {
   public:
    explicit Bare(CWord* w) { m_pWord = w; }
  };
  Set({{"a", 2}, {"b", 1}});
  Bare bare(&word);
  bare.FindHeadSegment();
  CString out = "alt";
  EXPECT_EQ(bare.CreateLemma("", 1, 0, out).str(), " ");
  word.m_Lemma = "gespeichert";
  EXPECT_EQ(bare.CreateLemma("", 0, 0, out).str(), "gespeichert");
  word.DeleteAllMultiwordParts();
  EXPECT_EQ(bare.CreateLemma("", 1, 0, out).str(), "");  // MakeLemmaText leaves it empty
}

TEST_F(Composing, TargetRebuildComposesTheLemmaFromOldSegmentsFirst) {
  word.m_Lemma = "";
  Set({{"old", 2}, {"house", 1}});
  edit.BuildSegments(1);
  EXPECT_EQ(word.m_Lemma.str(), "old house");
  EXPECT_EQ(edit.Segments(), "old/0 house/0");
  EXPECT_EQ(edit.m_HeadIndex, -1);
  // A source word splits its lemma text as it stands.
  word.m_Lemma = "";
  Set({{"old", 2}, {"house", 1}});
  edit.BuildSegments(0);
  EXPECT_EQ(word.m_Lemma.str(), "");
  EXPECT_EQ(edit.Segments(), "");
}

}  // namespace
